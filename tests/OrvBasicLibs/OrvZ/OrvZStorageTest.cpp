// The byte-stream interface: the base class's operations and the helpers every stream shares
// (exact transfers, little-endian integers, length-prefixed strings, text lines, stream copies).
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"

#include "OrvBasicLibs/OrvZ/OrvZCacheManKey.h"
#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "OrvBasicLibs/OrvZ/OrvZMemoryStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageFunctions.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemoryWrite.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "OrvBasicLibs/OrvZ/OrvZStringEx2.h"
#include "platform/Memory.h"
#include "tests/support/FailingAllocator.h"
#include "tests/support/InstrumentedStorage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>

namespace {

using orvtest::InstrumentedStorage;

constexpr int32_t kEnd = OrvZStorage::ERR_END_OF_DATA;

// A memory write stream holding `bytes`, positioned at 0.
struct Written {
  explicit Written(const std::string& bytes) {
    int32_t n = static_cast<int32_t>(bytes.size());
    stream.Write(bytes.data(), &n);
    stream.Seek(0, OrvZStorage::ORIGIN_START);
  }
  std::string Bytes() {
    return std::string(reinterpret_cast<const char*>(stream.GetData()), static_cast<size_t>(stream.GetSize()));
  }
  OrvZStorageMemoryWrite stream;
};

// Records the largest block asked of the library heap while it is installed.
class LargestRequest : public platform::Allocator {
 public:
  LargestRequest() : m_previous(platform::SetAllocator(this)) {}
  ~LargestRequest() override { platform::SetAllocator(m_previous); }
  void* Allocate(size_t bytes) override {
    size_t seen = m_largest.load();
    while (bytes > seen && !m_largest.compare_exchange_weak(seen, bytes)) {
    }
    return std::malloc(bytes == 0 ? 1 : bytes);
  }
  void Free(void* block) override { std::free(block); }
  size_t Largest() const { return m_largest.load(); }

