// Threads and the Sony ARW decompressor: decoders opened at once share the one table of the
// process, and threads that ask one decoder for rows at once get one decode and whole rows.
#include "OrvBasicLibs/OrvZ/OrvZDecompressorSonyARW.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "tests/OrvBasicLibs/OrvZ/DecompressorTestEncoders.h"
#include "tests/support/InstrumentedStorage.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 8;

uint64_t Size(int32_t width, int32_t height) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(height)) << 32) | static_cast<uint32_t>(width);
}

TEST(OrvZDecompressorSonyARWConcurrency, DecodersOpenedAtOnceShareOneTable) {
  orvtest::Watchdog watchdog(60, "decoders opened at once");
  const std::vector<uint8_t> bytes(64, 0x6D);
  std::vector<std::unique_ptr<OrvZStorageMemBrowse>> storages;
  std::vector<std::unique_ptr<OrvZDecompressorSonyARW>> decoders;
  for (int i = 0; i < kThreads; ++i) {
    storages.push_back(std::make_unique<OrvZStorageMemBrowse>(bytes.data(), 64));
    decoders.push_back(std::make_unique<OrvZDecompressorSonyARW>());
  }
  std::atomic<int> ready{0};
  std::vector<int16_t> results(kThreads, -99);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      ++ready;
      orvtest::WaitUntil([&] { return ready.load() == kThreads; });
      results[i] = decoders[i]->Open(storages[i].get(), Size(4, 16), 0, nullptr);
    });
  }
  for (auto& thread : threads) thread.join();
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(0, results[i]);
    EXPECT_NE(nullptr, decoders[i]->m_pTable);
    EXPECT_EQ(decoders[0]->m_pTable, decoders[i]->m_pTable);
  }
  // Each decoder and the process hold the table.
  EXPECT_EQ(kThreads + 1, OrvZDecompressorSonyARW::GetSharedTable().m_pContents.load()->GetRefCount() - 1);
}

TEST(OrvZDecompressorSonyARWConcurrency, ThreadsReadingOneDecoderShareOneDecode) {
  orvtest::Watchdog watchdog(60, "threads reading one decoder");
  const int width = 33;
  const int padded = 48;
  const std::vector<uint16_t> values = orvztest::TestValues(31).Image(width, padded, 65536);
  const std::vector<uint8_t> stream = orvztest::EncodeSony(width, padded, values);
  orvtest::InstrumentedStorage storage(std::string(stream.begin(), stream.end()));
  OrvZDecompressorSonyARW decoder;
  ASSERT_EQ(0, decoder.Open(&storage, Size(width, padded), 0, nullptr));
  storage.ResetCounts();
  std::atomic<int> ready{0};
  std::vector<std::vector<const uint16_t*>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      ++ready;
      orvtest::WaitUntil([&] { return ready.load() == kThreads; });
      for (int r = 0; r < padded - 1; ++r) {
        const int row = (r + i * 5) % (padded - 1);
        const uint16_t* line = decoder.GetLine(row);
        seen[i].push_back(line);
        if (line == nullptr) continue;
        for (int x = 0; x < width; ++x) {
          if (line[x] != values[static_cast<size_t>(row) * width + x]) {
            ADD_FAILURE() << "thread " << i << " row " << row << " column " << x;
            return;
          }
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // One decode: the stream was read once (one block), and every thread saw the same rows.
  EXPECT_EQ(1, storage.reads);
  for (int i = 0; i < kThreads; ++i) {
    for (int r = 0; r < padded - 1; ++r) {
      const int row = (r + i * 5) % (padded - 1);
      EXPECT_EQ(decoder.GetLine(row), seen[i][r]);
    }
  }
}

}  // namespace
