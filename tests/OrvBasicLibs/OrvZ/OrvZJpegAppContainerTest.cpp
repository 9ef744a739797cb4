#include "OrvBasicLibs/OrvZ/OrvZIptcRecord.h"
#include "OrvBasicLibs/OrvZ/OrvZJpegAppContainer.h"
#include "OrvBasicLibs/OrvZ/OrvZPSImageResource.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExif.h"
#include "tests/support/FailingAllocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Pattern(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t k = 0; k < n; ++k) v[k] = static_cast<uint8_t>(k * 7 + k / 251);
  return v;
}

std::vector<uint8_t> SegmentBytes(OrvZJpegAppContainer& c, int32_t app, int32_t position) {
  OrvZBufferINT8U out;
  EXPECT_EQ(c.GetSegment(app, &out, position), 0);
  return out.m_pData != nullptr ? std::vector<uint8_t>(out.m_pData, out.m_pData + out.m_lCount)
                                : std::vector<uint8_t>();
}

OrvZBufferINT8U* Buffer(OrvZBufferINT8U& b, const std::vector<uint8_t>& bytes) {
  b.Alloc(static_cast<int32_t>(bytes.size()), true);
  if (!bytes.empty()) std::memcpy(b.m_pData, bytes.data(), bytes.size());
  return &b;
}

std::vector<uint8_t> Prefix(const std::vector<uint8_t>& v, size_t n) {
  return std::vector<uint8_t>(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n < v.size() ? n : v.size()));
}

// A document with Make in IFD 0 and an Exif IFD with ExposureTime.
void FillDocument(OrvZTiffExif& doc) {
  OrvZTiffExifIFD empty;
  ASSERT_EQ(doc.InsertIFD(empty, -1), 0);
  ASSERT_EQ(doc.InsertExifIFD(empty, -1), 0);
  ASSERT_EQ(doc.SetMake("Maker", 0), 0);
  OrvZTiffExifTag tag;
  tag.SetRational(33434, 1, 250);
  ASSERT_EQ(doc.SetExifTag(tag, 0), 0);
}

}  // namespace

TEST(OrvZJpegAppContainer, SegmentAccessAndBadNumbers) {
  OrvZJpegAppContainer c;
  int32_t position = -1;
  EXPECT_EQ(c.AddSegment(16, &position), nullptr);
  EXPECT_EQ(c.AddSegment(-1, &position), nullptr);
  EXPECT_EQ(c.GetSegmentCount(16), -1);
  for (int i = 0; i < 3; ++i) {
    OrvZBufferINT8U* b = c.AddSegment(4, &position);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(position, i);
    Buffer(*b, {static_cast<uint8_t>('a' + i)});
  }
  EXPECT_EQ(c.GetSegmentCount(4), 3);
  OrvZBufferINT8U out;
  EXPECT_EQ(c.GetSegment(4, &out, 3), 1);  // one past the end is 1, not -1
  EXPECT_EQ(c.GetSegment(4, &out, -1), 1);
  EXPECT_EQ(c.GetSegment(16, &out, 0), -1);

  EXPECT_EQ(c.RemoveSegment(16, -1), -1);
  EXPECT_EQ(c.RemoveSegment(16, 0), -3);
  EXPECT_EQ(c.RemoveSegment(4, 3), -2);
  EXPECT_EQ(c.RemoveSegment(4, -2), -2);
  ASSERT_EQ(c.RemoveSegment(4, 1), 0);
  EXPECT_EQ(SegmentBytes(c, 4, 1), std::vector<uint8_t>{'c'});  // later segments move down
  ASSERT_EQ(c.RemoveSegment(4, -1), 0);
  EXPECT_EQ(c.GetSegmentCount(4), 0);
}

