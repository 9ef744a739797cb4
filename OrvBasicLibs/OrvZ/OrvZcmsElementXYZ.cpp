#include "OrvBasicLibs/OrvZ/OrvZcmsElementXYZ.h"

OrvZcmsProfile::OrvZcmsElementXYZ::OrvZcmsElementXYZ(uint8_t* data, uint32_t size) {
  if (data == nullptr) {
    MakeDefault(20, OrvZcmsSig("XYZ "));
  } else {
    TakeIf(size == 20, data, size);
  }
}

uint32_t OrvZcmsProfile::OrvZcmsElementXYZ::GetTypeSignature() { return OrvZcmsSig("XYZ "); }

bool OrvZcmsProfile::OrvZcmsElementXYZ::Dump(OrvZString* text) {
  std::string own;
  OrvZcmsAppendFormat(&own, "X=%f\r\nY=%f\r\nZ=%f", GetX(), GetY(), GetZ());
  return DumpWith(text, own);
}

double OrvZcmsProfile::OrvZcmsElementXYZ::GetX() {
  return m_pData != nullptr ? OrvZcmsGetXYZNumberX(m_pData + 8) : 0.0;
}
double OrvZcmsProfile::OrvZcmsElementXYZ::GetY() {
  return m_pData != nullptr ? OrvZcmsGetXYZNumberY(m_pData + 8) : 0.0;
}
double OrvZcmsProfile::OrvZcmsElementXYZ::GetZ() {
  return m_pData != nullptr ? OrvZcmsGetXYZNumberZ(m_pData + 8) : 0.0;
}

void OrvZcmsProfile::OrvZcmsElementXYZ::Set(double x, double y, double z) {
  const double values[3] = {x, y, z};
  if (m_pData != nullptr) OrvZcmsSetXYZNumber(m_pData + 8, values);
}

void OrvZcmsProfile::OrvZcmsElementXYZ::SetRaw(const uint8_t* xyz) {
  if (m_pData != nullptr && xyz != nullptr) OrvZcmsCopyXYZNumber(m_pData + 8, xyz);
}
