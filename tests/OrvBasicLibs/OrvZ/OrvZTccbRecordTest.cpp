#include "OrvBasicLibs/OrvZ/OrvZByteOrder.h"
#include "OrvBasicLibs/OrvZ/OrvZFileFormat.h"
#include "OrvBasicLibs/OrvZ/OrvZFileFormat_Storage.h"
#include "OrvBasicLibs/OrvZ/OrvZProgress.h"
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemoryWrite.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbRefTable.h"
#include "platform/Memory.h"
#include "tests/OrvBasicLibs/OrvZ/TccbFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using orvtest::TccbImages;

constexpr _ORVZRECT kContent{-50, -30, 150, 170};  // crosses block borders in both directions

int32_t Width(const _ORVZRECT& r) { return r.right - r.left; }
int32_t Height(const _ORVZRECT& r) { return r.bottom - r.top; }

// Photo-like pixels: smooth gradients with a little noise, alpha varying along the rows.
Bytes ContentPixels(const _ORVZRECT& rect, int32_t bpp, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> noise(-2, 2);
  Bytes pixels(static_cast<size_t>(Width(rect)) * Height(rect) * bpp);
  for (int32_t y = 0; y < Height(rect); ++y) {
    for (int32_t x = 0; x < Width(rect); ++x) {
      for (int32_t k = 0; k < bpp; ++k) {
        const int v = static_cast<int>(120 + 90 * std::sin((x + 2 * y) / 37.0 + k)) + noise(rng);
        pixels[(static_cast<size_t>(y) * Width(rect) + x) * bpp + k] = static_cast<uint8_t>(v);
      }
    }
  }
  return pixels;
}

void Paint(OrvZTccb* image, const _ORVZRECT& rect, const Bytes& pixels) {
  const int32_t w = Width(rect);
  const int32_t h = Height(rect);
  ASSERT_EQ(image->WriteRect(rect, {0, 0, w, h}, pixels.data(), {w, h}), 0);
}

Bytes ReadPixels(OrvZTccb* image, const _ORVZRECT& rect) {
  const int32_t w = Width(rect);
  const int32_t h = Height(rect);
  Bytes pixels(static_cast<size_t>(w) * h * image->GetBytesPerPixel());
  EXPECT_EQ(image->ReadRect(rect, {0, 0, w, h}, pixels.data(), {w, h}), 0);
  return pixels;
}

// A container in memory: chunks are written through one object and read back through another.
class MemoryContainer {
 public:
  MemoryContainer() : m_writer(std::make_unique<OrvZFileFormat_Storage>(&m_storage, true)) {}
  OrvZFileFormat* Writer() { return m_writer.get(); }
  int32_t Position() {
    int32_t p = 0;
    EXPECT_EQ(m_writer->FileTell(&p), 0);
    return p;
  }
  // Ends writing and returns the container's bytes.
  Bytes Finish() {
    m_writer.reset();
    return Bytes(m_storage.GetData(), m_storage.GetData() + m_storage.GetSize());
  }

 private:
  OrvZStorageMemoryWrite m_storage;
  std::unique_ptr<OrvZFileFormat_Storage> m_writer;
};

// Reads containers given as bytes.
class ByteReader {
 public:
  explicit ByteReader(const Bytes& bytes)
      : m_bytes(bytes), m_storage(m_bytes.data(), static_cast<int32_t>(m_bytes.size())), m_reader(&m_storage, false) {}
  OrvZFileFormat* Reader() { return &m_reader; }
  // Moves to the next chunk's payload.
  bool NextChunk() { return m_reader.ReadNextChunk(nullptr, nullptr, nullptr) == 0; }

 private:
  Bytes m_bytes;
  OrvZStorageMemBrowse m_storage;
  OrvZFileFormat_Storage m_reader;
};

// Colour payload of the test callbacks: width, height and the blue, green, red bytes of the valid
// rectangle; the decoder paints them with alpha 0, which the alpha lines then set.
int16_t EncodeColour(OrvZTccb* image, void** payload, int32_t* length, void* /*data*/) {
  _ORVZRECT rect;
  image->GetValidRect(&rect);
  const Bytes pixels = ReadPixels(image, rect);
  const int32_t count = Width(rect) * Height(rect);
  *length = 8 + 3 * count;
  auto* out = static_cast<uint8_t*>(platform::HeapAllocate(static_cast<size_t>(*length)));
  OrvZPutInt32LE(out, Width(rect));
  OrvZPutInt32LE(out + 4, Height(rect));
  for (int32_t i = 0; i < count; ++i) std::memcpy(out + 8 + 3 * i, pixels.data() + 4 * i, 3);
  *payload = out;
  return 0;
}

