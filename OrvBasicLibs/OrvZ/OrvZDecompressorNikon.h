// Decoder of the compressed raw data of Nikon NEF files into rows of 16-bit sensor values.
//
// The data is a stream of Huffman-coded differences, most significant bit first. Each value is
// predicted from the value two columns to the left; the first two values of a row from the same
// columns two rows up (one predictor pair per row parity). Six fixed code tables cover 12-bit and
// 14-bit data, lossy and lossless; the lossy kinds can switch at a "split" row to a table whose
// symbols also carry a shift. Values can pass through a linearisation curve from the maker note.
//
// Why it is shaped as it is:
// - Every code is resolved by one look-up of the next 16 bits in a 65536-entry table; the code
//   tree only serves to fill it. The bit buffer is topped up 16 bits at a time so that 16 bits are
//   always there for the look-up.
// - The storage is read in blocks of 64 KiB. The decoder never seeks: the storage must stand at the
//   first data byte at Open, and nothing else may read it until the decode ends.
// - Data that runs out reads as zero bits, but the row is not passed off as good: the first row
//   whose codes needed a bit behind the end of the data, and every row after it, answers the end of
//   the data (or the storage error that ended it). Bytes that were only read ahead do not count.
//
// One thread at a time.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZBufferINT16U.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"

#include <climits>
#include <cstdint>

class OrvZStorage;

// What the NEF input takes from the maker note for the decoder.
struct _NikonDecodeParam {
  int32_t m_nStart[4] = {0, 0, 0, 0};  // start values of the vertical predictors (row parity x 2 + column)
  OrvZBufferINT16U m_Curve;            // linearisation curve; kept alive by the caller for the decode
  bool m_bValid = false;               // the record carries data
  int32_t m_nSplit = 0;                // split row; 1 to INT_MAX - 1 switches tables there
};

struct _NikonHuffmanTableItem {
  int32_t m_nValue;   // decoded symbol
  int16_t m_nLength;  // code length in bits; 0 or less: no code starts in this window
};

class OrvZDecompressorNikon : public OrvZObjContents {
 public:
  // Code tables: 12-bit lossy, 12-bit lossless, 14-bit lossy, 14-bit lossless, and the lossy
  // tables after the split.
  static constexpr int32_t TABLE_COUNT = 6;
  static const uint8_t s_Tables[TABLE_COUNT][32];

  OrvZDecompressorNikon();
  ~OrvZDecompressorNikon() override;
  OrvZDecompressorNikon(const OrvZDecompressorNikon&) = delete;
  OrvZDecompressorNikon& operator=(const OrvZDecompressorNikon&) = delete;

  // Starts a decode at the storage's position with table 0 to 3; `param` may be null. -1 for a null
  // storage or a table number outside 0 to 3; -3 when memory is short; else 0, also when the first
  // read fails (that is reported by DecodeLine). A second Open starts over and releases the first
  // decode's tree.
  virtual int16_t Open(OrvZStorage* storage, const _NikonDecodeParam* param, int32_t table);
  // Decodes the next `count` values (one row) into `out`. -1 when not open; -3 when the split
  // table could not be built; the end of the data (-10605) or the storage error that ended it from
  // the first row whose codes needed missing bits on; else 0.
  virtual int16_t DecodeLine(int16_t* out, int32_t count);
  // Frees the tree and forgets the storage. 0.
  virtual int16_t Close();

  // One node of the code tree: two children, or a leaf with a symbol.
  struct TreeNode {
    TreeNode* m_pChild[2];
    int32_t m_nSymbol;
  };
  // The node pool of one tree: one allocation, the first node is the root.
  struct TreePool {
    int32_t m_nLeaves;
    TreeNode* m_pNext;
    TreeNode m_Nodes[32];
  };

  OrvZStorage* m_pStorage = nullptr;
  TreePool* m_pTree = nullptr;
  const OrvZBufferINT16U* m_pCurve = nullptr;
  OrvZBuffer<_NikonHuffmanTableItem> m_HuffmanTable;
  OrvZBuffer<uint8_t> m_ReadBuffer;
  int32_t m_nReadPos = 0;   // -1 once the data has ended
  int32_t m_nReadSize = 0;  // -1 once the data has ended
  int16_t m_nReadError = 0;
  uint32_t m_nBitBuffer = 0;  // next bit in bit 31
  int32_t m_nBitCount = 0;
  int32_t m_nRealBits = 0;  // leading bits of the buffer that came from the data (the rest are fill)
  bool m_bOverrun = false;  // a code needed bits behind the end of the data
  int32_t m_nVPred[4] = {0, 0, 0, 0};
  int32_t m_nHPred[2] = {0, 0};
  int32_t m_nRow = 0;
  int32_t m_nOutShift = 2;
  int32_t m_nSplitRow = INT_MAX;
  int32_t m_nSplitTable = 0;

 private:
  // Builds the tree of table `table` in a new pool (the old one freed); false when memory is short.
  bool MakeHuffmanTree(int32_t table);
  void FreeTree();
  bool BuildLookupTable();
  void FillLookupTable(const TreeNode* node, int32_t depth, uint32_t code);
  // The next byte of the data; 0 once it has ended.
  uint8_t NextByte(bool* real);
  // Appends one 16-bit word to the bit buffer.
  void LoadWord();
  // Takes n bits (0 to 16) off the top of the buffer and tops it up.
  uint32_t TakeBits(int32_t n);
  void DropBits(int32_t n);
};
