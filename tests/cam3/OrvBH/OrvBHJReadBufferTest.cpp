// Read buffers and the bit reader: byte stuffing, markers met while filling, end-of-data padding
// (never written into a borrowed view), the marker search and its limit, segments.
#include "cam3/OrvBH/OrvBHError.h"
#include "cam3/OrvBH/OrvBHJReadBitBuffer.h"
#include "cam3/OrvBH/OrvBHJReadBuffer.h"
#include "cam3/OrvBH/OrvBHJReadSimpleBuffer.h"
#include "cam3/OrvBH/OrvBHJSegmentBuffer.h"
#include "platform/Memory.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// A source that hands out its bytes at most `chunk` at a time, then reports end of data.
class ChunkSource : public OrvBHJReadBuffer {
 public:
  ChunkSource(std::vector<uint8_t> bytes, int32_t chunk)
      : OrvBHJReadBuffer(nullptr, false), m_bytes(std::move(bytes)), m_chunk(chunk) {}
  int32_t ReadBlock(void* destination, int32_t n) override {
    const int32_t left = static_cast<int32_t>(m_bytes.size()) - m_pos;
    const int32_t k = std::min({n, m_chunk, left});
    if (k <= 0) {
      SetStatus(STATUS_END_OF_DATA);
      return 0;
    }
    if (destination != nullptr) std::memcpy(destination, m_bytes.data() + m_pos, static_cast<size_t>(k));
    m_pos += k;
    return k;
  }
  int32_t reads() const { return m_pos; }

 private:
  std::vector<uint8_t> m_bytes;
  int32_t m_chunk;
  int32_t m_pos = 0;
};

// A read buffer that borrows memory it does not own (as a decoder over a mapped file does).
class ViewBuffer : public OrvBHJReadBuffer {
 public:
  ViewBuffer(const uint8_t* data, int32_t length) : OrvBHJReadBuffer(nullptr, false) { BorrowView(data, length); }
};

int32_t CodeOf(const std::function<void()>& body, int32_t* kind = nullptr) {
  try {
    body();
  } catch (const OrvBHError& e) {
    if (kind != nullptr) *kind = e.m_nKind;
    return e.m_nCode;
  }
  return 0;
}

TEST(OrvBHJReadBitBufferTest, StuffedFFIsOneDataByteAndFillBytesAreSkipped) {
  struct Case {
    std::vector<uint8_t> bytes;
    uint32_t expected;  // the first 16 bits
  } cases[] = {{{0xFF, 0x00, 0x12}, 0xFF12}, {{0xFF, 0xFF, 0x00, 0x34}, 0xFF34}, {{0x12, 0xFF, 0x00}, 0x12FF}};
  for (const Case& c : cases) {
    ChunkSource source(c.bytes, 100);
    OrvBHJReadBuffer buffer(&source, false);
    OrvBHJReadBitBuffer bits(&buffer);
    EXPECT_EQ(bits.GetBits(16), c.expected);
  }
}

TEST(OrvBHJReadBitBufferTest, RestartMarkerMetByFillStaysPendingAndRaisesAtOnce) {
  ChunkSource source({0x12, 0x34, 0x56, 0xFF, 0xD0, 0x77}, 100);
  OrvBHJReadBuffer buffer(&source, false);
  OrvBHJReadBitBuffer bits(&buffer);
  bits.GetBits(4);
  bits.Fill();  // 20 bits held: one byte more
  ASSERT_EQ(bits.m_nBitCount, 20);
  bits.Fill();
  EXPECT_EQ(bits.m_nBitCount, 20);  // FF D0 appends nothing
  EXPECT_EQ(bits.m_nPendingMarker, 0xD0);
  EXPECT_EQ(buffer.m_nPendingMarker, 0xD0);
  int32_t kind = -1;
  EXPECT_EQ(CodeOf([&] { bits.EnsureBits(8); }, &kind), 0xD0);  // at once, although 20 bits are held
  EXPECT_EQ(kind, OrvBHError::KIND_MARKER);
  EXPECT_EQ(bits.m_nPendingMarker, 0xD0);
  // The restart boundary hands the marker out through the read buffer.
  bits.Reset();
  EXPECT_EQ(buffer.NextMarker(), 0xD0);
  EXPECT_EQ(buffer.GetByte(), 0x77);
}

