// The "Multi purpose file format.": the system's own binary container. A fixed 76-byte file header
// is followed by chunks, each a 20-byte chunk header (total length, 1, kind, parameter, 20) and a
// payload. Kind and parameter are chosen by each writer, so one file holds several independent
// records that a reader walks in order, skipping kinds it does not know. Tile files, layers and
// their caches, text objects, image bodies, templates, Huffman tables and time records use it.
//
// File header: "ORV", a space, "Multi purpose file format.", 0x1A, 33 zero bytes, then three
// 32-bit fields: byte order (0 little-endian, the only form written; anything else big-endian),
// version 1, and the offset of the first chunk (76). A reader checks only the version; the first
// chunk is found through the offset, so a longer header stays readable. In a big-endian file the
// last three header fields and every chunk header are swapped on reading; payloads never are.
//
// Writing patches each chunk's length in place when the chunk ends, so the target must be seekable.
// A container that is destroyed with a chunk still open for writing finishes that chunk first, so
// its length field is never left at 0.
//
// Reading refuses a chunk whose length is below 20 or that reaches past the end of the container,
// and a first-chunk offset that points into the file header (-10707, as at the end of the chunks):
// such values come from a damaged or cut file, and following them would make the walk stand still,
// go backwards or run off the data. A refused chunk
// does not become the current one, so the walk ends there for good.
//
// The file primitives are virtual (in this order) so that OrvZFileFormat_Storage can put the same
// layout into any storage. Positions are signed 32-bit: containers of 2 GiB or more are not
// addressed. One thread at a time.
#pragma once

#include <cstdint>
#include <cstdio>

class OrvZFileFormat {
 public:
  static constexpr int32_t HEADER_SIZE = 76;
  static constexpr int32_t CHUNK_HEADER_SIZE = 20;
  static constexpr int32_t FORMAT_VERSION = 1;

  static constexpr int32_t ERR_NOT_SUPPORTED = -10002;  // file-name operations of the storage form
  static constexpr int32_t ERR_CREATE = -10701;         // already open, the file exists, or it cannot be made
  static constexpr int32_t ERR_OPEN = -10702;           // already open, or the file cannot be opened
  static constexpr int32_t ERR_CLOSE = -10703;          // not open / no file
  static constexpr int32_t ERR_TELL = -10704;           // position query without a file
  static constexpr int32_t ERR_SEEK = -10705;           // seek failed or no file
  static constexpr int32_t ERR_WRITE = -10706;          // write failed, no file, or data outside a chunk
  static constexpr int32_t ERR_READ = -10707;           // read failed, end of the chunks, damaged chunk length
  static constexpr int32_t ERR_VERSION = -10708;        // file header version is not 1
  static constexpr int32_t ERR_BEGIN = -10709;          // not open, or a chunk is open already
  static constexpr int32_t ERR_END = -10710;            // not open, or no chunk open
  static constexpr int32_t ERR_NEXT = -10711;           // next chunk: not open
  static constexpr int32_t ERR_REMOVE = -10712;         // removing the file failed
  static constexpr int32_t ERR_REREAD = -10713;         // no current chunk to read again
  static constexpr int32_t ERR_RENAME = -10714;         // renaming failed

  // The file header as held after reading (its last three fields in machine order).
  struct _FILEHEADER {
    char signature[64];
    int32_t byteOrder;
    int32_t version;
    int32_t firstChunk;
  };
  // A chunk header in machine order.
  struct _CHUNKHEADER {
    int32_t length;  // header included
    int32_t one;
    int32_t kind;
    int32_t parameter;
    int32_t headerLength;
  };

  // Closed, no chunk, no file, no name.
  OrvZFileFormat();
  OrvZFileFormat(const OrvZFileFormat&) = delete;
  OrvZFileFormat& operator=(const OrvZFileFormat&) = delete;

  // ---- The file primitives, in this order ----

