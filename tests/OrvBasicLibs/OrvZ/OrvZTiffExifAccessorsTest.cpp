#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExif.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifWithMakerNote.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int16_t kFailed = static_cast<int16_t>(0xFFFF);
constexpr int32_t kNoInt = static_cast<int32_t>(0x80000000u);
constexpr double kNoValue = -1e10;

OrvZTiffExifTag Short(uint16_t id, uint16_t v) {
  OrvZTiffExifTag t;
  t.SetShort(id, v);
  return t;
}
OrvZTiffExifTag Shorts(uint16_t id, std::vector<uint16_t> v) {
  OrvZTiffExifTag t;
  t.SetShorts(id, v.data(), static_cast<uint32_t>(v.size()));
  return t;
}
OrvZTiffExifTag Long(uint16_t id, uint32_t v) {
  OrvZTiffExifTag t;
  t.SetLong(id, v);
  return t;
}
OrvZTiffExifTag Rational(uint16_t id, uint32_t n, uint32_t d) {
  OrvZTiffExifTag t;
  t.SetRational(id, n, d);
  return t;
}
OrvZTiffExifTag SRational(uint16_t id, int32_t n, int32_t d) {
  OrvZTiffExifTag t;
  t.SetSRational(id, n, d);
  return t;
}
OrvZTiffExifTag Ascii(uint16_t id, const char* s) {
  OrvZTiffExifTag t;
  t.SetAscii(id, s);
  return t;
}
OrvZTiffExifTag Undefined(uint16_t id, std::vector<uint8_t> v) {
  OrvZTiffExifTag t;
  t.SetUndefined(id, v.data(), static_cast<uint32_t>(v.size()));
  return t;
}
OrvZTiffExifTag Bytes(uint16_t id, std::vector<uint8_t> v) {
  OrvZTiffExifTag t;
  t.SetBytes(id, v.data(), static_cast<uint32_t>(v.size()));
  return t;
}

// A document with one main IFD, one Exif IFD, one Interoperability IFD and one SubIFD.
class Doc {
 public:
  explicit Doc(bool bigEndian = true) {
    d.SetByteOrder(bigEndian);
    OrvZTiffExifIFD empty;
    d.InsertIFD(empty, -1);
    d.InsertExifIFD(empty, -1);
    d.InsertInteropIFD(empty, -1);
    d.InsertSubIFD(empty, -1);
  }
  Doc& Main(const OrvZTiffExifTag& t) {
    EXPECT_EQ(d.SetTag(t, 0), 0);
    return *this;
  }
  Doc& Exif(const OrvZTiffExifTag& t) {
    EXPECT_EQ(d.SetExifTag(t, 0), 0);
    return *this;
  }
  Doc& Interop(const OrvZTiffExifTag& t) {
    EXPECT_EQ(d.SetInteropTag(t, 0), 0);
    return *this;
  }
  Doc& Sub(const OrvZTiffExifTag& t) {
    EXPECT_EQ(d.SetSubIFDTag(t, 0), 0);
    return *this;
  }
  OrvZTiffExif d;
};

std::vector<uint8_t> BufferBytes(const OrvZBufferINT8U& b) {
  return b.m_pData != nullptr ? std::vector<uint8_t>(b.m_pData, b.m_pData + b.m_lCount) : std::vector<uint8_t>();
}

// A minimal TIFF (big-endian) whose IFD0 has only a Make tag.
std::vector<uint8_t> TiffWithMake() {
  std::vector<uint8_t> t = {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 1, 15, 0, 2, 0, 0, 0, 4, 'A', 'B', 'C', 0, 0, 0, 0, 0};
  return t;
}

std::vector<uint8_t> JpegAround(const std::vector<uint8_t>& tiff, uint16_t width, uint16_t height) {
  std::vector<uint8_t> j = {0xFF, 0xD8, 0xFF, 0xE1};
  const size_t n = tiff.size() + 8;
  j.push_back(static_cast<uint8_t>(n >> 8));
  j.push_back(static_cast<uint8_t>(n));
  j.insert(j.end(), {'E', 'x', 'i', 'f', 0, 0});
  j.insert(j.end(), tiff.begin(), tiff.end());
  j.insert(j.end(), {0xFF, 0xC0, 0, 11, 8, static_cast<uint8_t>(height >> 8), static_cast<uint8_t>(height),
                     static_cast<uint8_t>(width >> 8), static_cast<uint8_t>(width), 1, 1, 0x11, 0});
  j.insert(j.end(), {0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 0x3F, 0, 0x12, 0x34, 0xFF, 0xD9});
  return j;
}

}  // namespace

