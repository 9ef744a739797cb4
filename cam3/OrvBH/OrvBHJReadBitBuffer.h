// The bit reader of the entropy-coded data of a scan, on top of a read buffer. It undoes the byte
// stuffing (FF 00 is the data byte FF, further FF bytes are fill) and stops in front of a marker,
// which it keeps pending (also in the read buffer, whose NextMarker hands it out at a restart
// boundary). The accumulator is 32 bits wide, the next bit to decode is bit 31; consumers take the
// top n bits, shift left by n and lower the count, and may drive the count below zero when they take
// bits past a marker (the bits then are zeros).
#pragma once

#include <cstdint>

class OrvBHJReadBuffer;

class OrvBHJReadBitBuffer {
 public:
  explicit OrvBHJReadBitBuffer(OrvBHJReadBuffer* readBuffer);
  virtual ~OrvBHJReadBitBuffer() = default;

  // Appends at most 16 bits (8 when 17 or more are held); nothing while a marker is pending.
  void Fill();
  // Makes at least n bits available, or raises OrvBHJXMARKER: at once for a pending scan marker
  // (DHT, RST0-RST7, SOS, DQT, DHP), which stays pending; other pending markers are passed over.
  void EnsureBits(int32_t n);
  // Fills towards n bits as far as the data allows, without raising for a marker; used before a
  // look-up whose code may be shorter than the look-ahead.
  void FillAtLeast(int32_t n);
  // Discards the held bits and the pending marker (restart boundary).
  void Reset();
  // Takes n (0..16) bits, raising through EnsureBits when too few are held.
  uint32_t GetBits(int32_t n);

  // True for the markers that end the entropy-coded data of a scan: DHT, RST0-RST7, SOS, DQT, DHP.
  static bool IsScanMarker(uint8_t marker);

  OrvBHJReadBuffer* m_pReadBuffer;
  uint32_t m_nBits = 0;
  int32_t m_nBitCount = 0;
  uint8_t m_nPendingMarker = 0;
};
