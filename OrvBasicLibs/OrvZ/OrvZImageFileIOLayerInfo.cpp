#include "OrvBasicLibs/OrvZ/OrvZImageFileIOLayerInfo.h"

#include "platform/Memory.h"

#include <cstring>
#include <new>

namespace {

bool BlockIndexValid(int32_t index) { return index >= 0 && index < OrvZImageFileIOLayerInfo::BLOCK_COUNT; }

}  // namespace

OrvZImageFileIOLayerInfo::OrvZImageFileIOLayerInfo() { Reset(); }

OrvZImageFileIOLayerInfo::~OrvZImageFileIOLayerInfo() { ReleaseAll(); }

void OrvZImageFileIOLayerInfo::ReleaseAll() {
  platform::HeapFree(m_entryFirsts);
  platform::HeapFree(m_entrySeconds);
  m_entryFirsts = m_entrySeconds = nullptr;
  m_entryCount = 0;
  for (int32_t i = 0; i < BLOCK_COUNT; ++i) {
    platform::HeapFree(m_blocks[i]);
    m_blocks[i] = nullptr;
  }
}

void OrvZImageFileIOLayerInfo::Reset() {
  m_first = m_second = 0;
  m_entryCount = 0;
  m_entryFirsts = m_entrySeconds = nullptr;
  m_overallFirst = m_overallSecond = 0;
  for (int32_t i = 0; i < BLOCK_COUNT; ++i) {
    m_blockSizes[i] = 0;
    m_blocks[i] = nullptr;
  }
  m_recordASet = 0;
  m_recordBSet = 0;
  m_value = 0;
}

int32_t OrvZImageFileIOLayerInfo::SetPair(int32_t first, int32_t second) {
  m_first = first;
  m_second = second;
  return 0;
}

int32_t OrvZImageFileIOLayerInfo::GetPair(int32_t* first, int32_t* second) {
  if (first != nullptr) *first = m_first;
  if (second != nullptr) *second = m_second;
  return 0;
}

int32_t OrvZImageFileIOLayerInfo::SetEntryCount(int32_t count) {
  platform::HeapFree(m_entryFirsts);
  platform::HeapFree(m_entrySeconds);
  m_entryFirsts = m_entrySeconds = nullptr;
  m_entryCount = 0;
  if (count < 0) return ERR_ARGUMENT;
  const size_t bytes = static_cast<size_t>(count) * sizeof(int32_t);
  int32_t* firsts = static_cast<int32_t*>(platform::HeapAllocate(bytes));
  int32_t* seconds = static_cast<int32_t*>(platform::HeapAllocate(bytes));
  if (firsts == nullptr || seconds == nullptr) {
    platform::HeapFree(firsts);
    platform::HeapFree(seconds);
    return ERR_ARGUMENT;
  }
  std::memset(firsts, 0, bytes);
  std::memset(seconds, 0, bytes);
  m_entryFirsts = firsts;
  m_entrySeconds = seconds;
  m_entryCount = count;
  return 0;
}

int32_t OrvZImageFileIOLayerInfo::GetEntryCount() { return m_entryCount; }

int32_t OrvZImageFileIOLayerInfo::SetEntry(int32_t first, int32_t second, int32_t index) {
  if (index == -1) {
    m_overallFirst = first;
    m_overallSecond = second;
    return 0;
  }
  if (index < 0 || index >= m_entryCount) return ERR_ARGUMENT;
  m_entryFirsts[index] = first;
  m_entrySeconds[index] = second;
  return 0;
}

int32_t OrvZImageFileIOLayerInfo::GetEntry(int32_t* first, int32_t* second, int32_t index) {
  int32_t f, s;
  if (index == -1) {
    f = m_overallFirst;
    s = m_overallSecond;
  } else if (index >= 0 && index < m_entryCount) {
    f = m_entryFirsts[index];
    s = m_entrySeconds[index];
  } else {
    return ERR_ARGUMENT;
  }
  if (first != nullptr) *first = f;
  if (second != nullptr) *second = s;
  return 0;
}

int32_t OrvZImageFileIOLayerInfo::GetDataSize(int32_t index) {
  return BlockIndexValid(index) ? m_blockSizes[index] : 0;
}

