// The system layer's file storage: opening, positions, writing, cache keys, and the block read path
// (blocks from mappings or positioned reads, head slot, prefetch decision, faults of the file).
#include "OrvBasicLibs/OrvY/OrvYStorageFile.h"

#include "OrvBasicLibs/OrvY/OrvYStorageFileAsyncRead.h"
#include "OrvBasicLibs/OrvZ/OrvZCacheManKey.h"
#include "OrvBasicLibs/OrvZ/OrvZFileReadAnalizer.h"
#include "OrvBasicLibs/OrvZ/OrvZInterlockedCounter.h"
#include "tests/OrvBasicLibs/OrvY/PathSettingsScope.h"
#include "tests/support/FailingAllocator.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

using orvtest::ScratchFolder;

OrvZString Z(const std::string& text) { return OrvZString(text.c_str(), OrvZString::WHOLE_TEXT, 65001); }

OrvYPathSpecA PathOf(const std::string& text) {
  OrvYPathSpecA path;
  path.SetPath(text.c_str());
  return path;
}

// Bytes whose value tells their offset apart (mod 251), so a wrong offset shows in the data.
std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
  return bytes;
}

// A storage that counts its file reads and can make them fail or come short.
class CountingStorage : public OrvYStorageFile {
 public:
  using OrvYStorageFile::OrvYStorageFile;
  bool ReadFileAt(int32_t offset, void* buffer, int32_t length) override {
    ++fileReads;
    lastOffset = offset;
    lastLength = length;
    if (failReads) return false;
    return OrvYStorageFile::ReadFileAt(offset, buffer, length);
  }
  int fileReads = 0;
  int32_t lastOffset = -1;
  int32_t lastLength = -1;
  bool failReads = false;
};

class OrvYStorageFileTest : public ::testing::Test {
 protected:
  std::string Make(const std::string& name, const std::string& bytes) {
    const std::string path = scratch.PathOf(name);
    ScratchFolder::Put(path, bytes);
    return path;
  }

  orvy_test::PathSettingsScope settings;
  ScratchFolder scratch;
};

// ---- opening ----

enum class Op { OPEN, CREATE, CREATE_OPEN };

struct OpenCase {
  const char* name;
  bool exists;
  Op op;
  int32_t mode;
  bool opens;
  int64_t sizeAfter;  // size of the file on disk afterwards (-1: missing)
};

class OpenModeTest : public OrvYStorageFileTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenModeTest, FollowsTheModeTable) {
  const OpenCase& c = GetParam();
  const std::string path = scratch.PathOf("f.bin");
  if (c.exists) ScratchFolder::Put(path, "0123456789");
  OrvYStorageFile storage(Z(path));
  int32_t status = 0;
  switch (c.op) {
    case Op::OPEN:
      status = storage.Open(c.mode);
      break;
    case Op::CREATE:
      status = storage.Create(c.mode);
      break;
    case Op::CREATE_OPEN:
      status = storage.CreateOpen(c.mode);
      break;
  }
  EXPECT_EQ(status == 0, c.opens) << status;
  EXPECT_EQ(storage.IsFileOpen(), c.opens);
  if (c.opens) {
    EXPECT_EQ(storage.GetMode(), c.mode);
  }
  storage.Close();
  const std::string after = ScratchFolder::Get(path);
  EXPECT_EQ(after == "<missing>" ? -1 : static_cast<int64_t>(after.size()), c.sizeAfter);
}

