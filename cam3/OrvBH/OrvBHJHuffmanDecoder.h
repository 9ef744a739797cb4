// The block decoder of one component of a scan: turns the bits of the scan into one 8x8 block of
// quantised coefficients (natural order) for every scan kind of the Huffman-coded processes:
// sequential, sequential with only the DC value wanted (one-eighth decoding), progressive DC first
// and refinement, progressive AC first and refinement. The routine is chosen once per scan by
// Setup and called through m_pfnDecodeBlock, so the per-block loop has no branch on the scan kind.
//
// Data damage that would write outside the block raises OrvBHJXPROBLEM 0x2000 (corrupt data), as
// does a bit pattern that no code of the table reaches.
#pragma once

#include <cstdint>

class OrvBHJHuffDTable;
class OrvBHJReadBitBuffer;

// Scan parameters of a progressive or sequential scan, in this order.
struct OrvBHJScanParams {
  int32_t m_nSs = 0;
  int32_t m_nSe = 63;
  int32_t m_nAh = 0;
  int32_t m_nAl = 0;
};

class OrvBHJHuffmanDecoder {
 public:
  using DecodeBlockFunc = void (*)(OrvBHJHuffmanDecoder* decoder, int16_t block[64]);

  OrvBHJHuffmanDecoder() = default;
  virtual ~OrvBHJHuffmanDecoder() = default;

  // Stores the pointers, zeroes the predictor and the end-of-band run and chooses the block decoder.
  void Setup(OrvBHJReadBitBuffer* bits, const OrvBHJScanParams* scan, const OrvBHJHuffDTable* dcTable,
             const OrvBHJHuffDTable* acTable, bool dcOnly);
  // One symbol of the table.
  int32_t DecodeSymbol(const OrvBHJHuffDTable* table);
  void DecodeBlock(int16_t block[64]) { m_pfnDecodeBlock(this, block); }
  // Restart boundary: predictor and run start again.
  void Restart() {
    m_nDCPred = 0;
    m_nEOBRun = 0;
  }

  static void DecodeBlockSequential(OrvBHJHuffmanDecoder* d, int16_t block[64]);
  static void DecodeBlockDCOnly(OrvBHJHuffmanDecoder* d, int16_t block[64]);
  static void DecodeDCFirst(OrvBHJHuffmanDecoder* d, int16_t block[64]);
  static void DecodeDCRefine(OrvBHJHuffmanDecoder* d, int16_t block[64]);
  static void DecodeACFirst(OrvBHJHuffmanDecoder* d, int16_t block[64]);
  static void DecodeACRefine(OrvBHJHuffmanDecoder* d, int16_t block[64]);

  // Natural position of each zig-zag index, followed by 16 guard entries of 63.
  static const int32_t kNaturalOrder[80];

  OrvBHJReadBitBuffer* m_pBitBuffer = nullptr;
  const OrvBHJScanParams* m_pScan = nullptr;
  const OrvBHJHuffDTable* m_pACTable = nullptr;
  const OrvBHJHuffDTable* m_pDCTable = nullptr;
  int16_t m_nDCPred = 0;
  int32_t m_nEOBRun = 0;
  DecodeBlockFunc m_pfnDecodeBlock = &DecodeBlockSequential;

 private:
  // s extra bits, extended to the signed difference.
  int32_t ReceiveExtend(int32_t s);
  int32_t DecodeDCDifference(bool fast);
};
