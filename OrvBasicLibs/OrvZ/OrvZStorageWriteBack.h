// A file stream that collects writes in a large buffer and writes them to a target file stream in
// big pieces: the code that opens streams for paths wraps a file stream in one (10 MiB, owning its
// target) when the program is set to buffered access, so many small writes of an encoder become a
// few large ones.
//
// Why it is shaped as it is:
// - Pending bytes belong at the target position Start, so the logical position is Start + Pending;
//   while bytes are pending the target stands at Start.
// - Flush writes the pending bytes at the target's position. When the target takes only some of
//   them, the bytes it took leave the buffer and the rest stays pending (-1), so a later flush never
//   writes a byte twice. Reads, seeks that move and size changes flush first, so the target always
//   sees the bytes in the order they were written.
// - A write of at least the buffer's capacity goes straight to the target after the pending bytes.
// - GetSize counts pending bytes that reach beyond the target's end.
// - It is a file stream (OrvZStorageFile) so that it can stand where one is expected: its file
//   interface opens (Open, CreateOpen), flushes and closes the target's file; its own path is empty
//   and its other file operations are not used.
// - Without a target every operation answers -1.
//
// Class code KIND_WRITE_BACK, capabilities CAPS_ALL.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBufferINT8U.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageFile.h"

#include <cstdint>

class OrvZStorageWriteBack : public OrvZStorageFile {
 public:
  // A buffer of `bufferSize` bytes (one that cannot be had leaves none: every write goes straight
  // through) before `target` (may be null); `ownTarget`: the target's file is closed and the target
  // deleted with this stream.
  OrvZStorageWriteBack(OrvZStorageFile* target, bool ownTarget, int32_t bufferSize);
  // Flushes; closes and deletes an owned target.
  ~OrvZStorageWriteBack() override;

  int32_t GetKind() override;
  int32_t Seek(int32_t offset, int32_t origin) override;
  int32_t GetPosition() override;
  int32_t SetSize(int32_t size) override;
  int32_t GetSize() override;
  int32_t Write(const void* data, int32_t* length) override;
  int32_t Read(void* buffer, int32_t* length) override;
  // The storage's and the file interface's flush alike; the target's own flush is not called.
  int32_t Flush() override;
  int32_t GetPath(OrvZString* path) override;
  int32_t GetCacheManKey(OrvZCacheManKey* key) override;

  // File interface: the target's.
  int32_t Open(int32_t mode) override;
  int32_t CreateOpen(int32_t mode) override;
  // Flushes and, when that succeeded, closes the target's file.
  int32_t Close() override;

  // The two operations added after the storage interface, in this order.
  //
  // Detaches the current target, then takes this one; answers the target's position (0 without).
  virtual int32_t Attach(OrvZStorageFile* target, bool ownTarget, int32_t bufferSize);
  // Flushes and lets the target go (an owned one is closed and deleted); the flush status.
  virtual int32_t Detach();

  OrvZBufferINT8U m_buffer;  // its count is the capacity
  OrvZStorageFile* m_pTarget = nullptr;
  int32_t m_lPending = 0;  // bytes in the buffer not yet written
  int32_t m_lStart = 0;    // target position of the buffer's first byte
  bool m_bOwnTarget = false;

 private:
  int32_t TargetPosition() { return m_pTarget->GetPosition(); }
  void SetCapacity(int32_t bufferSize);
};
