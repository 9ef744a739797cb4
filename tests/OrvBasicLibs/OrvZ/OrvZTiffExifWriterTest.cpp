// The writer, the setters, the thumbnail and multi-picture index builders and the maker-note bytes:
// byte layouts of written directories, offsets relative to a header that is not at 0, ascending
// entry order, byte counts set from written image bytes, whole files with aligned image data, and
// read -> write -> read identity.
#include "OrvBasicLibs/OrvZ/OrvZIniFileIOSection.h"
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemoryWrite.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExif.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifWithMakerNote.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int16_t kFailed = static_cast<int16_t>(0xFFFF);

std::vector<uint8_t> Written(OrvZTiffExif& doc) {
  OrvZBufferINT8U buffer;
  EXPECT_EQ(doc.WriteToBuffer(&buffer), 0);
  return std::vector<uint8_t>(buffer.m_pData, buffer.m_pData + buffer.m_lCount);
}

uint16_t Le16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

OrvZTiffExifIFD IFDWith(std::initializer_list<OrvZTiffExifTag> tags) {
  OrvZTiffExifIFD ifd;
  for (const OrvZTiffExifTag& t : tags) ifd.SetTag(t);
  return ifd;
}

OrvZTiffExifTag Short(uint16_t id, uint16_t v) {
  OrvZTiffExifTag t;
  t.SetShort(id, v);
  return t;
}
OrvZTiffExifTag Long(uint16_t id, uint32_t v) {
  OrvZTiffExifTag t;
  t.SetLong(id, v);
  return t;
}
OrvZTiffExifTag Ascii(uint16_t id, const char* s) {
  OrvZTiffExifTag t;
  t.SetAscii(id, s);
  return t;
}

// Every tag of every list as (list, ifd, id, type, count, value bytes) lines.
std::string Describe(OrvZTiffExif& doc) {
  std::string out;
  const int32_t counts[5] = {doc.GetIFDCount(), doc.GetExifIFDCount(), doc.GetInteropIFDCount(), doc.GetSubIFDCount(),
                             doc.GetGPSIFDCount()};
  for (int32_t kind = 0; kind < 5; ++kind) {
    for (int32_t i = 0; i < counts[kind]; ++i) {
      OrvZTiffExifIFD* ifd = kind == 0   ? doc.GetIFDRef(i, nullptr)
                             : kind == 1 ? doc.GetExifIFDRef(i, nullptr)
                             : kind == 2 ? doc.GetInteropIFDRef(i, nullptr)
                             : kind == 3 ? doc.GetSubIFDRef(i, nullptr)
                                         : doc.GetGPSIFDRef(i, nullptr);
      for (int32_t j = 0; j < ifd->GetTagCount(); ++j) {
        const OrvZTiffExifTag* t = ifd->GetTagPtr(j);
        out += std::to_string(kind) + "/" + std::to_string(i) + " " + std::to_string(t->m_usTagID) + " " +
               std::to_string(t->m_ulType) + " " + std::to_string(t->m_ulCount) + " ";
        for (int32_t k = 0; k < t->m_value.m_lCount; ++k) out += std::to_string(t->m_value.m_pData[k]) + ",";
        out += "\n";
      }
    }
  }
  return out;
}

TEST(OrvZTiffExifWriter, EmptyDocumentIsAnEightByteHeader) {
  OrvZTiffExif doc;
  doc.SetByteOrder(false);
  const std::vector<uint8_t> bytes = Written(doc);
  ASSERT_EQ(bytes.size(), 8u);
  EXPECT_EQ(bytes[0], 'I');
  EXPECT_EQ(Le16(bytes, 2), 42);
  EXPECT_EQ(Le32(bytes, 4), 0u);
}

TEST(OrvZTiffExifWriter, ValueLayoutsAndAscendingEntries) {
  OrvZTiffExif doc;
  doc.SetByteOrder(false);
  OrvZTiffExifIFD ifd;
  const uint16_t shorts[3] = {1, 2, 3};
  const uint8_t five[5] = {9, 8, 7, 6, 5};
  OrvZTiffExifTag t;
  t.SetShorts(700, shorts, 3);
  ifd.InsertTag(t, -1);
  t.SetBytes(600, five, 5);
  ifd.InsertTag(t, -1);
  ifd.InsertTag(Ascii(500, "ab"), -1);  // appended at the end, out of order
  ASSERT_EQ(doc.InsertIFD(ifd, -1), 0);
  const std::vector<uint8_t> b = Written(doc);
  ASSERT_EQ(Le32(b, 4), 8u);
  ASSERT_EQ(Le16(b, 8), 3);
  const size_t e = 10;
  EXPECT_EQ(Le16(b, e), 500);
  EXPECT_EQ(Le16(b, e + 12), 600);
  EXPECT_EQ(Le16(b, e + 24), 700);
  EXPECT_EQ(std::memcmp(&b[e + 8], "ab\0\0", 4), 0);  // inline
  const uint32_t bytesAt = Le32(b, e + 12 + 8);
  const uint32_t shortsAt = Le32(b, e + 24 + 8);
  EXPECT_EQ(bytesAt, 8u + 2 + 36 + 4);
  EXPECT_EQ(shortsAt, bytesAt + 6);  // five bytes and a pad byte
  EXPECT_EQ(b[bytesAt + 5], 0);
  EXPECT_EQ(Le16(b, shortsAt + 4), 3);
  EXPECT_EQ(b.size(), shortsAt + 6u);
}

