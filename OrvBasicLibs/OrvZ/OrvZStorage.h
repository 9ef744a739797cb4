// The seekable byte stream of the library. Every reader and writer that handles bytes (metadata
// documents, codecs, settings files, colour profiles, the chunked container, caches and job files)
// talks to an OrvZStorage and never to a file or a memory block directly, so one decoder reads a
// file, a mapped file, a memory block or a cached window of any of them alike.
//
// Why it is shaped as it is:
// - It is a shared object (OrvZObjContents), so a stream can be handed around through counted
//   containers. The virtual operations below are the whole interface, in this order; classes that
//   keep position and size elsewhere (memory write stream, files, caches) override what reads them.
// - Statuses are signed 16-bit codes in an int32_t: 0 success, the negative codes below, and 1 or
//   -1 where an operation says that nothing was done or that it is not available. Callers compare
//   the low 16 bits (or these constants); failures that the older code reported as 0xFFFF are
//   answered as -1, which has the same low 16 bits.
// - Transfers take an in/out length: the bytes offered or wanted go in, the bytes moved come out,
//   also when the status reports an early end, so a caller learns how far it got. The length
//   pointer must not be null. ReadExact / WriteExact turn a short transfer into -1.
// - Positions and sizes are signed 32-bit: a stream of 2 GiB or more cannot be addressed through
//   this interface (the file interface has 64-bit forms of its own).
// - The origins of Seek count from 1 (ORIGIN_START, ORIGIN_END, ORIGIN_CURRENT). The base Seek
//   counts ORIGIN_END backwards from the end (Seek(4, ORIGIN_END) is four bytes before it); the
//   growable memory stream and the file streams add the offset to the size instead, as fseek does
//   (Seek(-4, ORIGIN_END)). Each class says which it follows.
// - Multi-byte integers of the helpers are little-endian; text lines end with "\r\n".
//
// A storage is used by one thread at a time: position and buffers are plain fields. Code that shares
// one stream between threads serialises its use itself; m_storageLock is there for such code and is
// taken by no operation of the stream family.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"

#include <cstdint>

class OrvZCacheManKey;
class OrvZFileReadAnalizer;
class OrvZString;

class OrvZStorage : public OrvZObjContents {
 public:
  // ---- Statuses ----
  static constexpr int32_t STATUS_OK = 0;
  static constexpr int32_t STATUS_NOTHING_DONE = 1;     // also: a copy the two streams cannot do
  static constexpr int32_t STATUS_FAILED = -1;          // 0xFFFF: failure without a code of its own
  static constexpr int32_t ERR_OUT_OF_RANGE = -10001;   // seek target outside (position clamped); other file errors
  static constexpr int32_t ERR_UNKNOWN_MODE = -10002;   // open mode the file interface does not know
  static constexpr int32_t ERR_NO_SOURCE = -10004;      // no underlying stream; a file that could not be created
  static constexpr int32_t ERR_NOT_SUPPORTED = -10006;  // operation not supported by this class
  static constexpr int32_t ERR_WRITE_STOPPED = -10601;  // write cut at the end of a fixed block or window
  static constexpr int32_t ERR_READ_STOPPED = -10602;   // read cut at the end of a fixed block; cache without source
  static constexpr int32_t ERR_NO_MEMORY = -10603;      // memory could not be allocated
  static constexpr int32_t ERR_SEEK = -10604;           // seek failed
  static constexpr int32_t ERR_END_OF_DATA = -10605;    // read at or beyond the end, or a short file read
  static constexpr int32_t ERR_FILE = -10606;           // file error mapped by the file stream

  // ---- Seek origins ----
  static constexpr int32_t ORIGIN_START = 1;
  static constexpr int32_t ORIGIN_END = 2;
  static constexpr int32_t ORIGIN_CURRENT = 3;

