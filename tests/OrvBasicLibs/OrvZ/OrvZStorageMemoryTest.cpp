// The memory streams: the growable write stream, the read-only view, the view that can own a
// shared buffer, and the fixed block. One table runs the same seek, read and write cases over all
// four, so the places where their rules differ (how ORIGIN_END counts, which status a transfer cut
// at the end gives, whether a write grows the stream) stand side by side.
#include "OrvBasicLibs/OrvZ/OrvZCacheManKey.h"
#include "OrvBasicLibs/OrvZ/OrvZMemoryStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemory.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemoryWrite.h"
#include "tests/support/FailingAllocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kEnd = OrvZStorage::ERR_END_OF_DATA;
constexpr int32_t kRange = OrvZStorage::ERR_OUT_OF_RANGE;

enum class Kind { MemoryWrite, MemBrowse, StorageMemory, MemoryStorage };

const char* NameOf(Kind kind) {
  switch (kind) {
    case Kind::MemoryWrite:
      return "MemoryWrite";
    case Kind::MemBrowse:
      return "MemBrowse";
    case Kind::StorageMemory:
      return "StorageMemory";
    case Kind::MemoryStorage:
      return "MemoryStorage";
  }
  return "?";
}

// A stream of the given kind over the ten bytes "0123456789" (the views over a block the fixture
// keeps), positioned at `position`.
class Streams {
 public:
  Streams(Kind kind, int32_t position) {
    std::memcpy(m_block, "0123456789", 10);
    switch (kind) {
      case Kind::MemoryWrite: {
        auto stream = std::make_unique<OrvZStorageMemoryWrite>();
        int32_t n = 10;
        stream->Write(m_block, &n);
        m_stream = std::move(stream);
        break;
      }
      case Kind::MemBrowse:
        m_stream = std::make_unique<OrvZStorageMemBrowse>(m_block, 10);
        break;
      case Kind::StorageMemory:
        m_stream = std::make_unique<OrvZStorageMemory>(m_block, 10);
        break;
      case Kind::MemoryStorage:
        m_stream = std::make_unique<OrvZMemoryStorage>(m_block, 10);
        break;
    }
    m_stream->Seek(position, OrvZStorage::ORIGIN_START);
  }
  OrvZStorage& operator*() { return *m_stream; }
  OrvZStorage* operator->() { return m_stream.get(); }

 private:
  char m_block[10];
  std::unique_ptr<OrvZStorage> m_stream;
};

// ---- Seek ----

struct SeekCase {
  Kind kind;
  int32_t offset;
  int32_t origin;
  int32_t status;
  int32_t position;  // from size 10, position 5
};

std::string SeekName(const ::testing::TestParamInfo<SeekCase>& info) {
  const SeekCase& c = info.param;
  return std::string(NameOf(c.kind)) + "_" + std::to_string(info.index);
}

class OrvZMemorySeekTest : public ::testing::TestWithParam<SeekCase> {};

TEST_P(OrvZMemorySeekTest, CountsFromTheOriginAndClamps) {
  const SeekCase& c = GetParam();
  Streams stream(c.kind, 5);
  EXPECT_EQ(stream->Seek(c.offset, c.origin), c.status);
  EXPECT_EQ(stream->GetPosition(), c.position);
  EXPECT_EQ(stream->GetSize(), 10);  // seeking never grows a stream
}

// The views count ORIGIN_END backwards from the end and clamp silently; the write stream adds the
// offset to the size, as fseek does, and reports a target it had to clamp.
INSTANTIATE_TEST_SUITE_P(
    Origins, OrvZMemorySeekTest,
    ::testing::Values(SeekCase{Kind::MemBrowse, 3, 1, 0, 3}, SeekCase{Kind::MemBrowse, -1, 1, 0, 0},
                      SeekCase{Kind::MemBrowse, 11, 1, 0, 10}, SeekCase{Kind::MemBrowse, 4, 2, 0, 6},
                      SeekCase{Kind::MemBrowse, -4, 2, 0, 10}, SeekCase{Kind::MemBrowse, 2, 3, 0, 7},
                      SeekCase{Kind::MemBrowse, -6, 3, 0, 0}, SeekCase{Kind::MemBrowse, 1, 7, 0, 5},
                      SeekCase{Kind::StorageMemory, 4, 2, 0, 6}, SeekCase{Kind::StorageMemory, 9, 3, 0, 10},
                      SeekCase{Kind::StorageMemory, 0, 0, 0, 5}, SeekCase{Kind::MemoryStorage, 0, 2, 0, 10},
                      SeekCase{Kind::MemoryStorage, 3, 2, 0, 7}, SeekCase{Kind::MemoryStorage, -2, 3, 0, 3},
                      SeekCase{Kind::MemoryWrite, 4, 1, 0, 4}, SeekCase{Kind::MemoryWrite, -1, 2, 0, 9},
                      SeekCase{Kind::MemoryWrite, 0, 2, 0, 10}, SeekCase{Kind::MemoryWrite, 5, 2, kRange, 10},
                      SeekCase{Kind::MemoryWrite, -11, 2, kRange, 0}, SeekCase{Kind::MemoryWrite, 2, 3, 0, 7},
                      SeekCase{Kind::MemoryWrite, -6, 3, kRange, 0}, SeekCase{Kind::MemoryWrite, 11, 1, kRange, 10},
                      SeekCase{Kind::MemoryWrite, -1, 1, kRange, 0}, SeekCase{Kind::MemoryWrite, 0, 7, 0, 5},
                      SeekCase{Kind::MemoryWrite, 3, 0, 0, 5}),
    SeekName);