TEST(OrvZTiffExifWriter, UnwritableDirectoriesFail) {
  struct Case {
    const char* what;
    OrvZTiffExifIFD ifd;
  };
  OrvZTiffExifTag countZero;
  countZero.Reset(300, 4, 0);
  OrvZTiffExifTag unknown = Long(301, 1);
  unknown.m_ulType = 0;
  std::vector<Case> cases;
  cases.push_back({"empty directory", OrvZTiffExifIFD()});
  cases.push_back({"count 0", IFDWith({countZero})});
  cases.push_back({"unknown type", IFDWith({unknown})});
  for (Case& c : cases) {
    OrvZTiffExif doc;
    ASSERT_EQ(doc.InsertIFD(c.ifd, -1), 0);
    OrvZBufferINT8U out;
    EXPECT_EQ(doc.WriteToBuffer(&out), kFailed) << c.what;
  }
}

TEST(OrvZTiffExifWriter, RoundTripAtPosition100) {
  OrvZTiffExif doc;
  doc.SetByteOrder(true);
  ASSERT_EQ(doc.InsertIFD(IFDWith({Ascii(271, "Maker"), Short(274, 6)}), -1), 0);
  OrvZTiffExifTag exposure;
  exposure.SetRational(33434, 1, 125);
  ASSERT_EQ(doc.InsertExifIFD(IFDWith({exposure, Ascii(36867, "2024:01:02 03:04:05")}), -1), 0);
  ASSERT_EQ(doc.InsertInteropIFD(IFDWith({Ascii(1, "R98")}), -1), 0);
  const uint8_t version[4] = {2, 3, 0, 0};
  OrvZTiffExifTag gps;
  gps.SetBytes(0, version, 4);
  ASSERT_EQ(doc.InsertGPSIFD(IFDWith({gps}), -1), 0);
  OrvZStorageMemoryWrite out;
  const std::vector<uint8_t> lead(100, 0xAA);
  int32_t n = 100;
  ASSERT_EQ(out.Write(lead.data(), &n), 0);
  ASSERT_EQ(doc.Write(&out), 0);
  std::vector<uint8_t> bytes(out.GetData(), out.GetData() + out.GetSize());
  EXPECT_EQ(bytes[100], 'M');
  EXPECT_EQ(bytes[107], 8);

  OrvZStorageMemBrowse in(bytes.data(), static_cast<int32_t>(bytes.size()));
  ASSERT_EQ(in.Seek(100, OrvZStorage::ORIGIN_START), 0);
  OrvZTiffExif back;
  ASSERT_EQ(back.Read(&in), 0);
  EXPECT_EQ(back.GetTiffHeaderPosition(), 100);
  EXPECT_EQ(Describe(back), Describe(doc));

  // read -> write -> read gives the same document again.
  OrvZBufferINT8U again;
  ASSERT_EQ(back.WriteToBuffer(&again), 0);
  OrvZStorageMemBrowse in2(again.m_pData, again.m_lCount);
  OrvZTiffExif third;
  ASSERT_EQ(third.Read(&in2), 0);
  EXPECT_EQ(Describe(third), Describe(back));
}

TEST(OrvZTiffExifWriter, NoInteropDropsItsPointerAndUnpairedSubIFDsWriteTheFirst) {
  OrvZTiffExif doc;
  ASSERT_EQ(doc.InsertIFD(IFDWith({Short(274, 1)}), -1), 0);
  ASSERT_EQ(doc.InsertExifIFD(IFDWith({Long(40965, 1234), Short(41729, 1)}), -1), 0);
  ASSERT_EQ(doc.InsertSubIFD(IFDWith({Long(254, 0)}), -1), 0);
  ASSERT_EQ(doc.InsertSubIFD(IFDWith({Long(254, 1)}), -1), 0);
  const std::vector<uint8_t> bytes = Written(doc);
  EXPECT_EQ(doc.GetExifTag(nullptr, 0, 40965, nullptr), kFailed);
  OrvZStorageMemBrowse in(bytes.data(), static_cast<int32_t>(bytes.size()));
  OrvZTiffExif back;
  ASSERT_EQ(back.Read(&in), 0);
  EXPECT_EQ(back.GetInteropIFDCount(), 0);
  ASSERT_EQ(back.GetSubIFDCount(), 1);
  int32_t kind = -1;
  ASSERT_EQ(back.GetSubIFDTagInt(&kind, 0, 254), 0);
  EXPECT_EQ(kind, 0);
  OrvZTiffExifTag pointer;
  ASSERT_EQ(back.GetTag(&pointer, 0, 330, nullptr), 0);
  EXPECT_EQ(pointer.m_ulCount, 1u);
}

