// The reader over hand-made JPEG and TIFF streams: header and marker failures, fill bytes, frame
// size, Exif/XMP/ICC/camera-data segments, entry types, chain ends (self, JPEG marker, cycles, the
// cap), synthesised Exif IFDs, Interoperability pointers, IPTC types, values past the storage end,
// GPS failures, thumbnails and the bare chain reader with its byte-order fallback.
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExif.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int16_t kFailed = static_cast<int16_t>(0xFFFF);

// Little- or big-endian TIFF bytes put together at explicit offsets.
class TiffBytes {
 public:
  explicit TiffBytes(bool big, uint32_t ifd0 = 8) : m_big(big) {
    Put8(0, big ? 'M' : 'I');
    Put8(1, big ? 'M' : 'I');
    Put16(2, 42);
    Put32(4, ifd0);
  }
  void Put8(size_t at, uint8_t v) {
    if (m_bytes.size() < at + 1) m_bytes.resize(at + 1);
    m_bytes[at] = v;
  }
  void Put16(size_t at, uint32_t v) {
    Put8(at + (m_big ? 0 : 1), static_cast<uint8_t>(v >> 8));
    Put8(at + (m_big ? 1 : 0), static_cast<uint8_t>(v));
  }
  void Put32(size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) Put8(at + (m_big ? 3 - k : k), static_cast<uint8_t>(v >> (8 * k)));
  }
  void PutBytes(size_t at, const std::string& s) {
    for (size_t k = 0; k < s.size(); ++k) Put8(at + k, static_cast<uint8_t>(s[k]));
  }
  // A directory at `at`: entries (id, type, count, value field), then the next offset.
  struct Entry {
    uint16_t id;
    uint16_t type;
    uint32_t count;
    uint32_t value;
  };
  void Directory(size_t at, const std::vector<Entry>& entries, uint32_t next) {
    Put16(at, static_cast<uint32_t>(entries.size()));
    for (size_t k = 0; k < entries.size(); ++k) {
      const size_t e = at + 2 + 12 * k;
      Put16(e, entries[k].id);
      Put16(e + 2, entries[k].type);
      Put32(e + 4, entries[k].count);
      if (entries[k].type == 3 && entries[k].count == 1)
        Put16(e + 8, entries[k].value);
      else
        Put32(e + 8, entries[k].value);
    }
    Put32(at + 2 + 12 * entries.size(), next);
  }
  std::vector<uint8_t>& Bytes() { return m_bytes; }

 private:
  bool m_big;
  std::vector<uint8_t> m_bytes;
};

int16_t ReadBytes(OrvZTiffExif& doc, const std::vector<uint8_t>& bytes) {
  OrvZStorageMemBrowse storage(bytes.data(), static_cast<int32_t>(bytes.size()));
  return doc.Read(&storage);
}

void Segment(std::vector<uint8_t>* jpeg, uint8_t marker, const std::vector<uint8_t>& payload) {
  const size_t length = payload.size() + 2;
  jpeg->insert(jpeg->end(), {0xFF, marker, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)});
  jpeg->insert(jpeg->end(), payload.begin(), payload.end());
}

std::vector<uint8_t> Text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::vector<uint8_t> SofPayload(uint16_t height, uint16_t width) {
  return {8,
          static_cast<uint8_t>(height >> 8),
          static_cast<uint8_t>(height),
          static_cast<uint8_t>(width >> 8),
          static_cast<uint8_t>(width),
          1,
          1,
          0x11,
          0};
}

std::vector<uint8_t> ExifApp1(const std::vector<uint8_t>& tiff, uint8_t sixth) {
  std::vector<uint8_t> payload = {'E', 'x', 'i', 'f', 0, sixth};
  payload.insert(payload.end(), tiff.begin(), tiff.end());
  return payload;
}

std::vector<uint8_t> AppTwoChunk(const char* name, uint8_t index, uint8_t count, const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> payload(12, 0);
  std::memcpy(payload.data(), name, std::strlen(name));
  payload.push_back(index);
  payload.push_back(count);
  payload.insert(payload.end(), bytes.begin(), bytes.end());
  return payload;
}

