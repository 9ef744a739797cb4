// The records the JPEG header parser fills: the frame header (SOFn, with DRI's restart interval and
// the MCU grid derived from the sampling factors), the scan header (SOS) and a Huffman table
// definition as it stands in a DHT segment. Plain records, shared by the decoders of the codec.
#pragma once

#include <cstdint>

// A Huffman table as defined in a DHT segment: 16 counts (codes of length 1 to 16) and the symbols.
struct OrvBHJHuffSpec {
  int32_t m_nCounts[16] = {};
  uint8_t m_nSymbols[256] = {};
  int32_t m_nSymbolCount = 0;
};

struct OrvBHJFrameComponent {
  int32_t m_nId = 0;
  int32_t m_nH = 1;   // horizontal sampling factor
  int32_t m_nV = 1;   // vertical sampling factor
  int32_t m_nTq = 0;  // quantisation table selector
  int32_t m_nTd = 0;  // DC (lossless: difference) table selector, from the scan
  int32_t m_nTa = 0;  // AC table selector, from the scan
  bool m_bInScan = false;
};

struct OrvBHJFrame {
  static constexpr int32_t MAX_COMPONENTS = 4;

  int32_t m_nFrameMarker = 0;  // SOFn code, 0 before a frame header was read
  int32_t m_nPrecision = 0;    // P
  int32_t m_nWidth = 0;        // X
  int32_t m_nHeight = 0;       // Y
  int32_t m_nComponents = 0;   // Nf
  OrvBHJFrameComponent m_Comp[MAX_COMPONENTS];
  int32_t m_nHMax = 1;
  int32_t m_nVMax = 1;
  int32_t m_nRestartInterval = 0;  // Ri, 0 without DRI
  int32_t m_nMCUsPerLine = 0;
  int32_t m_nMCURows = 0;
  OrvBHJHuffSpec m_HuffSpec;  // the table of a camera opener that brings its own
};

struct OrvBHJScan {
  int32_t m_nComponents = 0;                               // Ns
  int32_t m_nCompIndex[OrvBHJFrame::MAX_COMPONENTS] = {};  // frame component of each scan component
  int32_t m_nSs = 0;                                       // lossless: predictor selection value
  int32_t m_nSe = 0;
  int32_t m_nAh = 0;
  int32_t m_nAl = 0;  // lossless: point transform
};