TEST(OrvZTiffExifWriter, ThumbnailByteCountIsSetFromTheBytesWritten) {
  OrvZTiffExif doc;
  ASSERT_EQ(doc.InsertIFD(IFDWith({Short(274, 1)}), -1), 0);
  OrvZBufferINT8U jpeg;
  jpeg.Alloc(5, true);
  std::memcpy(jpeg.m_pData, "\xFF\xD8\x01\xFF\xD9", 5);
  ASSERT_EQ(doc.SetThumbnailJpeg(&jpeg, 72, 72), 0);
  ASSERT_EQ(doc.RemoveTag(1, 514), 0);  // a document that lacks the length
  const std::vector<uint8_t> bytes = Written(doc);
  OrvZStorageMemBrowse in(bytes.data(), static_cast<int32_t>(bytes.size()));
  OrvZTiffExif back;
  back.SetHasThumbnail(true);
  ASSERT_EQ(back.Read(&in), 0);
  ASSERT_EQ(back.GetThumbnailSize(), 5);
  EXPECT_EQ(std::memcmp(back.m_thumbnail.m_pData, jpeg.m_pData, 5), 0);
}

TEST(OrvZTiffExifWriter, ImageDataIsAlignedInWholeFiles) {
  OrvZTiffExif doc;
  doc.SetByteOrder(false);
  doc.m_lImageDataAlignment = 4;
  OrvZTiffExifIFD ifd = IFDWith({Long(256, 3), Long(257, 1), Short(258, 8), Short(259, 1), Short(262, 1), Long(273, 0),
                                 Long(278, 1), Long(279, 3)});
  OrvZTiffExifTag odd;
  odd.SetBytes(305, reinterpret_cast<const uint8_t*>("abcd"), 4);  // 4 x 1: inline
  ifd.SetTag(odd);
  OrvZTiffExifTag three;
  three.SetBytes(50000, reinterpret_cast<const uint8_t*>("abcdefg"), 7);  // 7 + pad
  ifd.SetTag(three);
  ASSERT_EQ(doc.InsertIFD(ifd, -1), 0);
  OrvZTiffExifIFD* ref = doc.GetIFDRef(0, nullptr);
  ref->m_imageData.Alloc(3, true);
  std::memcpy(ref->m_imageData.m_pData, "\x10\x20\x30", 3);
  OrvZStorageMemoryWrite out;
  ASSERT_EQ(doc.WriteWithImageData(&out), 0);
  std::vector<uint8_t> bytes(out.GetData(), out.GetData() + out.GetSize());
  OrvZStorageMemBrowse in(bytes.data(), static_cast<int32_t>(bytes.size()));
  OrvZTiffExif back;
  ASSERT_EQ(back.Read(&in), 0);
  int32_t offset = 0;
  ASSERT_EQ(back.GetTagInt(&offset, 0, 273), 0);
  EXPECT_EQ(offset % 4, 0);
  EXPECT_EQ(bytes[offset], 0x10);
  EXPECT_EQ(bytes.size(), static_cast<size_t>(offset + 3));
  // Header 8, ten entries (2 + 120 + 4), one 7-byte value padded to 8: the directory ends at 142
  // and two zero bytes bring the data to 144.
  EXPECT_EQ(offset, 144);
  EXPECT_EQ(bytes[142], 0);
  EXPECT_EQ(bytes[143], 0);
}

// ---- setters and builders -------------------------------------------------------------------------

TEST(OrvZTiffExifSetters, RationalsFromDoubles) {
  struct Case {
    double value;
    uint32_t numerator;
    uint32_t denominator;
  };
  for (const Case& c :
       std::vector<Case>{{1.5, 98304, 65536}, {-2, 0, 0}, {70000.0, 4294967295u, 65536}, {0, 0, 65536}}) {
    const OrvZTiffExifRational r = OrvZTiffExif::RationalFromDouble(c.value);
    EXPECT_EQ(r.numerator, c.numerator) << c.value;
    EXPECT_EQ(r.denominator, c.denominator) << c.value;
  }
}