// ---- Read ----

struct ReadCase {
  Kind kind;
  int32_t position;
  int32_t want;
  int32_t status;
  int32_t got;        // the out length
  int32_t after;      // the position afterwards
  const char* bytes;  // what arrived
};

class OrvZMemoryReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(OrvZMemoryReadTest, DeliversUpToTheEndAndSaysHowMany) {
  const ReadCase& c = GetParam();
  Streams stream(c.kind, c.position);
  char buffer[32] = {};
  int32_t length = c.want;
  EXPECT_EQ(stream->Read(buffer, &length), c.status);
  EXPECT_EQ(length, c.got);
  EXPECT_EQ(stream->GetPosition(), c.after);
  EXPECT_EQ(std::string(buffer, static_cast<size_t>(std::max(length, 0))), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, OrvZMemoryReadTest,
    ::testing::Values(
        // A read that passes the end is cut and still succeeds for the views and the write stream.
        ReadCase{Kind::MemBrowse, 5, 8, 0, 5, 10, "56789"}, ReadCase{Kind::MemBrowse, 10, 8, kEnd, 0, 10, ""},
        ReadCase{Kind::MemBrowse, 2, 3, 0, 3, 5, "234"}, ReadCase{Kind::MemBrowse, 2, 0, 0, 0, 2, ""},
        ReadCase{Kind::StorageMemory, 5, 8, 0, 5, 10, "56789"}, ReadCase{Kind::StorageMemory, 10, 1, kEnd, 0, 10, ""},
        ReadCase{Kind::MemoryWrite, 7, 8, 0, 3, 10, "789"}, ReadCase{Kind::MemoryWrite, 10, 8, kEnd, 0, 10, ""},
        ReadCase{Kind::MemoryWrite, 0, 10, 0, 10, 10, "0123456789"},
        // The fixed block reports the cut.
        ReadCase{Kind::MemoryStorage, 4, 5, 0, 5, 9, "45678"},
        ReadCase{Kind::MemoryStorage, 8, 5, OrvZStorage::ERR_READ_STOPPED, 2, 10, "89"},
        ReadCase{Kind::MemoryStorage, 10, 1, OrvZStorage::ERR_READ_STOPPED, 0, 10, ""}),
    [](const ::testing::TestParamInfo<ReadCase>& info) {
      return std::string(NameOf(info.param.kind)) + "_" + std::to_string(info.index);
    });

// ---- Write ----

struct WriteCase {
  Kind kind;
  int32_t position;
  const char* data;
  int32_t status;
  int32_t taken;
  int32_t size;          // afterwards
  const char* contents;  // all bytes afterwards
};

class OrvZMemoryWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(OrvZMemoryWriteTest, TakesWhatFitsAndSaysHowMuch) {
  const WriteCase& c = GetParam();
  Streams stream(c.kind, c.position);
  int32_t length = static_cast<int32_t>(std::strlen(c.data));
  EXPECT_EQ(stream->Write(c.data, &length), c.status);
  EXPECT_EQ(length, c.taken);
  EXPECT_EQ(stream->GetSize(), c.size);
  std::string all(static_cast<size_t>(c.size), '\0');
  stream->Seek(0, OrvZStorage::ORIGIN_START);
  int32_t n = c.size;
  stream->Read(all.data(), &n);
  EXPECT_EQ(all, c.contents);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, OrvZMemoryWriteTest,
    ::testing::Values(WriteCase{Kind::MemoryWrite, 4, "ab", 0, 2, 10, "0123ab6789"},
                      WriteCase{Kind::MemoryWrite, 8, "abcd", 0, 4, 12, "01234567abcd"},
                      WriteCase{Kind::MemBrowse, 4, "ab", OrvZStorage::ERR_NOT_SUPPORTED, 2, 10, "0123456789"},
                      WriteCase{Kind::StorageMemory, 4, "ab", 0, 2, 10, "0123ab6789"},
                      WriteCase{Kind::StorageMemory, 8, "abcd", 0, 2, 10, "01234567ab"},
                      WriteCase{Kind::StorageMemory, 10, "a", kEnd, 0, 10, "0123456789"},
                      WriteCase{Kind::MemoryStorage, 4, "ab", 0, 2, 10, "0123ab6789"},
                      WriteCase{Kind::MemoryStorage, 8, "abcd", OrvZStorage::ERR_WRITE_STOPPED, 2, 10, "01234567ab"}),
    [](const ::testing::TestParamInfo<WriteCase>& info) {
      return std::string(NameOf(info.param.kind)) + "_" + std::to_string(info.index);
    });

TEST(OrvZMemoryStreamTest, KindsAndCapabilities) {
  const struct {
    Kind kind;
    int32_t code;
    int32_t capabilities;
  } cases[] = {{Kind::MemoryWrite, 8, 0xE3},
               {Kind::MemBrowse, 6, 0xA1},
               {Kind::StorageMemory, 7, 0xE3},
               {Kind::MemoryStorage, 0, 0xE3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(NameOf(c.kind));
    Streams stream(c.kind, 0);
    EXPECT_EQ(stream->GetKind(), c.code);
    EXPECT_EQ(stream->GetCapabilities(), c.capabilities);
  }
}

// ---- The growable write stream ----

TEST(OrvZStorageMemoryWriteTest, OverwritingInsideKeepsTheSize) {
  OrvZStorageMemoryWrite stream;
  int32_t n = 10;
  ASSERT_EQ(stream.Write("0123456789", &n), 0);
  ASSERT_EQ(stream.Seek(4, OrvZStorage::ORIGIN_START), 0);
  n = 2;
  ASSERT_EQ(stream.Write("ab", &n), 0);
  EXPECT_EQ(stream.GetSize(), 10);
  EXPECT_EQ(stream.GetPosition(), 6);
}

TEST(OrvZStorageMemoryWriteTest, GrowsInWholeStepsAfterASmallerFirstBlock) {
  OrvZStorageMemoryWrite stream;
  stream.SetFirstAllocSize(65536);
  std::vector<char> bytes(153600, 'x');
  int32_t n = 1;
  ASSERT_EQ(stream.Write(bytes.data(), &n), 0);
  EXPECT_EQ(stream.m_lCapacity, 65536);
  n = 65536;
  ASSERT_EQ(stream.Write(bytes.data(), &n), 0);  // passes 65536 bytes
  EXPECT_EQ(stream.m_lCapacity, 153600);
  n = 153600;
  ASSERT_EQ(stream.Write(bytes.data(), &n), 0);
  EXPECT_EQ(stream.m_lCapacity, 307200);
  n = 153600;
  ASSERT_EQ(stream.Write(bytes.data(), &n), 0);
  EXPECT_EQ(stream.m_lCapacity, 460800);
  EXPECT_EQ(stream.GetSize(), 1 + 65536 + 153600 + 153600);
}

TEST(OrvZStorageMemoryWriteTest, DefaultFirstBlockGrowsToTwoSteps) {
  OrvZStorageMemoryWrite stream;
  std::vector<char> bytes(153600, 'y');
  int32_t n = 1;
  ASSERT_EQ(stream.Write("a", &n), 0);
  EXPECT_EQ(stream.m_lCapacity, 153600);
  n = 153600;
  ASSERT_EQ(stream.Write(bytes.data(), &n), 0);
  EXPECT_EQ(stream.m_lCapacity, 307200);
  EXPECT_EQ(stream.GetData()[0], 'a');
  EXPECT_EQ(stream.GetData()[153600], 'y');
}

TEST(OrvZStorageMemoryWriteTest, SetSizeGivesZeroBytesAndKeepsThePosition) {
  OrvZStorageMemoryWrite stream;
  ASSERT_EQ(stream.SetSize(200000), 0);
  EXPECT_EQ(stream.m_lCapacity, 307200);
  EXPECT_EQ(stream.GetSize(), 200000);
  EXPECT_EQ(stream.GetPosition(), 0);
  char buffer[10];
  std::memset(buffer, 'z', sizeof buffer);
  int32_t n = 10;
  EXPECT_EQ(stream.Read(buffer, &n), 0);
  EXPECT_EQ(n, 10);
  EXPECT_EQ(std::string(buffer, 10), std::string(10, '\0'));

  // Growing keeps the bytes written before; shrinking leaves the position where it was.
  OrvZStorageMemoryWrite other;
  n = 4;
  other.Write("abcd", &n);
  ASSERT_EQ(other.SetSize(6), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(other.GetData()), 6), std::string("abcd\0\0", 6));
  ASSERT_EQ(other.SetSize(2), 0);
  EXPECT_EQ(other.GetPosition(), 4);
  EXPECT_EQ(other.GetSize(), 2);
  EXPECT_EQ(other.SetSize(-1), kRange);
  EXPECT_EQ(other.GetSize(), 2);
}

TEST(OrvZStorageMemoryWriteTest, DirectBufferIsThePositionAndWhatFollows) {
  OrvZStorageMemoryWrite stream;
  int32_t remaining = 7;
  EXPECT_EQ(stream.GetDirectBuffer(&remaining), nullptr);
  EXPECT_EQ(remaining, 0);
  int32_t n = 6;
  stream.Write("abcdef", &n);
  stream.Seek(2, OrvZStorage::ORIGIN_START);
  const uint8_t* at = stream.GetDirectBuffer(&remaining);
  ASSERT_NE(at, nullptr);
  EXPECT_EQ(remaining, 4);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(at), 4), "cdef");
}

