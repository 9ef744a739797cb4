#include "OrvBasicLibs/OrvZ/OrvZcmsProfileWriter.h"

#include "OrvBasicLibs/OrvZ/OrvZStorageMemoryWrite.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementCurve.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementXYZ.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsProfileAdobeRGB.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsProfileData.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsProfileSRGB.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Holder = OrvZObjContainer<OrvZcmsProfile::OrvZcmsElement>;

uint32_t Get32(const Bytes& b, size_t at) {
  return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}

Bytes WrittenBytes(OrvZcmsProfileWriter* writer, bool* ok = nullptr) {
  OrvZStorageMemoryWrite out;
  const bool written = writer->Write(&out);
  if (ok != nullptr) *ok = written;
  Bytes bytes(static_cast<size_t>(out.GetSize()));
  out.Seek(0, OrvZStorage::ORIGIN_START);
  int32_t length = static_cast<int32_t>(bytes.size());
  if (length > 0) out.Read(bytes.data(), &length);
  return bytes;
}

OrvZcmsProfileHead MonitorHeader() {
  OrvZcmsProfileHead head;
  OrvZcmsInitHeader(&head);
  OrvZcmsInitMonitorHeader(&head, nullptr);
  return head;
}

// The built-in profile's bytes as its writer writes them.
template <class Reference>
Bytes BuiltInBytes() {
  Reference reference;
  EXPECT_TRUE(reference.Build());
  return WrittenBytes(&reference);
}

int32_t OpenBytes(OrvZcmsProfile* profile, const Bytes& bytes) {
  profile->SetProfileData(OrvZcmsProfileData(bytes.data(), static_cast<int32_t>(bytes.size())));
  return profile->Open(OrvZcmsProfile::MODE_READ);
}

}  // namespace

TEST(OrvZcmsProfileWriterTest, AHeaderWithoutTagsWritesA132ByteProfile) {
  OrvZcmsProfileWriter writer;
  const OrvZcmsProfileHead head = MonitorHeader();
  EXPECT_EQ(writer.SetHeader(&head), -1);  // not open for writing
  ASSERT_EQ(writer.Open(OrvZcmsProfile::MODE_WRITE), 0);
  ASSERT_EQ(writer.SetHeader(&head), 0);
  bool ok = false;
  const Bytes bytes = WrittenBytes(&writer, &ok);
  EXPECT_TRUE(ok);
  ASSERT_EQ(bytes.size(), 132u);
  EXPECT_EQ(Get32(bytes, 0), 132u);
  EXPECT_EQ(Get32(bytes, 128), 0u);
  EXPECT_EQ(Get32(bytes, 36), OrvZcmsSig("acsp"));
  EXPECT_EQ(Get32(bytes, 48), OrvZcmsSig("ORV "));
  EXPECT_EQ(Get32(bytes, 80), OrvZcmsSig("ORV "));
  EXPECT_EQ(Get32(bytes, 8), 0x02100000u);
  EXPECT_EQ(Get32(bytes, 68), 0xF6D6u);
}

