// The byte input of every JPEG decoder. A read buffer holds a window of the compressed data and
// refills it from its source, which is another read buffer (a decoder object is one too, reading
// straight from its storage), so a chain of buffers ends at the storage. When the data already lies
// in memory (a mapped file, a memory storage) a buffer borrows that memory instead of copying it:
// it never refills and never writes into it, and the end of the view is the end of the data.
//
// At the end of the data a buffer may hand out two zero bytes once (m_bPadAtEnd), so that an
// entropy decoder can finish the last bits of a scan that lacks its final marker; the zero bytes go
// into the buffer's own small pad area, never into a borrowed view (which may be read-only).
//
// Failures are raised as OrvBHError (see OrvBHError.h); the block read never raises.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"

#include <cstdint>

class OrvBHJReadBuffer : public OrvZObjContents {
 public:
  // The storage layer's end-of-data code (-10605) as the 16-bit status the buffers keep.
  static constexpr uint16_t STATUS_END_OF_DATA = 0xD693;
  static constexpr int32_t DEFAULT_CAPACITY = 8192;

  // With `share` set and a source that is itself a borrowed view, the new buffer borrows the same
  // memory from where the source stands. Otherwise it owns 8192 bytes (1 without a source) and
  // starts empty. Raises OrvBHJXERR 4101 when its memory cannot be allocated.
  OrvBHJReadBuffer(OrvBHJReadBuffer* source, bool share);
  ~OrvBHJReadBuffer() override;
  OrvBHJReadBuffer(const OrvBHJReadBuffer&) = delete;
  OrvBHJReadBuffer& operator=(const OrvBHJReadBuffer&) = delete;

  // Next byte (0..255) / next two bytes, first one high; refill through Refill and raise what it
  // raises. A word that straddles refills is assembled from its two bytes in order.
  virtual uint8_t GetByte();
  virtual uint16_t GetWord();
  // Copies the next n bytes to `destination` (skips them when it is null). Never raises: a result
  // below n means that the data ended or the source failed, and GetStatus tells which.
  virtual int32_t ReadBlock(void* destination, int32_t n);
  virtual void SetStatus(uint16_t status);
  virtual uint16_t GetStatus();
  // A new buffer reading from this one, not sharing; null when it cannot be made.
  virtual OrvBHJReadBuffer* CreateReadBuffer();

  // Refills the empty buffer; raises OrvBHJXPROBLEM 8197 at the end of the data (after the one
  // padding, when allowed), 8200 when the source reported status 1, 8201 for any other status.
  void Refill();
  // The next marker code (0x01..0xFE): a pending one first, else the bytes are searched for an 0xFF
  // that is neither fill nor stuffing; more bytes skipped than the process-wide limit raise 8199.
  uint8_t NextMarker();
  // Skips a segment by its big-endian length; false when the length is 2 or less (nothing skipped)
  // or fewer bytes could be skipped.
  bool SkipSegment();
  // Zero bytes of the end-of-data padding already read.
  int32_t GetPaddingConsumed() const;

  // The process-wide marker search limit: 100 until the application sets its own at start-up.
  static int32_t GetMarkerSearchLimit();
  static void SetMarkerSearchLimit(int32_t limit);

  const uint8_t* m_pEnd = nullptr;
  const uint8_t* m_pCur = nullptr;
  uint8_t m_nPendingMarker = 0;
  uint8_t* m_pData = nullptr;
  OrvBHJReadBuffer* m_pSource = nullptr;
  int32_t m_nCapacity = 0;
  bool m_bBorrowed = false;
  uint16_t m_nStatus = 0;
  bool m_bPadAtEnd = false;
  int32_t m_nPadded = 0;

 protected:
  // A buffer over memory that it takes over (owned, freed with platform::HeapFree) or borrows.
  OrvBHJReadBuffer(uint8_t* block, int32_t length, bool borrowed);
  // Turns this buffer into a borrowed view of `length` bytes (its own memory is freed).
  void BorrowView(const uint8_t* data, int32_t length);

 private:
  // One refill step: true when the buffer holds bytes again (data or padding); false with the
  // status set when the data ended or the source failed. Raises nothing.
  bool RefillStep();
  void ReleaseMemory();

  uint8_t m_padBytes[2] = {0, 0};
  const uint8_t* m_pView = nullptr;  // start of a borrowed view
};