TEST(OrvZTiffExifSetters, OrientationOnlyReplacesAnExistingTag) {
  OrvZTiffExif doc;
  ASSERT_EQ(doc.InsertIFD(IFDWith({Long(256, 1)}), -1), 0);
  EXPECT_EQ(doc.SetOrientation(6, 0), 1);
  EXPECT_EQ(doc.GetTagCount(0), 1);
  ASSERT_EQ(doc.InsertIFD(IFDWith({Short(274, 1)}), -1), 0);
  EXPECT_EQ(doc.SetOrientation(8, 1), 0);
  int32_t v = 0;
  ASSERT_EQ(doc.GetTagInt(&v, 1, 274), 0);
  EXPECT_EQ(v, 8);
}

TEST(OrvZTiffExifSetters, ByteOrderSwapsAUnicodeCommentAndBack) {
  OrvZTiffExif doc;
  doc.SetByteOrder(false);
  const uint8_t comment[12] = {'U', 'N', 'I', 'C', 'O', 'D', 'E', 0, 'A', 0, 'B', 0};
  OrvZTiffExifTag t;
  t.SetUndefined(37510, comment, 12);
  ASSERT_EQ(doc.InsertExifIFD(IFDWith({t}), -1), 0);
  doc.SetByteOrder(false);  // same order: untouched
  OrvZTiffExifTag got;
  ASSERT_EQ(doc.GetExifTag(&got, 0, 37510, nullptr), 0);
  EXPECT_EQ(std::memcmp(got.m_value.m_pData, comment, 12), 0);
  doc.SetByteOrder(true);
  ASSERT_EQ(doc.GetExifTag(&got, 0, 37510, nullptr), 0);
  EXPECT_EQ(got.m_value.m_pData[8], 0);
  EXPECT_EQ(got.m_value.m_pData[9], 'A');
  EXPECT_TRUE(doc.IsBigEndian());
  doc.SetByteOrder(false);
  ASSERT_EQ(doc.GetExifTag(&got, 0, 37510, nullptr), 0);
  EXPECT_EQ(std::memcmp(got.m_value.m_pData, comment, 12), 0);
}

TEST(OrvZTiffExifSetters, Sensitivity) {
  OrvZTiffExif doc;
  ASSERT_EQ(doc.InsertExifIFD(OrvZTiffExifIFD(), -1), 0);
  EXPECT_EQ(doc.SetSensitivity(70000, 0), 0);
  EXPECT_EQ(doc.GetExifTagCount(0), 0);
  EXPECT_EQ(doc.SetSensitivity(70000, 3), 0);
  int32_t v = 0;
  ASSERT_EQ(doc.GetExifTagInt(&v, 0, 34855), 0);
  EXPECT_EQ(v, 65535);
  ASSERT_EQ(doc.GetExifTagInt(&v, 0, 34867), 0);
  EXPECT_EQ(v, 70000);
  EXPECT_EQ(doc.GetExifTag(nullptr, 0, 34865, nullptr), kFailed);
  EXPECT_EQ(doc.GetExifTag(nullptr, 0, 34864, nullptr), kFailed);
}

TEST(OrvZTiffExifSetters, DateTexts) {
  OrvZString date("keep");
  OrvZString time("keep");
  OrvZTiffExif::FormatIptcDateTime(&date, &time, 1700000000);
  const std::string d = date.GetString();
  const std::string t = time.GetString();
  ASSERT_EQ(d.size(), 8u);
  EXPECT_EQ(d.find_first_not_of("0123456789"), std::string::npos);
  ASSERT_EQ(t.size(), 11u);
  EXPECT_EQ(t.substr(6), "+0000");
  EXPECT_EQ(t.substr(0, 6).find_first_not_of("0123456789"), std::string::npos);
  OrvZString exif;
  OrvZTiffExif::FormatDateTime(&exif, 1700000000);
  EXPECT_EQ(std::string(exif.GetString()).size(), 19u);
  EXPECT_EQ(exif.GetString()[4], ':');
}