int16_t DecodeColour(OrvZTccb* image, const void* payload, int32_t length, int32_t left, int32_t top, int32_t flag) {
  const auto* in = static_cast<const uint8_t*>(payload);
  if (length < 8 || flag != 1) return -1;
  const int32_t w = OrvZGetInt32LE(in);
  const int32_t h = OrvZGetInt32LE(in + 4);
  if (length != 8 + 3 * w * h) return -1;
  Bytes pixels(static_cast<size_t>(w) * h * 4, 0);
  for (int32_t i = 0; i < w * h; ++i) std::memcpy(pixels.data() + 4 * i, in + 8 + 3 * i, 3);
  return image->WriteRect({left, top, left + w, top + h}, {0, 0, w, h}, pixels.data(), {w, h});
}

// Decoder of the encoded-only records: paints its rectangle in one colour with alpha 77.
int16_t DecodeFlat(OrvZTccb* image, const void* payload, int32_t length, int32_t left, int32_t top, int32_t) {
  if (length != 8) return -1;
  const auto* in = static_cast<const uint8_t*>(payload);
  const int32_t w = OrvZGetInt32LE(in);
  const int32_t h = OrvZGetInt32LE(in + 4);
  Bytes pixels(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = 10;
    pixels[i + 1] = 20;
    pixels[i + 2] = 30;
    pixels[i + 3] = 77;
  }
  return image->WriteRect({left, top, left + w, top + h}, {0, 0, w, h}, pixels.data(), {w, h});
}

class Cancelling : public OrvZProgress {
 public:
  bool IsCancel() override { return true; }
};