TEST(OrvZStorageMemoryWriteTest, AWriteWithoutMemoryTakesNothingAndKeepsTheStream) {
  OrvZStorageMemoryWrite stream;
  int32_t n = 3;
  ASSERT_EQ(stream.Write("abc", &n), 0);
  std::vector<char> big(200000, 'b');
  {
    orvtest::FailingAllocator refuse(-1);
    n = static_cast<int32_t>(big.size());
    EXPECT_EQ(stream.Write(big.data(), &n), OrvZStorage::ERR_NO_MEMORY);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(stream.SetSize(400000), OrvZStorage::ERR_NO_MEMORY);
  }
  EXPECT_EQ(stream.GetSize(), 3);
  EXPECT_EQ(stream.GetPosition(), 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.GetData()), 3), "abc");
}

// ---- The read-only view ----

TEST(OrvZStorageMemBrowseTest, NullBlockViewsNothing) {
  OrvZStorageMemBrowse view(nullptr, 100);
  EXPECT_EQ(view.GetSize(), 0);
  char byte;
  int32_t n = 1;
  EXPECT_EQ(view.Read(&byte, &n), kEnd);
  EXPECT_EQ(n, 0);
}

TEST(OrvZStorageMemBrowseTest, AttachClampsThePositionAndCannotWidenPastTheBlock) {
  const char block[] = "abcdefgh";
  OrvZStorageMemBrowse view(block, 8);
  view.Seek(6, OrvZStorage::ORIGIN_START);
  EXPECT_EQ(view.Attach(block, 4), 0);
  EXPECT_EQ(view.GetSize(), 4);
  EXPECT_EQ(view.GetPosition(), 4);
  EXPECT_EQ(view.GetData(), reinterpret_cast<const uint8_t*>(block));
  EXPECT_EQ(view.SetSize(2), 0);
  EXPECT_EQ(view.SetSize(4), 0);
  EXPECT_EQ(view.SetSize(5), kRange);  // the bytes behind the block are not the view's
  EXPECT_EQ(view.GetSize(), 4);
}

