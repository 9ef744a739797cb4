// A lut16Type tag ("mft2"): entry counts n (bytes 48..49) and m (bytes 50..51), then the tables as
// 16-bit big-endian values from byte 52. Values are returned as stored.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZcmsElementLut.h"

class OrvZcmsProfile::OrvZcmsElementLut16 : public OrvZcmsProfile::OrvZcmsElementLut {
 public:
  // Data above 53 bytes is taken; otherwise the element holds no data.
  explicit OrvZcmsElementLut16(uint8_t* data = nullptr, uint32_t size = 0) { TakeTables(size > 53, data, size); }

  uint32_t ReadInputChannels() override { return m_pData[8]; }
  uint32_t ReadOutputChannels() override { return m_pData[9]; }
  uint32_t ReadInputEntries() override { return OrvZcmsReadUInt16(m_pData + 48); }
  uint32_t ReadOutputEntries() override { return OrvZcmsReadUInt16(m_pData + 50); }

 protected:
  uint32_t ValueAt(uint64_t position) override {
    const uint64_t at = 52 + 2 * position;
    return m_pData != nullptr && at + 2 <= m_ulSize ? OrvZcmsReadUInt16(m_pData + at) : 0;
  }
  uint32_t TablesOffset() override { return 52; }
  uint32_t ValueBytes() override { return 2; }
};
