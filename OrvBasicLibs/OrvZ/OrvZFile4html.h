// The library's file interface: a named file with create, open, close, read, write, seek, size,
// remove and rename operations that report codes of the -105xx family. It is the second base of the
// file-backed streams (OrvZStorageFile, OrvZFileStorage and the system layer's file storages): a
// user opens and closes the file through this interface and reads and writes it through the
// storage interface.
//
// Why it is shaped as it is:
// - The path is a byte text: one whose first byte is 1 is the marked form of the library's own wide
//   encoding and is decoded to a wide path; any other text is the file system's own byte name as it
//   stands (the same rule as the file queries of the library, so a file's identity key and its
//   stream name the same file).
// - Modes: MODE_READ ("rb"), MODE_UPDATE (Create: "wb+", a new file read and written; Open: "rb+",
//   an existing file read and written without truncation), MODE_WRITE ("wb": write only; Open
//   empties an existing file). Create never replaces a file: it fails with FILE_ERR_EXISTS when the
//   file exists, and a file that appears between that test and the creation is left alone.
// - Reopen closes the file and opens it again with its mode at its position; a file opened with
//   MODE_WRITE is opened again for reading and writing without truncation, so reopening keeps what
//   was written (the mode still reads MODE_WRITE).
// - Seek origins count from 0 here (FILE_ORIGIN_START, FILE_ORIGIN_END, FILE_ORIGIN_CURRENT), while
//   the storage interface counts from 1. A file-backed stream has storage operations Seek and SetSize
//   of the same signatures with other origins and codes, so those two are non-virtual entries here
//   that call the virtual SeekFile and SetSizeFile; everything else is virtual under its own name.
// - The 32-bit operations report positions and sizes that do not fit in 32 bits as failures; the
//   64-bit forms (Seek64, Tell64, SetSize64, GetSize64) reach every byte.
// - There is no buffering of its own: every read and write reaches the system, so Flush has nothing
//   to hand on and GetSize is always up to date.
// - Every successful create or open counts one more open file in OpenFileCounter(), every close one
//   less.
//
// No operation takes a lock (the counter takes its own); an object is used by one thread at a time.
// Other processes may read the file while it is open; share modes are not enforced on Linux.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <string>

class OrvZInterlockedCounter;

class OrvZFile4html {
 public:
  static constexpr int32_t MODE_READ = 1;
  static constexpr int32_t MODE_UPDATE = 2;
  static constexpr int32_t MODE_WRITE = 3;

  static constexpr int32_t FILE_ORIGIN_START = 0;
  static constexpr int32_t FILE_ORIGIN_END = 1;
  static constexpr int32_t FILE_ORIGIN_CURRENT = 2;

  // ---- Status codes ----
  static constexpr int32_t FILE_ERR_UNKNOWN_MODE = -10002;
  static constexpr int32_t FILE_ERR_CREATE_FAILED = -10004;  // create: the file could not be opened
  static constexpr int32_t FILE_ERR_STATUS = -10318;         // size of a closed file: no file status
  static constexpr int32_t FILE_ERR_SET_SIZE = -10320;       // set size failed or would shrink the file
  static constexpr int32_t FILE_ERR_EXISTS = -10501;         // create: the file exists
  static constexpr int32_t FILE_ERR_ALREADY_OPEN = -10502;
  static constexpr int32_t FILE_ERR_NOT_OPEN = -10503;
  static constexpr int32_t FILE_ERR_NOT_FOUND = -10504;    // open: the file does not exist
  static constexpr int32_t FILE_ERR_READ_SHORT = -10510;   // fewer bytes than asked came
  static constexpr int32_t FILE_ERR_OPEN_FAILED = -10513;  // open: the file could not be opened
  static constexpr int32_t FILE_ERR_REMOVE = -10514;
  static constexpr int32_t FILE_ERR_WRITE_SHORT = -10515;  // fewer bytes than asked were written
  static constexpr int32_t FILE_ERR_SEEK = -10518;         // seek failed, unknown origin, or a position beyond 32 bits
  static constexpr int32_t FILE_ERR_SIZE = -10519;         // size of the open file could not be read
  static constexpr int32_t FILE_ERR_RENAME = -10520;

  // Copies the path text (and its code page); closed, mode 0.
  explicit OrvZFile4html(const OrvZString& path);
  OrvZFile4html(const OrvZFile4html&) = delete;
  OrvZFile4html& operator=(const OrvZFile4html&) = delete;

