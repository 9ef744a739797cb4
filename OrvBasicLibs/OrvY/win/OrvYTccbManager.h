// This system's image manager: sizes the real-memory pool from the machine's memory, backs it with
// reserved address space (OrvYMemAllocReal) and gives each section its own private paging file
// (OrvYTccbFileIO) in the given directory.
//
// The pool asks its allocator for one block more than it holds (for alignment), so Init keeps that
// many blocks inside the allocator's byte cap.
#pragma once

#include "OrvBasicLibs/OrvY/win/OrvYMemAllocReal.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbManager.h"

#include <cstdint>

class OrvYTccbSection;

inline constexpr int64_t ORVY_TCCB_MINIMUM_MEMORY = 33554432;

class OrvYTccbManager : public OrvZTccbManager {
 public:
  OrvYTccbManager();
  OrvZTccbSection* CreateSectionObject(OrvZMemVirtual* memory) override;
  // Deletes every section before the embedded allocator goes.
  ~OrvYTccbManager() override;

  // `memoryBytes` negative: the available memory less that much. A request above the available
  // memory is limited to half of (installed memory - 24 MiB); at least 32 MiB.
  int16_t Init(int64_t memoryBytes, OrvZMemAlloc* allocator, uint64_t byteCap, int32_t blockBytes);
  // A section with its own paging file "<directory>/<name>.vm0" unless `io` is given.
  OrvYTccbSection* CreateSection(int64_t memoryBytes, const char* name, const char* directory, OrvZMemVirtualFileIO* io,
                                 int64_t pagingBytes);

  OrvYMemAllocReal m_alloc;
};
