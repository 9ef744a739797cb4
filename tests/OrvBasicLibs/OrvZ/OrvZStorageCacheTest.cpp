// The streams that sit on another stream: the pass-through filter, the windowed cache and its text
// line reader, the write-back buffer and the block cache. Their sources are instrumented streams
// that count reads and writes, so the tests show how many calls reach the source, not only that
// the bytes come out right.
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageCache.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageCacheBlock.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageFile.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageFilter.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageStrIO.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageWriteBack.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "tests/support/InstrumentedStorage.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using orvtest::InstrumentedStorage;

constexpr int32_t kEnd = OrvZStorage::ERR_END_OF_DATA;

// "0123456789abcdef..." repeated to `n` bytes: every position has a byte that tells where it came
// from within 62 bytes.
std::string Pattern(size_t n) {
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string bytes(n, '\0');
  for (size_t i = 0; i < n; ++i) bytes[i] = kDigits[i % 62];
  return bytes;
}

std::string ReadString(OrvZStorage& stream, int32_t n, int32_t* status = nullptr) {
  std::string bytes(static_cast<size_t>(n), '\0');
  int32_t length = n;
  const int32_t result = stream.Read(bytes.data(), &length);
  if (status != nullptr) *status = result;
  bytes.resize(static_cast<size_t>(std::max(length, 0)));
  return bytes;
}

int32_t WriteString(OrvZStorage& stream, const std::string& bytes, int32_t* taken = nullptr) {
  int32_t length = static_cast<int32_t>(bytes.size());
  const int32_t status = stream.Write(bytes.data(), &length);
  if (taken != nullptr) *taken = length;
  return status;
}

// ---- The filter ----

TEST(OrvZStorageFilterTest, WithoutSourceEveryOperationSaysSo) {
  OrvZStorageFilter filter(nullptr);
  char byte = 0;
  int32_t n = 1;
  EXPECT_EQ(filter.GetKind(), OrvZStorage::KIND_FILTER);
  EXPECT_EQ(filter.Read(&byte, &n), OrvZStorage::ERR_NO_SOURCE);
  EXPECT_EQ(filter.Write(&byte, &n), OrvZStorage::ERR_NO_SOURCE);
  EXPECT_EQ(filter.Seek(0, 1), OrvZStorage::ERR_NO_SOURCE);
  EXPECT_EQ(filter.SetSize(1), OrvZStorage::ERR_NO_SOURCE);
  EXPECT_EQ(filter.Flush(), OrvZStorage::ERR_NO_SOURCE);
  EXPECT_EQ(filter.GetPosition(), OrvZStorage::ERR_NO_SOURCE);
  EXPECT_EQ(filter.GetSize(), 0);
  EXPECT_EQ(filter.GetCapabilities(), 0);
}

TEST(OrvZStorageFilterTest, FollowsTheSourceAlsoWhenAReadIsCut) {
  InstrumentedStorage source(Pattern(10));
  source.Seek(3, 1);
  OrvZStorageFilter filter(&source);
  EXPECT_EQ(filter.GetPosition(), 3);
  EXPECT_EQ(ReadString(filter, 4), "3456");
  EXPECT_EQ(filter.GetPosition(), 7);
  int32_t status = 0;
  EXPECT_EQ(ReadString(filter, 8, &status), "789");
  EXPECT_EQ(status, kEnd);
  EXPECT_EQ(filter.GetPosition(), 10);                     // the source moved, so does the kept position
  EXPECT_EQ(filter.Seek(-4, OrvZStorage::ORIGIN_END), 0);  // the source's own rule: fseek
  EXPECT_EQ(filter.GetPosition(), 6);
  EXPECT_EQ(filter.Seek(-1, OrvZStorage::ORIGIN_START), OrvZStorage::ERR_SEEK);
  EXPECT_EQ(filter.GetPosition(), 6);
  EXPECT_EQ(WriteString(filter, "XY"), 0);
  EXPECT_EQ(filter.GetPosition(), 8);
  EXPECT_EQ(source.Bytes(), "012345XY89");
  source.capabilities = 0x21;
  EXPECT_EQ(filter.GetCapabilities(), 0x21);
  EXPECT_EQ(filter.GetSize(), 10);
}

// ---- The windowed cache ----

TEST(OrvZStorageCacheTest, GetByteDeliversEveryByteThenTheEnd) {
  const std::string bytes = Pattern(3000);
  InstrumentedStorage source(bytes);
  OrvZStorageCache cache(&source, 1, false);
  std::string out;
  for (int32_t byte = cache.GetByte(); byte >= 0; byte = cache.GetByte()) out += static_cast<char>(byte);
  EXPECT_EQ(out, bytes);
  EXPECT_EQ(cache.GetByte(), -1);
  EXPECT_EQ(source.reads, 3);  // one read per window of 1024 bytes
}