  // ---- The virtual operations, in this order ----

  // Closes an open file.
  virtual ~OrvZFile4html();
  // A copy of the path text.
  virtual OrvZString GetPath();
  // The mode of the last successful create or open (0 before the first); Close keeps it.
  virtual int32_t GetMode();
  // FILE_ERR_EXISTS when the file exists, FILE_ERR_ALREADY_OPEN, FILE_ERR_UNKNOWN_MODE,
  // FILE_ERR_CREATE_FAILED (MODE_READ always: it cannot create); 0.
  virtual int32_t Create(int32_t mode);
  // Deletes the file named by the path, open or not; FILE_ERR_REMOVE when that fails.
  virtual int32_t Remove();
  // FILE_ERR_NOT_FOUND, FILE_ERR_ALREADY_OPEN, FILE_ERR_UNKNOWN_MODE, FILE_ERR_OPEN_FAILED; 0.
  virtual int32_t Open(int32_t mode);
  // FILE_ERR_NOT_OPEN without a file.
  virtual int32_t Close();
  // 0; FILE_ERR_NOT_OPEN without a file.
  virtual int32_t Flush();
  // Create, and Open with the same mode when that did not succeed (its status then).
  virtual int32_t CreateOpen(int32_t mode);
  // Up to `length` bytes (none for 0 or less); the count into *done when given; FILE_ERR_WRITE_SHORT
  // / FILE_ERR_READ_SHORT when fewer moved (the end of the file, a full disk, an error).
  virtual int32_t Write(const void* data, int32_t length, int32_t* done);
  virtual int32_t Read(void* buffer, int32_t length, int32_t* done);
  virtual int32_t Write64(const void* data, int32_t length, int64_t* done);
  virtual int32_t Read64(void* buffer, int32_t length, int64_t* done);
  // FILE_ORIGIN_*; a target below 0 or an unknown origin answers FILE_ERR_SEEK and does not move.
  // A target beyond the end is allowed (a later write fills the gap with zeros).
  virtual int32_t SeekFile(int32_t offset, int32_t origin);
  // FILE_ERR_SEEK when the position does not fit in 32 bits.
  virtual int32_t Tell(int32_t* position);
  virtual int32_t Seek64(int64_t offset, int32_t origin);
  virtual int32_t Tell64(int64_t* position);
  // The file only grows: 0 when it has the size; FILE_ERR_SET_SIZE (file unchanged) when it is
  // longer; otherwise a zero byte is written at size - 1, which leaves the position at the size.
  virtual int32_t SetSizeFile(int32_t size);
  // Open: the file's length (FILE_ERR_SIZE when it cannot be read or does not fit); closed: the
  // length from the file status of the path (FILE_ERR_STATUS).
  virtual int32_t GetSize(int32_t* size);
  virtual int32_t SetSize64(int64_t size);
  virtual int32_t GetSize64(int64_t* size);
  // True when the file status of the path can be read (directories too).
  virtual bool Exists();
  // Renames the file named by this path to the target's path; never replaces an existing file.
  // This object's path stays. FILE_ERR_RENAME on failure.
  virtual int32_t Rename(OrvZFile4html* target);
  // FILE_ERR_NOT_OPEN when never opened or closed (no position to come back to); otherwise closes,
  // opens again and seeks back; the first failing status.
  virtual int32_t Reopen();
  // The mode is not 0.
  virtual bool WasOpened();

  // The entries whose names the storage interface shares (see above).
  int32_t Seek(int32_t offset, int32_t origin) { return SeekFile(offset, origin); }
  int32_t SetSize(int32_t size) { return SetSizeFile(size); }

  bool IsOpen() const { return m_hFile != nullptr; }

  // Files of this interface open in the process.
  static OrvZInterlockedCounter& OpenFileCounter();

  HANDLE m_hFile = nullptr;  // null while closed
  OrvZString m_strPath;
  int32_t m_lMode = 0;

 private:
  // The path as a wide name for the system layer; false when a marked text cannot be decoded or the
  // path is empty.
  bool WideName(std::u16string* out) const;
  // Opens the path with the given access and disposition; `failure` is answered when the system
  // refuses. On success the counter counts it and the mode is kept.
  int32_t OpenWith(uint32_t access, uint32_t disposition, int32_t mode, int32_t failure);
};