TEST(OrvBHJReadBitBufferTest, EndOfImageWithPaddingGivesSixteenZeroBitsThenNoData) {
  ChunkSource source({0xAB, 0xFF, 0xD9}, 100);
  OrvBHJReadBuffer buffer(&source, false);
  buffer.m_bPadAtEnd = true;
  OrvBHJReadBitBuffer bits(&buffer);
  EXPECT_EQ(bits.GetBits(8), 0xABu);
  EXPECT_EQ(bits.GetBits(16), 0u);  // EOI passed over, two zero bytes
  EXPECT_EQ(buffer.GetPaddingConsumed(), 2);
  int32_t kind = -1;
  EXPECT_EQ(CodeOf([&] { bits.GetBits(1); }, &kind), OrvBHError::PROBLEM_NO_DATA);
  EXPECT_EQ(kind, OrvBHError::KIND_PROBLEM);
}

TEST(OrvBHJReadBufferTest, NextMarkerCountsOnlySkippedBytes) {
  {
    ChunkSource source({0x12, 0x34, 0xFF, 0x00, 0x56, 0xFF, 0xFF, 0xD9}, 100);
    OrvBHJReadBuffer buffer(&source, false);
    OrvBHJReadBuffer::SetMarkerSearchLimit(3);
    EXPECT_EQ(buffer.NextMarker(), 0xD9);
  }
  {
    ChunkSource source({0x12, 0x34, 0xFF, 0x00, 0x56, 0xFF, 0xFF, 0xD9}, 100);
    OrvBHJReadBuffer buffer(&source, false);
    OrvBHJReadBuffer::SetMarkerSearchLimit(2);
    EXPECT_EQ(CodeOf([&] { buffer.NextMarker(); }), OrvBHError::PROBLEM_NO_MARKER);
  }
  OrvBHJReadBuffer::SetMarkerSearchLimit(100);
  for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xD9}, {0xFF, 0xFF, 0xD9}}) {
    ChunkSource source(bytes, 100);
    OrvBHJReadBuffer buffer(&source, false);
    EXPECT_EQ(buffer.NextMarker(), 0xD9);
  }
}

TEST(OrvBHJReadBufferTest, MarkerSearchLimit) {
  OrvBHJReadBuffer::SetMarkerSearchLimit(100);
  for (int32_t run : {100, 101}) {
    std::vector<uint8_t> bytes(static_cast<size_t>(run), 0x11);
    bytes.push_back(0xFF);
    bytes.push_back(0xC4);
    ChunkSource source(bytes, 7);
    OrvBHJReadBuffer buffer(&source, false);
    if (run == 100) {
      EXPECT_EQ(buffer.NextMarker(), 0xC4);
    } else {
      EXPECT_EQ(CodeOf([&] { buffer.NextMarker(); }), OrvBHError::PROBLEM_NO_MARKER);
    }
  }
}

