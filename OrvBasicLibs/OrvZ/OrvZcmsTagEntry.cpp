#include "OrvBasicLibs/OrvZ/OrvZcmsTagEntry.h"

#include "OrvBasicLibs/OrvZ/OrvZcmsNumbers.h"

#include <cstring>

void OrvZcmsTagEntry::Init(uint32_t signature) {
  std::memset(entry, 0, sizeof(entry));
  OrvZcmsWriteUInt32(entry, signature);
  link = 0;
}

void OrvZcmsTagEntry::CopyFrom(const OrvZcmsTagEntry& other) { std::memcpy(entry, other.entry, sizeof(entry)); }

void OrvZcmsTagEntry::CopyWithLink(const OrvZcmsTagEntry& other) {
  CopyFrom(other);
  link = other.link;
}

uint32_t OrvZcmsTagEntry::GetSignature() const { return OrvZcmsReadUInt32(entry); }
uint32_t OrvZcmsTagEntry::GetOffset() const { return OrvZcmsReadUInt32(entry + 4); }
void OrvZcmsTagEntry::SetOffset(uint32_t offset) { OrvZcmsWriteUInt32(entry + 4, offset); }
uint32_t OrvZcmsTagEntry::GetSize() const { return OrvZcmsReadUInt32(entry + 8); }
void OrvZcmsTagEntry::SetSize(uint32_t size) { OrvZcmsWriteUInt32(entry + 8, size); }

bool OrvZcmsTagEntry::IsInside(uint32_t fileSize, uint32_t firstData) const {
  const uint64_t offset = GetOffset();
  const uint64_t end = offset + GetSize();
  return firstData <= offset && offset < fileSize && end >= firstData && end <= fileSize;
}