// A JPEG of SOI, the segments, a frame header, SOS and EOI.
std::vector<uint8_t> Jpeg(const std::vector<std::pair<uint8_t, std::vector<uint8_t>>>& segments) {
  std::vector<uint8_t> jpeg = {0xFF, 0xD8};
  for (const auto& s : segments) Segment(&jpeg, s.first, s.second);
  Segment(&jpeg, 0xC0, SofPayload(480, 640));
  Segment(&jpeg, 0xDA, {1, 1, 0, 0, 0x3F, 0});
  jpeg.insert(jpeg.end(), {0x12, 0x34, 0xFF, 0xD9});
  return jpeg;
}

// IFD0 with Make and an Orientation, as a minimal Exif block.
std::vector<uint8_t> SmallTiff(bool big, const std::string& make) {
  TiffBytes t(big);
  t.Directory(8, {{271, 2, static_cast<uint32_t>(make.size() + 1), 40}, {274, 3, 1, 6}}, 0);
  t.PutBytes(40, make);
  t.Put8(40 + make.size(), 0);
  return t.Bytes();
}

TEST(OrvZTiffExifReader, HeaderAndMarkerFailures) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const std::vector<Case> cases = {
      {"neither II nor MM", {'I', 'M', 42, 0, 8, 0, 0, 0}},
      {"marker byte not FF", {0xFF, 0xD8, 0x12, 0xE1}},
      {"marker 00", {0xFF, 0xD8, 0xFF, 0x00}},
      {"short frame header", {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x07, 8, 0, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    OrvZTiffExif doc;
    EXPECT_EQ(ReadBytes(doc, c.bytes), kFailed) << c.what;
  }
  OrvZTiffExif doc;
  EXPECT_EQ(doc.Read(nullptr), kFailed);
}

TEST(OrvZTiffExifReader, FillBytesBeforeAMarkerAreSkipped) {
  std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xFF, 0xFF};
  jpeg.push_back(0xC0);
  const std::vector<uint8_t> sof = SofPayload(120, 160);
  jpeg.insert(jpeg.end(), {0x00, static_cast<uint8_t>(sof.size() + 2)});
  jpeg.insert(jpeg.end(), sof.begin(), sof.end());
  jpeg.insert(jpeg.end(), {0xFF, 0xFF, 0xD9});
  OrvZTiffExif doc;
  ASSERT_EQ(ReadBytes(doc, jpeg), 0);
  EXPECT_EQ(doc.m_lJpegFrameWidth, 160);
  EXPECT_EQ(doc.m_lJpegFrameHeight, 120);
}

TEST(OrvZTiffExifReader, JpegWithoutExifKeepsXmpIccFrameAndKind) {
  std::vector<uint8_t> xmp = Text("http://ns.adobe.com/xap/1.0/");
  xmp.push_back(0);
  const std::string packet = "<x:xmpmeta/>";
  xmp.insert(xmp.end(), packet.begin(), packet.end());
  const std::vector<uint8_t> jpeg = Jpeg({{0xE1, xmp}, {0xE2, AppTwoChunk("ICC_PROFILE", 1, 1, Text("icc!"))}});
  OrvZTiffExif doc;
  ASSERT_EQ(ReadBytes(doc, jpeg), 0);
  EXPECT_EQ(doc.GetFileKind(), 101);
  EXPECT_EQ(doc.GetIFDCount(), 0);
  EXPECT_FALSE(doc.IsSourceTiff());
  EXPECT_EQ(doc.m_lJpegFrameWidth, 640);
  EXPECT_EQ(doc.m_lJpegFrameHeight, 480);
  ASSERT_TRUE(doc.HasXmpPacket());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(doc.m_xmpPacket.m_pData), doc.m_xmpPacket.m_lCount), packet);
  ASSERT_NE(doc.GetIccProfile(), nullptr);
  EXPECT_EQ(doc.GetIccProfile()->m_lCount, 4);
  EXPECT_EQ(doc.m_lJpegStart, 0);
}

