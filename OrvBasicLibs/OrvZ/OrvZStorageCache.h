// A stream that reads and writes another stream, its source, through one window of a fixed size, so
// that a reader asking for single bytes (the text-line reader OrvZStorageStrIO, GetByte) gets them
// from memory without a call to the source per byte.
//
// Why it is shaped as it is:
// - The window holds the source's bytes from Base on: Valid of them hold data, Offset is the
//   position inside it, so the logical position is Base + Offset. Reads and writes run through the
//   window and refill it when they pass its end; a window with written bytes (dirty) is written back
//   to the source before it is refilled, flushed or given up.
// - A window size of 0 means no window: every operation passes straight to the source. -1 makes the
//   window as large as the source.
// - Seek counts as the base Seek does (ORIGIN_END backwards from the source's end, targets clamped
//   to the source) and ORIGIN_CURRENT from the logical position. A target inside the window only
//   moves the offset; any other writes back a dirty window, moves the source to the target and fills
//   the window there. A target at the very end is reached with an empty window.
// - A write that runs past the window continues in the next one, also past the source's end: the
//   source grows when the window is written back (a source that cannot grow reports it then).
// - The source can be owned (deleted with the cache, after a dirty window was written back) or
//   borrowed: then the destructor writes a dirty window back and leaves the source at the cache's
//   logical position, so its user continues where the cache's reader stopped.
//
// Failures: ERR_READ_STOPPED for a read without a source, ERR_NO_SOURCE for the other operations
// without one, ERR_SEEK for a seek outside the window without one, ERR_WRITE_STOPPED for a write or
// flush whose window could not be written back, ERR_END_OF_DATA for a read that brought nothing.
//
// Class code KIND_CACHE; capabilities and size are the source's.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBufferINT8U.h"
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"

#include <cstdint>

class OrvZStorageCache : public OrvZStorage {
 public:
  // Window of `windowKiB` KiB (-1: the source's size, 0: none), filled from the source's position.
  // `ownSource`: the cache deletes the source. A window that cannot be allocated leaves none.
  OrvZStorageCache(OrvZStorage* source, int32_t windowKiB, bool ownSource);
  ~OrvZStorageCache() override;
  OrvZStorageCache(const OrvZStorageCache&) = delete;
  OrvZStorageCache& operator=(const OrvZStorageCache&) = delete;

  int32_t GetKind() override;
  int32_t Seek(int32_t offset, int32_t origin) override;
  int32_t GetPosition() override;
  // The source's; a window part beyond a smaller size is dropped.
  int32_t SetSize(int32_t size) override;
  // The source's size, or the end of written bytes not yet written back when they reach beyond it.
  int32_t GetSize() override;
  // All bytes, or ERR_WRITE_STOPPED with *length the bytes taken when a window could not be written
  // back. A length below 1 takes nothing and answers 0.
  int32_t Write(const void* data, int32_t* length) override;
  // Up to *length bytes; 0 when at least one came, else ERR_END_OF_DATA (also for a length below 1).
  int32_t Read(void* buffer, int32_t* length) override;
  // Writes a dirty window back, then the source's flush.
  int32_t Flush() override;
  int32_t GetCapabilities() override;

  // The next byte (0 to 255), or -1 at the end of the data or on a failure.
  int32_t GetByte();

  OrvZStorage* m_pSource = nullptr;
  bool m_bOwnSource = false;
  bool m_bDirty = false;
  OrvZBufferINT8U m_window;  // m_lCapacity bytes, or nothing
  int32_t m_lCapacity = 0;   // 0: no window
  int32_t m_lBase = 0;       // source position of the window's first byte
  int32_t m_lOffset = 0;     // position inside the window
  int32_t m_lValid = 0;      // bytes of the window that hold data

 protected:
  enum class Refill { Filled, Empty, Failed };
  // Writes a dirty window back to the source at Base; false when the source refused it.
  bool WriteBackWindow();
  // Writes back a dirty window and fills the window from `base` on: Filled with at least one byte,
  // Empty at the source's end (the window then starts at `base`, empty), Failed on an error.
  Refill FillAt(int32_t base);
  // The source's size, or the end of a dirty window that reaches beyond it.
  int64_t DataSize();
  // The window that follows the current one.
  Refill Advance() { return FillAt(m_lBase + m_lValid); }
};
