// One set of colour-profile conversion tables in the process-wide profile table cache. Building the
// tables costs a full forward and inverse conversion per code value (up to 65,536 values, sixteen
// times that when oversampling), so every profile with the same settings copies one finished set
// instead of computing its own.
//
// The set fills in two halves, each with its own flag: the ten direct tables, then the oversampled
// encode tables with the dither offsets and the output table. A profile that finds a half not done
// (its builder failed or was cancelled) builds that half and fills it in; a half once done is never
// changed again. Elements are filled only while their builder holds them locked through an accessor.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBufferINT16U.h"
#include "OrvBasicLibs/OrvZ/OrvZCacheMan.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"

#include <cstdint>

class OrvZColorProfileCacheElement : public OrvZObjContents {
 public:
  OrvZColorProfileCacheElement() = default;
  OrvZColorProfileCacheElement(const OrvZColorProfileCacheElement&) = delete;
  OrvZColorProfileCacheElement& operator=(const OrvZColorProfileCacheElement&) = delete;
  ~OrvZColorProfileCacheElement() override = default;

  bool m_bDirectTablesDone = false;       // the ten direct tables below are filled
  bool m_bOversampledTablesDone = false;  // the oversampled tables, dither offsets and output table are
  OrvZBufferINT16U m_DecodeTable;
  OrvZBufferINT16U m_Nonlinear1Table[3];
  OrvZBufferINT16U m_Nonlinear2Table[3];
  OrvZBufferINT16U m_EncodeTable[3];
  OrvZBufferINT16U m_OversampledEncodeTable[3];
  int32_t m_lDitherOffsets[3][4][4] = {};
  OrvZBufferINT16U m_OutputTable;
};

// Number of table sets the cache keeps; the least recently used set goes first.
inline constexpr int32_t ORVZ_COLOR_PROFILE_CACHE_SIZE = 16;

// The profile table cache, created on first use and destroyed at exit (every element removed).
OrvZCacheMan<OrvZColorProfileCacheElement>& ColorProfileCache();