TEST(OrvZJpegAppContainer, GetSegmentRefusesAStoredPayloadTooLongToWrite) {
  OrvZJpegAppContainer c;
  OrvZBufferINT8U* b = c.AddSegment(9, nullptr);
  ASSERT_NE(b, nullptr);
  Buffer(*b, Pattern(65532));
  OrvZBufferINT8U out;
  EXPECT_EQ(c.GetSegment(9, &out, 0), -1);
  // The used length, when set, is the payload length.
  b->m_lUsedCount = 10;
  ASSERT_EQ(c.GetSegment(9, &out, 0), 0);
  EXPECT_EQ(out.m_lCount, 10);
}

TEST(OrvZJpegAppContainer, AddSegmentData) {
  OrvZJpegAppContainer c;
  OrvZBufferINT8U header;
  Buffer(header, {'H', 0});
  const std::vector<uint8_t> data = {1, 2, 3};
  ASSERT_EQ(c.AddSegmentData(2, data.data(), 3, &header), 0);
  ASSERT_EQ(c.AddSegmentData(2, data.data(), 2, nullptr), 0);
  EXPECT_EQ(SegmentBytes(c, 2, 0), (std::vector<uint8_t>{'H', 0, 1, 2, 3}));
  EXPECT_EQ(SegmentBytes(c, 2, 1), (std::vector<uint8_t>{1, 2}));
  // No data empties the list of that number instead of adding.
  ASSERT_EQ(c.AddSegmentData(2, nullptr, 5, &header), 0);
  EXPECT_EQ(c.GetSegmentCount(2), 0);
  const std::vector<uint8_t> big = Pattern(65530);
  EXPECT_EQ(c.AddSegmentData(3, big.data(), 65530, &header), -1);
  EXPECT_EQ(c.GetSegmentCount(3), 0);
  ASSERT_EQ(c.AddSegmentData(3, big.data(), 65529, &header), 0);
  EXPECT_EQ(c.AddSegmentData(16, data.data(), 3, nullptr), -1);
}

TEST(OrvZJpegAppContainer, ExifSizeLimit) {
  const std::vector<uint8_t> stream = Pattern(65526);
  OrvZJpegAppContainer c;
  ASSERT_EQ(c.SetExif(stream.data(), 65525), 0);
  const std::vector<uint8_t> payload = SegmentBytes(c, 1, 0);
  ASSERT_EQ(payload.size(), 65531u);
  EXPECT_EQ(Prefix(payload, 6), (std::vector<uint8_t>{'E', 'x', 'i', 'f', 0, 0}));
  EXPECT_EQ(std::vector<uint8_t>(payload.begin() + 6, payload.end()), Prefix(stream, 65525));
  // Too long: APP1 is emptied (the earlier segment too) and the caller told to shrink.
  EXPECT_EQ(c.SetExif(stream.data(), 65526), -102);
  EXPECT_EQ(c.GetSegmentCount(1), 0);
  ASSERT_EQ(c.SetExif(stream.data(), 10), 0);
  ASSERT_EQ(c.SetExif(nullptr, 10), 0);
  EXPECT_EQ(c.GetSegmentCount(1), 0);
}

TEST(OrvZJpegAppContainer, XmpSizeLimit) {
  OrvZJpegAppContainer c;
  OrvZBufferINT8U packet;
  Buffer(packet, Pattern(65502));
  ASSERT_EQ(c.SetXmp(&packet), 0);
  const std::vector<uint8_t> payload = SegmentBytes(c, 1, 0);
  ASSERT_EQ(payload.size(), 65531u);
  EXPECT_EQ(std::string(payload.begin(), payload.begin() + 29), std::string("http://ns.adobe.com/xap/1.0/\0", 29));
  Buffer(packet, Pattern(65503));
  EXPECT_EQ(c.SetXmp(&packet), -1);
  EXPECT_EQ(c.GetSegmentCount(1), 1);  // refused before anything was added
}

