// A stand-in XMP toolkit for tests and fuzz targets: every operation of the interface that a
// toolkit must provide answers 0 and leaves its outputs alone. Doubles derive from it and override
// only the operations their case is about; the interface's own answers (not available, no
// namespaces, UTF-8) stay as they are.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifXMPSDK.h"

#include <cstdint>

namespace orvtest {

class XmpToolkitStub : public OrvZTiffExifXMPSDK {
 public:
  int16_t GetProperty(const OrvZString&, const OrvZString&, OrvZString&, uint32_t*) override { return 0; }
  int16_t SetProperty(const OrvZString&, const OrvZString&, const OrvZString&, int32_t) override { return 0; }
  int16_t DeleteProperty(const OrvZString&, const OrvZString&) override { return 0; }
  int16_t GetArrayItem(const OrvZString&, const OrvZString&, int32_t, OrvZString&, uint32_t*) override { return 0; }
  int16_t SetArrayItem(const OrvZString&, const OrvZString&, int32_t, const OrvZString&, int32_t) override { return 0; }
  int16_t AppendArrayItem(const OrvZString&, const OrvZString&, int32_t, const OrvZString&, int32_t) override {
    return 0;
  }
  int16_t DeleteArrayItem(const OrvZString&, const OrvZString&, int32_t) override { return 0; }
  int16_t CatenateArrayItems(const OrvZString&, const OrvZString&, const OrvZString&, const OrvZString&, int32_t,
                             OrvZString&) override {
    return 0;
  }
  int16_t SeparateArrayItems(const OrvZString&, const OrvZString&, int32_t, const OrvZString&) override { return 0; }
  int16_t GetStructField(const OrvZString&, const OrvZString&, const OrvZString&, const OrvZString&, OrvZString&,
                         uint32_t*) override {
    return 0;
  }
  int16_t SetStructField(const OrvZString&, const OrvZString&, const OrvZString&, const OrvZString&, const OrvZString&,
                         int32_t) override {
    return 0;
  }
  int16_t DeleteStructField(const OrvZString&, const OrvZString&, const OrvZString&, const OrvZString&) override {
    return 0;
  }
  int16_t ParseFromBuffer(const char*, uint32_t, uint32_t) override { return 0; }
  int16_t SerializeToBuffer(char*, uint32_t*, uint32_t, int32_t, const OrvZString&, const OrvZString&,
                            int32_t) override {
    return 0;
  }
};

}  // namespace orvtest
