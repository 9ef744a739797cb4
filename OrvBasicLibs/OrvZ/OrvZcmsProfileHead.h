// The 128-byte header of an ICC profile, kept byte for byte as in the file (big-endian), and the
// functions that read and set its fields. Offsets: 0 profile size, 4 preferred CMM, 8 version,
// 12 device class, 16 colour space, 20 connection space (PCS), 24 creation date and time, 36 "acsp",
// 40 platform, 44 flags, 48 manufacturer, 52 model, 56 attributes, 64 rendering intent,
// 68 illuminant (XYZNumber), 80 creator, 84..127 reserved.
#pragma once

#include <cstdint>

struct OrvZcmsProfileHead {
  uint8_t bytes[128];
};

static_assert(sizeof(OrvZcmsProfileHead) == 128, "the header is stored as it lies in the file");

uint32_t OrvZcmsGetDeviceClassSignature(const OrvZcmsProfileHead* head);
uint32_t OrvZcmsGetColorSpaceSignature(const OrvZcmsProfileHead* head);
uint32_t OrvZcmsGetPCSSignature(const OrvZcmsProfileHead* head);

// 128 zero bytes, then size 128 at offset 0 and "acsp" at offset 36.
void OrvZcmsInitHeader(OrvZcmsProfileHead* head);
// Version 2.1.0, class "mntr", colour space "RGB ", PCS "XYZ ", the present local time, platform
// "MSFT", manufacturer and creator "ORV ", rendering intent 0, and the given illuminant (12 bytes)
// or D50. Other fields stay as they are.
void OrvZcmsInitMonitorHeader(OrvZcmsProfileHead* head, const uint8_t* illuminant);
void OrvZcmsSetVersion(OrvZcmsProfileHead* head, uint32_t version);
void OrvZcmsSetDeviceClassSignature(OrvZcmsProfileHead* head, uint32_t signature);
void OrvZcmsSetColorSpaceSignature(OrvZcmsProfileHead* head, uint32_t signature);
void OrvZcmsSetPCSSignature(OrvZcmsProfileHead* head, uint32_t signature);
void OrvZcmsSetHeaderDateNow(OrvZcmsProfileHead* head);
void OrvZcmsSetPlatformSignature(OrvZcmsProfileHead* head, uint32_t signature);
void OrvZcmsSetManufacturerSignature(OrvZcmsProfileHead* head, uint32_t signature);
void OrvZcmsSetModelSignature(OrvZcmsProfileHead* head, uint32_t signature);
void OrvZcmsSetIlluminant(OrvZcmsProfileHead* head, const uint8_t* xyz);
void OrvZcmsSetCreatorSignature(OrvZcmsProfileHead* head, uint32_t signature);

// The signature profiles built here carry as creator and manufacturer.
inline constexpr char kOrvZcmsMakerSignature[] = "ORV ";