TEST(OrvZJpegAppContainer, IccProfileChunks) {
  const struct {
    size_t length;
    std::vector<size_t> chunks;
  } cases[] = {{1, {1}}, {65517, {65517}}, {65518, {65517, 1}}, {150000, {65517, 65517, 18966}}};
  for (const auto& c : cases) {
    const std::vector<uint8_t> profile = Pattern(c.length);
    OrvZJpegAppContainer container;
    ASSERT_EQ(container.SetIccProfileData(profile.data(), static_cast<int32_t>(c.length)), 0);
    ASSERT_EQ(container.GetSegmentCount(2), static_cast<int32_t>(c.chunks.size()));
    std::vector<uint8_t> joined;
    for (size_t i = 0; i < c.chunks.size(); ++i) {
      const std::vector<uint8_t> payload = SegmentBytes(container, 2, static_cast<int32_t>(i));
      ASSERT_EQ(payload.size(), 14 + c.chunks[i]);
      EXPECT_EQ(std::string(payload.begin(), payload.begin() + 12), std::string("ICC_PROFILE\0", 12));
      EXPECT_EQ(payload[12], i + 1);
      EXPECT_EQ(payload[13], c.chunks.size());
      joined.insert(joined.end(), payload.begin() + 14, payload.end());
    }
    EXPECT_EQ(joined, profile) << c.length;
  }
}

TEST(OrvZJpegAppContainer, IccProfileOfMoreThan255ChunksIsRefusedWhole) {
  const int32_t most = 255 * 65517;
  std::vector<uint8_t> profile(static_cast<size_t>(most) + 1, 0x5A);
  OrvZJpegAppContainer c;
  OrvZBufferINT8U* mpf = c.AddSegment(2, nullptr);
  Buffer(*mpf, {'M', 'P', 'F', 0});
  // A chunk number byte that wrapped to 0 would write an unreadable profile.
  EXPECT_EQ(c.SetIccProfileData(profile.data(), most + 1), -1);
  ASSERT_EQ(c.GetSegmentCount(2), 1);
  EXPECT_EQ(SegmentBytes(c, 2, 0), (std::vector<uint8_t>{'M', 'P', 'F', 0}));
  ASSERT_EQ(c.SetIccProfileData(profile.data(), most), 0);
  EXPECT_EQ(c.GetSegmentCount(2), 256);
  OrvZBufferINT8U last;
  ASSERT_EQ(c.GetSegment(2, &last, 255), 0);
  EXPECT_EQ(last.m_pData[12], 255);
  EXPECT_EQ(last.m_pData[13], 255);
}

TEST(OrvZJpegAppContainer, IccProfileFromADocument) {
  OrvZJpegAppContainer c;
  OrvZTiffExif doc;
  ASSERT_EQ(c.SetIccProfile(&doc), 0);
  EXPECT_EQ(c.GetSegmentCount(2), 0);
  const std::vector<uint8_t> profile = Pattern(300);
  ASSERT_EQ(doc.SetIccProfileBytes(profile.data(), 300), 0);
  ASSERT_EQ(c.SetIccProfile(&doc), 0);
  ASSERT_EQ(c.GetSegmentCount(2), 1);
  EXPECT_EQ(SegmentBytes(c, 2, 0).size(), 314u);
  ASSERT_EQ(c.SetIccProfile(nullptr), 0);
  EXPECT_EQ(c.GetSegmentCount(2), 0);
}

TEST(OrvZJpegAppContainer, ExifAndXmpSplitsTag700IntoItsOwnSegment) {
  OrvZTiffExif doc;
  FillDocument(doc);
  OrvZJpegAppContainer withoutXmp;
  ASSERT_EQ(withoutXmp.SetExifAndXmp(&doc), 0);
  ASSERT_EQ(withoutXmp.GetSegmentCount(1), 1);

  OrvZTiffExifTag xmp;
  const std::string packet = "<x:xmpmeta/>";
  xmp.SetBytes(700, reinterpret_cast<const uint8_t*>(packet.data()), static_cast<uint32_t>(packet.size()));
  ASSERT_EQ(doc.SetTag(xmp, 0), 0);
  OrvZJpegAppContainer c;
  ASSERT_EQ(c.SetExifAndXmp(&doc), 0);
  ASSERT_EQ(c.GetSegmentCount(1), 2);
  const std::vector<uint8_t> exif = SegmentBytes(c, 1, 0);
  EXPECT_EQ(exif, SegmentBytes(withoutXmp, 1, 0));  // the Exif stream no longer carries tag 700
  const std::vector<uint8_t> second = SegmentBytes(c, 1, 1);
  EXPECT_EQ(std::string(second.begin() + 29, second.end()), packet);
  // The caller's document keeps its tag.
  OrvZTiffExifTag still;
  EXPECT_EQ(doc.GetTag(&still, 0, 700, nullptr), 0);

  // The Exif stream reads back as the document.
  OrvZTiffExif back;
  OrvZStorageMemBrowse s(exif.data() + 6, static_cast<int32_t>(exif.size() - 6));
  ASSERT_EQ(back.Read(&s), 0);
  EXPECT_DOUBLE_EQ(back.GetExposureTime(), 1.0 / 250);
}

