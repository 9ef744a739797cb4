#include "cam3/OrvBH/OrvBHJPEGDecoder.h"

#include "cam3/OrvBH/OrvBHError.h"
#include "cam3/OrvBH/OrvBHJSegmentBuffer.h"

#include <algorithm>

OrvBHJPEGDecoder::OrvBHJPEGDecoder() : OrvBHJReadBuffer(nullptr, false) {}

OrvBHJPEGDecoder::~OrvBHJPEGDecoder() { ResetHeaders(); }

void OrvBHJPEGDecoder::ResetHeaders() {
  delete m_pWorkBuffer;
  m_pWorkBuffer = nullptr;
  for (int32_t i = 0; i < 4; ++i) {
    delete m_pDCTable[i];
    delete m_pACTable[i];
    m_pDCTable[i] = nullptr;
    m_pACTable[i] = nullptr;
    m_DCSpec[i] = OrvBHJHuffSpec();
  }
  m_Frame = OrvBHJFrame();
  m_Scan = OrvBHJScan();
}

bool OrvBHJPEGDecoder::ReadHeaders() {
  try {
    if (m_pWorkBuffer == nullptr) m_pWorkBuffer = new OrvBHJReadBuffer(this, true);
    OrvBHJReadBuffer* in = m_pWorkBuffer;
    if (in->NextMarker() != 0xD8) return false;  // SOI first
    for (;;) {
      const uint8_t marker = in->NextMarker();
      switch (marker) {
        case 0xC0:
        case 0xC1:
        case 0xC2:
        case 0xC3:
        case 0xC5:
        case 0xC6:
        case 0xC7:
        case 0xC9:
        case 0xCA:
        case 0xCB:
        case 0xCD:
        case 0xCE:
        case 0xCF:
          if (m_Frame.m_nFrameMarker != 0) return false;  // one frame per image
          ReadFrameHeader(marker);
          break;
        case 0xC4:
          ReadHuffmanTables();
          break;
        case 0xDD:
          ReadRestartInterval();
          break;
        case 0xDA:
          if (m_Frame.m_nFrameMarker == 0) return false;
          ReadScanHeader();
          return true;
        case 0xD9:  // EOI before any scan
          return false;
        case 0x01:
        case 0xD0:
        case 0xD1:
        case 0xD2:
        case 0xD3:
        case 0xD4:
        case 0xD5:
        case 0xD6:
        case 0xD7:
          break;  // markers without a segment
        default:
          if (!in->SkipSegment()) return false;
          break;
      }
    }
  } catch (const OrvBHError&) {
    return false;
  }
}

void OrvBHJPEGDecoder::ReadFrameHeader(uint8_t marker) {
  OrvBHJSegmentBuffer seg(m_pWorkBuffer);
  if (seg.m_pData == nullptr) OrvBHJXERR(OrvBHError::ERR_NO_MEMORY);
  OrvBHJFrame& f = m_Frame;
  f.m_nFrameMarker = marker;
  f.m_nPrecision = seg.GetByte();
  f.m_nHeight = seg.GetWord();
  f.m_nWidth = seg.GetWord();
  f.m_nComponents = seg.GetByte();
  // Y = 0 (height given later by DNL) is not supported by the line decoders.
  if (f.m_nPrecision < 2 || f.m_nPrecision > 16 || f.m_nWidth == 0 || f.m_nHeight == 0 || f.m_nComponents < 1 ||
      f.m_nComponents > OrvBHJFrame::MAX_COMPONENTS) {
    OrvBHJXPROBLEM(OrvBHError::PROBLEM_CORRUPT);
  }
  f.m_nHMax = 1;
  f.m_nVMax = 1;
  for (int32_t c = 0; c < f.m_nComponents; ++c) {
    OrvBHJFrameComponent& comp = f.m_Comp[c];
    comp.m_nId = seg.GetByte();
    const int32_t hv = seg.GetByte();
    comp.m_nH = hv >> 4;
    comp.m_nV = hv & 15;
    comp.m_nTq = seg.GetByte();
    if (comp.m_nH < 1 || comp.m_nH > 4 || comp.m_nV < 1 || comp.m_nV > 4) OrvBHJXPROBLEM(OrvBHError::PROBLEM_CORRUPT);
    f.m_nHMax = std::max(f.m_nHMax, comp.m_nH);
    f.m_nVMax = std::max(f.m_nVMax, comp.m_nV);
  }
  f.m_nMCUsPerLine = (f.m_nWidth + f.m_nHMax - 1) / f.m_nHMax;
  f.m_nMCURows = (f.m_nHeight + f.m_nVMax - 1) / f.m_nVMax;
}