// ---- main IFD and SubIFD tags ------------------------------------------------------------------------

TEST(OrvZTiffExifAccessors, ImageSizeFallsBackToTheJpegFrameOnlyForJpegSources) {
  std::vector<uint8_t> jpeg = JpegAround(TiffWithMake(), 640, 480);
  OrvZTiffExif fromJpeg;
  OrvZStorageMemBrowse js(jpeg.data(), static_cast<int32_t>(jpeg.size()));
  ASSERT_EQ(fromJpeg.Read(&js), 0);
  EXPECT_EQ(fromJpeg.GetImageWidth(0, false), 640);
  EXPECT_EQ(fromJpeg.GetImageLength(0, false), 480);

  std::vector<uint8_t> tiff = TiffWithMake();
  OrvZTiffExif fromTiff;
  OrvZStorageMemBrowse ts(tiff.data(), static_cast<int32_t>(tiff.size()));
  ASSERT_EQ(fromTiff.Read(&ts), 0);
  EXPECT_EQ(fromTiff.GetImageWidth(0, false), kNoInt);
  EXPECT_EQ(fromTiff.GetImageLength(0, false), kNoInt);

  // A tag that is present wins over the frame; the SubIFD form reads the SubIFD.
  ASSERT_EQ(fromJpeg.SetTag(Long(256, 4000), 0), 0);
  EXPECT_EQ(fromJpeg.GetImageWidth(0, false), 4000);
  Doc doc;
  doc.Sub(Long(256, 6000));
  EXPECT_EQ(doc.d.GetImageWidth(0, true), 6000);
  EXPECT_EQ(doc.d.GetSubIFDImageWidth(0), 6000);
  EXPECT_EQ(doc.d.GetImageWidth(0, false), kNoInt);
}

TEST(OrvZTiffExifAccessors, NewSubfileTypeKeepsOnlyTheReducedBitExcept65540) {
  const struct {
    uint32_t value;
    int32_t expected;
  } cases[] = {{0, 0}, {1, 1}, {3, 1}, {4, 0}, {65540, 65540}, {65541, 1}};
  for (const auto& c : cases) {
    Doc doc;
    doc.Main(Long(254, c.value)).Sub(Long(254, c.value));
    EXPECT_EQ(doc.d.GetNewSubfileType(0), c.expected) << c.value;
    EXPECT_EQ(doc.d.GetSubIFDNewSubfileType(0), c.expected) << c.value;
  }
  Doc empty;
  EXPECT_EQ(empty.d.GetNewSubfileType(0), -1);
  EXPECT_EQ(empty.d.GetNewSubfileType(1), -1);
}

TEST(OrvZTiffExifAccessors, IntegerDefaultsForMissingTagsAndBadIndexes) {
  Doc doc;
  EXPECT_EQ(doc.d.GetBitsPerSample(0), kNoInt);
  EXPECT_EQ(doc.d.GetCompression(0), -1);
  EXPECT_EQ(doc.d.GetSamplesPerPixel(0), kNoInt);
  EXPECT_EQ(doc.d.GetJPEGInterchangeFormat(0), kNoInt);
  EXPECT_EQ(doc.d.GetSubIFDCompression(0), -1);
  doc.Main(Short(259, 7)).Main(Rational(278, 5, 0));
  EXPECT_EQ(doc.d.GetCompression(0), 7);
  EXPECT_EQ(doc.d.GetCompression(1), -1);
  // A rational with a zero denominator cannot be read as an integer.
  EXPECT_EQ(doc.d.GetRowsPerStrip(0), kNoInt);
}