TEST(OrvZcmsProfileWriterTest, TagsAndALinkAreLaidOutBehindTheTable) {
  OrvZcmsProfileWriter writer;
  ASSERT_EQ(writer.Open(OrvZcmsProfile::MODE_WRITE), 0);
  const OrvZcmsProfileHead head = MonitorHeader();
  ASSERT_EQ(writer.SetHeader(&head), 0);
  OrvZcmsProfile::OrvZcmsElementCurve curve;
  curve.SetGamma(2.2);
  OrvZcmsProfile::OrvZcmsElementXYZ xyz;
  xyz.Set(0.5, 1.0, -0.5);
  EXPECT_FALSE(writer.AddLink(OrvZcmsSig("gTRC"), OrvZcmsSig("rTRC")));  // no target yet
  ASSERT_TRUE(writer.AddTag(OrvZcmsSig("rTRC"), &curve));
  ASSERT_TRUE(writer.AddTag(OrvZcmsSig("wtpt"), &xyz));
  ASSERT_TRUE(writer.AddLink(OrvZcmsSig("gTRC"), OrvZcmsSig("rTRC")));
  EXPECT_FALSE(writer.AddLink(OrvZcmsSig("gTRC"), OrvZcmsSig("rTRC")));  // exists already
  bool ok = false;
  const Bytes bytes = WrittenBytes(&writer, &ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(bytes.size(), 204u);
  EXPECT_EQ(Get32(bytes, 0), 204u);
  EXPECT_EQ(Get32(bytes, 128), 3u);
  const uint32_t table[3][3] = {
      {OrvZcmsSig("rTRC"), 168, 14}, {OrvZcmsSig("wtpt"), 184, 20}, {OrvZcmsSig("gTRC"), 168, 14}};
  for (size_t i = 0; i < 3; ++i) {
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(Get32(bytes, 132 + 12 * i + 4 * k), table[i][k]) << i << "," << k;
  }
  EXPECT_EQ(bytes[180], 0x02);  // gamma 2.2 as u8Fixed8
  EXPECT_EQ(bytes[181], 0x33);
  EXPECT_EQ(bytes[182], 0);  // zero fill to the next multiple of 4
  EXPECT_EQ(Get32(bytes, 192), 0x8000u);
  EXPECT_EQ(Get32(bytes, 200), 0xFFFF8000u);

  // What was written opens as a profile, and the writer itself reads back while open.
  OrvZcmsProfile profile;
  ASSERT_EQ(OpenBytes(&profile, bytes), 0);
  Holder holder;
  ASSERT_EQ(profile.GetElement(OrvZcmsSig("gTRC"), &holder), 0);
  EXPECT_DOUBLE_EQ(static_cast<OrvZcmsProfile::OrvZcmsElementCurve*>(holder.m_pContents.load())->GetGamma(),
                   2.19921875);
  ASSERT_EQ(writer.GetElement(OrvZcmsSig("gTRC"), &holder), 0);
  EXPECT_EQ(holder.m_pContents.load()->GetRefCount(), 1);
  EXPECT_TRUE(writer.HasTag(OrvZcmsSig("wtpt")));
}

TEST(OrvZcmsProfileWriterTest, SetTagKeepsThePlaceAndSettersFollowTheRules) {
  OrvZcmsProfileWriter writer;
  EXPECT_FALSE(writer.SetRedGamma(1.0));  // closed
  ASSERT_EQ(writer.Open(OrvZcmsProfile::MODE_WRITE), 0);
  const OrvZcmsProfileHead head = MonitorHeader();
  ASSERT_EQ(writer.SetHeader(&head), 0);
  ASSERT_TRUE(writer.SetRedGamma(1.8));
  ASSERT_TRUE(writer.SetWhitePoint(0.9642, 1.0, 0.8249));
  ASSERT_TRUE(writer.SetRedGamma(300.0));
  ASSERT_TRUE(writer.SetDescription(OrvZString("Mine")));
  EXPECT_EQ(writer.IndexOf(OrvZcmsSig("rTRC")), 0);
  EXPECT_EQ(writer.IndexOf(OrvZcmsSig("desc")), 2);
  EXPECT_EQ(writer.GetTagData(0)[12], 0xFF);  // 300 stored as FF FF
  EXPECT_EQ(writer.GetTagData(0)[13], 0xFF);
  EXPECT_EQ(writer.GetTagSize(2), 90u + 5u);
  OrvZString text;
  EXPECT_TRUE(writer.GetTagText(OrvZcmsSig("desc"), &text));
  EXPECT_STREQ(text.GetString(), "Mine");
  ASSERT_EQ(writer.Close(), 0);
  EXPECT_EQ(writer.GetTagCount(), 3);  // closing keeps the tags
  EXPECT_EQ(writer.IndexOf(OrvZcmsSig("rTRC")), -1);
  OrvZcmsProfile* clone = writer.Clone();  // a plain profile without data
  EXPECT_EQ(clone->Open(OrvZcmsProfile::MODE_READ), -1);
  delete clone;
}

TEST(OrvZcmsProfileWriterTest, TheSRGBCurveHasItsTellingEntries) {
  OrvZcmsProfileSRGB reference;
  ASSERT_TRUE(reference.Build());
  Holder holder;
  ASSERT_EQ(reference.GetElement(OrvZcmsSig("bTRC"), &holder), 0);
  auto* curve = static_cast<OrvZcmsProfile::OrvZcmsElementCurve*>(holder.m_pContents.load());
  ASSERT_EQ(curve->GetCount(), 1024u);
  const uint32_t expected[][2] = {{0, 0},       {1, 5},        {40, 198},     {41, 203},    {255, 3315},
                                  {512, 14057}, {1000, 62233}, {1022, 65389}, {1023, 65535}};
  for (const auto& e : expected) EXPECT_EQ(curve->GetEntry(e[0]), e[1]) << e[0];
}

TEST(OrvZcmsProfileWriterTest, BuiltInProfilesHaveTheirTagsAndRecogniseThemselves) {
  OrvZcmsProfileSRGB srgb;
  ASSERT_TRUE(srgb.Build());
  EXPECT_EQ(srgb.GetTagCount(), 17);
  EXPECT_EQ(srgb.GetTagEntry(15)->GetLink(), OrvZcmsSig("rTRC"));
  EXPECT_EQ(srgb.GetTagEntry(16)->GetLink(), OrvZcmsSig("rTRC"));
  EXPECT_EQ(srgb.GetTagSize(1), 108u);    // desc
  EXPECT_EQ(srgb.GetTagSize(7), 112u);    // dmnd
  EXPECT_EQ(srgb.GetTagSize(8), 136u);    // dmdd
  EXPECT_EQ(srgb.GetTagSize(9), 134u);    // vued
  EXPECT_EQ(srgb.GetTagSize(14), 2060u);  // rTRC
  EXPECT_EQ(srgb.Open(OrvZcmsProfile::MODE_WRITE), -1);
  EXPECT_TRUE(srgb.IsSRGB());
  EXPECT_FALSE(srgb.IsAdobeRGB(true));

  OrvZcmsProfileAdobeRGB adobe;
  ASSERT_TRUE(adobe.Build());
  EXPECT_EQ(adobe.GetTagCount(), 10);
  EXPECT_EQ(adobe.GetTagSize(1), 107u);
  EXPECT_FALSE(adobe.HasTag(OrvZcmsSig("lumi")));
  EXPECT_TRUE(adobe.IsAdobeRGB(false));  // the reference has no luminance to ask for
  EXPECT_TRUE(adobe.IsAdobeRGB(true));
  EXPECT_FALSE(adobe.IsSRGB());
}

TEST(OrvZcmsProfileWriterTest, WrittenBuiltInProfilesAreRecognisedWhenReadBack) {
  const Bytes srgbBytes = BuiltInBytes<OrvZcmsProfileSRGB>();
  const Bytes adobeBytes = BuiltInBytes<OrvZcmsProfileAdobeRGB>();
  EXPECT_EQ(srgbBytes.size() % 4, 0u);
  EXPECT_EQ(Get32(srgbBytes, 0), srgbBytes.size());
  EXPECT_EQ(Get32(srgbBytes, 52), OrvZcmsSig("sRGB"));
  EXPECT_EQ(Get32(srgbBytes, 40), OrvZcmsSig("MSFT"));
  EXPECT_EQ(Get32(adobeBytes, 40), OrvZcmsSig("APPL"));
  EXPECT_EQ(Get32(adobeBytes, 52), 0u);

  OrvZcmsProfile srgb;
  ASSERT_EQ(OpenBytes(&srgb, srgbBytes), 0);
  EXPECT_TRUE(srgb.IsSRGB());
  EXPECT_FALSE(srgb.IsAdobeRGB(false));
  EXPECT_STREQ(srgb.GetDescription().GetString(), "sRGB IEC61966-2.1");
  OrvZcmsProfile adobe;
  ASSERT_EQ(OpenBytes(&adobe, adobeBytes), 0);
  EXPECT_TRUE(adobe.IsAdobeRGB(false));
  EXPECT_FALSE(adobe.IsSRGB());
  EXPECT_FALSE(OrvZcmsProfile().IsSRGB());  // closed
}

TEST(OrvZcmsProfileWriterTest, ACurveOfAnotherLengthDoesNotMatchSRGB) {
  // The sRGB reference with 256-entry curves (other description texts would not matter).
  OrvZcmsProfileSRGB changed;
  ASSERT_TRUE(changed.Build());
  changed.Close();
  OrvZcmsProfileWriter writer;
  ASSERT_EQ(writer.Open(OrvZcmsProfile::MODE_WRITE), 0);
  const OrvZcmsProfileHead head = MonitorHeader();
  ASSERT_EQ(writer.SetHeader(&head), 0);
  ASSERT_TRUE(writer.BuildSRGB());
  ASSERT_TRUE(writer.SetDescription(OrvZString("Another name")));
  EXPECT_TRUE(writer.IsSRGB());
  OrvZcmsProfile::OrvZcmsElementCurve shortCurve;
  shortCurve.SetCount(256);
  ASSERT_TRUE(writer.SetTag(OrvZcmsSig("rTRC"), &shortCurve));
  EXPECT_FALSE(writer.IsSRGB());
}

TEST(OrvZcmsProfileWriterTest, AGammaFarFromAdobeRGBDoesNotMatch) {
  OrvZcmsProfileWriter writer;
  ASSERT_EQ(writer.Open(OrvZcmsProfile::MODE_WRITE), 0);
  const OrvZcmsProfileHead head = MonitorHeader();
  ASSERT_EQ(writer.SetHeader(&head), 0);
  ASSERT_TRUE(writer.BuildAdobeRGB());
  ASSERT_TRUE(writer.SetGreenGamma(2.21));  // 0x0235, within 0.022 of 2.1992
  EXPECT_TRUE(writer.IsAdobeRGB(false));
  ASSERT_TRUE(writer.SetGreenGamma(2.25));
  EXPECT_FALSE(writer.IsAdobeRGB(false));
}
