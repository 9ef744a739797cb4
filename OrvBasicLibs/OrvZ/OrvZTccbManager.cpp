#include "OrvBasicLibs/OrvZ/OrvZTccbManager.h"

#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXRecursiveLocker.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbSection.h"

#include <algorithm>
#include <new>
#include <string>

namespace {

constexpr const char* kFile = "OrvBasicLibs/OrvZ/OrvZTccbManager.cpp";

int64_t CeilBlocks(int64_t bytes, int64_t blockBytes) {
  if (blockBytes <= 0) return 0;
  if (bytes < 0) return bytes / blockBytes;
  return (bytes + blockBytes - 1) / blockBytes;
}

int32_t Clamp32(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

}  // namespace

OrvZTccbManager::OrvZTccbManager() = default;

OrvZTccbManager::~OrvZTccbManager() { DeleteAllSections(); }

OrvZTccbSection* OrvZTccbManager::CreateSectionObject(OrvZMemVirtual* memory) {
  return new (std::nothrow) OrvZTccbSection(memory);
}

int16_t OrvZTccbManager::Init(int64_t memoryBytes, OrvZMemAlloc* allocator, int32_t /*ignored*/, int32_t blockBytes) {
  return m_memory.Init(blockBytes, Clamp32(CeilBlocks(memoryBytes, blockBytes)), allocator);
}

OrvZTccbSection* OrvZTccbManager::CreateSection(int64_t initialBytes, const char* name, const char* directory,
                                                OrvZMemVirtualFileIO* io, int64_t maximumBytes) {
  std::string path(directory != nullptr ? directory : "");
  if (path.empty() || path.back() != '/') path += '/';
  path += name != nullptr ? name : "";
  const int64_t blockBytes = m_memory.GetBlockSize();
  const int32_t initial = Clamp32(CeilBlocks(initialBytes, blockBytes));
  const int32_t maximum = Clamp32(CeilBlocks(maximumBytes, blockBytes));
  const int32_t growth = std::clamp(maximum / 64, 1, 1024);
  OrvZMemVirtual* memory = m_memory.NewMemVirtual(initial, path.c_str(), io, growth, maximum);
  if (memory == nullptr) return nullptr;
  OrvZTccbSection* section = CreateSectionObject(memory);
  if (section == nullptr) {
    m_memory.DeleteMemVirtual(memory);
    return nullptr;
  }
  {
    OrvZSemaphoreXRecursiveLocker locker(&section->m_lock, __LINE__, kFile);
    section->m_name.assign(name != nullptr ? name : "");
    section->m_tcsPath = path + ".tcs";
    section->m_bHasFile = true;
  }
  m_sections.AddHead(section);
  return section;
}

int16_t OrvZTccbManager::DeleteSection(OrvZTccbSection* section) {
  if (section == nullptr || m_sections.RemoveMember(section) == nullptr) return -10401;
  const int16_t status = section->Close();
  m_memory.DeleteMemVirtual(section->GetVirtualMemory());
  delete section;
  return status;
}

int16_t OrvZTccbManager::DeleteAllSections() {
  const int32_t count = m_sections.GetCount();
  for (int32_t i = 0; i < count; ++i) {
    OrvZListElement* head = m_sections.RemoveHead();
    if (head == nullptr) break;
    auto* section = static_cast<OrvZTccbSection*>(head);
    section->Close();
    m_memory.DeleteMemVirtual(section->GetVirtualMemory());
    delete section;
  }
  return m_memory.Release();
}
