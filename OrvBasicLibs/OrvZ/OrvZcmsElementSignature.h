// A signatureType tag: one four-byte signature at byte 8 (12 bytes in all).
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZcmsElement.h"

class OrvZcmsProfile::OrvZcmsElementSignature : public OrvZcmsProfile::OrvZcmsElement {
 public:
  // Data of exactly 12 bytes is taken; otherwise a zeroed 12-byte tag.
  explicit OrvZcmsElementSignature(uint8_t* data = nullptr, uint32_t size = 0) {
    if (data != nullptr && size == 12) {
      TakeIf(true, data, size);
    } else {
      MakeDefault(12, OrvZcmsSig("sig "));
    }
  }

  // "Signature=[%c%c%c%c]" behind the header line.
  bool Dump(OrvZString* text) override {
    const uint32_t s = GetSignature();
    std::string own;
    OrvZcmsAppendFormat(&own, "Signature=[%c%c%c%c]", static_cast<char>(s >> 24), static_cast<char>(s >> 16),
                        static_cast<char>(s >> 8), static_cast<char>(s));
    return DumpWith(text, own);
  }

  uint32_t GetSignature() { return m_pData != nullptr ? OrvZcmsReadUInt32(m_pData + 8) : 0; }
  void SetSignature(uint32_t signature) {
    if (m_pData != nullptr) OrvZcmsWriteUInt32(m_pData + 8, signature);
  }
};