 private:
  std::atomic<size_t> m_largest{0};
  platform::Allocator* m_previous;
};

// ---- The base class ----

TEST(OrvZStorageBaseTest, ReadAndWriteAreNotSupported) {
  OrvZStorage storage;
  char buffer[8] = {};
  int32_t length = 8;
  EXPECT_EQ(storage.Read(buffer, &length), OrvZStorage::ERR_NOT_SUPPORTED);
  EXPECT_EQ(length, 0);
  length = 8;
  EXPECT_EQ(storage.Write(buffer, &length), OrvZStorage::ERR_NOT_SUPPORTED);
  EXPECT_EQ(length, 8);
  EXPECT_EQ(storage.GetKind(), OrvZStorage::KIND_STORAGE);
  EXPECT_EQ(storage.GetCapabilities(), 0xE3);
}

struct BaseSeekCase {
  int32_t offset;
  int32_t origin;
  int32_t position;  // from size 10, position 5
};

class OrvZStorageBaseSeekTest : public ::testing::TestWithParam<BaseSeekCase> {};

TEST_P(OrvZStorageBaseSeekTest, CountsFromTheOriginAndClamps) {
  OrvZStorage storage;
  storage.SetSize(10);
  storage.Seek(5, OrvZStorage::ORIGIN_START);
  EXPECT_EQ(storage.Seek(GetParam().offset, GetParam().origin), 0);
  EXPECT_EQ(storage.GetPosition(), GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(Origins, OrvZStorageBaseSeekTest,
                         ::testing::Values(BaseSeekCase{-5, 1, 0}, BaseSeekCase{3, 1, 3}, BaseSeekCase{12, 1, 10},
                                           BaseSeekCase{0, 2, 10}, BaseSeekCase{3, 2, 7}, BaseSeekCase{-3, 2, 10},
                                           BaseSeekCase{11, 2, 0}, BaseSeekCase{-2, 3, 3}, BaseSeekCase{9, 3, 10},
                                           BaseSeekCase{-9, 3, 0}, BaseSeekCase{4, 0, 5}, BaseSeekCase{4, 4, 5}));

TEST(OrvZStorageBaseTest, ShrinkingMovesThePositionGrowingDoesNot) {
  OrvZStorage storage;
  storage.SetSize(10);
  storage.Seek(8, OrvZStorage::ORIGIN_START);
  EXPECT_EQ(storage.SetSize(20), 0);
  EXPECT_EQ(storage.GetPosition(), 8);
  EXPECT_EQ(storage.SetSize(4), 0);
  EXPECT_EQ(storage.GetPosition(), 4);
  EXPECT_EQ(storage.GetSize(), 4);
}

TEST(OrvZStorageBaseTest, MissingCacheKeyIsTracedAndRefused) {
  OrvZStorage storage;
  OrvZStringEx2 before;
  OrvZDebug::GetTraceLog(before);
  OrvZCacheManKey key;
  EXPECT_EQ(storage.GetCacheManKey(&key), -1);
  OrvZStringEx2 after;
  OrvZDebug::GetTraceLog(after);
  const std::string text = after.GetString();
  EXPECT_NE(text.rfind("GetCacheManKey"), std::string::npos);
  EXPECT_EQ(storage.SetReadBlockSizes(1, 2, 3), -1);
  EXPECT_EQ(storage.ResetReadRange(), -1);
  EXPECT_EQ(storage.GetReadRange(nullptr, nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(storage.EnableReadAnalysis(true), -1);
  EXPECT_EQ(storage.SetReadAnalizer(OrvZObjContainer<OrvZFileReadAnalizer>()), -1);
  int32_t remaining = 5;
  EXPECT_EQ(storage.GetDirectBuffer(&remaining), nullptr);
  EXPECT_EQ(remaining, 0);
}

// ---- CopyFrom ----

TEST(OrvZStorageCopyFromTest, CopiesInChunksAndRestoresBothPositions) {
  for (int32_t chunk : {0, 1, 3, 7, 100}) {
    SCOPED_TRACE(chunk);
    const std::string text = "0123456789abcdefghij";
    OrvZStorageMemBrowse source(text.data(), static_cast<int32_t>(text.size()));
    source.Seek(4, OrvZStorage::ORIGIN_START);
    Written target("a much longer old content that has to go");
    target.stream.Seek(2, OrvZStorage::ORIGIN_START);
    EXPECT_EQ(target.stream.CopyFrom(&source, chunk), 0);
    EXPECT_EQ(target.Bytes(), text);
    EXPECT_EQ(source.GetPosition(), 4);
    EXPECT_EQ(target.stream.GetPosition(), 2);
  }
}

TEST(OrvZStorageCopyFromTest, EmptySourceChangesNothing) {
  OrvZStorageMemBrowse source(nullptr, 0);
  Written target("keep");
  EXPECT_EQ(target.stream.CopyFrom(&source, 0), 0);
  EXPECT_EQ(target.Bytes(), "keep");
}

TEST(OrvZStorageCopyFromTest, RefusesStreamsThatLackTheCapabilities) {
  const std::string text = "abc";
  OrvZStorageMemBrowse source(text.data(), 3);
  char block[3] = {};
  OrvZStorageMemBrowse readOnly(block, 3);  // cannot be written or resized
  EXPECT_EQ(readOnly.CopyFrom(&source, 0), OrvZStorage::STATUS_NOTHING_DONE);
  InstrumentedStorage unseekable("abc");
  unseekable.capabilities = OrvZStorage::CAN_READ | OrvZStorage::SIZE_KNOWN;
  Written target("x");
  EXPECT_EQ(target.stream.CopyFrom(&unseekable, 0), OrvZStorage::STATUS_NOTHING_DONE);
  EXPECT_EQ(target.Bytes(), "x");
}

TEST(OrvZStorageCopyFromTest, ReadFailureIsReportedAndPositionsComeBack) {
  InstrumentedStorage source(std::string(40, 's'));
  source.failReadsFrom = 2;  // the third read fails
  source.Seek(5, OrvZStorage::ORIGIN_START);
  Written target("t");
  EXPECT_EQ(target.stream.CopyFrom(&source, 10), OrvZStorage::ERR_FILE);
  EXPECT_EQ(source.GetPosition(), 5);
  EXPECT_EQ(target.stream.GetPosition(), 0);
}

TEST(OrvZStorageCopyFromTest, NoBufferAnswersNothingDone) {
  const std::string text(5000, 'q');
  OrvZStorageMemBrowse source(text.data(), 5000);
  Written target("t");
  target.stream.SetSize(5000);  // no allocation is left for the size change
  orvtest::FailingAllocator refuse(-1);
  EXPECT_EQ(target.stream.CopyFrom(&source, 4096), OrvZStorage::STATUS_NOTHING_DONE);
}

// ---- Exact transfers and integers ----

TEST(OrvZStorageHelpersTest, ReadExactTurnsAShortReadIntoFailure) {
  const std::string text = "12345";
  char buffer[8];
  OrvZStorageMemBrowse view(text.data(), 5);  // a cut read answers 0 with the count
  EXPECT_EQ(view.ReadExact(buffer, 8), -1);
  InstrumentedStorage file("12345");  // a cut read answers end of data
  EXPECT_EQ(file.ReadExact(buffer, 8), kEnd);
  OrvZStorageMemBrowse whole(text.data(), 5);
  EXPECT_EQ(whole.ReadExact(buffer, 5), 0);
}

TEST(OrvZStorageHelpersTest, WriteExactTurnsAShortWriteIntoFailure) {
  char block[4];
  OrvZMemoryStorage fixed(block, 4);
  EXPECT_EQ(fixed.WriteExact("abcdef", 6), OrvZStorage::ERR_WRITE_STOPPED);
  InstrumentedStorage stingy;
  stingy.writeLimit = 2;  // takes two and says nothing
  EXPECT_EQ(stingy.WriteExact("abcdef", 6), -1);
}

TEST(OrvZStorageHelpersTest, IntegersAreLittleEndianAndStoredOnlyOnSuccess) {
  OrvZStorageMemoryWrite stream;
  ASSERT_EQ(stream.WriteInt16(0x1234), 0);
  ASSERT_EQ(stream.WriteInt32(-2), 0);
  ASSERT_EQ(stream.WriteUInt32(0xA1B2C3D4u), 0);
  ASSERT_EQ(stream.WriteByte(0x1FF), 0);
  const uint8_t expected[] = {0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0xD4, 0xC3, 0xB2, 0xA1, 0xFF};
  ASSERT_EQ(stream.GetSize(), 11);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.GetData()), 11),
            std::string(reinterpret_cast<const char*>(expected), 11));

  stream.Seek(0, OrvZStorage::ORIGIN_START);
  int16_t a = 0;
  int32_t b = 0;
  int32_t c = 0;
  uint8_t d = 0;
  EXPECT_EQ(stream.ReadInt16(&a), 0);
  EXPECT_EQ(stream.ReadInt32(&b), 0);
  EXPECT_EQ(stream.ReadInt32(&c), 0);
  EXPECT_EQ(stream.ReadByte(&d), 0);
  EXPECT_EQ(a, 0x1234);
  EXPECT_EQ(b, -2);
  EXPECT_EQ(static_cast<uint32_t>(c), 0xA1B2C3D4u);
  EXPECT_EQ(d, 0xFF);

  int64_t untouched = 77;
  EXPECT_EQ(stream.ReadInt64(&untouched), kEnd);
  EXPECT_EQ(untouched, 77);
  char ch = 'x';
  EXPECT_EQ(stream.ReadChar(&ch), kEnd);
  EXPECT_EQ(ch, 0);  // stored whatever the status
}

TEST(OrvZStorageHelpersTest, ReadInt64) {
  const uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 0x80};
  OrvZStorageMemBrowse view(bytes, 8);
  int64_t value = 0;
  EXPECT_EQ(view.ReadInt64(&value), 0);
  EXPECT_EQ(static_cast<uint64_t>(value), 0x8007060504030201ull);
}

// ---- Length-prefixed strings ----

TEST(OrvZStorageStringTest, ReadsTheCountedBytes) {
  const uint8_t bytes[] = {3, 0, 0, 0, 'a', 'b', 'c', 'z'};
  OrvZStorageMemBrowse view(bytes, 8);
  OrvZString text("old");
  EXPECT_EQ(view.ReadString(&text), 0);
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(view.GetPosition(), 7);
}

TEST(OrvZStorageStringTest, RoundTripsIncludingAnEmptyStringAtTheEnd) {
  OrvZStorageMemoryWrite stream;
  ASSERT_EQ(stream.WriteString("first"), 0);
  ASSERT_EQ(stream.WriteString(""), 0);
  stream.Seek(0, OrvZStorage::ORIGIN_START);
  OrvZString text;
  EXPECT_EQ(stream.ReadString(&text), 0);
  EXPECT_EQ(text, "first");
  text = "not yet";
  // The empty string is the last thing in the stream: no further read may be asked for.
  EXPECT_EQ(stream.ReadString(&text), 0);
  EXPECT_EQ(text, "");
  EXPECT_EQ(stream.GetPosition(), stream.GetSize());
}

TEST(OrvZStorageStringTest, TextEndsAtAZeroByteButTheCountIsConsumed) {
  const uint8_t bytes[] = {5, 0, 0, 0, 'a', 'b', 0, 'c', 'd', '!'};
  OrvZStorageMemBrowse view(bytes, 10);
  OrvZString text;
  EXPECT_EQ(view.ReadString(&text), 0);
  EXPECT_EQ(text, "ab");
  EXPECT_EQ(view.GetPosition(), 9);
}

// Counts a damaged stream may carry: each is refused cleanly, before any allocation of its size.
struct HostileCount {
  const char* name;
  std::string bytes;
  int32_t status;
};

class OrvZStorageHostileStringTest : public ::testing::TestWithParam<HostileCount> {};

TEST_P(OrvZStorageHostileStringTest, IsRefusedWithTheStringUnchanged) {
  const std::string& bytes = GetParam().bytes;
  OrvZStorageMemBrowse view(bytes.data(), static_cast<int32_t>(bytes.size()));
  OrvZString text("unchanged");
  LargestRequest heap;
  EXPECT_EQ(view.ReadString(&text), GetParam().status);
  EXPECT_EQ(text, "unchanged");
  EXPECT_LE(heap.Largest(), bytes.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(Counts, OrvZStorageHostileStringTest,
                         ::testing::Values(HostileCount{"negative",
                                                        std::string("\xFF\xFF\xFF\xFF"
                                                                    "abc",
                                                                    7),
                                                        OrvZStorage::ERR_OUT_OF_RANGE},
                                           HostileCount{"most_negative",
                                                        std::string("\x00\x00\x00\x80"
                                                                    "abc",
                                                                    7),
                                                        OrvZStorage::ERR_OUT_OF_RANGE},
                                           HostileCount{"largest",
                                                        std::string("\xFF\xFF\xFF\x7F"
                                                                    "abc",
                                                                    7),
                                                        kEnd},
                                           HostileCount{"one_too_many",
                                                        std::string("\x04\x00\x00\x00"
                                                                    "abc",
                                                                    7),
                                                        kEnd},
                                           HostileCount{"cut_count", std::string("\x03\x00", 2), -1},
                                           HostileCount{"nothing", std::string(), kEnd}),
                         [](const ::testing::TestParamInfo<HostileCount>& info) {
                           return std::string(info.param.name);
                         });

TEST(OrvZStorageStringTest, StreamOfUnknownSizeReadsALargeCountInBoundedPieces) {
  InstrumentedStorage stream(std::string("\xF0\xFF\xFF\x7F", 4) + std::string(100000, 'x'));
  stream.capabilities = OrvZStorage::CAN_READ | OrvZStorage::CAN_SEEK;  // no size
  OrvZString text("unchanged");
  LargestRequest heap;
  EXPECT_EQ(stream.ReadString(&text), kEnd);
  EXPECT_EQ(text, "unchanged");
  EXPECT_LT(heap.Largest(), 1u << 20);
}

TEST(OrvZStorageStringTest, StreamOfUnknownSizeReadsAWholeString) {
  const std::string body(70000, 'y');
  InstrumentedStorage stream(std::string("\x70\x11\x01\x00", 4) + body + "tail");
  stream.capabilities = OrvZStorage::CAN_READ | OrvZStorage::CAN_SEEK;
  OrvZString text;
  EXPECT_EQ(stream.ReadString(&text), 0);
  EXPECT_EQ(text.GetLength(), 70000);
  EXPECT_EQ(stream.GetPosition(), 70004);
}

// ---- Text ----

TEST(OrvZStorageTextTest, WriteTextAndLines) {
  OrvZStorageMemoryWrite stream;
  EXPECT_EQ(stream.WriteText(""), 0);
  EXPECT_EQ(stream.WriteText(nullptr), 0);
  EXPECT_EQ(stream.GetSize(), 0);
  EXPECT_EQ(stream.WriteLine(nullptr), 0);
  EXPECT_EQ(stream.WriteLine("key=1"), 0);
  EXPECT_EQ(stream.WriteText("end"), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.GetData()), static_cast<size_t>(stream.GetSize())),
            "\r\nkey=1\r\nend");
}

TEST(OrvZStorageTextTest, LineEndThatDoesNotFitIsAFailure) {
  char block[3];
  OrvZMemoryStorage fixed(block, 3);
  EXPECT_EQ(fixed.WriteLine("ab") & 0xFFFF, 0xFFFF);
  OrvZMemoryStorage tiny(block, 1);
  EXPECT_EQ(tiny.WriteLine("ab"), OrvZStorage::ERR_WRITE_STOPPED);  // the text's own failure
}

// ---- WriteFrom and OrvZCopyStorage ----

TEST(OrvZStorageWriteFromTest, CopiesFromTheSourcePosition) {
  for (int32_t chunk : {0, 2, 3, 50}) {
    SCOPED_TRACE(chunk);
    const std::string text = "0123456789";
    OrvZStorageMemBrowse source(text.data(), 10);
    source.Seek(3, OrvZStorage::ORIGIN_START);
    OrvZStorageMemoryWrite target;
    EXPECT_EQ(target.WriteFrom(&source, 5, chunk), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(target.GetData()), 5), "34567");
    EXPECT_EQ(target.WriteFrom(&source, 0, chunk), 0);  // the rest
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(target.GetData()), 7), "3456789");
  }
}

