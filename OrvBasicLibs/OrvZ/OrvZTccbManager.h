// Owner of the real-memory pool of all tiled images (OrvZMemVirtualManager) and of the sections
// that draw from it. The image host creates one manager and a few named sections; each section gets
// its own paged store with its paging file "<directory>/<name>.vm0".
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZListMT.h"
#include "OrvBasicLibs/OrvZ/OrvZMemVirtualManager.h"

#include <cstdint>

class OrvZMemAlloc;
class OrvZMemVirtualFileIO;
class OrvZTccbSection;

class OrvZTccbManager {
 public:
  OrvZTccbManager();
  virtual OrvZTccbSection* CreateSectionObject(OrvZMemVirtual* memory);
  virtual ~OrvZTccbManager();
  OrvZTccbManager(const OrvZTccbManager&) = delete;
  OrvZTccbManager& operator=(const OrvZTccbManager&) = delete;

  // A pool of ceil(memoryBytes / blockBytes) blocks.
  int16_t Init(int64_t memoryBytes, OrvZMemAlloc* allocator, int32_t ignored, int32_t blockBytes);
  OrvZTccbSection* CreateSection(int64_t initialBytes, const char* name, const char* directory,
                                 OrvZMemVirtualFileIO* io, int64_t maximumBytes);
  int16_t DeleteSection(OrvZTccbSection* section);
  int16_t DeleteAllSections();

  OrvZMemVirtualManager m_memory;
  OrvZListMT m_sections;
};