TEST(OrvZTiffExifReader, FirstExifSegmentWinsWhateverItsSixthByte) {
  const std::vector<uint8_t> jpeg =
      Jpeg({{0xE1, ExifApp1(SmallTiff(true, "First"), 0x7F)}, {0xE1, ExifApp1(SmallTiff(false, "Second"), 0)}});
  OrvZTiffExif doc;
  ASSERT_EQ(ReadBytes(doc, jpeg), 0);
  ASSERT_EQ(doc.GetIFDCount(), 1);
  OrvZTiffExifTag make;
  ASSERT_EQ(doc.GetTag(&make, 0, 271, nullptr), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(make.m_value.m_pData), "First");
  EXPECT_TRUE(doc.IsBigEndian());
  EXPECT_EQ(doc.GetTiffHeaderPosition(), 2 + 4 + 6);
  EXPECT_EQ(doc.m_lExifApp1Position, 2);
  EXPECT_EQ(doc.GetFileKind(), 101);
}

TEST(OrvZTiffExifReader, IccChunksJoinByNumberAndAGapOrDuplicateLeavesThemOut) {
  struct Case {
    std::vector<uint8_t> order;
    const char* joined;  // null: no profile
  };
  const std::vector<Case> cases = {
      {{2, 1, 3}, "aabbcc"}, {{1, 2, 3}, "aabbcc"}, {{1, 3}, nullptr}, {{1, 1, 2}, nullptr}, {{0, 1}, nullptr}};
  for (const Case& c : cases) {
    std::vector<std::pair<uint8_t, std::vector<uint8_t>>> segments;
    for (uint8_t k : c.order) {
      const std::string part(2, static_cast<char>('a' + (k == 0 ? 25 : k - 1)));
      segments.push_back({0xE2, AppTwoChunk("ICC_PROFILE", k, 3, Text(part))});
    }
    segments.push_back({0xE1, ExifApp1(SmallTiff(false, "X"), 0)});
    OrvZTiffExif doc;
    ASSERT_EQ(ReadBytes(doc, Jpeg(segments)), 0);
    EXPECT_EQ(doc.GetIFDCount(), 1);
    const OrvZBufferINT8U* icc = doc.GetIccProfile();
    if (c.joined == nullptr) {
      EXPECT_EQ(icc, nullptr);
    } else {
      ASSERT_NE(icc, nullptr);
      EXPECT_EQ(std::string(reinterpret_cast<char*>(icc->m_pData), icc->m_lCount), c.joined);
    }
  }
}

TEST(OrvZTiffExifReader, OwnCameraChunksLandAtTheirOffsetsAndBadOnesAreDropped) {
  std::vector<std::pair<uint8_t, std::vector<uint8_t>>> segments = {
      {0xE2, AppTwoChunk("ORVRAWCAMYY", 2, 3, Text("early"))},  // before chunk 1: dropped
      {0xE2, AppTwoChunk("ORVRAWCAMYY", 1, 2, Text("one"))},   {0xE2, AppTwoChunk("ORVRAWCAMYY", 2, 2, Text("two"))},
      {0xE2, AppTwoChunk("ORVRAWCAMYY", 3, 2, Text("three"))},  // beyond the count: dropped
      {0xE2, AppTwoChunk("ORVRAWCAMCC", 1, 2, Text("c1"))},    {0xE2, AppTwoChunk("ORVRAWCAMCC", 2, 2, Text("c2"))},
      {0xE2, AppTwoChunk("ORVRAWCAMCC", 0, 2, Text("zz"))},  // index 0: dropped
  };
  OrvZTiffExif doc;
  ASSERT_EQ(ReadBytes(doc, Jpeg(segments)), 0);
  ASSERT_EQ(doc.m_cameraYYData.m_lCount, 2 * 65536);
  const uint8_t* yy = doc.m_cameraYYData.m_pData;
  EXPECT_EQ(std::memcmp(yy, "one", 3), 0);
  EXPECT_EQ(std::memcmp(yy + 52 + 65465, "two", 3), 0);
  ASSERT_EQ(doc.m_cameraCCData.m_lCount, 2 * 65536);
  EXPECT_EQ(std::memcmp(doc.m_cameraCCData.m_pData, "c1", 2), 0);
  EXPECT_EQ(std::memcmp(doc.m_cameraCCData.m_pData + 44 + 65473, "c2", 2), 0);
}