TEST(OrvZTiffExifSetters, ThumbnailBuilders) {
  OrvZTiffExif doc;
  OrvZBufferINT8U jpeg;
  jpeg.Alloc(4, true);
  EXPECT_EQ(doc.SetThumbnailJpeg(&jpeg, 72, 72), kFailed);  // no main IFD
  ASSERT_EQ(doc.InsertIFD(IFDWith({Long(256, 1)}), -1), 0);
  ASSERT_EQ(doc.SetThumbnailJpeg(&jpeg, 300, 200), 0);
  ASSERT_EQ(doc.GetIFDCount(), 2);
  std::vector<uint16_t> ids;
  for (int32_t j = 0; j < doc.GetTagCount(1); ++j) ids.push_back(doc.GetIFDRef(1, nullptr)->GetTagPtr(j)->m_usTagID);
  EXPECT_EQ(ids, (std::vector<uint16_t>{259, 282, 283, 296, 513, 514}));
  EXPECT_TRUE(doc.HasJpegThumbnail());
  OrvZBufferINT8U empty;
  ASSERT_EQ(doc.SetThumbnailJpeg(&empty, 1, 1), 0);
  EXPECT_EQ(doc.GetThumbnailSize(), 0);
  EXPECT_EQ(doc.GetTagCount(1), 6);

  OrvZBufferINT8U rgb;
  rgb.Alloc(160 * 120 * 3, true);
  std::memset(rgb.m_pData, 7, rgb.m_lCount);
  ASSERT_EQ(doc.RemoveTag(1, 296), 0);
  ASSERT_EQ(doc.SetThumbnailImage(&rgb, 160, 120, -1, -1), 0);
  OrvZTiffExifTag t;
  ASSERT_EQ(doc.GetTag(&t, 1, 273, nullptr), 0);
  EXPECT_EQ(t.m_ulCount, 120u);
  ASSERT_EQ(doc.GetTag(&t, 1, 279, nullptr), 0);
  ASSERT_EQ(t.m_ulCount, 120u);
  uint32_t count = 0;
  std::memcpy(&count, t.m_value.m_pData + 4 * 119, 4);
  EXPECT_EQ(count, 480u);
  ASSERT_EQ(doc.GetTag(&t, 1, 282, nullptr), 0);
  uint32_t rational[2] = {};
  std::memcpy(rational, t.m_value.m_pData, 8);
  EXPECT_EQ(rational[0], 72u);
  int32_t unit = 0;
  ASSERT_EQ(doc.GetTagInt(&unit, 1, 296), 0);
  EXPECT_EQ(unit, 2);
  EXPECT_EQ(doc.GetTag(nullptr, 1, 513, nullptr), kFailed);

  // The uncompressed thumbnail survives a write and a read.
  const std::vector<uint8_t> bytes = Written(doc);
  OrvZStorageMemBrowse in(bytes.data(), static_cast<int32_t>(bytes.size()));
  OrvZTiffExif back;
  back.SetHasThumbnail(true);
  ASSERT_EQ(back.Read(&in), 0);
  ASSERT_EQ(back.GetThumbnailSize(), 160 * 120 * 3);
  EXPECT_TRUE(back.HasUncompressedThumbnail());
  EXPECT_EQ(back.m_thumbnail.m_pData[160 * 120 * 3 - 1], 7);
}

TEST(OrvZTiffExifSetters, MultiPictureIndex) {
  OrvZTiffExif doc;
  ASSERT_EQ(doc.InsertIFD(IFDWith({Long(256, 1)}), -1), 0);
  EXPECT_EQ(doc.MakeMpfIndex(3, 1, 2, 3), kFailed);
  EXPECT_EQ(doc.GetTagCount(0), 1);
  ASSERT_EQ(doc.MakeMpfIndex(0, 5000, 0, 0), 0);
  ASSERT_EQ(doc.GetIFDCount(), 1);
  EXPECT_EQ(doc.GetTagCount(0), 3);
  OrvZTiffExifTag entry;
  ASSERT_EQ(doc.GetTag(&entry, 0, 45058, nullptr), 0);
  ASSERT_EQ(entry.m_ulCount, 16u);
  EXPECT_EQ(std::memcmp(entry.m_value.m_pData, "\x00\x00\x03\x20", 4), 0);
  ASSERT_EQ(doc.MakeMpfIndex(1, 5000, 700, 5100), 0);
  ASSERT_EQ(doc.GetTag(&entry, 0, 45058, nullptr), 0);
  EXPECT_EQ(entry.m_ulCount, 32u);
}

// ---- maker-note bytes -----------------------------------------------------------------------------

class HeaderMakerNote : public OrvZTiffExifWithMakerNote {
 public:
  int32_t FindMakerNoteIFD(const uint8_t* bytes, int32_t length) override {
    return length >= 24 && std::memcmp(bytes, "TESTNOTE", 8) == 0 ? 24 : 2147483647;
  }
  int32_t GetMakerNoteIFDOffset() override { return 24; }
  int16_t WriteMakerNoteHeader(OrvZStorage* storage) override {
    uint8_t header[24] = {'T', 'E', 'S', 'T', 'N', 'O', 'T', 'E'};
    return static_cast<int16_t>(storage->WriteExact(header, 24));
  }
};

