// Decoder of the Kodak raw compression (TIFF compression 65000) into rows, for two layouts told
// apart by the photometric interpretation: 32803, a colour-filter-array image of one 16-bit value
// per pixel passed through an output curve, and 6, YCbCr, where each pair of rows is coded together
// and delivered as Y, Cb, Cr triples.
//
// Both layouts code chunks of differences: first one 4-bit length per value (two per byte, the low
// nibble first), then the differences, taken least significant bit first from big-endian 16-bit
// words; d read from n bits becomes d + 1 - 2^n when its top bit is clear (the JPEG rule).
//
// Why it is shaped as it is:
// - The storage is read through a buffered byte reader that can go back: a colour-filter chunk whose
//   lengths hold a nibble above 12 is not coded at all but packed (12 bits per value), and is read
//   again from its first length byte.
// - A predicted value outside the output curve (damaged data, or a shorter curve put in by the
//   caller) is clamped into it instead of reading beside it.
// - Data that runs out reads as zero bits, but the row is not passed off as good: the first row whose
//   codes or lengths needed a byte behind the end of the data answers the end of the data, and so
//   does every row after it. Bytes that were only read ahead (the coding fetches 32 or 16 bits at a
//   time) do not count.
//
// One thread at a time.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZBufferINT16U.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageReader.h"

#include <cstdint>

class OrvZStorage;

// One pixel of the YCbCr layout; the values are not limited, the conversion to RGB is the caller's.
struct KodakYCbCr48 {
  int16_t Y;
  int16_t Cb;
  int16_t Cr;
};

class OrvZDecompressorKodak : public OrvZObjContents {
 public:
  // Photometric interpretations that Open accepts.
  static constexpr int32_t KIND_YCBCR = 6;
  static constexpr int32_t KIND_CFA = 32803;

  // The byte reader: starts at the storage's position; destroying it seeks the storage to the byte
  // behind the last one consumed.
  class OrvZDCKodakReader : public OrvZStorageReader, public OrvZObjContents {
   public:
    explicit OrvZDCKodakReader(OrvZStorage* storage) : OrvZStorageReader(storage) {}
    void SetPosition(int32_t position) { m_nPosition = position; }
    // The next byte; 0 and false when the data has ended (the position still moves on, so that a
    // decoder that goes on reading zeros stays in step with its byte count).
    bool NextByte(uint8_t* out) {
      if (GetByte(out)) return true;
      *out = 0;
      ++m_nPosition;
      return false;
    }
  };

  OrvZDecompressorKodak();
  ~OrvZDecompressorKodak() override;
  OrvZDecompressorKodak(const OrvZDecompressorKodak&) = delete;
  OrvZDecompressorKodak& operator=(const OrvZDecompressorKodak&) = delete;

  // Starts a decode at the storage's position. `value` is only kept. `size`: the width in the low and
  // the height in the high 32 bits. `bigEndian`: the byte order of the packed fallback's 16-bit
  // words. -1 when already open, for a null storage, a size that is not positive or a kind other
  // than 6 and 32803 (kind 2 only after the reader was made); -3 when memory is short; else 0.
  virtual int16_t Open(OrvZStorage* storage, int32_t value, int32_t kind, uint64_t size, bool bigEndian);
  // The next row into `out`: m_nWidth 16-bit values (kind 32803) or m_nWidth KodakYCbCr48 (kind 6).
  // -1 when not open or when every row was delivered; the end of the data (-10605) from the first row
  // that needed missing bytes on; else 0.
  virtual int16_t GetLine(void* out);
  // Releases the reader and the buffers. Always -1 (the status carries no meaning).
  virtual int16_t Close();
  // One row of kind 32803, see GetLine.
  virtual int16_t DecodeCFALine(uint16_t* out);
  // One row of kind 6: an even row decodes the pair, an odd one hands out the pair's second row.
  virtual int16_t DecodeYCbCrLine(KodakYCbCr48* out);

  OrvZObjContainer<OrvZDCKodakReader> m_Reader;
  int32_t m_nValue = 0;
  int32_t m_nKind = 0;
  int32_t m_nWidth = 0;
  int32_t m_nHeight = 0;
  bool m_nByteOrder = false;  // the packed fallback's words are big-endian when set
  int32_t m_nEvenWidth = 0;
  int32_t m_nLinesDone = 0;
  bool m_bOpen = false;
  int16_t m_nError = 0;  // once the data has run out, every later row answers it
  OrvZBuffer<KodakYCbCr48> m_SecondRow;
  // Kind 32803: 4096 entries v -> v after Open; the caller may replace contents and length before
  // the first row.
  OrvZBufferINT16U m_OutCurve;

 private:
  OrvZDCKodakReader* Reader() const { return static_cast<OrvZDCKodakReader*>(m_Reader.m_pContents.load()); }
  uint16_t Curve(int32_t predicted) const;
  // The packed fallback for `count` values from the reader's position; false when bytes were missing.
  bool ReadPacked(uint16_t* out, int32_t count);
};