INSTANTIATE_TEST_SUITE_P(Modes, OpenModeTest,
                         ::testing::Values(OpenCase{"OpenReadMissing", false, Op::OPEN, 1, false, -1},
                                           OpenCase{"OpenReadExisting", true, Op::OPEN, 1, true, 10},
                                           OpenCase{"OpenUpdateMissing", false, Op::OPEN, 2, false, -1},
                                           OpenCase{"OpenUpdateKeeps", true, Op::OPEN, 2, true, 10},
                                           OpenCase{"OpenWriteMissing", false, Op::OPEN, 3, false, -1},
                                           OpenCase{"OpenWriteTruncates", true, Op::OPEN, 3, true, 0},
                                           OpenCase{"CreateUpdateExisting", true, Op::CREATE, 2, false, 10},
                                           OpenCase{"CreateWriteExisting", true, Op::CREATE, 3, false, 10},
                                           OpenCase{"CreateWriteMissing", false, Op::CREATE, 3, true, 0},
                                           OpenCase{"CreateOpenWriteMissing", false, Op::CREATE_OPEN, 3, true, 0},
                                           OpenCase{"CreateOpenWriteTruncates", true, Op::CREATE_OPEN, 3, true, 0},
                                           OpenCase{"UnknownMode", true, Op::OPEN, 4, false, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrvYStorageFileTest, SecondOpenIsRefusedAndKeepsTheFirst) {
  const std::string path = Make("a.bin", "abcdef");
  OrvYStorageFile storage(PathOf(path));
  ASSERT_EQ(storage.Open(1), 0);
  const int64_t openFiles = OrvZFile4html::OpenFileCounter().Get().currentCount;
  EXPECT_EQ(storage.Open(1) & 0xFFFF, 0xFFFF);
  EXPECT_EQ(OrvZFile4html::OpenFileCounter().Get().currentCount, openFiles);
  char bytes[3] = {};
  int32_t n = 3;
  EXPECT_EQ(storage.Read(bytes, &n), 0);
  EXPECT_EQ(std::string(bytes, 3), "abc");
  EXPECT_EQ(storage.Close(), 0);
  EXPECT_EQ(storage.Close() & 0xFFFF, 0xFFFF);
}

TEST_F(OrvYStorageFileTest, ReadableSizeStopsAt2GiBMinusOne) {
  const std::string small = scratch.PathOf("small.bin");
  const std::string large = scratch.PathOf("large.bin");
  ScratchFolder::Put(small, "");
  ScratchFolder::Put(large, "");
  ASSERT_EQ(truncate(small.c_str(), 0x7FFFFFFF), 0);
  ASSERT_EQ(truncate(large.c_str(), 0x80000000LL), 0);
  const int64_t before = OrvZFile4html::OpenFileCounter().Get().currentCount;
  {
    OrvYStorageFile storage(Z(large));
    EXPECT_NE(storage.Open(1), 0);
    EXPECT_FALSE(storage.IsFileOpen());
    EXPECT_EQ(OrvZFile4html::OpenFileCounter().Get().currentCount, before);
  }
  OrvYStorageFile storage(Z(small));
  ASSERT_EQ(storage.Open(1), 0);
  EXPECT_EQ(storage.GetSize(), 0x7FFFFFFF);
  int64_t size64 = 0;
  EXPECT_EQ(storage.GetSize64(&size64), 0);
  EXPECT_EQ(size64, 0x7FFFFFFF);
}

TEST_F(OrvYStorageFileTest, EmptyFileOpensWithoutMappingAndReadsNothing) {
  OrvYStorageFile storage(Z(Make("empty.bin", "")));
  ASSERT_EQ(storage.Open(1), 0);
  EXPECT_EQ(storage.GetSize(), 0);
  EXPECT_FALSE(storage.HasMapping());
  char byte = 0;
  int32_t n = 1;
  EXPECT_EQ(storage.Read(&byte, &n), OrvZStorage::ERR_END_OF_DATA);
  EXPECT_EQ(n, 0);
}

TEST_F(OrvYStorageFileTest, ClosedStorageAnswersFailures) {
  OrvYStorageFile storage(Z(Make("c.bin", "abc")));
  EXPECT_EQ(storage.GetPosition(), -1);
  EXPECT_EQ(storage.GetSize(), -1);
  EXPECT_EQ(storage.Seek(0, OrvZStorage::ORIGIN_START), OrvZStorage::ERR_SEEK);
  int64_t size64 = 77;
  EXPECT_EQ(storage.GetSize64(&size64), OrvZFile4html::FILE_ERR_NOT_OPEN);
  EXPECT_EQ(size64, 77);
  char byte = 0;
  int32_t n = 1;
  EXPECT_NE(storage.Read(&byte, &n), 0);
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(storage.Exists());
}

// ---- seeking ----

struct SeekCase {
  const char* name;
  int32_t mode;
  int32_t offset;
  int32_t origin;
  int32_t status;
  int32_t position;  // afterwards (the start position is 40)
};

class SeekTest : public OrvYStorageFileTest, public ::testing::WithParamInterface<SeekCase> {};

TEST_P(SeekTest, MovesOrKeepsThePosition) {
  const SeekCase& c = GetParam();
  OrvYStorageFile storage(Z(Make("s.bin", std::string(100, 'x'))));
  ASSERT_EQ(storage.Open(c.mode), 0);
  ASSERT_EQ(storage.Seek(40, OrvZStorage::ORIGIN_START), 0);
  EXPECT_EQ(storage.Seek(c.offset, c.origin), c.status);
  EXPECT_EQ(storage.GetPosition(), c.position);
}

INSTANTIATE_TEST_SUITE_P(Targets, SeekTest,
                         ::testing::Values(SeekCase{"StartRead", 1, 10, 1, 0, 10},
                                           SeekCase{"EndBackRead", 1, -10, 2, 0, 90},
                                           SeekCase{"EndForwardRead", 1, 10, 2, OrvZStorage::ERR_SEEK, 40},
                                           SeekCase{"EndForwardUpdate", 2, 10, 2, 0, 110},
                                           SeekCase{"CurrentRead", 1, 5, 3, 0, 45},
                                           SeekCase{"CurrentBeforeStart", 1, -41, 3, OrvZStorage::ERR_SEEK, 40},
                                           SeekCase{"NegativeStart", 2, -1, 1, OrvZStorage::ERR_SEEK, 40},
                                           SeekCase{"AtSizeRead", 1, 100, 1, 0, 100},
                                           SeekCase{"PastSizeRead", 1, 101, 1, OrvZStorage::ERR_SEEK, 40},
                                           SeekCase{"UnknownOriginIsStart", 1, 7, 9, 0, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrvYStorageFileTest, FileInterfaceSeekMapsItsOrigins) {
  OrvYStorageFile storage(Z(Make("f.bin", std::string(100, 'x'))));
  ASSERT_EQ(storage.Open(1), 0);
  EXPECT_EQ(storage.SeekFile(-10, OrvZFile4html::FILE_ORIGIN_END), 0);
  int32_t at = 0;
  EXPECT_EQ(storage.Tell(&at), 0);
  EXPECT_EQ(at, 90);
  EXPECT_EQ(storage.SeekFile(0, 7) & 0xFFFF, 0xFFFF);
  int64_t at64 = 0;
  EXPECT_EQ(storage.Seek64(5, OrvZFile4html::FILE_ORIGIN_CURRENT), 0);
  EXPECT_EQ(storage.Tell64(&at64), 0);
  EXPECT_EQ(at64, 95);
}

// ---- writing ----

TEST_F(OrvYStorageFileTest, WritePastTheEndGrowsTheSize) {
  const std::string path = scratch.PathOf("w.bin");
  OrvYStorageFile storage(Z(path));
  ASSERT_EQ(storage.CreateOpen(3), 0);
  int32_t n = 4;
  EXPECT_EQ(storage.Write("abcd", &n), 0);
  ASSERT_EQ(storage.Seek(10, OrvZStorage::ORIGIN_START), 0);
  n = 3;
  EXPECT_EQ(storage.Write("xyz", &n), 0);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(storage.GetSize(), 13);
  EXPECT_EQ(storage.GetPosition(), 13);
  int64_t size64 = 0;
  EXPECT_EQ(storage.GetSize64(&size64), 0);
  EXPECT_EQ(size64, 13);  // the size, never the file handle
  EXPECT_EQ(storage.Flush(), 0);
  EXPECT_EQ(storage.Close(), 0);
  EXPECT_EQ(storage.Flush(), OrvZFile4html::FILE_ERR_NOT_OPEN);
  EXPECT_EQ(ScratchFolder::Get(path), std::string("abcd\0\0\0\0\0\0xyz", 13));
}

TEST_F(OrvYStorageFileTest, WriteOnReadStorageFails) {
  const std::string path = Make("r.bin", "abc");
  OrvYStorageFile storage(Z(path));
  ASSERT_EQ(storage.Open(1), 0);
  int32_t n = 2;
  EXPECT_EQ(storage.Write("zz", &n), OrvZStorage::ERR_WRITE_STOPPED);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(storage.SetSize(1), OrvZStorage::ERR_NOT_SUPPORTED);
  storage.Close();
  EXPECT_EQ(ScratchFolder::Get(path), "abc");
}

// ---- cache key ----

TEST_F(OrvYStorageFileTest, CacheKeyFollowsTheFileIdentity) {
  const std::string path = Make("k.jpg", "first content");
  OrvZCacheManKey first;
  OrvZCacheManKey second;
  OrvZCacheManKey again;
  {
    OrvYStorageFile a(PathOf(path));
    ASSERT_EQ(a.Open(1), 0);
    ASSERT_EQ(a.GetCacheManKey(&first), 0);
    ASSERT_EQ(a.GetCacheManKey(&again), 0);
    EXPECT_EQ(first, again);
    OrvYStorageFile b(PathOf(path));
    ASSERT_EQ(b.Open(1), 0);
    ASSERT_EQ(b.GetCacheManKey(&second), 0);
    EXPECT_EQ(first, second);
    EXPECT_EQ(a.GetCacheManKey(nullptr) & 0xFFFF, 0xFFFF);
  }
  ScratchFolder::Put(path, "rewritten, longer content");
  OrvYStorageFile c(PathOf(path));
  ASSERT_EQ(c.Open(1), 0);
  OrvZCacheManKey third;
  ASSERT_EQ(c.GetCacheManKey(&third), 0);
  EXPECT_FALSE(first == third);
}

TEST_F(OrvYStorageFileTest, CacheKeyOnlyForReadStoragesOfCompletePaths) {
  const std::string path = Make("k.jpg", "content");
  OrvZCacheManKey key;
  OrvYStorageFile writer(PathOf(scratch.PathOf("out.jpg")));
  ASSERT_EQ(writer.CreateOpen(3), 0);
  EXPECT_EQ(writer.GetCacheManKey(&key) & 0xFFFF, 0xFFFF);
  OrvYStorageFile byText(Z(path));
  ASSERT_EQ(byText.Open(1), 0);
  EXPECT_EQ(byText.GetCacheManKey(&key) & 0xFFFF, 0xFFFF);
}

// ---- block reads ----

class BlockReadTest : public OrvYStorageFileTest {
 protected:
  std::unique_ptr<CountingStorage> OpenRead(size_t size, bool mapping) {
    bytes = Pattern(size);
    auto storage = std::make_unique<CountingStorage>(Z(Make("b.bin", bytes)));
    storage->m_bUseFileMapping = mapping;
    EXPECT_EQ(storage->Open(1), 0);
    return storage;
  }
  // Reads n bytes at offset and checks them against the file.
  int32_t ReadAt(OrvYStorageFile& storage, int32_t offset, int32_t n, int32_t* got) {
    EXPECT_EQ(storage.Seek(offset, OrvZStorage::ORIGIN_START), 0);
    std::string buffer(static_cast<size_t>(n), '\0');
    *got = n;
    const int32_t status = storage.Read(buffer.data(), got);
    EXPECT_EQ(buffer.substr(0, static_cast<size_t>(*got)),
              bytes.substr(static_cast<size_t>(offset), static_cast<size_t>(*got)));
    return status;
  }
  std::string bytes;
};

TEST_F(BlockReadTest, ReadAcrossTheEndDeliversWhatIsThere) {
  for (bool mapping : {false, true}) {
    auto storage = OpenRead(1000, mapping);
    int32_t got = 0;
    EXPECT_EQ(ReadAt(*storage, 996, 10, &got), OrvZStorage::ERR_END_OF_DATA) << mapping;
    EXPECT_EQ(got, 4);
    EXPECT_EQ(storage->GetPosition(), 1000);
    EXPECT_EQ(ReadAt(*storage, 1000, 10, &got), OrvZStorage::ERR_END_OF_DATA);
    EXPECT_EQ(got, 0);
  }
}

TEST_F(BlockReadTest, StraddlingReadIsCompletedInOneCall) {
  auto storage = OpenRead(4096, false);
  storage->SetReadBlockSizes(0, 16, 0);
  int32_t got = 0;
  EXPECT_EQ(ReadAt(*storage, 10, 10, &got), 0);  // block [10, 36)
  EXPECT_EQ(storage->fileReads, 1);
  EXPECT_EQ(ReadAt(*storage, 30, 20, &got), 0);  // 6 bytes held, 14 read
  EXPECT_EQ(got, 20);
  EXPECT_EQ(storage->fileReads, 2);
  EXPECT_EQ(storage->lastOffset, 36);  // the held bytes are not read again
  EXPECT_EQ(storage->GetPosition(), 50);
}

TEST_F(BlockReadTest, MappedBlocksStartAtTheGranularity) {
  auto storage = OpenRead(200000, true);
  ASSERT_TRUE(storage->HasMapping());
  int32_t got = 0;
  EXPECT_EQ(ReadAt(*storage, 70000, 100, &got), 0);
  ASSERT_TRUE(storage->m_current);
  EXPECT_EQ(storage->m_current->m_lOffset, 65536);
  EXPECT_NE(storage->m_current->m_pView, nullptr);
  EXPECT_EQ(storage->fileReads, 0);  // mapped, no positioned read
}

TEST_F(BlockReadTest, HeadSlotServesTheFileStartWithoutFileAccess) {
  auto storage = OpenRead(400000, false);
  storage->SetReadBlockSizes(0, 1000, 0);
  int32_t got = 0;
  EXPECT_EQ(ReadAt(*storage, 0, 10, &got), 0);
  EXPECT_EQ(ReadAt(*storage, 100000, 10, &got), 0);
  EXPECT_EQ(ReadAt(*storage, 200000, 10, &got), 0);
  EXPECT_EQ(ReadAt(*storage, 300000, 10, &got), 0);
  ASSERT_TRUE(storage->m_head);
  EXPECT_EQ(storage->m_head->m_lOffset, 0);
  const int reads = storage->fileReads;
  EXPECT_EQ(ReadAt(*storage, 100, 50, &got), 0);
  EXPECT_EQ(got, 50);
  EXPECT_EQ(storage->fileReads, reads);
}

TEST_F(BlockReadTest, FailedOrShortFileReadIsNeverServed) {
  auto storage = OpenRead(5000, false);
  storage->failReads = true;
  std::string buffer(100, '\0');
  int32_t n = 100;
  EXPECT_EQ(storage->Read(buffer.data(), &n), OrvZStorage::ERR_READ_STOPPED);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(storage->GetPosition(), 0);
  storage->failReads = false;
  int32_t got = 0;
  EXPECT_EQ(ReadAt(*storage, 0, 100, &got), 0);  // the storage stays usable
  EXPECT_EQ(got, 100);
}

TEST_F(BlockReadTest, FileThatShrankGivesReadFailureNotStaleBytes) {
  auto storage = OpenRead(5000, false);
  ASSERT_EQ(truncate(scratch.PathOf("b.bin").c_str(), 1000), 0);
  std::string buffer(100, '\0');
  ASSERT_EQ(storage->Seek(2000, OrvZStorage::ORIGIN_START), 0);
  int32_t n = 100;
  EXPECT_EQ(storage->Read(buffer.data(), &n), OrvZStorage::ERR_READ_STOPPED);
  EXPECT_EQ(n, 0);
}

TEST_F(BlockReadTest, TruncatedMappedFileGivesReadFailureWithoutCrash) {
  const int32_t page = static_cast<int32_t>(sysconf(_SC_PAGESIZE));
  auto storage = OpenRead(static_cast<size_t>(4 * page), true);
  ASSERT_TRUE(storage->HasMapping());
  int32_t got = 0;
  ASSERT_EQ(ReadAt(*storage, 0, 10, &got), 0);  // maps the whole file
  ASSERT_EQ(truncate(scratch.PathOf("b.bin").c_str(), 0), 0);
  std::string buffer(10, '\0');
  ASSERT_EQ(storage->Seek(2 * page, OrvZStorage::ORIGIN_START), 0);
  int32_t n = 10;
  EXPECT_EQ(storage->Read(buffer.data(), &n), OrvZStorage::ERR_READ_STOPPED);
  EXPECT_EQ(n, 0);
}

TEST_F(BlockReadTest, BufferShortageIsRetriedABoundedNumberOfTimes) {
  auto storage = OpenRead(5000, false);
  int32_t got = 0;
  {
    orvtest::FailingAllocator allocator(OrvYStorageFileAsyncRead::ALLOCATION_TRIES - 1);
    EXPECT_EQ(ReadAt(*storage, 0, 100, &got), 0);
    EXPECT_EQ(got, 100);
  }
  storage->Close();
  ASSERT_EQ(storage->Open(1), 0);
  {
    orvtest::FailingAllocator allocator(-1);
    std::string buffer(100, '\0');
    int32_t n = 100;
    EXPECT_EQ(storage->Read(buffer.data(), &n), OrvZStorage::ERR_READ_STOPPED);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(allocator.Refused(), OrvYStorageFileAsyncRead::ALLOCATION_TRIES);
  }
  EXPECT_EQ(ReadAt(*storage, 200, 100, &got), 0);
}

TEST_F(BlockReadTest, ReadRangeRecordsAskedAndReadOffsets) {
  auto storage = OpenRead(10000, false);
  storage->SetReadBlockSizes(0, 500, 0);
  int32_t got = 0;
  ReadAt(*storage, 1000, 10, &got);
  int32_t askedLow = 0, askedHigh = 0, readLow = 0, readHigh = 0;
  storage->GetReadRange(&askedLow, &askedHigh, &readLow, &readHigh);
  EXPECT_EQ(askedLow, 1000);
  EXPECT_EQ(askedHigh, 1009);
  EXPECT_EQ(readLow, 1000);
  EXPECT_EQ(readHigh, 1509);
  storage->ResetReadRange();
  storage->GetReadRange(&askedLow, nullptr, nullptr, &readHigh);
  EXPECT_EQ(askedLow, -1);
  EXPECT_EQ(readHigh, -1);
}

TEST_F(BlockReadTest, PrefetchIsGivenUpAfterTheFourthUselessTry) {
  auto storage = OpenRead(1000000, false);
  storage->m_bAsyncRead = true;
  storage->SetReadBlockSizes(0, 1000, 1000);
  int32_t got = 0;
  // Far apart reads: no prefetched block is ever used.
  const int32_t offsets[] = {100000, 200000, 300000, 400000, 500000};
  for (int32_t offset : offsets) {
    ASSERT_EQ(ReadAt(*storage, offset, 10, &got), 0);
    EXPECT_EQ(storage->m_lPrefetchLength, 1000) << offset;
  }
  EXPECT_EQ(storage->m_lPrefetchTries, 3);
  ASSERT_EQ(ReadAt(*storage, 600000, 10, &got), 0);
  EXPECT_EQ(storage->m_lPrefetchLength, 0);
  EXPECT_EQ(storage->m_lPrefetchTries, 65535);
  EXPECT_EQ(storage->m_lPrefetchHits, 0);
}

// ---- read analysis ----

TEST_F(BlockReadTest, ClosingMergesTheRecordedReadsIntoTheStoredAnalyser) {
  auto storage = OpenRead(300000, false);
  storage->Close();
  auto* stored = new OrvZFileReadAnalizer();
  ASSERT_EQ(stored->PrepareBlocks(4), 0);
  OrvZObjContainer<OrvZFileReadAnalizer> holder;
  holder.SetContents(stored, sizeof(OrvZFileReadAnalizer));
  EXPECT_EQ(storage->SetReadAnalizer(holder), 0);
  EXPECT_EQ(storage->EnableReadAnalysis(true), 0);
  ASSERT_EQ(storage->Open(1), 0);
  int32_t got = 0;
  ASSERT_EQ(ReadAt(*storage, 70000, 10, &got), 0);
  ASSERT_EQ(storage->Close(), 0);
  const OrvZFileReadAnalizer::_BLOCK* block = stored->GetBlock(1);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->Start, 70000 - 65536);
  EXPECT_EQ(block->End, 70009 - 65536);
}

}  // namespace