TEST(OrvZTiffExifAccessors, StripOffsetsWidenShortsAndRefuseOtherTypes) {
  Doc doc;
  doc.Main(Shorts(273, {8, 520}));
  OrvZBufferINT32U offsets;
  ASSERT_EQ(doc.d.GetStripOffsets(&offsets, 0), 0);
  ASSERT_EQ(offsets.m_lCount, 2);
  EXPECT_EQ(offsets.m_pData[0], 8u);
  EXPECT_EQ(offsets.m_pData[1], 520u);

  OrvZTiffExifTag rational;
  const OrvZTiffExifRational values[2] = {{8, 1}, {520, 1}};
  rational.SetRationals(273, values, 2);
  doc.Main(rational);
  EXPECT_EQ(doc.d.GetStripOffsets(&offsets, 0), kFailed);

  doc.Main(Rational(532, 0, 1));
  EXPECT_EQ(doc.d.GetReferenceBlackWhite(&offsets, 0), kFailed);
  doc.Main(Bytes(279, {3, 4}));
  ASSERT_EQ(doc.d.GetStripByteCounts(&offsets, 0), 0);
  EXPECT_EQ(offsets.m_pData[1], 4u);
}

TEST(OrvZTiffExifAccessors, LensMakeIsReadFromIFD0Only) {
  Doc doc;
  doc.Exif(Ascii(42035, "LensCo"));
  OrvZString make;
  EXPECT_EQ(doc.d.GetLensMake(&make), kFailed);
  doc.Main(Ascii(42035, "Other"));
  ASSERT_EQ(doc.d.GetLensMake(&make), 0);
  EXPECT_STREQ(make.GetString(), "Other");
}

TEST(OrvZTiffExifAccessors, BayerPatternCodes) {
  const struct {
    std::vector<uint16_t> dims;
    std::vector<uint8_t> colours;
    int32_t expected;
  } cases[] = {
      {{2, 2}, {0, 1, 1, 2}, 0}, {{2, 2}, {1, 0, 2, 1}, 1},     {{2, 2}, {1, 2, 0, 1}, 2},
      {{2, 2}, {2, 1, 1, 0}, 3}, {{2, 2}, {0, 0, 1, 2}, -1},    {{2, 3}, {1, 0, 2, 1, 1, 0}, -1},
      {{2, 2}, {1, 0, 2}, -1},   {{2, 2, 2}, {1, 0, 2, 1}, -1},
  };
  for (const auto& c : cases) {
    Doc doc;
    doc.Sub(Shorts(33421, c.dims)).Sub(Bytes(33422, c.colours));
    EXPECT_EQ(doc.d.GetSubIFDBayerPattern(0), c.expected) << static_cast<int>(c.colours[0]);
  }
  Doc doc;
  doc.Sub(Shorts(33421, {2, 3}));
  int32_t columns = 0;
  int32_t rows = 0;
  ASSERT_EQ(doc.d.GetSubIFDCFARepeatPatternDim(&columns, &rows, 0), 0);
  EXPECT_EQ(rows, 2);  // the tag stores rows first
  EXPECT_EQ(columns, 3);
  doc.Sub(Shorts(33421, {2, 2, 2}));
  EXPECT_EQ(doc.d.GetSubIFDCFARepeatPatternDim(&columns, &rows, 0), kFailed);
}

TEST(OrvZTiffExifAccessors, OrientationAngles) {
  const struct {
    uint16_t orientation;
    int32_t angle;
    uint8_t mirrored;
  } cases[] = {{1, 0, 0}, {2, 0, 1}, {3, 180, 0}, {4, 180, 1}, {5, -90, 1}, {6, 90, 0}, {7, 90, 1}, {8, -90, 0}};
  for (const auto& c : cases) {
    Doc doc;
    doc.Main(Short(274, c.orientation));
    int32_t angle = 12345;
    uint8_t mirrored = 7;
    ASSERT_EQ(doc.d.GetOrientationAngle(&angle, &mirrored, 0), 0) << c.orientation;
    EXPECT_EQ(angle, c.angle) << c.orientation;
    EXPECT_EQ(mirrored, c.mirrored) << c.orientation;
  }
  for (uint16_t bad : {0, 9}) {
    Doc doc;
    doc.Main(Short(274, bad));
    int32_t angle = 12345;
    uint8_t mirrored = 7;
    EXPECT_EQ(doc.d.GetOrientationAngle(&angle, &mirrored, 0), -1);
    EXPECT_EQ(angle, 12345);
    EXPECT_EQ(mirrored, 7);
  }
}