TEST(OrvZStorageMemBrowseTest, HandsOutItsKeyOnlyWhenItHasOne) {
  const char block[] = "abc";
  OrvZStorageMemBrowse view(block, 3);
  OrvZCacheManKey key;
  EXPECT_EQ(view.GetCacheManKey(&key), -1);
  view.m_key.AddString("profile bytes");
  ASSERT_NE(view.m_key.GetValue(), 0u);
  EXPECT_EQ(view.GetCacheManKey(&key), 0);
  EXPECT_TRUE(key == view.m_key);
  EXPECT_EQ(view.GetCacheManKey(nullptr), -1);
}

// ---- The view that can own its bytes ----

TEST(OrvZStorageMemoryTest, WritesReachTheCallersBlockUntilTheStreamOwnsABuffer) {
  char block[4] = {'a', 'b', 'c', 'd'};
  OrvZStorageMemory stream(block, 4);
  stream.Seek(3, OrvZStorage::ORIGIN_START);
  int32_t n = 2;
  EXPECT_EQ(stream.Write("XY", &n), 0);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(block[3], 'X');

  ASSERT_EQ(stream.SetSize(8), 0);
  EXPECT_EQ(stream.GetSize(), 8);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.GetData()), 8), std::string("abcX\0\0\0\0", 8));
  stream.Seek(0, OrvZStorage::ORIGIN_START);
  n = 2;
  EXPECT_EQ(stream.Write("zz", &n), 0);
  EXPECT_EQ(std::string(block, 4), "abcX");  // the caller's block is no longer touched
}

