#include "OrvBasicLibs/OrvZ/OrvZPSImageResource.h"

#include "OrvBasicLibs/OrvZ/OrvZIptcRecord.h"
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"

#include <cstring>
#include <new>

namespace {

constexpr char kSignature[] = "Photoshop 3.0";  // 13 characters and the zero byte

}  // namespace

OrvZPSImageResource::~OrvZPSImageResource() = default;

int32_t OrvZPSImageResource::Parse(const uint8_t* bytes, int32_t length) {
  return ParseElements(bytes, length, &OrvZPSImageResourceElem::ParseBlock);
}

int32_t OrvZPSImageResource::ReadFromStorage(OrvZStorage* storage, int32_t length) {
  if (storage == nullptr || length < 0) return -1;
  OrvZBufferINT8U bytes;
  if (length > 0 && bytes.Alloc(length, true) == nullptr) return -1;
  int32_t got = length;
  if (length > 0) {
    const int32_t status = storage->Read(bytes.m_pData, &got);
    if (status != 0) return status;
  }
  if (got != length) return -1;
  return Parse(bytes.m_pData, length);
}

int32_t OrvZPSImageResource::FindResource(uint16_t id, int32_t after) const {
  const int32_t start = after + 1 > 0 ? after + 1 : 0;
  for (int32_t i = start; i < GetCount(); ++i) {
    if (GetResource(i)->m_usResourceID == id) return i;
  }
  return -1;
}

OrvZIptcRecord* OrvZPSImageResource::GetIptcRecord() const {
  const int32_t index = FindResource(RESOURCE_IPTC, -1);
  if (index < 0) return nullptr;
  auto* record = new (std::nothrow) OrvZIptcRecord;
  if (record == nullptr) return nullptr;
  const OrvZPSImageResourceElem* resource = GetResource(index);
  record->Parse(resource->m_pData, resource->m_lLength);
  return record;
}

int32_t OrvZPSImageResource::SetIptcRecord(const OrvZIptcRecord* record) {
  const int32_t index = FindResource(RESOURCE_IPTC, -1);
  if (index >= 0) RemoveAt(index);
  if (record == nullptr) return 0;
  auto* resource = new (std::nothrow) OrvZPSImageResourceElem;
  if (resource == nullptr) return 0;
  resource->m_usResourceID = RESOURCE_IPTC;
  OrvZBufferINT8U bytes;
  if (record->SerializeToBytes(&bytes) == 0) resource->SetData(bytes.m_pData, bytes.m_lCount);
  AddElement(resource);
  return 0;
}

int32_t OrvZPSImageResource::WriteBlocks(uint8_t* out, int32_t room) const {
  int32_t at = 0;
  for (int32_t i = 0; i < GetCount(); ++i) {
    const OrvZPSImageResourceElem* resource = GetResource(i);
    const int32_t status = resource->WriteBlock(out != nullptr ? out + at : nullptr, room - at);
    if (status != 0) return status;
    at += resource->GetSize();
  }
  return 0;
}

int32_t OrvZPSImageResource::WritePhotoshopSegment(OrvZBufferINT8U* out) const {
  if (out == nullptr || GetCount() == 0) return -1;
  int64_t total = 0;
  for (int32_t i = 0; i < GetCount(); ++i) total += GetResource(i)->GetSize();
  if (total <= 0 || total + 14 > 0x7FFFFFFF) return -1;
  if (out->Alloc(static_cast<int32_t>(total + 14), true) == nullptr) return -1;
  std::memcpy(out->m_pData, kSignature, 14);
  const int32_t status = WriteBlocks(out->m_pData + 14, static_cast<int32_t>(total));
  if (status != 0) {
    out->Alloc(0, true);
    return status;
  }
  return 0;
}
