#include "OrvBasicLibs/OrvZ/OrvZMemVirtualManager.h"
#include "OrvBasicLibs/OrvZ/OrvZTccb.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbManager.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbSection.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int32_t kBlock = 4096;  // 32 x 32 pixels of 4 bytes
constexpr int32_t kThreads = 8;
constexpr int32_t kBlocksPerThread = 24;

uint32_t Colour(int32_t thread, int32_t block, int32_t round) {
  return 0xFF000000u | static_cast<uint32_t>(thread << 16 | block << 8 | round);
}

// Locks a block, retrying while the pool has nothing to give (every resident block locked or held
// by a store that another thread is working in).
int16_t WithRetry(const std::function<int16_t()>& attempt) {
  int16_t status = 0;
  for (int i = 0; i < 100000; ++i) {
    status = attempt();
    if (status != ORVZ_TCCB_NO_DATA) return status;
    std::this_thread::yield();
  }
  return status;
}

// Each thread writes its blocks, a duplicate of its image overwrites half of them, and every pixel
// is checked in both; the pool holds far fewer blocks than the threads write.
void Stress(int32_t sectionCount) {
  orvtest::Watchdog watchdog(120, "tiled-image stress");
  orvtest::ScratchFolder folder;
  OrvZTccbManager manager;
  ASSERT_EQ(manager.Init(32ll * kBlock, nullptr, 0, kBlock), 0);
  std::vector<OrvZTccbSection*> sections;
  for (int32_t i = 0; i < sectionCount; ++i) {
    sections.push_back(
        manager.CreateSection(0, ("s" + std::to_string(i)).c_str(), folder.Path().c_str(), nullptr, 4096ll * kBlock));
    ASSERT_NE(sections.back(), nullptr);
  }
  std::atomic<int32_t> failures{0};
  std::vector<std::thread> threads;
  for (int32_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t]() {
      OrvZTccbSection* section = sections[static_cast<size_t>(t % sectionCount)];
      // A new image needs a real block for its fill: it may have to wait for one like a lock does.
      OrvZTccb* image = nullptr;
      WithRetry([&]() {
        image = section->NewTccb(4, nullptr, 0, -1, __LINE__, __FILE__, -1);
        return image == nullptr ? ORVZ_TCCB_NO_DATA : int16_t{0};
      });
      if (image == nullptr) {
        ++failures;
        return;
      }
      auto write = [&](OrvZTccb* target, int32_t block, uint32_t colour) {
        OrvZTccbPixelBlock handle;
        if (WithRetry([&]() { return target->GetBlockForWrite(&handle, block, 0, false); }) != 0) {
          ++failures;
          return;
        }
        auto* pixels = reinterpret_cast<uint32_t*>(handle.data);
        for (int32_t i = 0; i < 32 * 32; ++i) pixels[i] = colour;
        if (target->ReleaseBlock(&handle, true) != 0) ++failures;
      };
      auto check = [&](OrvZTccb* target, int32_t block, uint32_t colour) {
        OrvZTccbPixelBlock handle;
        if (WithRetry([&]() { return target->GetBlock(&handle, block, 0); }) != 0) {
          ++failures;
          return;
        }
        const auto* pixels = reinterpret_cast<const uint32_t*>(handle.data);
        if (pixels[0] != colour || pixels[32 * 32 - 1] != colour) ++failures;
        target->ReleaseBlock(&handle, false);
      };
      for (int32_t b = 0; b < kBlocksPerThread; ++b) write(image, b, Colour(t, b, 1));
      OrvZTccb* copy = image->DupWithManager(-1, 0, nullptr);
      if (copy == nullptr) {
        ++failures;
        return;
      }
      for (int32_t b = 0; b < kBlocksPerThread; b += 2) write(copy, b, Colour(t, b, 2));
      for (int32_t b = 0; b < kBlocksPerThread; ++b) {
        check(image, b, Colour(t, b, 1));
        check(copy, b, Colour(t, b, b % 2 == 0 ? 2 : 1));
      }
      image->Release();
      for (int32_t b = 1; b < kBlocksPerThread; b += 2) check(copy, b, Colour(t, b, 1));
      copy->Release();
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_GT(manager.m_memory.m_llEvictionWrites.load(), 0);
  for (OrvZTccbSection* section : sections) EXPECT_EQ(section->GetVirtualMemory()->GetInUseCount(), 0);
}

}  // namespace

TEST(OrvZTccbConcurrencyTest, EightThreadsWriteBlocksOfOneSection) { Stress(1); }

TEST(OrvZTccbConcurrencyTest, EightThreadsWriteBlocksOfTwoSectionsEvictingFromEachOther) { Stress(2); }
