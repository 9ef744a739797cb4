// A viewingConditionsType tag (36 bytes): illuminant XYZ at byte 8, surround XYZ at byte 20,
// illuminant type at byte 32.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZcmsElement.h"

class OrvZcmsProfile::OrvZcmsElementView : public OrvZcmsProfile::OrvZcmsElement {
 public:
  // Data of exactly 36 bytes is taken; otherwise a zeroed 36-byte tag.
  explicit OrvZcmsElementView(uint8_t* data = nullptr, uint32_t size = 0) {
    if (data != nullptr && size == 36) {
      TakeIf(true, data, size);
    } else {
      MakeDefault(36, OrvZcmsSig("view"));
    }
  }

  bool Dump(OrvZString* text) override {
    const uint8_t* d = m_pData;
    std::string own;
    OrvZcmsAppendFormat(&own, "Iluminant : X=%f Y=%f Z=%f\r\nSurround :  X=%f Y=%f Z=%f\r\nStdIluminant =%d",
                        OrvZcmsGetXYZNumberX(d ? d + 8 : nullptr), OrvZcmsGetXYZNumberY(d ? d + 8 : nullptr),
                        OrvZcmsGetXYZNumberZ(d ? d + 8 : nullptr), OrvZcmsGetXYZNumberX(d ? d + 20 : nullptr),
                        OrvZcmsGetXYZNumberY(d ? d + 20 : nullptr), OrvZcmsGetXYZNumberZ(d ? d + 20 : nullptr),
                        d ? static_cast<int32_t>(OrvZcmsReadUInt32(d + 32)) : 0);
    return DumpWith(text, own);
  }

  void SetIlluminant(const uint8_t* xyz) {
    if (m_pData != nullptr) OrvZcmsCopyXYZNumber(m_pData + 8, xyz);
  }
  void SetSurround(const uint8_t* xyz) {
    if (m_pData != nullptr) OrvZcmsCopyXYZNumber(m_pData + 20, xyz);
  }
  void SetIlluminantType(uint32_t value) {
    if (m_pData != nullptr) OrvZcmsWriteUInt32(m_pData + 32, value);
  }
};