TEST(OrvZTiffExifAccessors, InteroperabilityTags) {
  Doc doc;
  doc.Interop(Rational(4097, 3000, 1)).Interop(Rational(4098, 3000, 0));
  doc.Interop(Ascii(1, "R98")).Interop(Undefined(2, {'0', '1', '0', '0'}));
  EXPECT_EQ(doc.d.GetRelatedImageWidth(), 3000);
  EXPECT_EQ(doc.d.GetRelatedImageLength(), -1);
  EXPECT_STREQ(doc.d.GetInteroperabilityIndexText().GetString(), "R98");
  EXPECT_STREQ(doc.d.GetInteroperabilityVersionText().GetString(), "0100");
}

TEST(OrvZTiffExifAccessors, SensitivityTagsNeedTheirOwnTypes) {
  Doc doc;
  doc.Exif(Long(34864, 2)).Exif(Short(34865, 100)).Exif(Long(34866, 400)).Exif(Long(34867, 800));
  EXPECT_EQ(doc.d.GetSensitivityType(), 0);  // LONG where SHORT belongs
  EXPECT_EQ(doc.d.GetStandardOutputSensitivity(), 0);
  EXPECT_EQ(doc.d.GetRecommendedExposureIndex(), 400);
  EXPECT_EQ(doc.d.GetISOSpeed(), 800);
}

TEST(OrvZTiffExifAccessors, ThumbnailJpegOrBitmap) {
  OrvZTiffExif doc;
  ASSERT_EQ(doc.InsertIFD(OrvZTiffExifIFD(), -1), 0);
  const uint8_t rgb[6] = {1, 2, 3, 4, 5, 6};
  OrvZBufferINT8U bitmap;
  ASSERT_NE(bitmap.Alloc(6, true), nullptr);
  std::memcpy(bitmap.m_pData, rgb, 6);
  ASSERT_EQ(doc.SetThumbnailImage(&bitmap, 2, 1, 72, 72), 0);
  OrvZBufferINT8U out;
  ASSERT_NE(out.Alloc(1, true), nullptr);
  out.m_pData[0] = 99;
  EXPECT_EQ(doc.GetThumbnailJpeg(&out), kFailed);
  ASSERT_EQ(out.m_lCount, 1);
  EXPECT_EQ(out.m_pData[0], 99);  // left as it was
  int32_t w = 0;
  int32_t h = 0;
  ASSERT_EQ(doc.GetThumbnailBitmap(&out, &w, &h), 0);
  EXPECT_EQ(BufferBytes(out), std::vector<uint8_t>(rgb, rgb + 6));
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 1);

  OrvZBufferINT8U jpeg;
  ASSERT_NE(jpeg.Alloc(4, true), nullptr);
  std::memcpy(jpeg.m_pData, "\xFF\xD8\xFF\xD9", 4);
  ASSERT_EQ(doc.SetThumbnailJpeg(&jpeg, 72, 72), 0);
  ASSERT_EQ(doc.GetThumbnailJpeg(&out), 0);
  EXPECT_EQ(BufferBytes(out), BufferBytes(jpeg));
  EXPECT_EQ(doc.GetThumbnailBitmap(&out, &w, &h), kFailed);
}

namespace {

class CodedDocument : public OrvZTiffExifWithMakerNote {
 public:
  explicit CodedDocument(int32_t code) : m_code(code) {}
  int32_t GetClassCode() override { return m_code; }
  int32_t FindMakerNoteIFD(const uint8_t*, int32_t) override { return -1; }
  int32_t GetMakerNoteIFDOffset() override { return 0; }
  int16_t WriteMakerNoteHeader(OrvZStorage*) override { return 0; }
  int32_t GetExifISOValue() override { return m_code == 50 ? 3200 : OrvZTiffExifWithMakerNote::GetExifISOValue(); }

 private:
  int32_t m_code;
};

}  // namespace

TEST(OrvZTiffExifAccessors, MakerTypeNames) {
  const struct {
    int32_t code;
    const char* name;
  } cases[] = {{0, "Base"},  {10, "WithMakerNote"}, {50, "Nikon"},    {121, "Sony ARW"}, {122, "Phase One"},
               {300, "ORV"}, {101, "UNKNOWN"},      {180, "UNKNOWN"}, {-5, "UNKNOWN"}};
  for (const auto& c : cases) {
    CodedDocument doc(c.code);
    EXPECT_STREQ(doc.GetMakerTypeName(), c.name) << c.code;
  }
  OrvZTiffExif plain;
  EXPECT_STREQ(plain.GetMakerTypeName(), "Base");
  CodedDocument empty(10);
  OrvZTiffExifTag tag;
  EXPECT_EQ(empty.GetMakerNoteTagAt(&tag, 0), kFailed);
}