TEST(OrvZTiffExifReader, EntryTypesZeroAndFourteen) {
  TiffBytes zero(false);
  zero.Directory(8, {{256, 4, 1, 640}, {257, 0, 1, 480}, {258, 3, 1, 8}}, 0);
  OrvZTiffExif doc;
  ASSERT_EQ(ReadBytes(doc, zero.Bytes()), 0);
  ASSERT_EQ(doc.GetIFDCount(), 1);
  EXPECT_EQ(doc.GetTagCount(0), 2);
  EXPECT_EQ(doc.GetTag(nullptr, 0, 257, nullptr), kFailed);

  TiffBytes fourteen(false);
  fourteen.Directory(8, {{256, 4, 1, 640}, {257, 14, 1, 480}}, 0);
  OrvZTiffExif failed;
  EXPECT_EQ(ReadBytes(failed, fourteen.Bytes()), kFailed);
  EXPECT_EQ(failed.GetIFDCount(), 0);
}

TEST(OrvZTiffExifReader, ChainEnds) {
  struct Case {
    const char* what;
    std::vector<std::pair<uint32_t, uint32_t>> dirs;  // (offset, next)
    int32_t expected;
  };
  const std::vector<Case> cases = {
      {"points at itself", {{8, 8}}, 1},
      {"JPEG marker as next offset", {{8, 0xFFD8FFDB}}, 1},
      {"two-directory cycle", {{8, 40}, {40, 8}}, 2},
      {"three-directory cycle", {{8, 40}, {40, 72}, {72, 40}}, 3},
  };
  for (const Case& c : cases) {
    TiffBytes t(true);
    for (const auto& d : c.dirs) t.Directory(d.first, {{256, 4, 1, d.first}}, d.second);
    OrvZTiffExif doc;
    ASSERT_EQ(ReadBytes(doc, t.Bytes()), 0) << c.what;
    EXPECT_EQ(doc.GetIFDCount(), c.expected) << c.what;
  }
}

TEST(OrvZTiffExifReader, LongChainIsCapped) {
  TiffBytes t(false);
  const uint32_t n = 1500;
  for (uint32_t k = 0; k < n; ++k) t.Directory(8 + 18 * k, {{256, 4, 1, k}}, k + 1 < n ? 8 + 18 * (k + 1) : 0);
  OrvZTiffExif doc;
  ASSERT_EQ(ReadBytes(doc, t.Bytes()), 0);
  EXPECT_EQ(doc.GetIFDCount(), 1000);
}

TEST(OrvZTiffExifReader, OutOfLineValuePastTheEndFailsBeforeAllocating) {
  // One LONG entry announcing 0x40000000 values (4 GiB) at offset 26 of a 30-byte stream.
  TiffBytes t(false);
  t.Directory(8, {{50000, 4, 0x40000000u, 26}}, 0);
  t.Put32(26, 0);
  OrvZTiffExif doc;
  EXPECT_EQ(ReadBytes(doc, t.Bytes()), kFailed);
  TiffBytes u(false);
  u.Directory(8, {{50000, 1, 100, 26}}, 0);  // 100 bytes where 4 remain
  u.Put32(26, 0);
  EXPECT_EQ(ReadBytes(doc, u.Bytes()), kFailed);
}

