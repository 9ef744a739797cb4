// A measurementType tag (36 bytes): observer at byte 8, backing XYZ at 12, geometry at 24, flare
// (u16Fixed16) at 28, illuminant type at 32.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZcmsElement.h"

class OrvZcmsProfile::OrvZcmsElementMeasurement : public OrvZcmsProfile::OrvZcmsElement {
 public:
  // Data of exactly 36 bytes is taken; otherwise a zeroed 36-byte tag.
  explicit OrvZcmsElementMeasurement(uint8_t* data = nullptr, uint32_t size = 0) {
    if (data != nullptr && size == 36) {
      TakeIf(true, data, size);
    } else {
      MakeDefault(36, OrvZcmsSig("meas"));
    }
  }

  // The flare is printed as its raw 32-bit value.
  bool Dump(OrvZString* text) override {
    const uint8_t* d = m_pData;
    auto word = [d](int offset) { return d ? static_cast<int32_t>(OrvZcmsReadUInt32(d + offset)) : 0; };
    std::string own;
    OrvZcmsAppendFormat(&own, "StdObserver=%d\r\nBacking :  X=%f Y=%f Z=%f\r\nGeometry=%d\r\nFlare=%d\r\nIlluminant=%d",
                        word(8), OrvZcmsGetXYZNumberX(d ? d + 12 : nullptr), OrvZcmsGetXYZNumberY(d ? d + 12 : nullptr),
                        OrvZcmsGetXYZNumberZ(d ? d + 12 : nullptr), word(24), word(28), word(32));
    return DumpWith(text, own);
  }

  void SetObserver(uint32_t value) {
    if (m_pData != nullptr) OrvZcmsWriteUInt32(m_pData + 8, value);
  }
  void SetFlare(uint32_t value) {
    if (m_pData != nullptr) OrvZcmsWriteUInt32(m_pData + 28, value);
  }
  void SetIlluminantType(uint32_t value) {
    if (m_pData != nullptr) OrvZcmsWriteUInt32(m_pData + 32, value);
  }
};
