// Fixture of the tiled-image tests: a manager and one section in a scratch folder, a paging file
// that can be told to refuse reading or writing (so that a block cannot be paged in or evicted),
// and a dense reference plane that tests update by the rule the image must follow.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZMemVirtual.h"
#include "OrvBasicLibs/OrvZ/OrvZMemVirtualFileIO.h"
#include "OrvBasicLibs/OrvZ/OrvZMemVirtualHandle.h"
#include "OrvBasicLibs/OrvZ/OrvZTccb.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbManager.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbSection.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace orvtest {

inline constexpr int32_t kTccbBlockBytes = 65536;

class RefusingIO : public OrvZMemVirtualFileIO {
 public:
  int16_t Read(void* buffer, uint64_t length, uint64_t position) override {
    return m_refuseRead ? int16_t{-1} : OrvZMemVirtualFileIO::Read(buffer, length, position);
  }
  int16_t Write(const void* buffer, uint64_t length, uint64_t position) override {
    return m_refuseWrite ? int16_t{-1} : OrvZMemVirtualFileIO::Write(buffer, length, position);
  }
  bool m_refuseRead = false;
  bool m_refuseWrite = false;
};

class TccbImages {
 public:
  explicit TccbImages(int32_t poolBlocks = 64, OrvZMemVirtualFileIO* io = nullptr) {
    EXPECT_EQ(m_manager.Init(static_cast<int64_t>(poolBlocks) * kTccbBlockBytes, nullptr, 0, kTccbBlockBytes), 0);
    m_section = m_manager.CreateSection(0, "rect", m_folder.Path().c_str(), io, 1024ll * kTccbBlockBytes);
  }
  // Whether any block of the section's store is still locked.
  bool AnyLocked() {
    OrvZMemVirtual* memory = m_section->GetVirtualMemory();
    for (int32_t i = 0; i < memory->GetActiveCount(); ++i) {
      OrvZMemVirtualHandle info;
      if (memory->GetHandleInfo(i, &info) && (info.m_sLockCount != 0 || info.m_sWriteLockCount != 0)) return true;
    }
    return false;
  }
  OrvZTccb* New(int32_t bytesPerPixel, const std::vector<uint8_t>& fill) {
    return m_section->NewTccb(bytesPerPixel, fill.data(), static_cast<int32_t>(fill.size()), -1, __LINE__, __FILE__,
                              -1);
  }
  ScratchFolder m_folder;
  OrvZTccbManager m_manager;
  OrvZTccbSection* m_section = nullptr;
};

// A plain pixel plane covering [-half, half) in both directions.
struct DensePlane {
  DensePlane(int32_t bytesPerPixel, int32_t halfSide, const std::vector<uint8_t>& fill)
      : bpp(bytesPerPixel), half(halfSide), side(2 * halfSide) {
    pixels.resize(static_cast<size_t>(side) * side * bpp);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = fill[i % fill.size()];
  }
  uint8_t* At(int32_t x, int32_t y) {
    return pixels.data() + (static_cast<size_t>(y + half) * side + (x + half)) * bpp;
  }
  int32_t bpp;
  int32_t half;
  int32_t side;
  std::vector<uint8_t> pixels;
};

// A random rectangle inside [-half, half) of 1 to maxExtent pixels each way.
inline _ORVZRECT RandomRectIn(std::mt19937& random, int32_t half, int32_t maxExtent) {
  std::uniform_int_distribution<int32_t> origin(-half, half - 1);
  std::uniform_int_distribution<int32_t> extent(1, maxExtent);
  const int32_t left = origin(random);
  const int32_t top = origin(random);
  return {left, top, std::min(left + extent(random), half), std::min(top + extent(random), half)};
}

// A fill pattern of `bpp` distinct bytes.
inline std::vector<uint8_t> FillPattern(int32_t bpp) {
  std::vector<uint8_t> fill(static_cast<size_t>(bpp));
  for (int32_t i = 0; i < bpp; ++i) fill[i] = static_cast<uint8_t>(0xA0 + i);
  return fill;
}

}  // namespace orvtest
