// The shared handle through which drawing objects keep a tile converter: a count of holders and
// a clone of the converter that the handle owns, so every holder sees one converter that lives
// until the last of them lets go. The count is plain: holders use it from one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

class OrvZTccbConvertBase;

class OrvZTccbConvertShare {
 public:
  static void* operator new(size_t bytes) noexcept;
  static void operator delete(void* block) noexcept;

  // A handle with count 1 over a clone of `converter`; null for a null converter or when out of
  // memory.
  static OrvZTccbConvertShare* Create(const OrvZTccbConvertBase* converter);
  // With a count above 1 the count falls by one; the last release deletes the converter and the
  // handle. 0, or -1 (nothing changed) when the count is 0 or below.
  int16_t Release();

  OrvZTccbConvertBase* GetConverter() const { return m_pConverter; }

  int32_t m_lRefCount = 1;

 private:
  OrvZTccbConvertShare() = default;
  ~OrvZTccbConvertShare();
  OrvZTccbConvertBase* m_pConverter = nullptr;
};
