// The record that a layer stack and the drawing objects in it share: six tiled images, a memory
// block and a level-conversion record, kept alive by a count of holders. A layer passes its record
// on to each of its drawing objects, and a copied drawing object shares the record of its source,
// so the record goes only when the last holder lets it go.
//
// The count is plain, not atomic, and unlocked: references to one record are taken and dropped
// by one thread at a time. The code that fills the record belongs to the drawing layers.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZTccbConvertLevels.h"

#include <cstddef>
#include <cstdint>

class OrvZTccb;

class OrvZLayerSharedData {
 public:
  static constexpr int kImageCount = 6;

  OrvZLayerSharedData() = default;
  // Releases each image through its section and frees the memory block; the conversion record
  // frees its curves.
  ~OrvZLayerSharedData();
  OrvZLayerSharedData(const OrvZLayerSharedData&) = delete;
  OrvZLayerSharedData& operator=(const OrvZLayerSharedData&) = delete;

  static void* operator new(size_t bytes) noexcept;
  static void operator delete(void* block) noexcept;

  // A holder takes a reference.
  void AddRef() { ++m_lRefCount; }
  // A holder drops its reference: with 2 or more the count falls by one; the last one destroys
  // and frees the record. 0, or -1 (nothing changed) when the count was 0 or below.
  int16_t Release();
  // Hands `*slot`'s holder the record `record` (null: none): the new reference is taken before the
  // old one is dropped, so handing a holder the record it already holds keeps the record alive.
  static void Assign(OrvZLayerSharedData** slot, OrvZLayerSharedData* record);

  int32_t m_lRefCount = 0;
  // Owned; released with OrvZTccb::Release.
  OrvZTccb* m_pImages[kImageCount] = {};
  // Owned; from platform::HeapAllocate.
  int32_t m_lMemoryLength = 0;
  void* m_pMemory = nullptr;
  OrvZTccbConvertLevels m_levels;
};