TEST(OrvZTiffExifMakerNote, BytesTagAndDirectoryHooks) {
  HeaderMakerNote doc;
  OrvZBufferINT8U bytes;
  EXPECT_EQ(doc.BuildMakerNoteBytes(&bytes, 0), kFailed);  // no tags
  OrvZTiffExifTag tag = Short(1, 5);
  EXPECT_EQ(doc.BuildMakerNoteTag(&tag, 0), kFailed);
  EXPECT_EQ(tag.m_usTagID, 1);

  EXPECT_EQ(doc.SetMakerNoteTag(Short(1, 5), 1), -1);
  EXPECT_EQ(doc.GetMakerNoteTagCount(), 0);
  ASSERT_EQ(doc.SetMakerNoteTag(Short(2, 6), 0), 0);
  ASSERT_EQ(doc.SetMakerNoteTag(Short(1, 5), 0), 0);
  ASSERT_EQ(doc.BuildMakerNoteBytes(&bytes, 0), 0);
  ASSERT_EQ(bytes.m_lCount, 54);
  EXPECT_EQ(std::memcmp(bytes.m_pData, "TESTNOTE", 8), 0);

  // A failed directory read changes nothing.
  doc.m_lMakerNoteBase = 77;
  const uint8_t broken[3] = {5, 0, 1};
  OrvZStorageMemBrowse in(broken, 3);
  EXPECT_NE(doc.ReadMakerNoteIFD(&in, true, 0, true, 0, true), 0);
  EXPECT_EQ(doc.m_lMakerNoteBase, 77);
  EXPECT_EQ(doc.m_bSkipMakerNote, 0);
  EXPECT_EQ(doc.GetMakerNoteTagCount(), 2);

  // Written and read back through the maker's own reader.
  doc.SetByteOrder(false);
  ASSERT_EQ(doc.InsertIFD(IFDWith({Short(274, 1)}), -1), 0);
  ASSERT_EQ(doc.InsertExifIFD(IFDWith({Short(41729, 1)}), -1), 0);
  OrvZStorageMemoryWrite out;
  ASSERT_EQ(doc.Write(&out), 0);
  std::vector<uint8_t> file(out.GetData(), out.GetData() + out.GetSize());
  OrvZStorageMemBrowse in2(file.data(), static_cast<int32_t>(file.size()));
  HeaderMakerNote back;
  ASSERT_EQ(back.Read(&in2), 0);
  ASSERT_EQ(back.GetMakerNoteTagCount(), 2);
  int32_t v = 0;
  ASSERT_EQ(back.GetMakerNoteTagInt(&v, 0, 2), 0);
  EXPECT_EQ(v, 6);
}

}  // namespace

namespace {

TEST(OrvZTiffExifSetters, TagSettersAndSettings) {
  OrvZTiffExifTag tag;
  ASSERT_EQ(tag.SetString(270, OrvZString("")), 0);
  EXPECT_EQ(tag.m_ulType, 2u);
  ASSERT_EQ(tag.m_ulCount, 1u);
  EXPECT_EQ(tag.m_value.m_pData[0], 0);

  tag.SetShort(274, 3);
  OrvZBufferINT8U empty;
  EXPECT_EQ(tag.SetBytes(700, empty), -1);
  EXPECT_EQ(tag.m_usTagID, 274);
  EXPECT_EQ(tag.m_ulCount, 1u);
  OrvZBufferOrvZTiffExifRational noRationals;
  EXPECT_EQ(tag.SetRationals(282, noRationals), kFailed);
  EXPECT_EQ(tag.m_usTagID, 274);

  ASSERT_EQ(tag.SetCurrentDateTime(306), 0);
  EXPECT_EQ(tag.m_ulCount, 20u);
  EXPECT_EQ(tag.m_value.m_pData[4], ':');
  EXPECT_EQ(tag.m_value.m_pData[10], ' ');

  OrvZIniFileIOSection section;
  EXPECT_EQ(OrvZTiffExif::GetIniInt(&section, "Rating", 7), 7);
  ASSERT_EQ(OrvZTiffExif::SetIniInt(&section, "Rating", -3), 0);
  EXPECT_EQ(OrvZTiffExif::GetIniInt(&section, "Rating", 7), -3);
  EXPECT_EQ(OrvZTiffExif::GetIniInt(nullptr, "Rating", 7), 7);
  EXPECT_EQ(OrvZTiffExif::SetIniInt(nullptr, "Rating", 1), -1);
}

}  // namespace

namespace {

TEST(OrvZTiffExifWriter, LaterIFDsLoseSubDirectoryPointersTheWriteDoesNotFill) {
  OrvZTiffExif doc;
  ASSERT_EQ(doc.InsertIFD(IFDWith({Short(274, 1)}), -1), 0);
  ASSERT_EQ(doc.InsertIFD(IFDWith({Long(256, 8), Long(34665, 5000), Long(34853, 6000), Long(330, 7000)}), -1), 0);
  const std::vector<uint8_t> bytes = Written(doc);
  OrvZStorageMemBrowse in(bytes.data(), static_cast<int32_t>(bytes.size()));
  OrvZTiffExif back;
  ASSERT_EQ(back.Read(&in), 0);
  ASSERT_EQ(back.GetIFDCount(), 2);
  EXPECT_EQ(back.GetTagCount(1), 1);
  EXPECT_EQ(back.GetExifIFDCount(), 0);
}

}  // namespace

