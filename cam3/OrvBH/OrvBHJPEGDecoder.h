// The JPEG decoder core: the frame, scan and tables of one JPEG stream and the parser of its
// markers. The decoder is itself the first read buffer of its chain (a storage decoder reads its
// blocks straight from the storage); the parser works on a second, working buffer made over it,
// which the entropy decoders later wrap in their bit readers.
//
// The parser reads the markers up to the first SOS: the frame header (any SOFn, whose kind the
// decoders check), DHT tables, DRI, the scan header; other segments are skipped. Everything it
// reads comes from outside files, so lengths, counts, sizes and selectors are checked before use.
#pragma once

#include "cam3/OrvBH/OrvBHJFrame.h"
#include "cam3/OrvBH/OrvBHJHuffDTable.h"
#include "cam3/OrvBH/OrvBHJReadBuffer.h"

#include <cstdint>

class OrvBHJPEGDecoder : public OrvBHJReadBuffer {
 public:
  OrvBHJPEGDecoder();
  ~OrvBHJPEGDecoder() override;

  // Creates the working buffer over this decoder (sharing a borrowed view) and reads the markers
  // from SOI up to and including the first SOS. True when a frame and a scan were read; raises
  // nothing (a damaged stream answers false).
  bool ReadHeaders();
  // Deletes the working buffer, the tables and the headers.
  void ResetHeaders();

  OrvBHJFrame m_Frame;
  OrvBHJScan m_Scan;
  OrvBHJHuffDTable* m_pDCTable[4] = {};  // made on first use
  OrvBHJHuffDTable* m_pACTable[4] = {};
  OrvBHJHuffSpec m_DCSpec[4];
  OrvBHJReadBuffer* m_pWorkBuffer = nullptr;
  // Decoding type 6 names the scan's components relative to the first one.
  bool m_bRelativeScanIds = false;

 protected:
  // Each reader raises OrvBHError on damage.
  void ReadFrameHeader(uint8_t marker);
  void ReadHuffmanTables();
  void ReadRestartInterval();
  void ReadScanHeader();
};
