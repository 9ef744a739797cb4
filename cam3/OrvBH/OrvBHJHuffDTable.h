// A Huffman decoding table: every bit pattern of the longest code length maps straight to its
// symbol, so decoding a symbol is one look-up and one shift. An element table beside it resolves a
// difference category together with its extra bits where they fit in the look-ahead, which serves
// the DC values of the sequential decoder and the differences of the lossless decoder.
//
// Tables come from outside files, so a build refuses what would not make a prefix code: counts that
// overfill the code space, more than 256 symbols, and (for code lists) overlapping codes. Look-up
// entries that no code reaches lie at and after m_nFilled (canonical codes fill the table from
// entry 0); the decoders treat them as corrupt data.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZBufferINT8U.h"

#include <cstdint>

class OrvBHJHuffDTable {
 public:
  struct OrvBHJHuffDTableElm {
    uint8_t m_nSymbol;
    uint8_t m_nLength;
    int32_t m_nValue;  // resolved difference; VALUE_NEEDS_BITS when the look-ahead cannot hold it
  };
  static constexpr int32_t VALUE_NEEDS_BITS = 0x7FFFFFFF;

  OrvBHJHuffDTable();

  // From 16 counts (codes of length 1 to 16) and the symbols in code order (`symbolCount` bytes
  // available). False for more than 256 symbols, more symbols than given, counts that overfill the
  // code space, or no memory.
  bool Build(const int32_t counts[16], const uint8_t* symbols, int32_t symbolCount);
  // From explicit codes: entry i (symbol i) holds the length in bits 0-3 and the code left-aligned
  // in bits 4-15. False for more than 256 entries and for codes that overlap.
  bool BuildFromCodeList(const OrvZBuffer<uint16_t>& codeList);

  int32_t m_nCodeLen[256];
  uint8_t* m_pLookup = nullptr;
  int32_t m_nMaxLen = 1;
  int32_t m_nExtraMask[17];
  OrvZBufferINT8U m_bufLookup;
  OrvZBuffer<OrvBHJHuffDTableElm> m_bufElm;
  // Look-up entries from 0 up to here are reached by a code (the whole table for code lists).
  uint32_t m_nFilled = 0;

 private:
  void SetMasks();
};
