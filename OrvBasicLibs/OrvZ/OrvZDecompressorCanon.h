// Decoder of the compressed raw data of Canon CRW files into rows of 16-bit sensor values.
//
// The data is a sequence of blocks of 64 values, each coded like a JPEG block: a first coefficient
// and run/length-coded further coefficients, Huffman-coded with one of three fixed pairs of tables.
// The coefficients are differences that build 10-bit values through two running bases per row (even
// and odd positions, 512 at each row start); the first coefficient also carries from block to block.
// Some files store two low bits of every pixel in an area before the blocks; they are merged into
// 12-bit values, otherwise the 10-bit values are shifted left by 2.
//
// Why it is shaped as it is:
// - Eight rows are decoded at once (width / 8 blocks fill width x 8 values), and their low bits are
//   fetched with one read. Codes are resolved by one look-up of the next 16 bits; the storage is
//   read in blocks of 64 KiB. After every byte 0xFF the next byte is dropped, whatever it is.
// - The further-coefficient tables leave a few 16-bit windows without a code; such a window decodes
//   to the symbol 0 and consumes no bits, so damaged data still advances through the block.
// - Data that runs out reads as zero bytes, but GetLine reports the end of the data (-10605) from
//   the first row whose codes needed bytes behind the end on, and for the eight rows whose low bits
//   came short; bytes only read ahead do not count.
//
// One thread at a time.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"

#include <cstdint>

class OrvZStorage;

struct _CanonHuffmanTableItem {
  int32_t m_nValue;   // symbol
  int16_t m_nLength;  // code length; 0 or less: resolved through the tree
};

class OrvZDecompressorCanon : public OrvZObjContents {
 public:
  // Per table set: the first-coefficient table (16 counts, 13 symbols) and the further-coefficient
  // table (16 counts, 164 symbols).
  static const uint8_t s_FirstTables[3][29];
  static const uint8_t s_SecondTables[3][180];

  OrvZDecompressorCanon();
  ~OrvZDecompressorCanon() override;
  OrvZDecompressorCanon(const OrvZDecompressorCanon&) = delete;
  OrvZDecompressorCanon& operator=(const OrvZDecompressorCanon&) = delete;

  // Starts a decode at the storage's position (the start of the low-bit area). `header` holds the
  // values of the file's decoder-table record: [0] the table set (above 2: set 2), [2] the offset
  // of the blocks. -1 for a null storage or fewer than 12 values; -3 when memory is short; else 0.
  virtual int16_t Open(OrvZStorage* storage, const uint32_t* header, int32_t headerCount, void* user);
  // Delivers the next row of `width` values (a multiple of 8, the same for every row); `height`
  // only sizes the low-bit area. -1 when not open or for another width; -3 when memory is short;
  // -10605 (or the storage error) from the first row that needed missing data on; else 0.
  virtual int16_t GetLine(uint16_t* out, int32_t width, int32_t height);
  // Frees the eight-row buffer and forgets the storage. 0.
  virtual int16_t Close();

  struct TreeNode {
    TreeNode* m_pChild[2];
    int32_t m_nSymbol;
  };
  // Both trees in one allocation: the first-coefficient tree (32 nodes), then the further one.
  struct TreePool {
    TreeNode m_First[32];
    TreeNode m_Second[512];
  };

  OrvZStorage* m_pStorage = nullptr;
  int32_t m_nDataStart = 0;
  int32_t m_nBlockStart = 0;
  bool m_bLowBits = false;
  TreePool* m_pTree = nullptr;
  int32_t m_nCarry = 0;
  int64_t m_nPixel = 0;  // 64-bit: the row test must not wrap on long decodes
  int32_t m_nBase[2] = {512, 512};
  uint32_t m_nBitBuffer = 0;
  int32_t m_nBitCount = 0;
  uint16_t* m_pRows = nullptr;
  int32_t m_nRow = 0;
  OrvZBuffer<_CanonHuffmanTableItem> m_HuffmanTable[2];
  uint32_t m_nCameraId = 0;  // set by the caller between Open and the first GetLine
  OrvZBuffer<uint8_t> m_ReadBuffer;
  OrvZBuffer<uint8_t> m_LowBitBuffer;  // width x 2 bytes: the low bits of eight rows
  int32_t m_nReadPos = 0;
  int32_t m_nReadSize = 0;
  void* m_pUser = nullptr;
  int32_t m_nWidth = 0;         // width of the eight-row buffer
  int32_t m_nRealBits = 0;      // leading bits of the bit buffer that came from the data
  bool m_bDataEnded = false;    // the storage has delivered its last byte
  bool m_bSkipNext = false;     // the last byte was 0xFF: drop the next one
  int32_t m_nReadError = 0;     // status of the read that ended the data
  int64_t m_nMissingFrom = -1;  // first value (since Open) that needed missing data; -1 none
  int16_t m_nStatus = 0;        // the status that rows from m_nMissingFrom on report

  // Whether the file stores low bits: by camera id, else by a look at the data.
  bool HasLowBits();

 private:
  static bool MakeTree(TreeNode* nodes, int32_t capacity, const uint8_t* table, int32_t symbolCount);
  static void FillLookupTable(_CanonHuffmanTableItem* lookup, const TreeNode* node, int32_t depth, uint32_t code);
  uint8_t NextByte(bool* real);
  void FillBitBuffer();
  void DropBits(int32_t n, int64_t value);
  int32_t TakeSymbol(int32_t table, int64_t value);
  void DecodeBlocks(int32_t width);
};