TEST(OrvZTiffExifReader, SynthesisedExifAndInteropPointerOfCountTwo) {
  TiffBytes t(false);
  // IFD0: ExposureTime (RATIONAL at 100), no Exif pointer.
  t.Directory(8, {{33434, 5, 1, 100}}, 0);
  t.Put32(100, 1);
  t.Put32(104, 250);
  OrvZTiffExif doc;
  ASSERT_EQ(ReadBytes(doc, t.Bytes()), 0);
  ASSERT_EQ(doc.GetExifIFDCount(), 1);
  EXPECT_EQ(doc.m_bHasExifIFD, 0);
  double exposure = 0;
  ASSERT_EQ(doc.GetExifTagDouble(&exposure, 0, 33434), 0);
  EXPECT_DOUBLE_EQ(exposure, 0.004);

  TiffBytes p(true);
  p.Directory(8, {{34665, 4, 1, 40}}, 0);
  p.Directory(40, {{40965, 4, 2, 80}}, 0);  // two values: followed at the value offset (80)
  p.Directory(80, {{1, 2, 4, 0x52393800}}, 0);
  OrvZTiffExif interop;
  ASSERT_EQ(ReadBytes(interop, p.Bytes()), 0);
  EXPECT_EQ(interop.m_bHasExifIFD, 1);
  ASSERT_EQ(interop.GetInteropIFDCount(), 1);
  OrvZTiffExifTag index;
  ASSERT_EQ(interop.GetInteropTag(&index, 0, 1, nullptr), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(index.m_value.m_pData), "R98");
}

TEST(OrvZTiffExifReader, IptcTagTypes) {
  TiffBytes shortTag(false);
  shortTag.Directory(8, {{33723, 3, 1, 0}}, 0);
  OrvZTiffExif doc;
  EXPECT_EQ(ReadBytes(doc, shortTag.Bytes()), kFailed);

  // One IPTC data set 2:5 "Hi" as LONG values.
  TiffBytes longTag(false);
  longTag.Directory(8, {{33723, 4, 2, 26}}, 0);
  const uint8_t record[8] = {0x1C, 2, 5, 0, 2, 'H', 'i', 0};
  for (int k = 0; k < 8; ++k) longTag.Put8(26 + k, record[k]);
  OrvZTiffExif asLong;
  ASSERT_EQ(ReadBytes(asLong, longTag.Bytes()), 0);
  EXPECT_TRUE(asLong.GetIptcAsLong());
  EXPECT_NE(asLong.m_pIptc, nullptr);
}

TEST(OrvZTiffExifReader, UnreadableGpsDirectoryIsDroppedForEveryMake) {
  for (const char* make : {"Canon", "Nikon"}) {
    TiffBytes t(false);
    t.Directory(8, {{271, 2, 6, 60}, {34665, 4, 1, 80}, {34853, 4, 1, 5000}}, 0);
    t.PutBytes(60, make);
    t.Directory(80, {{33434, 5, 1, 100}}, 0);
    t.Put32(100, 1);
    t.Put32(104, 60);
    OrvZTiffExif doc;
    ASSERT_EQ(ReadBytes(doc, t.Bytes()), 0) << make;
    EXPECT_EQ(doc.GetGPSIFDCount(), 0) << make;
    EXPECT_EQ(doc.GetExifIFDCount(), 1) << make;
  }
}

TEST(OrvZTiffExifReader, JpegThumbnailIsLoadedOnRequest) {
  TiffBytes t(false);
  t.Directory(8, {{256, 4, 1, 4}}, 26);
  t.Directory(26, {{259, 3, 1, 6}, {513, 4, 1, 80}, {514, 4, 1, 4}}, 0);
  t.PutBytes(80, "\xFF\xD8\xFF\xD9");
  OrvZTiffExif doc;
  doc.SetHasThumbnail(true);
  ASSERT_EQ(ReadBytes(doc, t.Bytes()), 0);
  ASSERT_EQ(doc.GetThumbnailSize(), 4);
  EXPECT_TRUE(doc.HasJpegThumbnail());
  EXPECT_EQ(doc.m_thumbnail.m_pData[1], 0xD8);
  EXPECT_EQ(doc.GetFileKind(), 100);
}

