// Speed of the tiled-image block memory: block locks of one image from 1 and 8 threads (read locks,
// write locks of private blocks and copy-on-write locks of shared blocks), paging under memory
// pressure (a 64 MiB pool behind a 512 MiB image), the cost of getting a real block by eviction as
// the resident list grows, and the time of one paging-file compaction.
#include "OrvBasicLibs/OrvY/win/OrvYTccbManager.h"
#include "OrvBasicLibs/OrvY/win/OrvYTccbSection.h"
#include "OrvBasicLibs/OrvZ/OrvZMemVirtual.h"
#include "OrvBasicLibs/OrvZ/OrvZMemVirtualManager.h"
#include "OrvBasicLibs/OrvZ/OrvZTccb.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr int64_t kMiB = 1024 * 1024;
constexpr int32_t kBlock = 65536;
constexpr int32_t kMaxThreads = 8;

std::string ScratchDirectory() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/orv-bench-XXXXXX";
  return mkdtemp(pattern.data()) != nullptr ? pattern : std::string("/tmp");
}

// One manager and section shared by the lock benchmarks: per thread a private image, and a shared
// image with a duplicate (so every block of it has two references).
struct LockWorld {
  LockWorld() : directory(ScratchDirectory()) {
    manager.Init(256 * kMiB, nullptr, 0, kBlock);
    section = manager.CreateSection(0, "bench", directory.c_str(), nullptr, 1024 * kMiB);
    for (int32_t t = 0; t < kMaxThreads; ++t) {
      OrvZTccb* image = section->NewTccb(4, nullptr, 0, -1, __LINE__, __FILE__);
      const uint32_t pixel = 0xFF000000u | static_cast<uint32_t>(t);
      image->SetPixel(0, 0, &pixel);
      privateImages.push_back(image);
    }
    shared = section->NewTccb(4, nullptr, 0, -1, __LINE__, __FILE__);
    for (int32_t t = 0; t < kMaxThreads; ++t) {
      const uint32_t pixel = 0xFF0000FFu;
      shared->SetPixel(t * 128, 0, &pixel);
    }
    sharedCopy = shared->DupWithManager(-1, 0, nullptr);
  }
  ~LockWorld() {
    manager.DeleteAllSections();
    std::filesystem::remove_all(directory);
  }
  std::string directory;
  OrvYTccbManager manager;
  OrvYTccbSection* section = nullptr;
  std::vector<OrvZTccb*> privateImages;
  OrvZTccb* shared = nullptr;
  OrvZTccb* sharedCopy = nullptr;
};

LockWorld& World() {
  static LockWorld* world = new LockWorld;  // lives until the process ends
  return *world;
}

void BM_ReadLockAndRelease(benchmark::State& state) {
  OrvZTccb* image = World().privateImages[static_cast<size_t>(state.thread_index() % kMaxThreads)];
  for (auto _ : state) {
    OrvZTccbPixelBlock block;
    image->GetBlock(&block, 0, 0);
    benchmark::DoNotOptimize(block.data);
    image->ReleaseBlock(&block, false);
  }
}
BENCHMARK(BM_ReadLockAndRelease)->Threads(1)->Threads(8)->UseRealTime();

void BM_WriteLockPrivateBlock(benchmark::State& state) {
  OrvZTccb* image = World().privateImages[static_cast<size_t>(state.thread_index() % kMaxThreads)];
  for (auto _ : state) {
    OrvZTccbPixelBlock block;
    image->GetBlockForWrite(&block, 0, 0, false);
    block.data[0] ^= 1;
    image->ReleaseBlock(&block, true);
  }
}
BENCHMARK(BM_WriteLockPrivateBlock)->Threads(1)->Threads(8)->UseRealTime();

// A write lock of a shared block hands out a copy of the block; released unmodified it stays shared.
void BM_WriteLockSharedBlock(benchmark::State& state) {
  OrvZTccb* image = World().shared;
  const int32_t column = state.thread_index() % kMaxThreads;
  for (auto _ : state) {
    OrvZTccbPixelBlock block;
    image->GetBlockForWrite(&block, column, 0, false);
    benchmark::DoNotOptimize(block.data);
    image->ReleaseBlock(&block, false);
  }
}
BENCHMARK(BM_WriteLockSharedBlock)->Threads(1)->Threads(8)->UseRealTime();

