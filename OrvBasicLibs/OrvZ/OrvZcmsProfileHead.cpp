#include "OrvBasicLibs/OrvZ/OrvZcmsProfileHead.h"

#include "OrvBasicLibs/OrvZ/OrvZcmsNumbers.h"

#include <cstring>

uint32_t OrvZcmsGetDeviceClassSignature(const OrvZcmsProfileHead* head) { return OrvZcmsReadUInt32(head->bytes + 12); }
uint32_t OrvZcmsGetColorSpaceSignature(const OrvZcmsProfileHead* head) { return OrvZcmsReadUInt32(head->bytes + 16); }
uint32_t OrvZcmsGetPCSSignature(const OrvZcmsProfileHead* head) { return OrvZcmsReadUInt32(head->bytes + 20); }

void OrvZcmsInitHeader(OrvZcmsProfileHead* head) {
  std::memset(head->bytes, 0, sizeof(head->bytes));
  OrvZcmsWriteUInt32(head->bytes, 128);
  OrvZcmsWriteUInt32(head->bytes + 36, OrvZcmsSig("acsp"));
}

void OrvZcmsInitMonitorHeader(OrvZcmsProfileHead* head, const uint8_t* illuminant) {
  OrvZcmsSetVersion(head, 0x02100000u);
  OrvZcmsSetDeviceClassSignature(head, OrvZcmsSig("mntr"));
  OrvZcmsSetColorSpaceSignature(head, OrvZcmsSig("RGB "));
  OrvZcmsSetPCSSignature(head, OrvZcmsSig("XYZ "));
  OrvZcmsSetHeaderDateNow(head);
  OrvZcmsSetPlatformSignature(head, OrvZcmsSig("MSFT"));
  OrvZcmsSetManufacturerSignature(head, OrvZcmsSig(kOrvZcmsMakerSignature));
  OrvZcmsWriteUInt32(head->bytes + 64, 0);
  uint8_t d50[12];
  OrvZcmsSetIlluminant(head, illuminant != nullptr ? illuminant : OrvZcmsMakeXYZNumber(d50, 0xF6D6, 0x10000, 0xD32D));
  OrvZcmsSetCreatorSignature(head, OrvZcmsSig(kOrvZcmsMakerSignature));
}

void OrvZcmsSetVersion(OrvZcmsProfileHead* head, uint32_t version) { OrvZcmsWriteUInt32(head->bytes + 8, version); }
void OrvZcmsSetDeviceClassSignature(OrvZcmsProfileHead* head, uint32_t signature) {
  OrvZcmsWriteUInt32(head->bytes + 12, signature);
}
void OrvZcmsSetColorSpaceSignature(OrvZcmsProfileHead* head, uint32_t signature) {
  OrvZcmsWriteUInt32(head->bytes + 16, signature);
}
void OrvZcmsSetPCSSignature(OrvZcmsProfileHead* head, uint32_t signature) {
  OrvZcmsWriteUInt32(head->bytes + 20, signature);
}
void OrvZcmsSetHeaderDateNow(OrvZcmsProfileHead* head) { OrvZcmsSetDateTimeNow(head->bytes + 24); }
void OrvZcmsSetPlatformSignature(OrvZcmsProfileHead* head, uint32_t signature) {
  OrvZcmsWriteUInt32(head->bytes + 40, signature);
}
void OrvZcmsSetManufacturerSignature(OrvZcmsProfileHead* head, uint32_t signature) {
  OrvZcmsWriteUInt32(head->bytes + 48, signature);
}
void OrvZcmsSetModelSignature(OrvZcmsProfileHead* head, uint32_t signature) {
  OrvZcmsWriteUInt32(head->bytes + 52, signature);
}
void OrvZcmsSetIlluminant(OrvZcmsProfileHead* head, const uint8_t* xyz) { OrvZcmsCopyXYZNumber(head->bytes + 68, xyz); }
void OrvZcmsSetCreatorSignature(OrvZcmsProfileHead* head, uint32_t signature) {
  OrvZcmsWriteUInt32(head->bytes + 80, signature);
}