TEST(OrvZTiffExifReader, IFDChainHeaderAndFallback) {
  TiffBytes t(false);
  t.Directory(8, {{256, 4, 1, 7}}, 0);
  OrvZTiffExif doc;
  OrvZStorageMemBrowse s1(t.Bytes().data(), static_cast<int32_t>(t.Bytes().size()));
  ASSERT_EQ(doc.ReadIFDChain(&s1, -1, true), 0);
  EXPECT_FALSE(doc.IsBigEndian());
  EXPECT_EQ(doc.GetHeaderVersion(), 42);
  EXPECT_EQ(doc.GetIFDCount(), 1);

  // "IM": the fallback decides.
  std::vector<uint8_t> im = t.Bytes();
  im[1] = 'M';
  OrvZTiffExif little;
  OrvZStorageMemBrowse s2(im.data(), static_cast<int32_t>(im.size()));
  ASSERT_EQ(little.ReadIFDChain(&s2, 0, false), 0);
  EXPECT_FALSE(little.IsBigEndian());
  EXPECT_EQ(little.GetIFDCount(), 1);
  TiffBytes b(true);
  b.Directory(8, {{256, 4, 1, 7}}, 0);
  b.Bytes()[0] = 'I';
  OrvZTiffExif big;
  OrvZStorageMemBrowse s3(b.Bytes().data(), static_cast<int32_t>(b.Bytes().size()));
  ASSERT_EQ(big.ReadIFDChain(&s3, 1, false), 0);
  EXPECT_TRUE(big.IsBigEndian());
  EXPECT_EQ(big.GetHeaderVersion(), 42);
  EXPECT_EQ(big.GetIFDCount(), 1);
  OrvZTiffExif refused;
  refused.InsertIFD(OrvZTiffExifIFD(), -1);
  OrvZStorageMemBrowse s4(im.data(), static_cast<int32_t>(im.size()));
  EXPECT_EQ(refused.ReadIFDChain(&s4, -1, false), kFailed);
  EXPECT_EQ(refused.GetIFDCount(), 1);

  // First offset 0; a file that ends right after the entries.
  TiffBytes none(false, 0);
  OrvZTiffExif empty;
  OrvZStorageMemBrowse s5(none.Bytes().data(), 8);
  ASSERT_EQ(empty.ReadIFDChain(&s5, -1, true), 0);
  EXPECT_EQ(empty.GetIFDCount(), 0);
  EXPECT_EQ(empty.GetExifIFDCount(), 0);
  std::vector<uint8_t> cut = t.Bytes();
  cut.resize(8 + 2 + 12);
  OrvZTiffExif shortFile;
  OrvZStorageMemBrowse s6(cut.data(), static_cast<int32_t>(cut.size()));
  ASSERT_EQ(shortFile.ReadIFDChain(&s6, -1, false), 0);
  EXPECT_EQ(shortFile.GetIFDCount(), 1);

  // A two-directory cycle ends here too.
  TiffBytes cycle(false);
  cycle.Directory(8, {{256, 4, 1, 1}}, 40);
  cycle.Directory(40, {{256, 4, 1, 2}}, 8);
  OrvZTiffExif cyc;
  OrvZStorageMemBrowse s7(cycle.Bytes().data(), static_cast<int32_t>(cycle.Bytes().size()));
  ASSERT_EQ(cyc.ReadIFDChain(&s7, -1, false), 0);
  EXPECT_EQ(cyc.GetIFDCount(), 2);
}

}  // namespace

namespace {

TEST(OrvZTiffExifReader, OverlappingValuesCannotMultiplyTheMemoryTaken) {
  // 2000 entries, each a 4000-byte value over the same bytes of a file of about 28 KB: loading
  // them all would take 8 MB for a 28 KB file.
  TiffBytes t(false);
  std::vector<TiffBytes::Entry> entries;
  for (uint16_t k = 0; k < 2000; ++k) entries.push_back({static_cast<uint16_t>(40000 + k), 1, 4000, 8});
  t.Directory(8, entries, 0);
  OrvZTiffExif doc;
  EXPECT_EQ(ReadBytes(doc, t.Bytes()), kFailed);
  // A few overlapping values still read.
  TiffBytes few(false);
  few.Directory(8, {{40000, 1, 20, 8}, {40001, 1, 20, 8}}, 0);
  OrvZTiffExif ok;
  ASSERT_EQ(ReadBytes(ok, few.Bytes()), 0);
  EXPECT_EQ(ok.GetTagCount(0), 2);
}

}  // namespace