namespace {

// A 3 x 3 grey image in three strips of one row (three bytes each, odd), byte counts of the given
// type; the strips' offsets start as zero placeholders.
OrvZTiffExif OddStripImage(int32_t alignment, uint32_t countType) {
  OrvZTiffExif doc;
  doc.SetByteOrder(true);
  doc.m_lImageDataAlignment = alignment;
  OrvZTiffExifTag counts;
  if (countType == OrvZTiffExifTag::TYPE_SHORT) {
    const uint16_t strips[3] = {3, 3, 3};
    counts.SetShorts(279, strips, 3);
  } else {
    const uint32_t strips[3] = {3, 3, 3};
    counts.SetLongs(279, strips, 3);
  }
  OrvZTiffExifTag offsets;
  const uint32_t zero[3] = {0, 0, 0};
  offsets.SetLongs(273, zero, 3);
  EXPECT_EQ(doc.InsertIFD(IFDWith({Long(256, 3), Long(257, 3), Short(258, 8), Short(259, 1), Short(262, 1), offsets,
                                   Long(278, 1), counts}),
                          -1),
            0);
  OrvZTiffExifIFD* ifd = doc.GetIFDRef(0, nullptr);
  ifd->m_imageData.Alloc(9, true);
  std::memcpy(ifd->m_imageData.m_pData, "ABCDEFGHI", 9);
  return doc;
}

TEST(OrvZTiffExifWriter, OddStripsAreWrittenOneByOneUnderEveryAlignment) {
  struct Case {
    int32_t alignment;
    uint32_t countType;
  };
  for (const Case& c :
       {Case{1, OrvZTiffExifTag::TYPE_LONG}, Case{2, OrvZTiffExifTag::TYPE_LONG}, Case{4, OrvZTiffExifTag::TYPE_LONG},
        Case{2, OrvZTiffExifTag::TYPE_SHORT}, Case{4, OrvZTiffExifTag::TYPE_SHORT}}) {
    SCOPED_TRACE(testing::Message() << "alignment " << c.alignment << ", count type " << c.countType);
    OrvZTiffExif doc = OddStripImage(c.alignment, c.countType);
    OrvZStorageMemoryWrite out;
    ASSERT_EQ(doc.WriteWithStrips(&out), 0);
    std::vector<uint8_t> bytes(out.GetData(), out.GetData() + out.GetSize());
    OrvZStorageMemBrowse in(bytes.data(), static_cast<int32_t>(bytes.size()));
    OrvZTiffExif back;
    ASSERT_EQ(back.Read(&in), 0);
    ASSERT_EQ(back.ReadImageData(&in), 0);
    const OrvZBufferINT8U& data = back.GetIFDRef(0, nullptr)->m_imageData;
    ASSERT_EQ(data.m_lCount, 9);
    EXPECT_EQ(std::memcmp(data.m_pData, "ABCDEFGHI", 9), 0);
    OrvZBufferINT32U at;
    ASSERT_EQ(back.GetIFDRef(0, nullptr)->GetStripOffsets(&at), 0);
    ASSERT_EQ(at.m_lCount, 3);
    for (int32_t s = 0; s < 3; ++s) {
      EXPECT_EQ(at.m_pData[s] % static_cast<uint32_t>(c.alignment), 0u) << s;
      EXPECT_EQ(std::memcmp(&bytes[at.m_pData[s]], "ABCDEFGHI" + 3 * s, 3), 0) << s;
      // Each strip follows the previous one with no more padding than the alignment needs.
      if (s > 0) {
        EXPECT_LT(at.m_pData[s] - (at.m_pData[s - 1] + 3), static_cast<uint32_t>(c.alignment)) << s;
      }
    }
    EXPECT_EQ(bytes.size(), at.m_pData[2] + 3u);
  }
}

TEST(OrvZTiffExifWriter, WholeFilesWithSubIFDsAndLaterIFDsKeepTheirLength) {
  // A SubIFD and a second main IFD with odd strips, the second still holding an Exif pointer from
  // its source: the length computed beforehand must match what both whole-file writers write.
  for (bool strips : {false, true}) {
    for (int32_t alignment : {1, 2, 4}) {
      SCOPED_TRACE(testing::Message() << (strips ? "strips" : "block") << ", alignment " << alignment);
      OrvZTiffExif doc = OddStripImage(alignment, OrvZTiffExifTag::TYPE_LONG);
      OrvZTiffExif other = OddStripImage(alignment, OrvZTiffExifTag::TYPE_SHORT);
      OrvZTiffExifIFD second(*other.GetIFDRef(0, nullptr));
      second.SetTag(Long(34665, 4000));
      ASSERT_EQ(doc.InsertIFD(second, -1), 0);
      ASSERT_EQ(doc.InsertSubIFD(*other.GetIFDRef(0, nullptr), -1), 0);
      OrvZStorageMemoryWrite out;
      ASSERT_EQ(strips ? doc.WriteWithStrips(&out) : doc.WriteWithImageData(&out), 0);
      std::vector<uint8_t> bytes(out.GetData(), out.GetData() + out.GetSize());
      OrvZStorageMemBrowse in(bytes.data(), static_cast<int32_t>(bytes.size()));
      OrvZTiffExif back;
      ASSERT_EQ(back.Read(&in), 0);
      ASSERT_EQ(back.ReadImageData(&in), 0);
      ASSERT_EQ(back.GetIFDCount(), 2);
      ASSERT_EQ(back.GetSubIFDCount(), 1);
      EXPECT_EQ(back.GetExifIFDCount(), 0);
      for (OrvZTiffExifIFD* ifd :
           {back.GetIFDRef(0, nullptr), back.GetIFDRef(1, nullptr), back.GetSubIFDRef(0, nullptr)}) {
        ASSERT_EQ(ifd->m_imageData.m_lCount, 9);
        EXPECT_EQ(std::memcmp(ifd->m_imageData.m_pData, "ABCDEFGHI", 9), 0);
      }
    }
  }
}

TEST(OrvZTiffExifWriter, AlignedDataOfLaterIFDsFollowsTheirOwnDirectories) {
  // Each later IFD's directory goes between the data before it and its own data, so the padding
  // in front of its data depends on the directory's size modulo the alignment.
  for (bool strips : {false, true}) {
    for (int32_t length = 1; length <= 4; ++length) {
      for (bool sizeTwoModFour : {false, true}) {
        SCOPED_TRACE(testing::Message() << (strips ? "strips" : "block") << ", first data " << length
                                        << (sizeTwoModFour ? ", odd-word directory" : ""));
        OrvZTiffExif doc;
        doc.m_lImageDataAlignment = 4;
        for (int32_t i = 0; i < 2; ++i) {
          OrvZTiffExifIFD ifd = IFDWith({Long(256, 1), Long(257, 1), Short(258, 8), Short(259, 1), Short(262, 1),
                                         Long(273, 0), Long(278, 1), Long(279, i == 0 ? length : 3)});
          if (i == 1 && sizeTwoModFour) ifd.SetTag(Ascii(305, "abcde"));  // six bytes out of line
          ASSERT_EQ(doc.InsertIFD(ifd, -1), 0);
          OrvZTiffExifIFD* ref = doc.GetIFDRef(i, nullptr);
          ref->m_imageData.Alloc(i == 0 ? length : 3, true);
          std::memcpy(ref->m_imageData.m_pData, i == 0 ? "WXYZ" : "abc", i == 0 ? length : 3);
        }
        OrvZStorageMemoryWrite out;
        ASSERT_EQ(strips ? doc.WriteWithStrips(&out) : doc.WriteWithImageData(&out), 0);
        std::vector<uint8_t> bytes(out.GetData(), out.GetData() + out.GetSize());
        OrvZStorageMemBrowse in(bytes.data(), static_cast<int32_t>(bytes.size()));
        OrvZTiffExif back;
        ASSERT_EQ(back.Read(&in), 0);
        ASSERT_EQ(back.ReadImageData(&in), 0);
        ASSERT_EQ(back.GetIFDRef(1, nullptr)->m_imageData.m_lCount, 3);
        EXPECT_EQ(std::memcmp(back.GetIFDRef(1, nullptr)->m_imageData.m_pData, "abc", 3), 0);
        int32_t offset = 0;
        ASSERT_EQ(back.GetTagInt(&offset, 1, 273), 0);
        EXPECT_EQ(offset % 4, 0);
      }
    }
  }
}

}  // namespace

namespace {

TEST(OrvZTiffExifWriter, DuplicatePointerTagsOfADamagedSourceAreNotWritten) {
  OrvZTiffExif doc;
  ASSERT_EQ(doc.InsertIFD(IFDWith({Short(274, 1)}), -1), 0);
  OrvZTiffExifIFD exif = IFDWith({Short(41729, 1)});
  exif.InsertTag(Long(40965, 9000), -1);
  exif.InsertTag(Long(40965, 9100), -1);
  ASSERT_EQ(doc.InsertExifIFD(exif, -1), 0);
  const std::vector<uint8_t> bytes = Written(doc);
  OrvZStorageMemBrowse in(bytes.data(), static_cast<int32_t>(bytes.size()));
  OrvZTiffExif back;
  ASSERT_EQ(back.Read(&in), 0);
  EXPECT_EQ(back.GetExifTagCount(0), 1);
}

}  // namespace
