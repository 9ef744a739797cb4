// A lut8Type tag ("mft1"): 256 entries per input and output table, the tables as bytes from
// byte 48. Table values are returned as stored (0..255), CLUT values times 256 (0..65280).
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZcmsElementLut.h"

class OrvZcmsProfile::OrvZcmsElementLut8 : public OrvZcmsProfile::OrvZcmsElementLut {
 public:
  // Data above 50 bytes is taken; otherwise the element holds no data.
  explicit OrvZcmsElementLut8(uint8_t* data = nullptr, uint32_t size = 0) { TakeTables(size > 50, data, size); }

  uint32_t ReadInputChannels() override { return m_pData[8]; }
  uint32_t ReadOutputChannels() override { return m_pData[9]; }
  uint32_t ReadInputEntries() override { return 256; }
  uint32_t ReadOutputEntries() override { return 256; }

  uint32_t GetClutValue(uint32_t a, uint32_t b, uint32_t c, uint32_t outputChannel) override {
    return OrvZcmsElementLut::GetClutValue(a, b, c, outputChannel) * 256u;
  }

 protected:
  uint32_t ValueAt(uint64_t position) override {
    const uint64_t at = 48 + position;
    return m_pData != nullptr && at < m_ulSize ? m_pData[at] : 0;
  }
  uint32_t TablesOffset() override { return 48; }
  uint32_t ValueBytes() override { return 1; }
};
