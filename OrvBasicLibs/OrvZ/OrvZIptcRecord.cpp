#include "OrvBasicLibs/OrvZ/OrvZIptcRecord.h"

#include <cstring>
#include <new>

OrvZIptcRecord::~OrvZIptcRecord() = default;

OrvZIptcRecord* OrvZIptcRecord::Clone() const {
  auto* copy = new (std::nothrow) OrvZIptcRecord;
  if (copy == nullptr) return nullptr;
  for (int32_t i = 0; i < GetCount(); ++i) {
    const OrvZIptcElem* element = GetDataSet(i);
    if (element != nullptr) copy->AddElement(new (std::nothrow) OrvZIptcElem(*element));
  }
  return copy;
}

int32_t OrvZIptcRecord::Parse(const uint8_t* bytes, int32_t length) {
  return ParseElements(bytes, length, &OrvZIptcElem::ParseDataSet);
}

int32_t OrvZIptcRecord::ParseFromLongs(const OrvZBufferINT32U& longs) {
  if (longs.m_pData == nullptr || longs.m_lCount <= 0 || longs.m_lCount > 0x1FFFFFFF) return Parse(nullptr, 0);
  return Parse(reinterpret_cast<const uint8_t*>(longs.m_pData), longs.m_lCount * 4);
}

int32_t OrvZIptcRecord::ParseFromBytes(const OrvZBufferINT8U& bytes) {
  return Parse(bytes.m_pData, bytes.m_pData != nullptr ? bytes.m_lCount : 0);
}

int32_t OrvZIptcRecord::GetSerializedSize() const {
  int64_t size = 0;
  for (int32_t i = 0; i < GetCount(); ++i) size += GetElement(i)->GetSize();
  return size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(size);
}

int32_t OrvZIptcRecord::Serialize(uint8_t* bytes, int32_t room) const {
  int32_t at = 0;
  for (int32_t i = 0; i < GetCount(); ++i) {
    const int32_t written = GetDataSet(i)->WriteDataSet(bytes != nullptr ? bytes + at : nullptr, room - at);
    if (written < 0) return -1;
    at += written;
  }
  return 0;
}

int32_t OrvZIptcRecord::SerializeToLongs(OrvZBufferINT32U* out) const {
  if (out == nullptr) return -1;
  const int32_t size = GetSerializedSize();
  const int32_t count = static_cast<int32_t>((static_cast<int64_t>(size) + 3) / 4);
  if (out->Alloc(count, true) == nullptr && count > 0) return -1;
  if (count == 0) return 0;
  std::memset(out->m_pData, 0, static_cast<size_t>(count) * 4);
  return Serialize(reinterpret_cast<uint8_t*>(out->m_pData), size);
}

int32_t OrvZIptcRecord::SerializeToBytes(OrvZBufferINT8U* out) const {
  if (out == nullptr) return -1;
  const int32_t size = GetSerializedSize();
  if (out->Alloc(size, true) == nullptr && size > 0) return -1;
  if (size == 0) return 0;
  return Serialize(out->m_pData, size);
}