TEST(OrvZJpegAppContainer, MpfSegment) {
  OrvZTiffExif doc;
  FillDocument(doc);
  OrvZJpegAppContainer c;
  ASSERT_EQ(c.SetMpf(&doc), 0);
  ASSERT_EQ(c.GetSegmentCount(2), 1);
  const std::vector<uint8_t> payload = SegmentBytes(c, 2, 0);
  EXPECT_EQ(Prefix(payload, 4), (std::vector<uint8_t>{'M', 'P', 'F', 0}));
  OrvZBufferINT8U stream;
  ASSERT_EQ(doc.WriteToBuffer(&stream), 0);
  EXPECT_EQ(std::vector<uint8_t>(payload.begin() + 4, payload.end()),
            std::vector<uint8_t>(stream.m_pData, stream.m_pData + stream.m_lCount));
  ASSERT_EQ(c.SetMpf(nullptr), 0);
  EXPECT_EQ(c.GetSegmentCount(2), 0);
}

TEST(OrvZJpegAppContainer, PhotoshopResources) {
  OrvZJpegAppContainer c;
  OrvZTiffExif doc;
  OrvZBufferINT8U* stale = c.AddSegment(13, nullptr);
  Buffer(*stale, {1});
  ASSERT_EQ(c.SetPhotoshopResources(&doc), 0);
  EXPECT_EQ(c.GetSegmentCount(13), 0);

  // A record without data sets still gives one resource 1028 with empty data.
  OrvZIptcRecord record;
  ASSERT_EQ(doc.SetIptc(&record), 0);
  ASSERT_EQ(c.SetPhotoshopResources(&doc), 0);
  ASSERT_EQ(c.GetSegmentCount(13), 1);
  const std::vector<uint8_t> payload = SegmentBytes(c, 13, 0);
  EXPECT_EQ(std::string(payload.begin(), payload.begin() + 14), std::string("Photoshop 3.0\0", 14));
  OrvZPSImageResource resources;
  ASSERT_EQ(resources.Parse(payload.data() + 14, static_cast<int32_t>(payload.size() - 14)), 0);
  ASSERT_EQ(resources.GetCount(), 1);
  EXPECT_EQ(resources.FindResource(1028, -1), 0);
}

TEST(OrvZJpegAppContainer, AllocationFailureLeavesNoHalfMadeSegment) {
  OrvZJpegAppContainer c;
  const std::vector<uint8_t> data = Pattern(1000);
  ASSERT_EQ(c.SetExif(data.data(), 10), 0);
  ASSERT_EQ(c.AddSegmentData(2, data.data(), 4, nullptr), 0);
  {
    orvtest::FailingAllocator allocator(-1);
    EXPECT_EQ(c.SetExif(data.data(), 500), -1);
    EXPECT_EQ(c.AddSegmentData(1, data.data(), 500, nullptr), -1);
    EXPECT_EQ(c.GetSegmentCount(1), 1);
    // (Payloads above 128 bytes come from the heap.) The ICC builder empties APP2 instead, so no profile is ever left
    // half written.
    EXPECT_EQ(c.SetIccProfileData(data.data(), 1000), -1);
    EXPECT_EQ(c.GetSegmentCount(2), 0);
  }
  EXPECT_EQ(SegmentBytes(c, 1, 0).size(), 16u);
}