TEST(OrvBHJReadBufferTest, SegmentLengthOfTwoIsRefused) {
  {
    ChunkSource source({0x00, 0x02, 0x55}, 100);
    OrvBHJReadBuffer buffer(&source, false);
    EXPECT_EQ(CodeOf([&] { OrvBHJSegmentBuffer segment(&buffer); }), OrvBHError::ERR_SEGMENT);
  }
  {
    ChunkSource source({0x00, 0x02, 0x55}, 100);
    OrvBHJReadBuffer buffer(&source, false);
    EXPECT_FALSE(buffer.SkipSegment());
    EXPECT_EQ(buffer.GetByte(), 0x55);  // nothing skipped
  }
  {
    ChunkSource source({0x00, 0x05, 1, 2, 3, 9}, 100);
    OrvBHJReadBuffer buffer(&source, false);
    OrvBHJSegmentBuffer segment(&buffer);
    EXPECT_EQ(segment.GetWord(), 0x0102);
    EXPECT_EQ(CodeOf([&] { segment.GetWord(); }), OrvBHError::ERR_SEGMENT);
    EXPECT_EQ(segment.GetByte(), 3);
    EXPECT_EQ(buffer.GetByte(), 9);
  }
  {
    ChunkSource source({0x00, 0x06, 1, 2}, 100);
    OrvBHJReadBuffer buffer(&source, false);
    EXPECT_FALSE(buffer.SkipSegment());  // body cut short
  }
}

TEST(OrvBHJReadBufferTest, WordStraddlesOneByteRefillsAndBlockReadStopsAtTheEnd) {
  ChunkSource source({0x12, 0x34, 0x56, 0x78, 0x9A}, 1);
  OrvBHJReadBuffer buffer(&source, false);
  EXPECT_EQ(buffer.GetByte(), 0x12);
  EXPECT_EQ(buffer.GetWord(), 0x3456);
  EXPECT_EQ(buffer.GetWord(), 0x789A);
  uint8_t out[4] = {};
  EXPECT_EQ(buffer.ReadBlock(out, 4), 0);
  EXPECT_EQ(buffer.GetStatus(), OrvBHJReadBuffer::STATUS_END_OF_DATA);

  ChunkSource source2({1, 2, 3}, 2);
  OrvBHJReadBuffer buffer2(&source2, false);
  EXPECT_EQ(buffer2.ReadBlock(out, 4), 3);  // the remainder, no raise
  EXPECT_EQ(out[2], 3);
}

TEST(OrvBHJReadBufferTest, SimpleBufferChecksBounds) {
  uint8_t* block = static_cast<uint8_t*>(platform::HeapAllocate(1));
  block[0] = 0x42;
  OrvBHJReadSimpleBuffer buffer(block, 1);
  EXPECT_EQ(CodeOf([&] { buffer.GetWord(); }), OrvBHError::PROBLEM_NO_DATA);
  EXPECT_EQ(buffer.GetByte(), 0x42);
  EXPECT_EQ(CodeOf([&] { buffer.GetByte(); }), OrvBHError::PROBLEM_NO_DATA);
}

TEST(OrvBHJReadBufferTest, PaddingNeverWritesIntoAReadOnlyMapping) {
  orvtest::ScratchFolder folder;
  const std::string path = folder.Path() + "/scan.bin";
  const uint8_t bytes[] = {0xC3, 0x5A};
  {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes, 1, sizeof(bytes), f);
    std::fclose(f);
  }
  const int fd = open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  void* map = mmap(nullptr, sizeof(bytes), PROT_READ, MAP_PRIVATE, fd, 0);
  ASSERT_NE(map, MAP_FAILED);
  {
    ViewBuffer view(static_cast<const uint8_t*>(map), sizeof(bytes));
    OrvBHJReadBuffer shared(&view, true);  // borrows the same mapping
    ASSERT_TRUE(shared.m_bBorrowed);
    shared.m_bPadAtEnd = true;
    OrvBHJReadBitBuffer bits(&shared);
    EXPECT_EQ(bits.GetBits(16), 0xC35Au);
    EXPECT_EQ(bits.GetBits(16), 0u);  // the padding, from the buffer's own bytes
    EXPECT_EQ(CodeOf([&] { bits.GetBits(8); }), OrvBHError::PROBLEM_NO_DATA);
    EXPECT_EQ(static_cast<const uint8_t*>(map)[1], 0x5A);
  }
  munmap(map, sizeof(bytes));
  close(fd);
}

}  // namespace
