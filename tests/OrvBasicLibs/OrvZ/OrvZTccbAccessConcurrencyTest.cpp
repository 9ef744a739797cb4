#include "OrvBasicLibs/OrvZ/OrvZTccb.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbPixelsIO.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbSequential.h"
#include "tests/OrvBasicLibs/OrvZ/TccbFixture.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int32_t kThreads = 4;

uint32_t Pixel(int32_t thread, int32_t x, int32_t y) {
  return static_cast<uint32_t>(thread) << 28 | static_cast<uint32_t>(y & 0x3FFF) << 14 |
         static_cast<uint32_t>(x & 0x3FFF);
}

// Each thread has its own accessors over one image: it writes a band of block rows of its own
// (band accessor or oriented accessor by turns), reads a band that nobody writes, and reads its
// own band back turned by 90 degrees.
TEST(OrvZTccbAccessConcurrencyTest, AccessorsOfSeveralThreadsOnOneImage) {
  orvtest::Watchdog watchdog(120, "line accessors on several threads");
  orvtest::TccbImages images(256);
  OrvZTccb* image = images.New(4, {0, 0, 0, 0});
  const int32_t bw = image->GetBlockWidth();
  const int32_t bh = image->GetBlockHeight();
  const int32_t width = 3 * bw + 17;
  // A shared band below the threads' bands, written before they start.
  const _ORVZRECT shared{-9, kThreads * 2 * bh, width - 9, kThreads * 2 * bh + bh + 5};
  {
    OrvZTccbPixelsIO writer;
    ASSERT_EQ(writer.Open(image, 1, true, &shared), 0);
    std::vector<uint32_t> line(static_cast<size_t>(width));
    for (int32_t y = shared.top; y < shared.bottom; ++y) {
      for (int32_t x = 0; x < width; ++x) line[x] = Pixel(15, shared.left + x, y);
      ASSERT_EQ(writer.WriteLine(line.data()), 0);
    }
    writer.Close(nullptr);
  }
  std::atomic<int32_t> failures{0};
  std::vector<std::thread> threads;
  for (int32_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t]() {
      const _ORVZRECT own{-9, t * 2 * bh, width - 9, (t + 1) * 2 * bh};
      std::vector<uint32_t> line(static_cast<size_t>(std::max(width, 2 * bh)));
      for (int round = 0; round < 3; ++round) {
        if ((t + round) % 2 == 0) {
          OrvZTccbSequential* writer = OrvZTccb::CreateSequential(image, own, true, 0, false, 17, nullptr, nullptr);
          for (int32_t y = own.top; y < own.bottom; ++y) {
            for (int32_t x = 0; x < width; ++x) line[x] = Pixel(t, own.left + x, y) + round;
            if (writer->SetWriteLine(line.data()) != 0) ++failures;
          }
          if (OrvZTccb::DeleteSequential(writer) != 0) ++failures;
        } else {
          OrvZTccbPixelsIO writer;
          if (writer.Open(image, 1, true, &own) != 0) ++failures;
          for (int32_t y = own.top; y < own.bottom; ++y) {
            for (int32_t x = 0; x < width; ++x) line[x] = Pixel(t, own.left + x, y) + round;
            if (writer.WriteLine(line.data()) != 0) ++failures;
          }
          writer.Close(nullptr);
        }
        OrvZTccbSequential* reader = OrvZTccb::CreateSequential(image, shared, false, 0, false, 17, nullptr, nullptr);
        for (int32_t y = shared.top; y < shared.bottom; ++y) {
          const auto* got = reinterpret_cast<const uint32_t*>(reader->GetReadLine());
          if (got == nullptr || got[0] != Pixel(15, shared.left, y) || got[width - 1] != Pixel(15, shared.right - 1, y))
            ++failures;
        }
        OrvZTccb::DeleteSequential(reader);
        // Own band turned: line n is column (left + n) read from the bottom up.
        OrvZTccbPixelsIO turned;
        if (turned.Open(image, 8, false, &own) != 0) ++failures;
        for (int32_t n = 0; n < width; ++n) {
          if (turned.ReadLine(line.data()) != 0) ++failures;
          for (int32_t k = 0; k < 2 * bh; ++k) {
            if (line[k] != Pixel(t, own.left + n, own.bottom - 1 - k) + round) {
              ++failures;
              break;
            }
          }
        }
        turned.Close(nullptr);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_FALSE(images.AnyLocked());
}

}  // namespace