class OrvZTccbRecordTest : public ::testing::Test {
 protected:
  OrvZTccb* NewContentImage(int32_t bpp, uint32_t seed) {
    OrvZTccb* image = m_images.New(bpp, orvtest::FillPattern(bpp));
    Paint(image, kContent, ContentPixels(kContent, bpp, seed));
    return image;
  }
  // The section's images and blocks, to see that a refused record leaves nothing.
  struct Census {
    int32_t images;
    int32_t blocks;
    bool operator==(const Census&) const = default;
  };
  Census Count() {
    return {m_images.m_section->GetTccbCount(), m_images.m_section->GetVirtualMemory()->GetInUseCount()};
  }
  OrvZTccb* ReadFirst(const Bytes& container, OrvZTccbRefTable* table = nullptr) {
    ByteReader reader(container);
    if (!reader.NextChunk()) return nullptr;
    return m_images.m_section->ReadTccb(reader.Reader(), 0, -1, __LINE__, __FILE__, nullptr, table);
  }
  Bytes WriteOne(OrvZTccb* image, int32_t kind) {
    MemoryContainer c;
    EXPECT_EQ(c.Writer()->BeginChunk(1, 0), 0);
    EXPECT_EQ(m_images.m_section->WriteTccb(image, c.Writer(), kind, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(c.Writer()->EndChunk(), 0);
    return c.Finish();
  }

  TccbImages m_images;
};

TEST_F(OrvZTccbRecordTest, EveryPixelEncodingRoundTrips) {
  m_images.m_section->SetCallbacks(DecodeColour, EncodeColour);
  const struct {
    int32_t bpp;
    int32_t kind;
  } cases[] = {{4, 0}, {4, 1}, {4, 2}, {4, 3}, {8, 0}, {8, 1}, {8, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "bpp " << c.bpp << " kind " << c.kind);
    OrvZTccb* image = NewContentImage(c.bpp, static_cast<uint32_t>(c.kind));
    const Bytes container = WriteOne(image, c.kind);
    OrvZTccb* back = ReadFirst(container);
    ASSERT_NE(back, nullptr);
    _ORVZRECT valid;
    back->GetValidRect(&valid);
    EXPECT_TRUE(valid.left == kContent.left && valid.top == kContent.top && valid.right == kContent.right &&
                valid.bottom == kContent.bottom);
    // The content, and the fill around it (the margin reaches into blocks never written).
    const _ORVZRECT wide{kContent.left - 200, kContent.top - 130, kContent.right + 140, kContent.bottom + 150};
    EXPECT_EQ(ReadPixels(back, wide), ReadPixels(image, wide));
    m_images.m_section->DeleteTccb(back);
    m_images.m_section->DeleteTccb(image);
  }
  EXPECT_FALSE(m_images.AnyLocked());
}

TEST_F(OrvZTccbRecordTest, PackedRecordsAreSmallerThanRawOnes) {
  OrvZTccb* image = NewContentImage(4, 1);
  const size_t raw = WriteOne(image, 0).size();
  EXPECT_LT(WriteOne(image, 1).size(), raw * 3 / 4);
  EXPECT_LT(WriteOne(image, 3).size(), raw * 3 / 4);
}

TEST_F(OrvZTccbRecordTest, AnEmptyImageIsTheHeaderAndThePackedFill) {
  OrvZTccb* image = m_images.New(4, {1, 2, 3, 4});
  MemoryContainer c;
  ASSERT_EQ(c.Writer()->BeginChunk(1, 0), 0);
  const int32_t start = c.Position();
  ASSERT_EQ(m_images.m_section->WriteTccb(image, c.Writer(), 1, nullptr, nullptr, nullptr), 0);
  const int32_t end = c.Position();
  ASSERT_EQ(c.Writer()->EndChunk(), 0);
  const Bytes bytes = c.Finish();
  const uint8_t* record = bytes.data() + start;
  const int32_t expected[12] = {1, 4, 128, 128, 1, 48, 0, 0, 0, 0, 1, 0};
  for (int32_t i = 0; i < 11; ++i) EXPECT_EQ(OrvZGetInt32LE(record + 4 * i), expected[i]) << i;
  const int32_t n = OrvZGetInt32LE(record + 48);
  EXPECT_EQ(OrvZGetInt32LE(record + 44), 48 + 4 + n);  // no pixel data follows the fill
  EXPECT_EQ(end - start, 48 + 4 + n);
  EXPECT_LT(n, 1024);  // a flat 64 KiB fill block packs to runs

  OrvZTccb* back = ReadFirst(bytes);
  ASSERT_NE(back, nullptr);
  _ORVZRECT valid;
  back->GetValidRect(&valid);
  EXPECT_TRUE(valid.left == 0 && valid.right == 0 && valid.top == 0 && valid.bottom == 0);
  uint8_t pixel[4];
  ASSERT_EQ(back->GetPixel(-1000, 500, pixel), 0);
  EXPECT_EQ(Bytes(pixel, pixel + 4), (Bytes{1, 2, 3, 4}));
}

TEST_F(OrvZTccbRecordTest, ASecondDuplicateInBlockModeIsReferencesOnly) {
  OrvZTccb* first = NewContentImage(4, 3);
  OrvZTccb* second = m_images.m_section->DupTccb(first, -1, __LINE__, __FILE__);
  ASSERT_NE(second, nullptr);
  OrvZTccbRefTable table;
  MemoryContainer c;
  ASSERT_EQ(c.Writer()->BeginChunk(1, 0), 0);
  ASSERT_EQ(m_images.m_section->WriteTccb(first, c.Writer(), 3, nullptr, nullptr, &table), 0);
  const int32_t secondStart = c.Position();
  ASSERT_EQ(m_images.m_section->WriteTccb(second, c.Writer(), 3, nullptr, nullptr, &table), 0);
  const int32_t secondEnd = c.Position();
  // A block written after the duplication is stored again in a third record.
  const Bytes changed = ContentPixels({0, 0, 10, 10}, 4, 99);
  Paint(second, {0, 0, 10, 10}, changed);
  const int32_t thirdStart = c.Position();
  ASSERT_EQ(m_images.m_section->WriteTccb(second, c.Writer(), 3, nullptr, nullptr, &table), 0);
  const int32_t thirdEnd = c.Position();
  ASSERT_EQ(c.Writer()->EndChunk(), 0);
  const Bytes bytes = c.Finish();

  // 200 x 200 pixels from (-50, -30) touch 3 x 3 blocks of 128 x 128: fill reference + 9 references.
  EXPECT_EQ(secondEnd - secondStart, 48 + 4 + 9 * 4);
  for (int32_t i = 0; i < 10; ++i) {
    EXPECT_NE(OrvZGetInt32LE(bytes.data() + secondStart + 48 + 4 * i) & INT32_MIN, 0) << i;
  }
  EXPECT_GT(thirdEnd - thirdStart, 48 + 4 + 9 * 4 + 8);

  // Read back with one table: the shared blocks are shared again.
  ByteReader reader(bytes);
  ASSERT_TRUE(reader.NextChunk());
  OrvZTccbSection* section = m_images.m_section;
  OrvZTccb* a = section->ReadTccb(reader.Reader(), 0, -1, __LINE__, __FILE__, nullptr, &table);
  OrvZTccbRefTable readTable;
  ByteReader again(bytes);
  ASSERT_TRUE(again.NextChunk());
  a = section->ReadTccb(again.Reader(), 0, -1, __LINE__, __FILE__, nullptr, &readTable);
  OrvZTccb* b = section->ReadTccb(again.Reader(), 0, -1, __LINE__, __FILE__, nullptr, &readTable);
  OrvZTccb* c3 = section->ReadTccb(again.Reader(), 0, -1, __LINE__, __FILE__, nullptr, &readTable);
  ASSERT_TRUE(a != nullptr && b != nullptr && c3 != nullptr);
  EXPECT_EQ(a->GetBlockIndex(1, 1), b->GetBlockIndex(1, 1));
  EXPECT_EQ(a->GetFillHandle(), b->GetFillHandle());
  EXPECT_EQ(ReadPixels(b, kContent), ReadPixels(first, kContent));
  EXPECT_EQ(ReadPixels(c3, kContent), ReadPixels(second, kContent));
  EXPECT_NE(a->GetBlockIndex(0, 0), c3->GetBlockIndex(0, 0));
  EXPECT_EQ(a->GetBlockIndex(1, 0), c3->GetBlockIndex(1, 0));
}

TEST_F(OrvZTccbRecordTest, AReferenceOutsideTheTableIsReadWhereItPoints) {
  OrvZTccb* first = NewContentImage(4, 4);
  OrvZTccb* second = m_images.m_section->DupTccb(first, -1, __LINE__, __FILE__);
  OrvZTccbRefTable table;
  MemoryContainer c;
  ASSERT_EQ(c.Writer()->BeginChunk(1, 0), 0);
  ASSERT_EQ(m_images.m_section->WriteTccb(first, c.Writer(), 3, nullptr, nullptr, &table), 0);
  ASSERT_EQ(m_images.m_section->WriteTccb(second, c.Writer(), 3, nullptr, nullptr, &table), 0);
  ASSERT_EQ(c.Writer()->EndChunk(), 0);
  const Bytes bytes = c.Finish();

  // Skip the first record and read only the second, with an empty table.
  ByteReader reader(bytes);
  ASSERT_TRUE(reader.NextChunk());
  int32_t encoding = -1;
  _ORVZRECT rect{};
  ASSERT_EQ(m_images.m_section->PeekTccbHeader(reader.Reader(), &encoding, &rect), 0);
  EXPECT_EQ(encoding, 3);
  EXPECT_TRUE(rect.left == kContent.left && rect.bottom == kContent.bottom);
  OrvZTccbRefTable empty;
  OrvZTccb* skipped = m_images.m_section->ReadTccb(reader.Reader(), 0, -1, __LINE__, __FILE__, nullptr, nullptr);
  ASSERT_NE(skipped, nullptr);
  OrvZTccb* back = m_images.m_section->ReadTccb(reader.Reader(), 0, -1, __LINE__, __FILE__, nullptr, &empty);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(ReadPixels(back, kContent), ReadPixels(first, kContent));
  // The reader continued after each reference: the last block and the container end agree.
  EXPECT_NE(back->GetBlockIndex(1, 1), skipped->GetBlockIndex(1, 1));
}

TEST_F(OrvZTccbRecordTest, ABigEndianContainerIsReadWithSwappedFields) {
  // One block of content: the record is its header, the fill entry and one block entry.
  OrvZTccb* image = m_images.New(4, {9, 8, 7, 6});
  const _ORVZRECT rect{3, 4, 13, 14};
  Paint(image, rect, ContentPixels(rect, 4, 12));
  Bytes bytes = WriteOne(image, 3);
  auto swap = [&](size_t at) {
    std::swap(bytes[at], bytes[at + 3]);
    std::swap(bytes[at + 1], bytes[at + 2]);
  };
  OrvZPutInt32LE(bytes.data() + 64, 1);  // byte order: big-endian
  for (size_t at : {64, 68, 72}) swap(at);
  for (size_t at = 76; at < 96; at += 4) swap(at);
  const size_t record = 96;
  const int32_t dataOffset = OrvZGetInt32LE(bytes.data() + record + 44);
  for (size_t at = record; at < record + 52; at += 4) swap(at);
  swap(record + static_cast<size_t>(dataOffset));
  OrvZTccb* back = ReadFirst(bytes);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(ReadPixels(back, {0, 0, 20, 20}), ReadPixels(image, {0, 0, 20, 20}));
}

TEST_F(OrvZTccbRecordTest, EncodedRecordsCarryThePayloadAndAnEmptyAlphaSection) {
  m_images.m_section->SetCallbacks(DecodeFlat, nullptr);
  uint8_t payload[8];
  OrvZPutInt32LE(payload, 30);
  OrvZPutInt32LE(payload + 4, 20);
  MemoryContainer c;
  ASSERT_EQ(c.Writer()->BeginChunk(1, 0), 0);
  const int32_t start = c.Position();
  ASSERT_EQ(m_images.m_section->WriteEncodedTccb(c.Writer(), 2, payload, 8, 30, 20), 0);
  const int32_t middle = c.Position();
  ASSERT_EQ(m_images.m_section->WriteEncodedTccb(c.Writer(), 2, payload, 8, 0, 20), 0);
  const int32_t end = c.Position();
  ASSERT_EQ(c.Writer()->EndChunk(), 0);
  const Bytes bytes = c.Finish();

  const uint8_t* first = bytes.data() + start;
  const int32_t offset = OrvZGetInt32LE(first + 44);
  EXPECT_EQ(OrvZGetInt32LE(first + 4), 4);
  EXPECT_EQ(OrvZGetInt32LE(first + 8), 32);
  EXPECT_EQ(OrvZGetInt32LE(first + 40), 2);
  EXPECT_EQ(offset, 48 + 4 + OrvZGetInt32LE(first + 48));
  EXPECT_EQ(middle - start, offset + 4 + 8 + 4);  // length, payload, alpha end
  // Width 0: no payload at all.
  const uint8_t* second = bytes.data() + middle;
  EXPECT_EQ(end - middle, OrvZGetInt32LE(second + 44));

  // The alpha section ends at once: every line keeps the alpha the colour decoder gave it.
  OrvZTccb* back = ReadFirst(bytes);
  ASSERT_NE(back, nullptr);
  const Bytes pixels = ReadPixels(back, {0, 0, 30, 20});
  for (size_t i = 0; i < pixels.size(); i += 4) ASSERT_EQ(pixels[i + 3], 77) << i;
  // Without a decoder the record is refused.
  m_images.m_section->SetCallbacks(nullptr, nullptr);
  const auto before = Count();
  EXPECT_EQ(ReadFirst(bytes), nullptr);
  EXPECT_EQ(Count(), before);
}

TEST_F(OrvZTccbRecordTest, BlockModeRefusesBlocksOfAnotherShapeOfTheSameSize) {
  // 64 x 256 blocks hold as many bytes as this section's 128 x 128 ones: every entry would unpack,
  // but into the wrong pixels.
  OrvZTccb* image = NewContentImage(4, 9);
  Bytes bytes = WriteOne(image, 3);
  const int32_t record = OrvZFileFormat::HEADER_SIZE + OrvZFileFormat::CHUNK_HEADER_SIZE;
  OrvZPutInt32LE(bytes.data() + record + 8, 64);
  OrvZPutInt32LE(bytes.data() + record + 12, 256);
  const auto before = Count();
  EXPECT_EQ(ReadFirst(bytes), nullptr);
  EXPECT_EQ(Count(), before);
}

TEST_F(OrvZTccbRecordTest, BlockModeRefusesAnotherBlockSizeLineModeDoesNot) {
  // A section whose blocks are 64 x 64 pixels of 4 bytes.
  orvtest::ScratchFolder folder;
  OrvZTccbManager manager;
  ASSERT_EQ(manager.Init(64ll * 16384, nullptr, 0, 16384), 0);
  OrvZTccbSection* small = manager.CreateSection(0, "small", folder.Path().c_str(), nullptr, 1024ll * 16384);
  ASSERT_NE(small, nullptr);
  OrvZTccb* image = small->NewTccb(4, nullptr, 0, -1, __LINE__, __FILE__, -1);
  const Bytes pixels = ContentPixels(kContent, 4, 8);
  Paint(image, kContent, pixels);
  for (int32_t kind : {1, 3}) {
    MemoryContainer c;
    ASSERT_EQ(c.Writer()->BeginChunk(1, 0), 0);
    ASSERT_EQ(small->WriteTccb(image, c.Writer(), kind, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(c.Writer()->EndChunk(), 0);
    const Bytes bytes = c.Finish();
    const auto before = Count();
    OrvZTccb* back = ReadFirst(bytes);
    if (kind == 3) {
      EXPECT_EQ(back, nullptr);
      EXPECT_EQ(Count(), before);
      EXPECT_FALSE(m_images.AnyLocked());
    } else {
      ASSERT_NE(back, nullptr);
      EXPECT_EQ(ReadPixels(back, kContent), pixels);
    }
  }
}

// Offsets inside a block-mode record of kContent: the header, the fill entry and the first block.
struct Damage {
  const char* what;
  int32_t offset;  // from the record start; -1: the first block entry's length
  int32_t value;
};

TEST_F(OrvZTccbRecordTest, HostileRecordsAreRefusedWithoutLeavingAnything) {
  OrvZTccb* image = NewContentImage(4, 5);
  const Bytes good = WriteOne(image, 3);
  const int32_t record = OrvZFileFormat::HEADER_SIZE + OrvZFileFormat::CHUNK_HEADER_SIZE;
  const int32_t dataOffset = OrvZGetInt32LE(good.data() + record + 44);
  const int32_t fillLength = OrvZGetInt32LE(good.data() + record + 48);
  const Damage cases[] = {
      {"version 2", 0, 2},
      {"version 0", 0, 0},
      {"no bytes per pixel", 4, 0},
      {"huge bytes per pixel", 4, 1 << 20},
      {"block width 64", 8, 64},
      {"block height 0", 12, 0},
      {"fill encoding 2", 16, 2},
      {"header size 47", 20, 47},
      {"header size huge", 20, INT32_MAX},
      {"negative width", 32, -5},
      {"width beyond any line", 32, 1 << 30},
      {"height beyond any image", 36, INT32_MAX},
      {"left near the end of the plane", 24, INT32_MAX - 10},
      {"pixel encoding 7", 40, 7},
      {"data offset inside the header", 44, 20},
      {"data offset past the container", 44, 1 << 30},
      {"fill length 0", 48, 0},
      {"fill length past its limit", 48, 128 * 128 * 4 + 2},
      {"fill length one short", 48, fillLength - 1},
      {"fill reference to itself", 48, static_cast<int32_t>(0x80000000u | 48u)},
      {"fill reference before the container", 48, static_cast<int32_t>(0xC0000000u)},
      {"block length 0", -1, 0},
      {"block length huge", -1, 0x7FFFFFFF},
      {"block reference forward", -1, static_cast<int32_t>(0x80000000u) | (dataOffset + 8)},
      {"block reference to the record header", -1, static_cast<int32_t>(0x80000000u)},
      {"block reference into the file header", -1, static_cast<int32_t>(0xFFFFFFF0u)},
  };
  OrvZTccbRefTable table;
  ASSERT_EQ(table.Add(123456, 1), 0);
  for (const Damage& d : cases) {
    Bytes bytes = good;
    const int32_t at = record + (d.offset >= 0 ? d.offset : dataOffset);
    OrvZPutInt32LE(bytes.data() + at, d.value);
    const auto before = Count();
    EXPECT_EQ(ReadFirst(bytes, &table), nullptr) << d.what;
    EXPECT_EQ(Count(), before) << d.what;
    EXPECT_EQ(table.GetCount(), 1) << d.what;
  }
  EXPECT_FALSE(m_images.AnyLocked());
  EXPECT_NE(ReadFirst(good), nullptr);
}

TEST_F(OrvZTccbRecordTest, CutAndDamagedRecordsNeverLeaveAHalfImage) {
  std::mt19937 rng(17);
  for (int32_t kind : {0, 1, 3}) {
    OrvZTccb* image = m_images.New(4, orvtest::FillPattern(4));
    Paint(image, {100, 100, 300, 140}, ContentPixels({100, 100, 300, 140}, 4, 2));
    const Bytes good = WriteOne(image, kind);
    const auto before = Count();
    for (size_t cut = 96; cut < good.size(); cut += 1 + good.size() / 97) {
      Bytes bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
      // The chunk header still claims the whole length, so only the reader's checks stop it.
      EXPECT_EQ(ReadFirst(bytes), nullptr) << kind << " cut at " << cut;
      EXPECT_EQ(Count(), before);
    }
    std::uniform_int_distribution<size_t> where(96, good.size() - 1);
    for (int round = 0; round < 200; ++round) {
      Bytes bytes = good;
      for (int i = 0; i < 3; ++i) bytes[where(rng)] ^= static_cast<uint8_t>(1 + rng() % 255);
      OrvZTccb* back = ReadFirst(bytes);
      if (back != nullptr) m_images.m_section->DeleteTccb(back);
      ASSERT_EQ(Count(), before);
    }
  }
  EXPECT_FALSE(m_images.AnyLocked());
}

TEST_F(OrvZTccbRecordTest, ACancelStopsWriterAndReader) {
  OrvZTccb* image = NewContentImage(4, 6);
  Cancelling cancel;
  MemoryContainer c;
  ASSERT_EQ(c.Writer()->BeginChunk(1, 0), 0);
  EXPECT_EQ(m_images.m_section->WriteTccb(image, c.Writer(), 1, &cancel, nullptr, nullptr), 1);
  const Bytes bytes = WriteOne(image, 1);
  ByteReader reader(bytes);
  ASSERT_TRUE(reader.NextChunk());
  const auto before = Count();
  EXPECT_EQ(m_images.m_section->ReadTccb(reader.Reader(), 0, -1, __LINE__, __FILE__, &cancel, nullptr), nullptr);
  EXPECT_EQ(Count(), before);
}

TEST_F(OrvZTccbRecordTest, ATiledImageFileIsReadFromItsImageChunk) {
  const std::string path = m_images.m_folder.Path() + "/picture.tcb";
  OrvZTccb* image = NewContentImage(4, 7);
  OrvZTccb* thumbnail = m_images.New(4, {0, 0, 0, 255});
  Paint(thumbnail, {0, 0, 200, 200}, ContentPixels({0, 0, 200, 200}, 4, 70));
  {
    OrvZFileFormat file;
    ASSERT_EQ(file.Create(path.c_str()), 0);
    ASSERT_EQ(file.BeginChunk(256, 0), 0);
    ASSERT_EQ(m_images.m_section->WriteTccb(thumbnail, &file, 1, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(file.EndChunk(), 0);
    ASSERT_EQ(file.BeginChunk(1, 0), 0);
    ASSERT_EQ(m_images.m_section->WriteTccb(image, &file, 3, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(file.EndChunk(), 0);
    ASSERT_EQ(file.Close(), 0);
  }
  _ORVZRECT rect{};
  ASSERT_EQ(m_images.m_section->ReadTccbFileRect(path.c_str(), &rect), 0);
  EXPECT_TRUE(rect.left == kContent.left && rect.top == kContent.top && rect.right == kContent.right &&
              rect.bottom == kContent.bottom);
  OrvZTccb* back = m_images.m_section->ReadTccbFile(path.c_str(), 0, 0, __LINE__, __FILE__, nullptr);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(m_images.m_section->GetTccb(0), back);  // inserted at the position asked for
  EXPECT_EQ(ReadPixels(back, kContent), ReadPixels(image, kContent));

  // A file with the thumbnail only has no image.
  const std::string thumbOnly = m_images.m_folder.Path() + "/thumb.tcb";
  {
    OrvZFileFormat file;
    ASSERT_EQ(file.Create(thumbOnly.c_str()), 0);
    ASSERT_EQ(file.BeginChunk(256, 0), 0);
    ASSERT_EQ(m_images.m_section->WriteTccb(thumbnail, &file, 1, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(file.EndChunk(), 0);
    ASSERT_EQ(file.Close(), 0);
  }
  EXPECT_EQ(m_images.m_section->ReadTccbFile(thumbOnly.c_str(), 0, -1, __LINE__, __FILE__, nullptr), nullptr);
  EXPECT_EQ(m_images.m_section->ReadTccbFileRect(thumbOnly.c_str(), &rect), OrvZFileFormat::ERR_READ);
  EXPECT_EQ(m_images.m_section->ReadTccbFile((thumbOnly + "-missing").c_str(), 0, -1, __LINE__, __FILE__, nullptr),
            nullptr);
}

TEST(OrvZTccbRefTableTest, LooksUpBothWaysAndGrowsPastItsStep) {
  OrvZTccbRefTable table;
  int32_t out = 0;
  EXPECT_EQ(table.FindHandle(1, &out), -1);
  for (int32_t i = 0; i < 3000; ++i) ASSERT_EQ(table.Add(i, 100000 + 4 * i), 0);
  ASSERT_EQ(table.Add(7, 5), 0);  // a second pair for a handle: the first one wins
  EXPECT_EQ(table.FindHandle(2999, &out), 0);
  EXPECT_EQ(out, 100000 + 4 * 2999);
  EXPECT_EQ(table.FindHandle(7, &out), 0);
  EXPECT_EQ(out, 100028);
  EXPECT_EQ(table.FindPosition(5, &out), 0);
  EXPECT_EQ(out, 7);
  EXPECT_EQ(table.FindPosition(6, &out), -1);
  table.Truncate(10);
  EXPECT_EQ(table.GetCount(), 10);
  EXPECT_EQ(table.FindHandle(2999, &out), -1);
}

}  // namespace

namespace {

TEST_F(OrvZTccbRecordTest, AWrittenTiledImageFileReadsBackWithItsThumbnail) {
  const std::string path = m_images.m_folder.Path() + "/written.tcb";
  OrvZTccb* image = NewContentImage(4, 9);
  for (const int32_t kind : {1, 3}) {
    SCOPED_TRACE(kind);
    ASSERT_EQ(m_images.m_section->WriteTccbFile(image, path.c_str(), kind, nullptr, nullptr), 0);
    OrvZTccb* back = m_images.m_section->ReadTccbFile(path.c_str(), 0, -1, __LINE__, __FILE__, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ReadPixels(back, kContent), ReadPixels(image, kContent));
    back->Release();
    // The first chunk is the thumbnail: the 200 x 200 content fits the box at 1:1, moved to its
    // corner.
    OrvZFileFormat file;
    ASSERT_EQ(file.OpenRead(path.c_str()), 0);
    int32_t chunk = 0;
    ASSERT_EQ(file.ReadNextChunk(&chunk, nullptr, nullptr), 0);
    EXPECT_EQ(chunk, 256);
    OrvZTccb* thumbnail = m_images.m_section->ReadTccb(&file, 0, -1, __LINE__, __FILE__, nullptr, nullptr);
    file.Close();
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(ReadPixels(thumbnail, {0, 0, 200, 200}), ReadPixels(image, kContent));
    thumbnail->Release();
  }
  EXPECT_FALSE(m_images.AnyLocked());
}

TEST_F(OrvZTccbRecordTest, TheThumbnailOfASmallWideImageIsScaledUpAndCentred) {
  const std::string path = m_images.m_folder.Path() + "/small.tcb";
  const _ORVZRECT small{10, 20, 110, 70};  // 100 x 50: doubled to 200 x 100, 50 rows from the top
  OrvZTccb* image = m_images.New(4, orvtest::FillPattern(4));
  Paint(image, small, ContentPixels(small, 4, 12));
  ASSERT_EQ(m_images.m_section->WriteTccbFile(image, path.c_str(), 1, nullptr, nullptr), 0);
  OrvZFileFormat file;
  ASSERT_EQ(file.OpenRead(path.c_str()), 0);
  int32_t chunk = 0;
  ASSERT_EQ(file.ReadNextChunk(&chunk, nullptr, nullptr), 0);
  ASSERT_EQ(chunk, 256);
  OrvZTccb* thumbnail = m_images.m_section->ReadTccb(&file, 0, -1, __LINE__, __FILE__, nullptr, nullptr);
  file.Close();
  ASSERT_NE(thumbnail, nullptr);
  _ORVZRECT valid{};
  thumbnail->GetValidRect(&valid);
  EXPECT_TRUE(valid.left == 0 && valid.top == 50 && valid.right == 200 && valid.bottom == 150);
  const Bytes got = ReadPixels(thumbnail, {0, 50, 200, 150});
  const Bytes source = ReadPixels(image, small);
  for (int32_t y = 0; y < 100; ++y)
    for (int32_t x = 0; x < 200; ++x)
      ASSERT_EQ(std::memcmp(&got[(static_cast<size_t>(y) * 200 + x) * 4],
                            &source[(static_cast<size_t>(y / 2) * 100 + x / 2) * 4], 4),
                0)
          << x << "," << y;
  thumbnail->Release();
}

TEST_F(OrvZTccbRecordTest, AFailedTiledImageFileIsRemoved) {
  // The thumbnail is drawn by sampling, which takes 4-byte pixels only.
  const std::string path = m_images.m_folder.Path() + "/wide.tcb";
  OrvZTccb* image = m_images.New(8, orvtest::FillPattern(8));
  Paint(image, {0, 0, 300, 100}, ContentPixels({0, 0, 300, 100}, 8, 4));
  EXPECT_EQ(m_images.m_section->WriteTccbFile(image, path.c_str(), 1, nullptr, nullptr), ORVZ_TCCB_BAD_PIXEL_SIZE);
  OrvZFileFormat file;
  EXPECT_NE(file.OpenRead(path.c_str()), 0);
}

}  // namespace