TEST(OrvZStorageCacheTest, ReadOfTheLastBytesThenEndOfData) {
  InstrumentedStorage source(Pattern(20));
  OrvZStorageCache cache(&source, 1, false);
  ASSERT_EQ(cache.Seek(16, OrvZStorage::ORIGIN_START), 0);
  int32_t status = -1;
  EXPECT_EQ(ReadString(cache, 4, &status), "ghij");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadString(cache, 4, &status), "");
  EXPECT_EQ(status, kEnd);
  EXPECT_EQ(ReadString(cache, 0, &status), "");
  EXPECT_EQ(status, kEnd);
}

TEST(OrvZStorageCacheTest, ReadsAcrossWindows) {
  const std::string bytes = Pattern(5000);
  InstrumentedStorage source(bytes);
  OrvZStorageCache cache(&source, 1, false);
  ASSERT_EQ(cache.Seek(1000, OrvZStorage::ORIGIN_START), 0);
  int32_t status = -1;
  EXPECT_EQ(ReadString(cache, 3000, &status), bytes.substr(1000, 3000));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(cache.GetPosition(), 4000);
  EXPECT_EQ(ReadString(cache, 3000, &status), bytes.substr(4000));
  EXPECT_EQ(status, 0);
}

struct CacheSeekCase {
  const char* name;
  int32_t offset;
  int32_t origin;
  int32_t position;  // after reading 10 bytes of 3000 through a 1 KiB window
};

class OrvZStorageCacheSeekTest : public ::testing::TestWithParam<CacheSeekCase> {};

