// The entropy-decoding state of one open lossless image: the bit readers over the input cache
// (stuffed for JPEG scans, raw for the camera codings), the component tables, the predictors and
// the double-buffered sample lines, and the decoders of one row or line pair per decoding type.
//
// Every routine here raises nothing: the lossless line decoding records what ends a row (a marker,
// damaged data, a failure of the input) in m_nStopCode and answers false. The row routine of the
// standard path is chosen once per image by predictor (m_pfnDecodeRow), not per sample.
//
// Input that ends early is padded with 1-bits (a missing byte reads as 0xFF). The decoder counts
// those bits (m_nPadBits): a row that consumed any of them was not in the data and is answered
// false, while bits that were only looked ahead do not count.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZBufferINT16U.h"
#include "OrvBasicLibs/OrvZ/OrvZBufferINT8U.h"

#include <cstdint>

class OrvBHJHuffDTable;
class OrvBHJReadBuffer;
class OrvBHJReadBufferCache;
struct OrvBHJFrame;
struct OrvBHJScan;

class OrvBHJLosslessHaffmanDecoder {
 public:
  static constexpr uint16_t STOP_RESTART_FAILED = 0xFFFF;
  static constexpr int32_t NO_INITIAL_VALUE = 0x7FFFFFFF;

  OrvBHJLosslessHaffmanDecoder();
  ~OrvBHJLosslessHaffmanDecoder();
  OrvBHJLosslessHaffmanDecoder(const OrvBHJLosslessHaffmanDecoder&) = delete;
  OrvBHJLosslessHaffmanDecoder& operator=(const OrvBHJLosslessHaffmanDecoder&) = delete;

  // Binds a new 1024-byte input cache over `readBuffer`, the scan (may be null), the frame, the
  // table array (may be null; four entries, null for a table not defined) and the initial value
  // (may be null). False for a predictor outside 1..7 or Al above 15, more than four components,
  // a component outside the scan, or a table selector that names no table.
  bool Bind(OrvBHJReadBuffer* readBuffer, const OrvBHJScan* scan, OrvBHJFrame* frame, OrvBHJHuffDTable* const* tables,
            const int32_t* initialValue);

  // The next n (0..16) bits of the stuffed stream; 0 and a stop code at a scan marker or when the
  // data holds too few bits.
  uint32_t GetBits(int32_t n);
  // The next n (0..32) bits of the raw stream (no stuffing, no markers).
  uint32_t GetRawBits(int32_t n);
  // The restart step at a restart point. False when bits were over-consumed, no marker was found,
  // or the marker is not RST0-RST7 (it then stays pending in the cache).
  bool ProcessRestart(int32_t* mcuIndex, int32_t* restartDue, int32_t* restartCount, int32_t* restartBase,
                      bool* initialPredictor, int32_t** prevLines);

  // Standard and fast paths: one row of MCUs into the lines; `decoded` receives the current lines.
  // `fast` takes the left neighbour whatever the predictor (types 1, 6, 18).
  bool DecodeRow(bool fast, int32_t** decoded);
  // Camera codings: one pair of lines (one line for the Sigma coding) into decoded[0] and [1].
  bool DecodePairCarry(int32_t** decoded);       // types 5 and 14
  bool DecodePairPentax(int32_t** decoded);      // type 8
  bool DecodePairTwoLine(int32_t** decoded);     // type 10
  bool DecodePairHasselblad(int32_t** decoded);  // type 16
  // Type 17: `count` samples of the line (or the whole line) into decoded[0].
  bool DecodeSigma(int32_t count, bool wholeLine, int32_t** decoded);

  // ---- input ----
  OrvBHJReadBufferCache* m_pCache = nullptr;
  const OrvBHJScan* m_pScan = nullptr;
  OrvBHJHuffDTable* m_pTable[4] = {};
  uint64_t m_nBitBuf = 0;
  int32_t m_nBitCount = 0;
  uint8_t m_nMarkerByte = 0;
  int64_t m_nPadBits = 0;  // 1-bits appended for missing bytes and not yet discarded
  OrvBHJFrame* m_pFrame = nullptr;
  int32_t m_nPredictor = 1;
  int32_t m_nPointTransform = 0;
  bool m_bReadBits16 = false;
  uint16_t m_nStopCode = 0;

  // ---- rows ----
  bool m_bStart = true;
  int32_t m_nRestartDue = -1;
  int32_t m_nRestartCount = 0;
  int32_t m_nRestartBase = 0;
  bool m_bInitialPredictor = true;
  OrvZBuffer<int32_t> m_LineBuffer[8];
  OrvZBuffer<int32_t*> m_CurLine;
  OrvZBuffer<int32_t*> m_PrevLine;
  int32_t m_nRow = 0;
  bool (*m_pfnDecodeRow)(OrvBHJLosslessHaffmanDecoder* d, bool fast) = nullptr;

  // ---- camera codings ----
  int32_t m_nInitialValue = NO_INITIAL_VALUE;
  OrvZBufferINT8U m_LeadingZeros;
  OrvZBufferINT16U m_HuffLookup;
  uint64_t m_nWordBuf = 0;
  int32_t m_nWordBits = 0;
  uint8_t m_SigmaCodes[14] = {};
  int32_t m_nBitOffset = 0;
  int32_t m_nLinePos = 0;
  int32_t m_nRowParity = 0;
  int32_t m_nSampleParity = 0;
  int32_t m_nFirstCols[2][2] = {};
  int32_t m_nLastValue[2] = {};
  int32_t m_nSigmaLineSize = 0;

  // ---- used by the row templates ----
  bool FillStuffed();
  int32_t DecodeDiff(const OrvBHJHuffDTable* table);
  bool InputFailed() const;
  bool PaddingConsumed() const { return m_nPadBits > 0 && int64_t{m_nBitCount} + m_nWordBits < m_nPadBits; }
  void Consume(int32_t n) {
    m_nBitBuf = n >= 64 ? 0 : m_nBitBuf << n;
    m_nBitCount -= n;
  }

 private:
  bool SetupRows(int32_t lineCount, int32_t lineLength);
  void DiscardBits();
  // One byte from the cache (refilled when empty); false when none can be had.
  bool NextByte(uint8_t* b);
  void FillRaw(int32_t need);
  // Types 8 and 10: one Huffman difference from the look-up part of the table.
  int32_t DecodeCameraDiff(const OrvBHJHuffDTable* table);
  // Ends a pair: padding check and the swap of the line buffers.
  bool CameraRowEnd(bool ok);
  // True (with the stop code set) when the input reported a failure.
  bool StopOnInputFailure();
};