  // ---- Class codes (GetKind) ----
  static constexpr int32_t KIND_STORAGE = 0;       // OrvZStorage, OrvZFileStorage, OrvZMemoryStorage
  static constexpr int32_t KIND_CACHE = 1;         // OrvZStorageCache, OrvZStorageStrIO
  static constexpr int32_t KIND_CACHE_BLOCK = 2;   // OrvZStorageCacheBlock
  static constexpr int32_t KIND_FILE = 3;          // OrvZStorageFile
  static constexpr int32_t KIND_FILTER = 5;        // OrvZStorageFilter
  static constexpr int32_t KIND_MEM_BROWSE = 6;    // OrvZStorageMemBrowse, OrvYStorageFileRead
  static constexpr int32_t KIND_MEMORY = 7;        // OrvZStorageMemory
  static constexpr int32_t KIND_MEMORY_WRITE = 8;  // OrvZStorageMemoryWrite
  static constexpr int32_t KIND_WRITE_BACK = 9;    // OrvZStorageWriteBack
  static constexpr int32_t KIND_WIN_FILE = 20;     // OrvYStorageFile
  static constexpr int32_t KIND_WIN_FILE2 = 21;    // OrvYStorageFile2

  // ---- Capability bits (GetCapabilities); bits 2 to 4 are never set ----
  static constexpr int32_t CAN_READ = 0x01;
  static constexpr int32_t CAN_WRITE = 0x02;
  static constexpr int32_t CAN_SEEK = 0x20;
  static constexpr int32_t CAN_SET_SIZE = 0x40;
  static constexpr int32_t SIZE_KNOWN = 0x80;
  static constexpr int32_t CAPS_ALL = 0xE3;

  // Position 0, size 0.
  OrvZStorage();
  ~OrvZStorage() override;
  OrvZStorage(const OrvZStorage&) = delete;
  OrvZStorage& operator=(const OrvZStorage&) = delete;

  // ---- The virtual operations, in this order (base behaviour in the comments) ----

  // Class code: KIND_STORAGE.
  virtual int32_t GetKind();
  // Target: ORIGIN_START the offset, ORIGIN_END size - offset, ORIGIN_CURRENT position + offset,
  // any other origin the position; clamped to 0..size; always 0.
  virtual int32_t Seek(int32_t offset, int32_t origin);
  virtual int32_t GetPosition();
  // Keeps the new size; a position beyond a smaller size is clamped (through Seek). 0.
  virtual int32_t SetSize(int32_t size);
  virtual int32_t GetSize();
  // *length: bytes offered in, bytes taken out. Base: ERR_NOT_SUPPORTED, *length unchanged.
  virtual int32_t Write(const void* data, int32_t* length);
  // *length: bytes wanted in, bytes delivered out. Base: *length 0, ERR_NOT_SUPPORTED.
  virtual int32_t Read(void* buffer, int32_t* length);
  // Base: 0.
  virtual int32_t Flush();
  // Lets the stream give up what it can reopen later (a file handle); base: 0.
  virtual int32_t Suspend();
  // Replaces this stream's content by the source's whole content, `chunkSize` bytes at a time (0 or
  // less: in one piece); both positions are restored afterwards. 1 when the source cannot be read,
  // sought and measured, or this stream cannot be written, sought and resized, or no buffer was had;
  // 0 for an empty source (nothing changes).
  virtual int32_t CopyFrom(OrvZStorage* source, int32_t chunkSize);
  // CAN_* bits; base: CAPS_ALL.
  virtual int32_t GetCapabilities();
  // Path of a file-backed stream into *path; base: -1.
  virtual int32_t GetPath(OrvZString* path);
  // The bytes from the position on where they lie in memory, their number in *remaining (when given);
  // streams whose bytes are not in one memory block answer null and 0.
  virtual const uint8_t* GetDirectBuffer(int32_t* remaining);
  // A key that identifies the stream's content, for the keyed caches: 0 when *key was set. Base:
  // a trace-log line that the class lacks the operation, -1.
  virtual int32_t GetCacheManKey(OrvZCacheManKey* key);
  // Read-ahead and read analysis of the file storages of the system layer; -1 everywhere else.
  virtual int32_t SetReadBlockSizes(int32_t first, int32_t second, int32_t third);
  virtual int32_t ResetReadRange();
  virtual int32_t GetReadRange(int32_t* lowest, int32_t* highest, int32_t* third, int32_t* fourth);
  // Takes a shared reference to a read analyser; the base lets it go at once and answers -1.
  virtual int32_t SetReadAnalizer(OrvZObjContainer<OrvZFileReadAnalizer> analizer);
  virtual int32_t EnableReadAnalysis(bool on);