// Writes a 512 MiB image through a 64 MiB pool and reads it back.
void BM_PagingUnderPressure(benchmark::State& state) {
  const std::string directory = ScratchDirectory();
  constexpr int32_t kBlocks = static_cast<int32_t>(512 * kMiB / kBlock);
  int64_t evictions = 0;
  int64_t writes = 0;
  int64_t reads = 0;
  for (auto _ : state) {
    OrvYTccbManager manager;
    manager.Init(64 * kMiB, nullptr, 0, kBlock);
    OrvYTccbSection* section = manager.CreateSection(0, "paging", directory.c_str(), nullptr, 1024 * kMiB);
    OrvZTccb* image = section->NewTccb(4, nullptr, 0, -1, __LINE__, __FILE__);
    for (int32_t b = 0; b < kBlocks; ++b) {
      OrvZTccbPixelBlock block;
      if (image->GetBlockForWrite(&block, b % 64, b / 64, true) != 0) {
        state.SkipWithError("no block");
        return;
      }
      std::memset(block.data, b, kBlock);
      image->ReleaseBlock(&block, true);
    }
    const int64_t writtenBefore = manager.m_memory.m_llEvictionWrites.load();
    for (int32_t b = 0; b < kBlocks; ++b) {
      OrvZTccbPixelBlock block;
      image->GetBlock(&block, b % 64, b / 64);
      benchmark::DoNotOptimize(block.data);
      image->ReleaseBlock(&block, false);
    }
    evictions += manager.m_memory.m_llEvictions.load();
    writes += manager.m_memory.m_llEvictionWrites.load();
    reads += manager.m_memory.m_llEvictions.load() - writtenBefore;  // read phase: every eviction is a read-back
  }
  state.SetBytesProcessed(state.iterations() * 2 * 512 * kMiB);
  state.counters["evictions/s"] = benchmark::Counter(static_cast<double>(evictions), benchmark::Counter::kIsRate);
  state.counters["write-backs/s"] = benchmark::Counter(static_cast<double>(writes), benchmark::Counter::kIsRate);
  state.counters["read-backs/s"] = benchmark::Counter(static_cast<double>(reads), benchmark::Counter::kIsRate);
  std::filesystem::remove_all(directory);
}
BENCHMARK(BM_PagingUnderPressure)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// One more handle than the pool holds, all written out: every lock evicts the least recently used
// block and reads one back. The cost as the resident list grows.
void BM_AllocRealMemByEviction(benchmark::State& state) {
  const int32_t resident = static_cast<int32_t>(state.range(0));
  const std::string directory = ScratchDirectory();
  {
    OrvZMemVirtualManager manager;
    manager.Init(4096, resident, nullptr);
    OrvZMemVirtual* store = manager.NewMemVirtual(0, (directory + "/store").c_str(), nullptr, 256, resident + 1);
    std::vector<int32_t> handles;
    for (int32_t i = 0; i <= resident; ++i) {
      const int32_t index = store->Alloc();
      void* memory = store->LockWrite(index, true);
      std::memset(memory, i, 4096);
      int32_t at = index;
      store->UnlockWrite(&at, memory, true);
      handles.push_back(index);
    }
    store->WriteBackBlocks(-1);
    size_t next = 0;
    for (auto _ : state) {
      const int32_t index = handles[next];
      next = (next + 1) % handles.size();
      benchmark::DoNotOptimize(store->LockRead(index));
      store->UnlockRead(index);
    }
    state.counters["resident"] = resident;
  }
  std::filesystem::remove_all(directory);
}
BENCHMARK(BM_AllocRealMemByEviction)->Arg(64)->Arg(1024)->Arg(16384);

// One compaction of a paging file of 8192 blocks of which every eighth is still alive.
void BM_MaintenanceVMFile(benchmark::State& state) {
  const std::string directory = ScratchDirectory();
  for (auto _ : state) {
    state.PauseTiming();
    auto manager = std::make_unique<OrvYTccbManager>();
    manager->Init(64 * kMiB, nullptr, 0, kBlock);
    OrvYTccbSection* section = manager->CreateSection(0, "maintain", directory.c_str(), nullptr, 1024 * kMiB);
    OrvZMemVirtual* store = section->GetVirtualMemory();
    std::vector<int32_t> handles;
    for (int32_t i = 0; i < 8192; ++i) {
      const int32_t index = store->Alloc();
      void* memory = store->LockWrite(index, true);
      std::memset(memory, i, kBlock);
      int32_t at = index;
      store->UnlockWrite(&at, memory, true);
      handles.push_back(index);
    }
    store->WriteBackBlocks(-1);
    for (int32_t i = 0; i < 8192; ++i) {
      if (i % 8 != 7) store->Free(handles[static_cast<size_t>(i)], false);
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(store->MaintenanceVMFile());
    state.PauseTiming();
    manager.reset();  // closing the paging file is not part of the call
    state.ResumeTiming();
  }
  std::filesystem::remove_all(directory);
}
BENCHMARK(BM_MaintenanceVMFile)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