TEST(OrvZStorageMemoryTest, SetSizeZeroLeavesAnEmptyStreamWithoutBuffer) {
  OrvZStorageMemory stream(nullptr, 0);
  ASSERT_EQ(stream.SetSize(5), 0);
  stream.Seek(3, OrvZStorage::ORIGIN_START);
  ASSERT_EQ(stream.SetSize(0), 0);
  EXPECT_EQ(stream.GetSize(), 0);
  EXPECT_EQ(stream.GetPosition(), 0);
  EXPECT_EQ(stream.m_container.m_pContents.load(), nullptr);
}

TEST(OrvZStorageMemoryTest, CopiesShareTheBufferUntilOneChangesItsSize) {
  OrvZStorageMemory first(nullptr, 0);
  ASSERT_EQ(first.SetSize(6), 0);
  OrvZStorageMemory second(first);
  EXPECT_EQ(second.GetSize(), 6);
  EXPECT_EQ(second.GetPosition(), 0);
  int32_t n = 3;
  ASSERT_EQ(first.Write("abc", &n), 0);
  char buffer[6] = {};
  n = 3;
  ASSERT_EQ(second.Read(buffer, &n), 0);
  EXPECT_EQ(std::string(buffer, 3), "abc");

  ASSERT_EQ(second.SetSize(6), 0);  // a buffer of its own, holding what it saw
  first.Seek(0, OrvZStorage::ORIGIN_START);
  n = 3;
  ASSERT_EQ(first.Write("XYZ", &n), 0);
  second.Seek(0, OrvZStorage::ORIGIN_START);
  n = 3;
  ASSERT_EQ(second.Read(buffer, &n), 0);
  EXPECT_EQ(std::string(buffer, 3), "abc");
}

TEST(OrvZStorageMemoryTest, BufferOutlivesTheStreamThatMadeIt) {
  auto maker = std::make_unique<OrvZStorageMemory>(nullptr, 0);
  ASSERT_EQ(maker->SetSize(4), 0);
  int32_t n = 4;
  maker->Write("keep", &n);
  OrvZStorageMemory copy(*maker);
  maker.reset();
  char buffer[4];
  n = 4;
  ASSERT_EQ(copy.Read(buffer, &n), 0);
  EXPECT_EQ(std::string(buffer, 4), "keep");
}

TEST(OrvZStorageMemoryTest, CopyOfAViewWithoutBufferViewsNothing) {
  char block[4] = {'a', 'b', 'c', 'd'};
  OrvZStorageMemory view(block, 4);
  OrvZStorageMemory copy(view);
  EXPECT_EQ(copy.GetSize(), 0);
}

TEST(OrvZStorageMemoryTest, FailedSizeChangeLeavesTheStreamAsItWas) {
  char block[4] = {'a', 'b', 'c', 'd'};
  OrvZStorageMemory stream(block, 4);
  stream.Seek(2, OrvZStorage::ORIGIN_START);
  EXPECT_EQ(stream.SetSize(-1), OrvZStorage::ERR_NO_MEMORY);
  {
    orvtest::FailingAllocator refuse(-1);
    EXPECT_EQ(stream.SetSize(10000), OrvZStorage::ERR_NO_MEMORY);  // beyond the inline bytes of a buffer
  }
  EXPECT_EQ(stream.GetSize(), 4);
  EXPECT_EQ(stream.GetPosition(), 2);
  EXPECT_EQ(stream.GetData(), reinterpret_cast<const uint8_t*>(block));
}

// ---- The fixed block ----

TEST(OrvZMemoryStorageTest, AttachSetsTheSizeToTheNewBlock) {
  char a[6] = {};
  char b[3] = {'x', 'y', 'z'};
  OrvZMemoryStorage stream(a, 6);
  stream.Seek(5, OrvZStorage::ORIGIN_START);
  EXPECT_EQ(stream.Attach(b, 3), 0);
  EXPECT_EQ(stream.GetSize(), 3);
  EXPECT_EQ(stream.GetPosition(), 3);
  EXPECT_EQ(stream.GetData(), reinterpret_cast<uint8_t*>(b));
  EXPECT_EQ(stream.SetSize(4), kRange);  // never beyond the block
}

}  // namespace