// Relative seeks count from the position the reader has reached, not from the last seek.
TEST_P(OrvZStorageCacheSeekTest, CountsFromTheLogicalPosition) {
  const CacheSeekCase& c = GetParam();
  const std::string bytes = Pattern(3000);
  InstrumentedStorage source(bytes);
  OrvZStorageCache cache(&source, 1, false);
  ASSERT_EQ(ReadString(cache, 10), bytes.substr(0, 10));
  EXPECT_EQ(cache.Seek(c.offset, c.origin), 0);
  EXPECT_EQ(cache.GetPosition(), c.position);
  int32_t status = 0;
  const std::string next = ReadString(cache, 4, &status);
  EXPECT_EQ(next, bytes.substr(static_cast<size_t>(c.position), 4));
  EXPECT_EQ(status, c.position < 3000 ? 0 : kEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Origins, OrvZStorageCacheSeekTest,
    ::testing::Values(CacheSeekCase{"ahead_in_window", 5, 3, 15}, CacheSeekCase{"back_in_window", -3, 3, 7},
                      CacheSeekCase{"ahead_out_of_window", 2000, 3, 2010}, CacheSeekCase{"before_start", -50, 3, 0},
                      CacheSeekCase{"past_end", 5000, 3, 3000}, CacheSeekCase{"start", 100, 1, 100},
                      CacheSeekCase{"start_far", 2500, 1, 2500}, CacheSeekCase{"negative_start", -1, 1, 0},
                      CacheSeekCase{"end_backwards", 4, 2, 2996}, CacheSeekCase{"end", 0, 2, 3000},
                      CacheSeekCase{"unknown_origin", 99, 0, 10}),
    [](const ::testing::TestParamInfo<CacheSeekCase>& info) { return std::string(info.param.name); });

TEST(OrvZStorageCacheTest, SeekInsideTheWindowAsksNothingOfTheSource) {
  InstrumentedStorage source(Pattern(3000));
  OrvZStorageCache cache(&source, 1, false);
  source.ResetCounts();
  ASSERT_EQ(cache.Seek(500, OrvZStorage::ORIGIN_START), 0);
  ASSERT_EQ(cache.Seek(-100, OrvZStorage::ORIGIN_CURRENT), 0);
  EXPECT_EQ(cache.GetByte(), static_cast<unsigned char>(Pattern(3000)[400]));
  EXPECT_EQ(source.reads + source.seeks, 0);
}

TEST(OrvZStorageCacheTest, WrittenBytesReachTheSourceAtTheirOwnPositions) {
  const std::string bytes = Pattern(3000);
  InstrumentedStorage source(bytes);
  OrvZStorageCache cache(&source, 1, false);
  ASSERT_EQ(cache.Seek(1000, OrvZStorage::ORIGIN_START), 0);
  int32_t taken = 0;
  ASSERT_EQ(WriteString(cache, "WXYZ", &taken), 0);
  EXPECT_EQ(taken, 4);
  EXPECT_EQ(source.Bytes(), bytes);                            // still in the window
  EXPECT_EQ(ReadString(cache, 100), bytes.substr(1004, 100));  // runs past the window's end
  std::string expected = bytes;
  expected.replace(1000, 4, "WXYZ");
  EXPECT_EQ(source.Bytes(), expected);
}

TEST(OrvZStorageCacheTest, AWriteAcrossWindowsWritesEachBack) {
  const std::string bytes = Pattern(3000);
  InstrumentedStorage source(bytes);
  OrvZStorageCache cache(&source, 1, false);
  ASSERT_EQ(cache.Seek(1020, OrvZStorage::ORIGIN_START), 0);
  const std::string text(2000, '#');
  ASSERT_EQ(WriteString(cache, text), 0);
  EXPECT_EQ(cache.GetPosition(), 3020);
  EXPECT_EQ(cache.GetSize(), 3020);  // the written bytes beyond the source's end count
  ASSERT_EQ(cache.Flush(), 0);
  EXPECT_EQ(source.Bytes(), bytes.substr(0, 1020) + text);
  EXPECT_GE(source.flushes, 1);
}

TEST(OrvZStorageCacheTest, BorrowedSourceGetsTheWindowAndTheReadersPosition) {
  const std::string bytes = Pattern(3000);
  InstrumentedStorage source(bytes);
  {
    OrvZStorageCache cache(&source, 1, false);
    ASSERT_EQ(cache.Seek(10, OrvZStorage::ORIGIN_START), 0);
    ASSERT_EQ(WriteString(cache, "abc"), 0);
    ASSERT_EQ(ReadString(cache, 5), bytes.substr(13, 5));
  }
  std::string expected = bytes;
  expected.replace(10, 3, "abc");
  EXPECT_EQ(source.Bytes(), expected);
  EXPECT_EQ(source.GetPosition(), 18);
}

// A cache that owns its source writes its dirty window back before it deletes the source.
TEST(OrvZStorageCacheTest, OwnedSourceGetsTheDirtyWindowBeforeItIsDeleted) {
  const std::string bytes = Pattern(100);
  std::string final;
  auto* source = new InstrumentedStorage(bytes);
  source->finalBytes = &final;
  {
    OrvZStorageCache cache(source, 1, true);
    ASSERT_EQ(cache.Seek(50, OrvZStorage::ORIGIN_START), 0);
    ASSERT_EQ(WriteString(cache, "written"), 0);
  }
  std::string expected = bytes;
  expected.replace(50, 7, "written");
  EXPECT_EQ(final, expected);
}

TEST(OrvZStorageCacheTest, WithoutWindowEverythingPassesThrough) {
  InstrumentedStorage source(Pattern(10));
  OrvZStorageCache cache(&source, 0, false);
  EXPECT_EQ(ReadString(cache, 3), "012");
  EXPECT_EQ(source.reads, 1);
  EXPECT_EQ(cache.GetByte(), '3');
  EXPECT_EQ(source.reads, 2);
  EXPECT_EQ(cache.Seek(-2, OrvZStorage::ORIGIN_END), 0);  // the source's rule
  EXPECT_EQ(cache.GetPosition(), 8);
  EXPECT_EQ(WriteString(cache, "xy"), 0);
  EXPECT_EQ(source.Bytes(), "01234567xy");
}

TEST(OrvZStorageCacheTest, WindowAsLargeAsTheSourceReadsItOnce) {
  const std::string bytes = Pattern(5000);
  InstrumentedStorage source(bytes);
  OrvZStorageCache cache(&source, -1, false);
  EXPECT_EQ(cache.m_lCapacity, 5000);
  EXPECT_EQ(ReadString(cache, 5000), bytes);
  ASSERT_EQ(cache.Seek(20, OrvZStorage::ORIGIN_START), 0);
  EXPECT_EQ(ReadString(cache, 10), bytes.substr(20, 10));
  EXPECT_EQ(source.reads, 1);
}

TEST(OrvZStorageCacheTest, WithoutSourceEveryOperationSaysSo) {
  OrvZStorageCache cache(nullptr, 1, false);
  char byte = 0;
  int32_t n = 1;
  EXPECT_EQ(cache.GetKind(), OrvZStorage::KIND_CACHE);
  EXPECT_EQ(cache.Read(&byte, &n), OrvZStorage::ERR_READ_STOPPED);
  n = 1;
  EXPECT_EQ(cache.Write(&byte, &n), OrvZStorage::ERR_NO_SOURCE);
  EXPECT_EQ(cache.Seek(5, 1), OrvZStorage::ERR_SEEK);
  EXPECT_EQ(cache.SetSize(5), OrvZStorage::ERR_NO_SOURCE);
  EXPECT_EQ(cache.Flush(), OrvZStorage::ERR_NO_SOURCE);
  EXPECT_EQ(cache.GetByte(), -1);
  EXPECT_EQ(cache.GetSize(), 0);
  EXPECT_EQ(cache.GetCapabilities(), 0);
}

TEST(OrvZStorageCacheTest, AWindowTheSourceRefusesIsAFailedFlush) {
  InstrumentedStorage source(Pattern(100));
  OrvZStorageCache cache(&source, 1, false);
  ASSERT_EQ(WriteString(cache, "abcdef"), 0);
  source.writeLimit = 2;  // takes two bytes and says nothing
  EXPECT_EQ(cache.Flush(), OrvZStorage::ERR_WRITE_STOPPED);
}

TEST(OrvZStorageCacheTest, ReadStopsAtAFailingSourceWithWhatCame) {
  const std::string bytes = Pattern(3000);
  InstrumentedStorage source(bytes);
  source.failReadsFrom = 1;  // the window of the constructor comes, nothing after it
  OrvZStorageCache cache(&source, 1, false);
  int32_t status = -1;
  EXPECT_EQ(ReadString(cache, 2000, &status), bytes.substr(0, 1024));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadString(cache, 10, &status), "");
  EXPECT_EQ(status, kEnd);
}