// ---- Exif values ---------------------------------------------------------------------------------------

TEST(OrvZTiffExifAccessors, IsoValueRules) {
  struct Case {
    int32_t ratings;  // -1: absent
    int32_t type, sos, rei, speed;
    int32_t expected;
  };
  const Case cases[] = {
      {65535, 2, 0, 102400, 0, 102400},
      {65535, 0, 80000, 0, 0, 80000},
      {65535, 0, 0, 0, 0, 65535},
      {0, 0, 0, 0, 0, kNoInt},
      {200, 2, 0, 102400, 0, 200},
      {-1, 3, 100, 200, 6400, 6400},
      {-1, 1, 0, 400, 0, 0},
      {-1, 0, 100, 200, 0, 200},
      {-1, 0, 100, 200, 300, 300},
      {-1, 9, 100, 0, 0, 100},
  };
  for (const Case& c : cases) {
    Doc doc;
    if (c.ratings >= 0) doc.Exif(Short(34855, static_cast<uint16_t>(c.ratings)));
    if (c.type != 0) doc.Exif(Short(34864, static_cast<uint16_t>(c.type)));
    if (c.sos != 0) doc.Exif(Long(34865, c.sos));
    if (c.rei != 0) doc.Exif(Long(34866, c.rei));
    if (c.speed != 0) doc.Exif(Long(34867, c.speed));
    EXPECT_EQ(doc.d.GetExifISOValue(), c.expected) << c.ratings << " type " << c.type;
    EXPECT_EQ(doc.d.GetISOValue(), c.expected);
  }
}

TEST(OrvZTiffExifAccessors, IsoValueComesFromAMakerNoteDocumentOfClass50) {
  for (int32_t code : {50, 80}) {
    Doc doc;
    doc.Exif(Short(34855, 100));
    OrvZObjContainer<OrvZTiffExif> holder;
    holder.SetContents(new CodedDocument(code), 0);
    doc.d.SetMakerNoteHolder(holder);
    EXPECT_EQ(doc.d.GetExifISOValue(), code == 50 ? 3200 : 100) << code;
  }
}

TEST(OrvZTiffExifAccessors, ApexSetFromFNumberExposureTimeAndIso) {
  Doc doc;
  doc.Exif(Rational(33437, 4, 1)).Exif(Rational(33434, 1, 250)).Exif(Short(34855, 100));
  double av = 0, tv = 0, sv = 0, bv = 0, ev = 0;
  doc.d.GetApexSet(&av, &tv, &sv, &bv, &ev);
  EXPECT_NEAR(av, 4.0, 1e-9);
  EXPECT_NEAR(tv, std::log2(250.0), 1e-9);
  EXPECT_NEAR(sv, 5.0, 1e-9);
  EXPECT_NEAR(bv, 4.0 + std::log2(250.0) - 5.0, 1e-9);
  EXPECT_NEAR(ev, 4.0 + std::log2(250.0), 1e-9);

  // A stored brightness wins; outputs are optional.
  doc.Exif(SRational(37379, 3, 1));
  doc.d.GetApexSet(nullptr, nullptr, nullptr, &bv, nullptr);
  EXPECT_DOUBLE_EQ(bv, 3.0);
}

TEST(OrvZTiffExifAccessors, ApexSetEstimatesTheApertureFromTheShutterSpeed) {
  const struct {
    int32_t tv;
    double ev;
  } cases[] = {{12, 20.0}, {10, 18.0}, {8, 14.0}, {6, 10.0}, {3, 7.0}};
  for (const auto& c : cases) {
    Doc doc;
    doc.Exif(SRational(37377, c.tv, 1));
    double av = 0, tv = 0, sv = 0, bv = 0, ev = 0;
    doc.d.GetApexSet(&av, &tv, &sv, &bv, &ev);
    EXPECT_EQ(av, kNoValue);  // the estimate is not handed out as Av
    EXPECT_DOUBLE_EQ(tv, c.tv);
    EXPECT_EQ(sv, kNoValue);
    EXPECT_DOUBLE_EQ(ev, c.ev) << c.tv;
    EXPECT_DOUBLE_EQ(bv, c.ev - 5.0) << c.tv;  // S = 5 without a speed value
  }
  Doc none;
  double av = 0, ev = 0;
  none.d.GetApexSet(&av, nullptr, nullptr, nullptr, &ev);
  EXPECT_EQ(av, kNoValue);
  EXPECT_EQ(ev, kNoValue);
}

