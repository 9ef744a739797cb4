// An XYZType tag: one XYZNumber at byte 8 (20 bytes in all). Tags typed with the bytes 07 C3 B1 0C
// are taken as XYZ as well, and the type always reads "XYZ ".
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZcmsElement.h"

class OrvZcmsProfile::OrvZcmsElementXYZ : public OrvZcmsProfile::OrvZcmsElement {
 public:
  // No data given: a zeroed 20-byte tag; data of exactly 20 bytes is taken; any other: no data.
  explicit OrvZcmsElementXYZ(uint8_t* data = nullptr, uint32_t size = 0);

  uint32_t GetTypeSignature() override;
  // "X=%f\r\nY=%f\r\nZ=%f" behind the header line.
  bool Dump(OrvZString* text) override;

  // The values; 0 without data.
  double GetX();
  double GetY();
  double GetZ();
  // Each stored as s15Fixed16; nothing without data.
  void Set(double x, double y, double z);
  // 12 big-endian bytes; nothing without data.
  void SetRaw(const uint8_t* xyz);
};