int32_t OrvZImageFileIOLayerInfo::GetData(int32_t index, void* destination) {
  if (!BlockIndexValid(index)) return ERR_BLOCK;
  if (destination == nullptr) return ERR_ARGUMENT;
  if (m_blocks[index] == nullptr) return ERR_BLOCK;
  if (m_blockSizes[index] > 0) std::memcpy(destination, m_blocks[index], static_cast<size_t>(m_blockSizes[index]));
  return 0;
}

int32_t OrvZImageFileIOLayerInfo::SetData(int32_t index, const void* source, int32_t size) {
  if (!BlockIndexValid(index)) return ERR_BLOCK;
  platform::HeapFree(m_blocks[index]);
  m_blocks[index] = nullptr;
  m_blockSizes[index] = size;
  if (source != nullptr) {
    // A negative size cannot be a block; it is refused like an allocation that fails.
    if (size < 0) return ERR_ARGUMENT;
    uint8_t* block = static_cast<uint8_t*>(platform::HeapAllocate(static_cast<size_t>(size)));
    if (block == nullptr) return ERR_ARGUMENT;
    std::memcpy(block, source, static_cast<size_t>(size));
    m_blocks[index] = block;
  }
  return 0;
}

OrvZImageFileIOLayerInfo* OrvZImageFileIOLayerInfo::CopyFrom(OrvZImageFileIOLayerInfo* other) {
  if (other == nullptr || other == this) return this;
  int32_t first = 0, second = 0;
  other->GetPair(&first, &second);
  SetPair(first, second);
  const int32_t count = other->GetEntryCount();
  if (SetEntryCount(count) == 0) {
    for (int32_t i = 0; i < count; ++i) {
      other->GetEntry(&first, &second, i);
      SetEntry(first, second, i);
    }
  }
  for (int32_t i = 0; i < BLOCK_COUNT; ++i) {
    const int32_t size = other->GetDataSize(i);
    if (size <= 0) continue;
    void* temporary = platform::HeapAllocate(static_cast<size_t>(size));
    if (temporary == nullptr) continue;
    if (other->GetData(i, temporary) == 0) SetData(i, temporary, size);
    platform::HeapFree(temporary);
  }
  return this;
}

int32_t OrvZImageFileIOLayerInfo::SetRecordA(const void* source) {
  std::memcpy(m_recordA, source, RECORD_A_SIZE);
  m_recordASet = 1;
  return 0;
}

int32_t OrvZImageFileIOLayerInfo::GetRecordA(void* destination) {
  if (m_recordASet == 0) return ERR_NOT_SET;
  std::memcpy(destination, m_recordA, RECORD_A_SIZE);
  return 0;
}

int32_t OrvZImageFileIOLayerInfo::SetValue(int32_t value) {
  m_value = value;
  return 0;
}

int32_t OrvZImageFileIOLayerInfo::GetValue() { return m_value; }

int32_t OrvZImageFileIOLayerInfo::SetRecordB(const void* source) {
  std::memcpy(m_recordB, source, RECORD_B_SIZE);
  m_recordBSet = 1;
  return 0;
}

int32_t OrvZImageFileIOLayerInfo::GetRecordB(void* destination) {
  if (m_recordBSet == 0) return ERR_NOT_SET;
  std::memcpy(destination, m_recordB, RECORD_B_SIZE);
  return 0;
}

OrvZImageFileIOLayerInfo* OrvZImageFileIOLayerInfo::Clone() {
  OrvZImageFileIOLayerInfo* copy = new (std::nothrow) OrvZImageFileIOLayerInfo();
  if (copy == nullptr) return nullptr;
  std::memcpy(copy->m_recordA, m_recordA, RECORD_A_SIZE);
  std::memcpy(copy->m_recordB, m_recordB, RECORD_B_SIZE);
  copy->SetPair(m_first, m_second);
  if (copy->SetEntryCount(m_entryCount) != 0) {
    delete copy;
    return nullptr;
  }
  for (int32_t i = 0; i < m_entryCount; ++i) copy->SetEntry(m_entryFirsts[i], m_entrySeconds[i], i);
  copy->SetEntry(m_overallFirst, m_overallSecond, -1);
  for (int32_t i = 0; i < BLOCK_COUNT; ++i) {
    if (copy->SetData(i, m_blocks[i], m_blockSizes[i]) != 0) {
      delete copy;
      return nullptr;
    }
  }
  copy->m_recordASet = m_recordASet;
  copy->m_recordBSet = m_recordBSet;
  copy->m_value = m_value;
  return copy;
}