  // ---- Helpers over Read and Write (not virtual) ----

  // Read of n bytes: a nonzero status as it is; -1 when fewer than n came; else 0.
  int32_t ReadExact(void* buffer, int32_t n);
  // Write of n bytes: a nonzero status as it is; -1 when fewer than n were taken; else 0.
  int32_t WriteExact(const void* data, int32_t n);
  // One byte into *out; Read's status (the count is not checked).
  int32_t ReadByte(uint8_t* out);
  // One byte, stored into *out whatever the status; Read's status.
  int32_t ReadChar(char* out);
  // 2, 4 or 8 bytes, little-endian, stored only on status 0; Read's status (the count is not
  // checked, so callers that need the whole value use ReadExact).
  int32_t ReadInt16(int16_t* out);
  int32_t ReadInt32(int32_t* out);
  int32_t ReadInt64(int64_t* out);
  // A length-prefixed string (32-bit little-endian byte count, then the bytes, no terminator) into
  // *out, which keeps its code page; the text ends at a zero byte. The count comes from a stream that
  // may be damaged, so it is read whole (-1 when it is cut) and checked before anything is
  // allocated: a negative count answers ERR_OUT_OF_RANGE, a count beyond the bytes left in a stream
  // of known size ERR_END_OF_DATA, both with *out unchanged and the position behind the count; a
  // stream of unknown size is read in pieces, so memory grows only with bytes that really come. A
  // count of 0 gives an empty string without a further read. Otherwise the status of the failing
  // read (ERR_END_OF_DATA when the bytes came short), ERR_NO_MEMORY, or 0.
  int32_t ReadString(OrvZString* out);
  // The low byte of value (signed and unsigned characters alike); Write's status.
  int32_t WriteByte(int32_t value);
  // The low 2 or all 4 bytes, least significant first; Write's status.
  int32_t WriteInt16(int32_t value);
  int32_t WriteInt32(int32_t value);
  int32_t WriteUInt32(uint32_t value);
  // The length-prefixed form of text (null: empty): the count (its failure answered), then the
  // bytes; the second write's status.
  int32_t WriteString(const char* text);
  // The text's bytes without count or terminator: 0 and nothing written for a null or empty text;
  // a nonzero status as it is; -1 when fewer were taken; else 0.
  int32_t WriteText(const char* text);
  // WriteText(text) when a text is given (its failure answered), then "\r\n"; -1 when the line end
  // was not taken whole.
  int32_t WriteLine(const char* text);
  // Copies `count` bytes (0: everything after the source's position; negative: -1, nothing moved)
  // from the source's position to this stream's, `chunkSize` bytes at a time (0, or more than the
  // amount: in one piece). -1 when the source has fewer bytes left than asked, when a buffer could
  // not be had, or when a round moved nothing or was not taken whole; the first nonzero status of a
  // read or a write is answered as it is; else 0.
  int32_t WriteFrom(OrvZStorage* source, int32_t count, int32_t chunkSize);

  int32_t m_lPosition = 0;  // next read or write, as kept by the base operations
  int32_t m_lSize = 0;      // length, as kept by the base operations
  OrvZSemaphoreX m_storageLock;
};