void OrvBHJPEGDecoder::ReadHuffmanTables() {
  OrvBHJSegmentBuffer seg(m_pWorkBuffer);
  if (seg.m_pData == nullptr) OrvBHJXERR(OrvBHError::ERR_NO_MEMORY);
  while (seg.GetRemaining() > 0) {
    const int32_t classAndNumber = seg.GetByte();
    const int32_t tableClass = classAndNumber >> 4;
    const int32_t number = classAndNumber & 15;
    if (tableClass > 1 || number > 3) OrvBHJXPROBLEM(OrvBHError::PROBLEM_CORRUPT);
    OrvBHJHuffSpec definition;
    int32_t total = 0;
    for (int32_t i = 0; i < 16; ++i) {
      definition.m_nCounts[i] = seg.GetByte();
      total += definition.m_nCounts[i];
    }
    if (total > 256) OrvBHJXPROBLEM(OrvBHError::PROBLEM_CORRUPT);
    seg.Read(definition.m_nSymbols, total);
    definition.m_nSymbolCount = total;
    OrvBHJHuffDTable*& table = tableClass == 0 ? m_pDCTable[number] : m_pACTable[number];
    if (table == nullptr) table = new OrvBHJHuffDTable();
    if (!table->Build(definition.m_nCounts, definition.m_nSymbols, definition.m_nSymbolCount)) {
      // A refused definition must not leave a half-built table that a decoder could use.
      delete table;
      table = nullptr;
      OrvBHJXPROBLEM(OrvBHError::PROBLEM_CORRUPT);
    }
    if (tableClass == 0) m_DCSpec[number] = definition;
  }
}

void OrvBHJPEGDecoder::ReadRestartInterval() {
  OrvBHJSegmentBuffer seg(m_pWorkBuffer);
  if (seg.m_pData == nullptr) OrvBHJXERR(OrvBHError::ERR_NO_MEMORY);
  m_Frame.m_nRestartInterval = seg.GetWord();
}

void OrvBHJPEGDecoder::ReadScanHeader() {
  OrvBHJSegmentBuffer seg(m_pWorkBuffer);
  if (seg.m_pData == nullptr) OrvBHJXERR(OrvBHError::ERR_NO_MEMORY);
  OrvBHJScan& s = m_Scan;
  s.m_nComponents = seg.GetByte();
  if (s.m_nComponents < 1 || s.m_nComponents > m_Frame.m_nComponents) OrvBHJXPROBLEM(OrvBHError::PROBLEM_CORRUPT);
  int32_t firstId = -1;
  for (int32_t i = 0; i < s.m_nComponents; ++i) {
    const int32_t id = seg.GetByte();
    const int32_t tables = seg.GetByte();
    if (firstId < 0) firstId = id;
    int32_t index = -1;
    if (m_bRelativeScanIds) {
      index = id - firstId;
      if (index < 0 || index >= m_Frame.m_nComponents) index = -1;
    } else {
      for (int32_t c = 0; c < m_Frame.m_nComponents; ++c) {
        if (m_Frame.m_Comp[c].m_nId == id) {
          index = c;
          break;
        }
      }
    }
    if (index < 0 || m_Frame.m_Comp[index].m_bInScan) OrvBHJXPROBLEM(OrvBHError::PROBLEM_CORRUPT);
    OrvBHJFrameComponent& comp = m_Frame.m_Comp[index];
    comp.m_bInScan = true;
    comp.m_nTd = tables >> 4;
    comp.m_nTa = tables & 15;
    s.m_nCompIndex[i] = index;
  }
  s.m_nSs = seg.GetByte();
  s.m_nSe = seg.GetByte();
  const int32_t a = seg.GetByte();
  s.m_nAh = a >> 4;
  s.m_nAl = a & 15;
}
