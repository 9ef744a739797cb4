// Decoder of the Huffman-compressed raw data of early Sony ARW files.
//
// The stream codes one running 16-bit sum of differences that walks the image column by column from
// the right edge to the left, and within a column first the even rows, then the odd ones. Because of
// that order the whole image is decoded at once, at the first request for a row, into a buffer from
// which rows are then handed out by address.
//
// Why it is shaped as it is:
// - One look-up of the next 16 bits resolves the code and, for differences of up to 8 bits, the
//   difference itself. The table is built once per process and kept to its end; every decoder
//   holds a counted reference to it, so no decoder can be left with a table that went away.
// - Several threads may ask for rows of one decoder: the first decodes under the decoder's lock,
//   the others wait for it. The finished image is published with release semantics and looked for
//   with acquire semantics, so a reader that finds it without the lock sees it whole.
// - The height is padded to a multiple of 16; the last padded row is decoded but never stored, and
//   is zero. Data that runs out, a cancel and a shortage of memory all leave the decoder without
//   rows (GetLine answers null); bytes only read ahead do not count as missing.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBufferINT16U.h"
#include "OrvBasicLibs/OrvZ/OrvZBufferTypes.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageReader.h"

#include <atomic>
#include <cstdint>

class OrvZProgress;
class OrvZStorage;

class OrvZDecompressorSonyARW : public OrvZObjContents, public OrvZSemaphoreX {
 public:
  // The decoded image, row after row; a counted object so that a container can hold it.
  class OrvZDCSonyARWBuffer : public OrvZBufferINT16U, public OrvZObjContents {};
  // The byte reader of one decode.
  class OrvZDCSonyARWReader : public OrvZStorageReader, public OrvZObjContents {
   public:
    explicit OrvZDCSonyARWReader(OrvZStorage* storage) : OrvZStorageReader(storage) {}
  };
  // The look-up table: 65536 entries (difference x 32) + k, see the source.
  class OrvZDCSonyARWHuffmanTable : public OrvZBufferINT16S, public OrvZObjContents {};

  OrvZDecompressorSonyARW();
  ~OrvZDecompressorSonyARW() override;
  OrvZDecompressorSonyARW(const OrvZDecompressorSonyARW&) = delete;
  OrvZDecompressorSonyARW& operator=(const OrvZDecompressorSonyARW&) = delete;

  // `size`: the width in the low and the height in the high 32 bits. Seeks the storage to
  // `dataOffset`. -1 when already open, for a null storage or a size that is not positive; the
  // storage's seek error; -3 when the table cannot be built; else 0.
  virtual int16_t Open(OrvZStorage* storage, uint64_t size, int32_t dataOffset, OrvZProgress* cancel);
  // The address of `m_nWidth` values of row `row` (0 to the padded height - 1), valid until Close;
  // null when not open, when the decode failed or for a row outside the image.
  virtual const uint16_t* GetLine(int32_t row);
  // Releases the image; -1 when not open, else 0.
  virtual int16_t Close();
  // Decodes the whole image (nothing when it is decoded already). 0; 1 when cancelled; -3 when the
  // image cannot be allocated; -10605 when a code needed bits behind the end of the data; -1 when
  // not open. GetLine calls it under the decoder's lock; a direct caller serialises it itself.
  virtual int16_t DecodeAll();

  // The process-wide table, built on first use; null when memory is short.
  static OrvZObjContainer<OrvZDCSonyARWHuffmanTable> GetSharedTable();

  OrvZStorage* m_pStorage = nullptr;
  int32_t m_nWidth = 0;
  int32_t m_nHeight = 0;  // padded to a multiple of 16
  int32_t m_nDataPos = 0;
  uint32_t m_nBitBuffer = 0;
  int32_t m_nBitCount = 0;
  bool m_bOpen = false;
  std::atomic<bool> m_bEnd{false};
  OrvZObjContainer<OrvZDCSonyARWBuffer> m_Image;
  std::atomic<const uint16_t*> m_pImageData{nullptr};  // m_Image's values once decoded whole
  OrvZObjContainer<OrvZDCSonyARWHuffmanTable> m_Table;
  const int16_t* m_pTable = nullptr;
  OrvZProgress* m_pCancel = nullptr;

 private:
  void FillBitBuffer(OrvZDCSonyARWReader* reader);
  // Drops n bits; false when they were not all there.
  bool DropBits(int32_t n);
};