  // Makes a new file: ERR_CREATE when a file is open, the path names an existing file, or the
  // file cannot be made.
  virtual int32_t FileCreateNew(const char* path);
  virtual int32_t FileOpenRead(const char* path);
  // Opens for writing; an existing file is truncated.
  virtual int32_t FileOpenWrite(const char* path);
  virtual int32_t FileClose();
  // n bytes, all or nothing: 0, else ERR_WRITE (also without a file and for n <= 0).
  virtual int32_t FileWrite(const void* data, int32_t n);
  // n bytes, all or nothing: 0, else ERR_READ (also without a file and for n <= 0).
  virtual int32_t FileRead(void* buffer, int32_t n);
  // Remove and rename take only path texts in the marked wide encoding.
  virtual int32_t FileRemove(const char* path);
  // Does not replace an existing file of the new name.
  virtual int32_t FileRename(const char* oldPath, const char* newPath);
  // Keeps a copy of the path (none for null or ""); 0.
  virtual int32_t SetFileName(const char* path);
  virtual int32_t FileTell(int32_t* offset);
  virtual int32_t FileSeek(int32_t offset);
  // Finishes a chunk left open for writing, closes an open file, frees the name.
  virtual ~OrvZFileFormat();

  // ---- Making and opening ----

  // A new container at a path that must not exist yet: the file header is written.
  int32_t Create(const char* path);
  // A new container, replacing any file of that name.
  int32_t CreateOverwrite(const char* path);
  // Reads and checks the file header; any failure leaves the object closed.
  int32_t OpenRead(const char* path);
  // Closes; an open chunk is not finished (In chunk stays as it is).
  int32_t Close();

  // ---- Chunks ----

  int32_t BeginChunk(int32_t kind, int32_t parameter);
  int32_t WriteData(const void* data, int32_t n);
  // Patches the chunk's length and returns to its end. On failure the chunk stays open.
  int32_t EndChunk();
  // Moves to the next chunk (the first one after opening) and reads its header; the position is
  // then at the payload's first byte. Each output may be null. ERR_READ at the end of the chunks
  // and for a damaged chunk length; ERR_NEXT when not open.
  int32_t ReadNextChunk(int32_t* kind, int32_t* parameter, int32_t* payloadLength);
  // Payloads may be read in part; the next ReadNextChunk skips the rest.
  int32_t ReadData(void* buffer, int32_t n);
  // Makes the next ReadNextChunk return the current chunk again.
  int32_t RereadChunk();

  // ---- Queries ----

  // Size of the open file, or ERR_READ without a file (also for the storage form).
  int32_t GetFileSize();
  const char* GetFileName() const { return m_pszFileName; }
  bool IsBigEndian() const { return m_header.byteOrder != 0; }

  bool m_bOpen = false;
  bool m_bWriting = false;
  bool m_bInChunk = false;
  _FILEHEADER m_header{};
  _CHUNKHEADER m_chunk{};
  int32_t m_lChunkStart = 0;  // container offset of the current chunk; 0 before the first
  FILE* m_pFile = nullptr;
  char* m_pszFileName = nullptr;

 protected:
  // Length of the container from its start, for the checks of chunk lengths: false when it cannot
  // be told (the checks against the end are then left to the reads).
  virtual bool ContainerSize(int64_t* size);

 private:
  int32_t WriteHeader();
  // After the file was made or opened for writing (`openStatus` 0): writes the file header and
  // starts the writing state; a failed header closes the file again.
  int32_t StartWriting(int32_t openStatus);
  int32_t WriteChunkHeader();
  void FreeFileName();
};

// Fills 76 bytes with the file header of a new container: byte order 0, version 1, first chunk 76.
void OrvZFileFormatMakeHeader(void* header);

// Opens a path text through the run time: mode 1 "rb", 2 "rb+", 3 "wb"; null for any other mode or
// on failure. A marked wide path is decoded for the file system; other texts are taken as bytes.
FILE* OrvZOpenCFile(const char* path, int32_t mode);