TEST(OrvZStorageWriteFromTest, RefusesWhatTheSourceDoesNotHold) {
  const std::string text = "0123";
  OrvZStorageMemBrowse source(text.data(), 4);
  OrvZStorageMemoryWrite target;
  EXPECT_EQ(target.WriteFrom(&source, 5, 0), -1);
  EXPECT_EQ(target.WriteFrom(&source, -1, 0), -1);
  EXPECT_EQ(target.WriteFrom(nullptr, 1, 0), -1);
  EXPECT_EQ(target.GetSize(), 0);
}

TEST(OrvZStorageWriteFromTest, ShortWriteIsNotASuccess) {
  const std::string text = "0123456789";
  OrvZStorageMemBrowse source(text.data(), 10);
  InstrumentedStorage target;
  target.writeLimit = 3;  // takes three bytes of each round and says nothing
  EXPECT_EQ(target.WriteFrom(&source, 10, 5), -1);
}

TEST(OrvZStorageCopyTest, CopiesCountOrTheRest) {
  const std::string text = "0123456789";
  OrvZStorageMemBrowse source(text.data(), 10);
  source.Seek(2, OrvZStorage::ORIGIN_START);
  OrvZStorageMemoryWrite target;
  EXPECT_EQ(OrvZCopyStorage(&source, &target, 3, 2), 0);
  EXPECT_EQ(source.GetPosition(), 5);
  EXPECT_EQ(OrvZCopyStorage(&source, &target, 0, 4), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(target.GetData()), 8), "23456789");
  EXPECT_EQ(target.GetPosition(), 8);
}

TEST(OrvZStorageCopyTest, RefusalsAndShortTransfers) {
  const std::string text = "0123456789";
  OrvZStorageMemBrowse source(text.data(), 10);
  OrvZStorageMemoryWrite target;
  EXPECT_EQ(OrvZCopyStorage(nullptr, &target, 0, 4), -1);
  EXPECT_EQ(OrvZCopyStorage(&source, nullptr, 0, 4), -1);
  EXPECT_EQ(OrvZCopyStorage(&source, &target, 0, 0), -1);
  EXPECT_EQ(OrvZCopyStorage(&source, &target, 20, 4), -1);  // the view runs short with status 0
  source.Seek(0, OrvZStorage::ORIGIN_END);
  EXPECT_EQ(OrvZCopyStorage(&source, &target, 0, 4), -1);  // nothing left
  InstrumentedStorage file("0123");
  EXPECT_EQ(OrvZCopyStorage(&file, &target, 8, 8), kEnd);  // the reader's own status
}

}  // namespace
