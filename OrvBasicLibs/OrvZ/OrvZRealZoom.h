// State of the real-valued zoom paths: the rectangle filters embed one in their area base, and the
// distortion stages create them in pairs. Only its ownership is fixed here: the two arrays are
// blocks of the library heap (platform::HeapAllocate) owned by the zoom, released and cleared with
// the size and flag when the zoom ends.
#pragma once

#include <cstdint>

class OrvZRealZoom {
 public:
  OrvZRealZoom() = default;
  virtual ~OrvZRealZoom();

  OrvZRealZoom(const OrvZRealZoom&) = delete;
  OrvZRealZoom& operator=(const OrvZRealZoom&) = delete;

  // Owned arrays, each null or a block of the library heap; whoever fills them hands over the
  // block.
  void* m_array0 = nullptr;
  void* m_array1 = nullptr;
  uint64_t m_size = 0;
  uint8_t m_flag = 0;

 protected:
  // Frees both arrays and clears the fields.
  void Release();
};