TEST(OrvZTiffExifAccessors, FlashBits) {
  Doc doc;
  int32_t mode = -7, function = -7, redEye = -7;
  EXPECT_EQ(doc.d.GetFlash(&mode, &function, &redEye), -1);
  EXPECT_EQ(mode, -7);
  doc.Exif(Short(37385, 0x59));
  EXPECT_EQ(doc.d.GetFlash(&mode, &function, &redEye), 1);
  EXPECT_EQ(mode, 3);
  EXPECT_EQ(function, 0);
  EXPECT_EQ(redEye, 1);
  doc.Exif(Short(37385, 0x27));
  EXPECT_EQ(doc.d.GetFlash(nullptr, &function, nullptr), 7);
  EXPECT_EQ(function, 1);
}

TEST(OrvZTiffExifAccessors, ExifCfaPatternInBothByteOrders) {
  const struct {
    bool big;
    std::vector<uint8_t> bytes;
    int16_t status;
    int32_t columns;
    int32_t kind;
  } cases[] = {
      {false, {2, 0, 2, 0, 0, 1, 1, 2}, 0, 2, 0},
      {false, {0, 2, 0, 2, 0, 1, 1, 2}, 0, 2, 0},  // 512 x 512 read as a big-endian 2 x 2
      {true, {0, 2, 0, 2, 0, 1, 1, 2}, 0, 2, 0},
      {true, {2, 0, 2, 0, 0, 1, 1, 2}, kFailed, -1, -1},
      {false, {0, 2, 0, 2, 0, 1, 1, 2, 9}, kFailed, -1, -1},  // 512 x 512 only with exactly 8 bytes
      {false, {2, 0, 2, 0, 1, 2, 0, 1}, 0, 2, 2},
      {false, {3, 0, 1, 0, 0, 1, 2}, 0, 3, -1},
      {false, {2, 0}, kFailed, -1, -1},
  };
  for (const auto& c : cases) {
    Doc doc(c.big);
    doc.Exif(Undefined(41730, c.bytes));
    int32_t columns = -1, rows = -1;
    OrvZBufferINT8U colours;
    EXPECT_EQ(doc.d.GetExifCFAPattern(&columns, &rows, &colours), c.status);
    EXPECT_EQ(columns, c.columns);
    EXPECT_EQ(doc.d.GetExifCFAPatternKind(), c.kind);
  }
}

TEST(OrvZTiffExifAccessors, ExposureModeFocalPlaneAndTypedValues) {
  Doc doc;
  doc.Exif(Short(41986, 5)).Exif(Rational(41486, 3000, 0)).Exif(Rational(41487, 3000, 2));
  EXPECT_EQ(doc.d.GetExposureMode(), 3);
  EXPECT_EQ(doc.d.GetFocalPlaneXResolution(), 0.0);
  EXPECT_DOUBLE_EQ(doc.d.GetFocalPlaneYResolution(), 1500.0);
  doc.Exif(Long(41986, 1)).Exif(SRational(41486, 3000, 1));
  EXPECT_EQ(doc.d.GetExposureMode(), -1);
  EXPECT_EQ(doc.d.GetFocalPlaneXResolution(), kNoValue);
  doc.Exif(Short(41986, 2));
  EXPECT_EQ(doc.d.GetExposureMode(), 2);

  doc.Exif(Undefined(36864, {'0', '2', '3', '0'})).Exif(Ascii(36867, "2022:03:29 12:18:33"));
  doc.Exif(Rational(33434, 1, 0)).Exif(Rational(33437, 28, 10));
  EXPECT_STREQ(doc.d.GetExifVersion().GetString(), "0230");
  EXPECT_STREQ(doc.d.GetDateTimeOriginal().GetString(), "2022:03:29 12:18:33");
  EXPECT_TRUE(doc.d.GetDateTimeDigitized().IsEmpty());
  EXPECT_EQ(doc.d.GetExposureTime(), kNoValue);
  EXPECT_DOUBLE_EQ(doc.d.GetFNumber(), 2.8);
  EXPECT_EQ(doc.d.GetPixelXDimension(), kNoInt);
}