// ---- The text line reader ----

struct LinesCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

class OrvZStorageStrIOTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(OrvZStorageStrIOTest, ReadsNonEmptyLines) {
  const LinesCase& c = GetParam();
  for (int32_t window : {0, 1}) {
    SCOPED_TRACE(window);
    OrvZStorageMemBrowse source(c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
    OrvZStorageStrIO reader(&source, window, false);
    OrvZString line("before");
    for (const std::string& expected : c.lines) {
      ASSERT_TRUE(reader.GetString(&line));
      EXPECT_EQ(std::string(line.GetString()), expected);
    }
    const std::string last = line.GetString();
    EXPECT_FALSE(reader.GetString(&line));
    EXPECT_EQ(std::string(line.GetString()), last);  // unchanged at the end
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, OrvZStorageStrIOTest,
    ::testing::Values(LinesCase{"crlf_pairs", "ab\r\n\r\ncd", {"ab", "cd"}}, LinesCase{"only_crlf", "\r\n", {}},
                      LinesCase{"empty", "", {}},
                      LinesCase{"zero_ends_a_line", std::string("a\0b\nc", 5), {"a", "b", "c"}},
                      LinesCase{"long_line", std::string(100, 'L') + "\n", {std::string(100, 'L')}},
                      LinesCase{
                          "line_across_windows", std::string(1500, 'w') + "\r\nz", {std::string(1500, 'w'), "z"}}),
    [](const ::testing::TestParamInfo<LinesCase>& info) { return std::string(info.param.name); });

// ---- The write-back stream ----

class OrvZStorageWriteBackTest : public ::testing::Test {
 protected:
  InstrumentedStorage m_target;
};

TEST_F(OrvZStorageWriteBackTest, CollectsSmallWritesIntoBufferSizedOnes) {
  OrvZStorageWriteBack stream(&m_target, false, 16);
  EXPECT_EQ(stream.GetKind(), OrvZStorage::KIND_WRITE_BACK);
  const std::string bytes = Pattern(20);
  ASSERT_EQ(WriteString(stream, bytes.substr(0, 10)), 0);
  EXPECT_EQ(m_target.writes, 0);
  EXPECT_EQ(stream.GetPosition(), 10);
  EXPECT_EQ(stream.GetSize(), 10);  // pending bytes past the target's end count
  ASSERT_EQ(WriteString(stream, bytes.substr(10, 10)), 0);
  EXPECT_EQ(m_target.writeSizes, std::vector<int32_t>{16});
  EXPECT_EQ(stream.m_lPending, 4);
  EXPECT_EQ(stream.GetPosition(), 20);
  ASSERT_EQ(stream.Flush(), 0);
  EXPECT_EQ(m_target.writeSizes, (std::vector<int32_t>{16, 4}));
  EXPECT_EQ(m_target.Bytes(), bytes);
  EXPECT_EQ(m_target.flushes, 0);  // the target's own flush is not called
  EXPECT_EQ(stream.Flush(), 0);    // nothing pending: nothing written
  EXPECT_EQ(m_target.writes, 2);
}

TEST_F(OrvZStorageWriteBackTest, LargeWriteGoesStraightToTheTargetAfterThePendingBytes) {
  OrvZStorageWriteBack stream(&m_target, false, 16);
  const std::string bytes = Pattern(69);
  ASSERT_EQ(WriteString(stream, bytes.substr(0, 5)), 0);
  int32_t taken = 0;
  ASSERT_EQ(WriteString(stream, bytes.substr(5, 64), &taken), 0);
  EXPECT_EQ(taken, 64);
  EXPECT_EQ(m_target.writeSizes, (std::vector<int32_t>{5, 64}));
  EXPECT_EQ(stream.GetPosition(), m_target.GetPosition());
  EXPECT_EQ(stream.GetPosition(), 69);
  EXPECT_EQ(m_target.Bytes(), bytes);
}

struct WriteBackSeekCase {
  const char* name;
  int32_t offset;
  int32_t origin;
  bool flushes;       // the pending bytes reach the target at the seek
  int32_t position;   // after writing "0123456789" and seeking
  const char* final;  // after writing "XY" there and flushing
};

class OrvZStorageWriteBackSeekTest : public ::testing::TestWithParam<WriteBackSeekCase> {};

// A seek to anywhere but the end of the pending bytes writes them first, so nothing written is
// dropped and nothing unwritten is counted.
TEST_P(OrvZStorageWriteBackSeekTest, KeepsWhatWasWritten) {
  const WriteBackSeekCase& c = GetParam();
  InstrumentedStorage target;
  OrvZStorageWriteBack stream(&target, false, 16);
  ASSERT_EQ(WriteString(stream, "0123456789"), 0);
  EXPECT_EQ(stream.Seek(c.offset, c.origin), 0);
  EXPECT_EQ(target.writes, c.flushes ? 1 : 0);
  EXPECT_EQ(stream.GetPosition(), c.position);
  ASSERT_EQ(WriteString(stream, "XY"), 0);
  ASSERT_EQ(stream.Flush(), 0);
  EXPECT_EQ(target.Bytes(), c.final);
}

INSTANTIATE_TEST_SUITE_P(Origins, OrvZStorageWriteBackSeekTest,
                         ::testing::Values(WriteBackSeekCase{"start_at_end", 10, 1, false, 10, "0123456789XY"},
                                           WriteBackSeekCase{"current_zero", 0, 3, false, 10, "0123456789XY"},
                                           WriteBackSeekCase{"unknown_origin", 5, 0, false, 10, "0123456789XY"},
                                           WriteBackSeekCase{"start_inside", 4, 1, true, 4, "0123XY6789"},
                                           WriteBackSeekCase{"current_back", -2, 3, true, 8, "01234567XY"},
                                           WriteBackSeekCase{"start_zero", 0, 1, true, 0, "XY23456789"},
                                           WriteBackSeekCase{"end", 0, 2, true, 10, "0123456789XY"},
                                           WriteBackSeekCase{"end_back", -3, 2, true, 7, "0123456XY9"}),
                         [](const ::testing::TestParamInfo<WriteBackSeekCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(OrvZStorageWriteBackTest, ShortFlushKeepsOnlyWhatTheTargetDidNotTake) {
  OrvZStorageWriteBack stream(&m_target, false, 16);
  ASSERT_EQ(WriteString(stream, "0123456789"), 0);
  m_target.writeLimit = 3;  // takes three bytes and says nothing
  EXPECT_EQ(stream.Flush(), -1);
  EXPECT_EQ(stream.m_lPending, 7);
  EXPECT_EQ(stream.GetPosition(), 10);
  m_target.writeLimit = -1;
  EXPECT_EQ(stream.Flush(), 0);
  EXPECT_EQ(m_target.Bytes(), "0123456789");  // no byte twice, none lost
}

TEST_F(OrvZStorageWriteBackTest, FailingFlushStopsAWriteWithTheBytesTaken) {
  OrvZStorageWriteBack stream(&m_target, false, 4);
  m_target.writeLimit = 0;
  m_target.limitStatus = OrvZStorage::ERR_FILE;
  int32_t taken = 0;
  EXPECT_EQ(WriteString(stream, "abcdef", &taken), OrvZStorage::ERR_FILE);
  EXPECT_EQ(taken, 0);  // a write of at least the buffer goes straight through
  EXPECT_EQ(WriteString(stream, "abc", &taken), 0);
  EXPECT_EQ(WriteString(stream, "def", &taken), OrvZStorage::ERR_FILE);
  EXPECT_EQ(taken, 1);  // "d" filled the buffer, whose flush failed
}

TEST_F(OrvZStorageWriteBackTest, ReadSeesThePendingBytes) {
  InstrumentedStorage target(Pattern(20));
  OrvZStorageWriteBack stream(&target, false, 16);
  ASSERT_EQ(WriteString(stream, "ABCD"), 0);
  EXPECT_EQ(ReadString(stream, 4), "4567");  // flushed first, then read behind them
  EXPECT_EQ(stream.GetPosition(), 8);
  EXPECT_EQ(target.Bytes().substr(0, 8), "ABCD4567");
}

TEST_F(OrvZStorageWriteBackTest, SizeChangeFlushesFirst) {
  OrvZStorageWriteBack stream(&m_target, false, 16);
  ASSERT_EQ(WriteString(stream, "abcdef"), 0);
  ASSERT_EQ(stream.SetSize(3), 0);
  EXPECT_EQ(m_target.Bytes(), "abc");
  EXPECT_EQ(stream.GetSize(), 3);
}

TEST_F(OrvZStorageWriteBackTest, WithoutTargetEveryOperationFails) {
  OrvZStorageWriteBack stream(nullptr, false, 16);
  char byte = 0;
  int32_t n = 1;
  OrvZString path;
  EXPECT_EQ(stream.Write(&byte, &n), -1);
  EXPECT_EQ(stream.Read(&byte, &n), -1);
  EXPECT_EQ(stream.Seek(0, 1), -1);
  EXPECT_EQ(stream.Flush(), -1);
  EXPECT_EQ(stream.GetPosition(), -1);
  EXPECT_EQ(stream.GetSize(), -1);
  EXPECT_EQ(stream.SetSize(1), -1);
  EXPECT_EQ(stream.GetPath(&path), -1);
  EXPECT_EQ(stream.Open(1), -1);
  EXPECT_EQ(stream.Detach(), 0);
}

TEST_F(OrvZStorageWriteBackTest, DestructionFlushesAndDeletesAnOwnedTarget) {
  std::string final;
  auto* target = new InstrumentedStorage(std::string("prefix"));
  target->finalBytes = &final;
  target->Seek(0, OrvZStorage::ORIGIN_END);
  {
    OrvZStorageWriteBack stream(target, true, 16);
    EXPECT_EQ(stream.GetPosition(), 6);
    ASSERT_EQ(WriteString(stream, "+tail"), 0);
  }
  EXPECT_EQ(final, "prefix+tail");
}

TEST_F(OrvZStorageWriteBackTest, AttachFlushesTheOldTargetAndStartsAtTheNewOnesPosition) {
  OrvZStorageWriteBack stream(&m_target, false, 16);
  ASSERT_EQ(WriteString(stream, "old"), 0);
  InstrumentedStorage second(Pattern(30));
  second.Seek(12, OrvZStorage::ORIGIN_START);
  EXPECT_EQ(stream.Attach(&second, false, 8), 12);
  EXPECT_EQ(m_target.Bytes(), "old");
  EXPECT_EQ(stream.m_buffer.m_lCount, 8);
  EXPECT_EQ(stream.GetPosition(), 12);
  ASSERT_EQ(WriteString(stream, "new"), 0);
  ASSERT_EQ(stream.Detach(), 0);
  EXPECT_EQ(second.Bytes().substr(12, 3), "new");
  EXPECT_EQ(stream.m_pTarget, nullptr);
}

TEST(OrvZStorageWriteBackFileTest, OpensWritesAndClosesTheTargetFile) {
  orvtest::ScratchFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::string path = folder.PathOf("out.bin");
  auto* target = new OrvZStorageFile(OrvZString(path.c_str()));
  OrvZStorageWriteBack stream(target, true, 64);
  ASSERT_EQ(stream.CreateOpen(OrvZFile4html::MODE_UPDATE), 0);
  std::string expected;
  for (int i = 0; i < 100; ++i) {
    const std::string piece = "line " + std::to_string(i) + "\r\n";
    ASSERT_EQ(stream.WriteText(piece.c_str()), 0);
    expected += piece;
  }
  OrvZString name;
  EXPECT_EQ(stream.GetPath(&name), 0);
  EXPECT_EQ(std::string(name.GetString()), path);
  EXPECT_LT(target->GetSize(), static_cast<int32_t>(expected.size()));  // some is still pending
  ASSERT_EQ(stream.Close(), 0);
  EXPECT_FALSE(target->IsOpen());
  EXPECT_EQ(orvtest::ScratchFolder::Get(path), expected);
}

// ---- The block cache ----

class OrvZStorageCacheBlockTest : public ::testing::Test {
 protected:
  std::string ReadAt(OrvZStorageCacheBlock& cache, int32_t at, int32_t n, int32_t* status = nullptr) {
    cache.Seek(at, OrvZStorage::ORIGIN_START);
    return ReadString(cache, n, status);
  }
};

TEST_F(OrvZStorageCacheBlockTest, ServesRecentBlocksAndDropsTheLeastRecentlyUsed) {
  const std::string bytes = Pattern(64);
  InstrumentedStorage source(bytes);
  OrvZStorageCacheBlock cache(&source, 8, 2);
  EXPECT_EQ(cache.GetKind(), OrvZStorage::KIND_CACHE_BLOCK);
  EXPECT_EQ(ReadAt(cache, 0, 8), bytes.substr(0, 8));
  EXPECT_EQ(ReadAt(cache, 16, 8), bytes.substr(16, 8));
  EXPECT_EQ(source.reads, 2);
  EXPECT_EQ(ReadAt(cache, 0, 8), bytes.substr(0, 8));
  EXPECT_EQ(source.reads, 2);
  EXPECT_EQ(cache.GetPosition(), 8);
  EXPECT_EQ(ReadAt(cache, 32, 8), bytes.substr(32, 8));  // drops block 2 (16 to 23)
  EXPECT_EQ(source.reads, 3);
  EXPECT_EQ(ReadAt(cache, 0, 8), bytes.substr(0, 8));
  EXPECT_EQ(source.reads, 3);
  EXPECT_EQ(ReadAt(cache, 16, 8), bytes.substr(16, 8));
  EXPECT_EQ(source.reads, 4);
}

TEST_F(OrvZStorageCacheBlockTest, ReadsAtTheEndOfTheSource) {
  const std::string bytes = Pattern(20);
  InstrumentedStorage source(bytes);
  OrvZStorageCacheBlock cache(&source, 8, 2);
  int32_t status = -1;
  EXPECT_EQ(ReadAt(cache, 16, 8, &status), bytes.substr(16, 4));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(cache.GetPosition(), 20);
  EXPECT_EQ(ReadAt(cache, 20, 8, &status), "");
  EXPECT_EQ(status, -1);
  EXPECT_EQ(cache.GetPosition(), 20);
  EXPECT_EQ(ReadAt(cache, 18, 8, &status), bytes.substr(18, 2));  // the short block is loaded again
}

struct BlockReadCase {
  int32_t at;
  int32_t n;
};

class OrvZStorageCacheBlockReadTest : public OrvZStorageCacheBlockTest,
                                      public ::testing::WithParamInterface<BlockReadCase> {};

// Any read, loaded or cached, whole blocks or parts of them, delivers the source's bytes.
TEST_P(OrvZStorageCacheBlockReadTest, DeliversTheSourcesBytesLoadedOrCached) {
  const BlockReadCase& c = GetParam();
  const std::string bytes = Pattern(45);
  InstrumentedStorage source(bytes);
  OrvZStorageCacheBlock cache(&source, 8, 16);
  const std::string expected = c.at < 45 ? bytes.substr(static_cast<size_t>(c.at), static_cast<size_t>(c.n)) : "";
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    int32_t status = 0;
    EXPECT_EQ(ReadAt(cache, c.at, c.n, &status), expected);
    EXPECT_EQ(status, expected.empty() ? -1 : 0);
    EXPECT_EQ(cache.GetPosition(), c.at + static_cast<int32_t>(expected.size()));
  }
  source.ResetCounts();
  EXPECT_EQ(ReadAt(cache, c.at, c.n), expected);
  // The second round came from memory, unless the read asks past the source's end: the short
  // last block is then loaded again, since the source may have grown.
  if (!expected.empty() && c.at + c.n <= 45) {
    EXPECT_EQ(source.reads, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Spans, OrvZStorageCacheBlockReadTest,
                         ::testing::Values(BlockReadCase{0, 1}, BlockReadCase{3, 4}, BlockReadCase{5, 16},
                                           BlockReadCase{0, 24}, BlockReadCase{6, 30}, BlockReadCase{8, 8},
                                           BlockReadCase{40, 10}, BlockReadCase{44, 1}, BlockReadCase{0, 45},
                                           BlockReadCase{1, 100}));

TEST_F(OrvZStorageCacheBlockTest, WritesUpdateCachedBlocksAndCacheWholeOnes) {
  const std::string bytes = Pattern(32);
  InstrumentedStorage source(bytes);
  OrvZStorageCacheBlock cache(&source, 8, 4);
  ASSERT_EQ(ReadAt(cache, 0, 8), bytes.substr(0, 8));
  cache.Seek(5, OrvZStorage::ORIGIN_START);
  ASSERT_EQ(WriteString(cache, "XYZ"), 0);
  ASSERT_EQ(WriteString(cache, "ABCDEFGH"), 0);  // the whole of block 1
  EXPECT_EQ(cache.GetPosition(), 16);
  source.ResetCounts();
  EXPECT_EQ(ReadAt(cache, 0, 16), bytes.substr(0, 5) + "XYZABCDEFGH");
  EXPECT_EQ(source.reads, 0);
  EXPECT_EQ(source.Bytes().substr(0, 16), bytes.substr(0, 5) + "XYZABCDEFGH");
}

TEST_F(OrvZStorageCacheBlockTest, WithoutCacheOnWriteAWrittenBlockIsLoadedLater) {
  const std::string bytes = Pattern(32);
  InstrumentedStorage source(bytes);
  OrvZStorageCacheBlock cache(&source, 8, 4);
  EXPECT_TRUE(cache.GetCacheOnWrite());
  EXPECT_TRUE(cache.GetPromoteOnWrite());
  cache.SetCacheOnWrite(false);
  cache.Seek(8, OrvZStorage::ORIGIN_START);
  ASSERT_EQ(WriteString(cache, "ABCDEFGH"), 0);
  source.ResetCounts();
  EXPECT_EQ(ReadAt(cache, 8, 8), "ABCDEFGH");
  EXPECT_EQ(source.reads, 1);
}

TEST_F(OrvZStorageCacheBlockTest, PromoteOnWriteDecidesWhichBlockGoesNext) {
  const std::string bytes = Pattern(32);
  for (bool promote : {true, false}) {
    SCOPED_TRACE(promote);
    InstrumentedStorage source(bytes);
    OrvZStorageCacheBlock cache(&source, 8, 2);
    cache.SetPromoteOnWrite(promote);
    ReadAt(cache, 0, 8);
    ReadAt(cache, 8, 8);  // block 1 is the most recent
    cache.Seek(2, OrvZStorage::ORIGIN_START);
    ASSERT_EQ(WriteString(cache, "w"), 0);
    ReadAt(cache, 16, 8);  // drops the least recently used
    source.ResetCounts();
    ReadAt(cache, 0, 8);
    EXPECT_EQ(source.reads, promote ? 0 : 1);
  }
}

TEST_F(OrvZStorageCacheBlockTest, ASourceThatGrewIsReadAgain) {
  InstrumentedStorage source(Pattern(12));
  OrvZStorageCacheBlock cache(&source, 8, 4);
  ASSERT_EQ(ReadAt(cache, 8, 8), Pattern(12).substr(8, 4));
  source.Seek(12, OrvZStorage::ORIGIN_START);
  int32_t n = 4;
  source.Write("MNOP", &n);  // behind the cache's back
  EXPECT_EQ(ReadAt(cache, 8, 8), Pattern(12).substr(8, 4) + "MNOP");
}

TEST_F(OrvZStorageCacheBlockTest, ReadStopsAtTheFirstFailureOfTheSource) {
  const std::string bytes = Pattern(40);
  InstrumentedStorage source(bytes);
  source.failReadsFrom = 2;
  OrvZStorageCacheBlock cache(&source, 8, 4);
  int32_t status = -1;
  EXPECT_EQ(ReadAt(cache, 4, 30, &status), bytes.substr(4, 12));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(cache.GetPosition(), 16);
  EXPECT_EQ(ReadAt(cache, 20, 4, &status), "");
  EXPECT_EQ(status, -1);
  EXPECT_EQ(cache.GetPosition(), 20);
}

TEST_F(OrvZStorageCacheBlockTest, ClearForgetsEveryBlock) {
  InstrumentedStorage source(Pattern(16));
  OrvZStorageCacheBlock cache(&source, 8, 4);
  ReadAt(cache, 0, 16);
  EXPECT_EQ(cache.Clear(), 0);
  source.ResetCounts();
  ReadAt(cache, 0, 16);
  EXPECT_EQ(source.reads, 2);
}

TEST_F(OrvZStorageCacheBlockTest, WithoutSource) {
  OrvZStorageCacheBlock cache(nullptr, 8, 4);
  char buffer[4];
  int32_t n = 4;
  EXPECT_EQ(cache.Read(buffer, &n), OrvZStorage::ERR_NO_SOURCE);
  n = 4;
  EXPECT_EQ(cache.Write(buffer, &n), OrvZStorage::ERR_NO_SOURCE);
}

}  // namespace