TEST(OrvZTiffExifAccessors, TimeCodesAndFrameRate) {
  Doc doc;
  doc.Main(Bytes(51043, {0x24, 0x59, 0x37, 0x23, 0, 0, 0, 0}));
  doc.Main(SRational(51044, 30000, 1001));
  int32_t h = 0, m = 0, s = 0, f = 0;
  ASSERT_EQ(doc.d.GetTimeCodes(&h, &m, &s, &f, 0), 0);
  EXPECT_EQ(h, 23);
  EXPECT_EQ(m, 37);
  EXPECT_EQ(s, 59);
  EXPECT_EQ(f, 24);
  EXPECT_EQ(doc.d.GetTimeCodes(&h, &m, nullptr, &f, 0), kFailed);
  double rate = 0;
  ASSERT_EQ(doc.d.GetFrameRate(&rate, 0), 0);
  EXPECT_NEAR(rate, 29.97, 0.001);
  doc.Main(Bytes(51043, {1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(doc.d.GetTimeCodes(&h, &m, &s, &f, 0), kFailed);
}

TEST(OrvZTiffExifAccessors, ExifTagIdTable) {
  EXPECT_EQ(OrvZTiffExif::GetExifTagIdTableSize(), 232);
  EXPECT_EQ(OrvZTiffExif::GetExifTagIdAt(0), 33434);
  EXPECT_EQ(OrvZTiffExif::GetExifTagIdAt(22), 37500);
  EXPECT_EQ(OrvZTiffExif::GetExifTagIdAt(57), 42240);
}

namespace {

// Sets the library's default code page and the system ANSI page for one test.
class CodePages {
 public:
  CodePages(int32_t defaultPage, UINT ansi) : m_default(OrvZString::GetDefaultCodePage()), m_ansi(GetACP()) {
    OrvZString::SetDefaultCodePage(defaultPage);
    EXPECT_TRUE(platform::SetAnsiCodePage(ansi));
  }
  ~CodePages() {
    OrvZString::SetDefaultCodePage(m_default);
    platform::SetAnsiCodePage(m_ansi);
  }

 private:
  int32_t m_default;
  UINT m_ansi;
};

}  // namespace

TEST(OrvZTiffExifAccessors, UserCommentTurnsAnsiTextIntoUtf8OnlyUnderAUtf8Library) {
  const std::vector<uint8_t> stored = {'A', 'S', 'C', 'I', 'I', 0, 0, 0, 'c', 'a', 'f', 0xE9, 0, 'x'};
  {
    CodePages pages(65001, 1252);
    Doc doc;
    doc.Exif(Undefined(37510, stored));
    OrvZBufferINT8U out;
    ASSERT_EQ(doc.d.GetUserComment(&out), 0);
    EXPECT_EQ(BufferBytes(out), (std::vector<uint8_t>{'A', 'S', 'C', 'I', 'I', 0, 0, 0, 'c', 'a', 'f', 0xC3, 0xA9}));
    // Without one of the four prefixes the bytes stay as stored.
    doc.Exif(Undefined(37510, {'X', 'Y', 'Z', 0, 0, 0, 0, 0, 0xE9}));
    ASSERT_EQ(doc.d.GetUserComment(&out), 0);
    EXPECT_EQ(BufferBytes(out), (std::vector<uint8_t>{'X', 'Y', 'Z', 0, 0, 0, 0, 0, 0xE9}));
  }
  {
    CodePages pages(1252, 1252);
    Doc doc;
    doc.Exif(Undefined(37510, stored));
    OrvZBufferINT8U out;
    ASSERT_EQ(doc.d.GetUserComment(&out), 0);
    EXPECT_EQ(BufferBytes(out), stored);
  }
  Doc ascii;
  ascii.Exif(Ascii(37510, "text"));
  OrvZBufferINT8U out;
  EXPECT_EQ(ascii.d.GetUserComment(&out), kFailed);
}
