#include "OrvBasicLibs/OrvZ/OrvZcmsProfile.h"

#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementXYZ.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsProfileData.h"
#include "platform/Memory.h"
#include "tests/OrvBasicLibs/OrvZ/OrvZStringTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using orvztest::DefaultCodePageScope;

namespace {

using Bytes = std::vector<uint8_t>;

void Put32(Bytes& b, size_t at, uint32_t v) {
  if (b.size() < at + 4) b.resize(at + 4);
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(v >> (24 - 8 * k));
}

void Append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

Bytes Sig(const char* s) { return Bytes(s, s + 4); }

struct Tag {
  std::string signature;
  Bytes data;
};

// A profile: header (size field = whole length), count, table and the tags' data in order.
Bytes MakeProfile(const std::vector<Tag>& tags) {
  Bytes b(128, 0);
  Put32(b, 36, 0x61637370);  // "acsp"
  Put32(b, 16, 0x52474220);  // "RGB "
  Put32(b, 128, static_cast<uint32_t>(tags.size()));
  uint32_t offset = static_cast<uint32_t>(132 + 12 * tags.size());
  for (size_t i = 0; i < tags.size(); ++i) {
    Bytes sig = Sig(tags[i].signature.c_str());
    b.insert(b.end(), sig.begin(), sig.end());
    Put32(b, b.size(), offset);
    Put32(b, b.size(), static_cast<uint32_t>(tags[i].data.size()));
    offset += static_cast<uint32_t>(tags[i].data.size());
  }
  for (const Tag& tag : tags) Append(b, tag.data);
  Put32(b, 0, static_cast<uint32_t>(b.size()));
  return b;
}

Bytes XYZTag(uint32_t x, uint32_t y, uint32_t z) {
  Bytes b = Sig("XYZ ");
  b.resize(20, 0);
  Put32(b, 8, x);
  Put32(b, 12, y);
  Put32(b, 16, z);
  return b;
}

Bytes TextDescTag(const char* text) {
  Bytes b = Sig("desc");
  b.resize(8, 0);
  const uint32_t n = static_cast<uint32_t>(std::string(text).size() + 1);
  Put32(b, 8, n);
  b.insert(b.end(), text, text + n);
  b.resize(b.size() + 8 + 3 + 67, 0);
  return b;
}

// A multi-localised text tag with one record per (language, text).
Bytes MlucTag(const std::vector<std::pair<std::string, std::u16string>>& records) {
  Bytes b = Sig("mluc");
  b.resize(16, 0);
  Put32(b, 8, static_cast<uint32_t>(records.size()));
  Put32(b, 12, 12);
  uint32_t offset = static_cast<uint32_t>(16 + 12 * records.size());
  b.resize(offset, 0);
  Bytes texts;
  for (size_t i = 0; i < records.size(); ++i) {
    const size_t at = 16 + 12 * i;
    b[at] = static_cast<uint8_t>(records[i].first[0]);
    b[at + 1] = static_cast<uint8_t>(records[i].first[1]);
    b[at + 2] = 'X';
    b[at + 3] = 'X';
    Put32(b, at + 4, static_cast<uint32_t>(2 * records[i].second.size()));
    Put32(b, at + 8, offset);
    for (char16_t c : records[i].second) {
      texts.push_back(static_cast<uint8_t>(c >> 8));
      texts.push_back(static_cast<uint8_t>(c));
    }
    offset += static_cast<uint32_t>(2 * records[i].second.size());
  }
  Append(b, texts);
  return b;
}

int32_t OpenBytes(OrvZcmsProfile* profile, const Bytes& bytes) {
  OrvZcmsProfileData data(bytes.data(), static_cast<int32_t>(bytes.size()));
  profile->SetProfileData(data);
  return profile->Open(OrvZcmsProfile::MODE_READ);
}

}  // namespace

TEST(OrvZcmsProfileDataTest, ReadsThePlausibleDeclaredSizeAndRestoresThePosition) {
  Bytes block = MakeProfile({{"wtpt", XYZTag(1, 2, 3)}});
  const uint32_t profileSize = static_cast<uint32_t>(block.size());
  block.resize(block.size() + 40, 0xEE);  // other data behind the profile
  OrvZStorageMemBrowse source(block.data(), static_cast<int32_t>(block.size()));
  OrvZcmsProfileData data;
  ASSERT_TRUE(data.ReadFromStorage(&source));
  EXPECT_EQ(data.GetByteCount(), static_cast<int32_t>(profileSize));
  EXPECT_EQ(source.GetPosition(), 0);

  // A size field too small for a header is not trusted: the whole rest is the profile.
  Put32(block, 0, 100);
  ASSERT_TRUE(data.ReadFromStorage(&source));
  EXPECT_EQ(data.GetByteCount(), static_cast<int32_t>(block.size()));

  // A size field beyond the bytes left is refused, the position restored on that exit too.
  source.Seek(8, OrvZStorage::ORIGIN_START);
  Bytes tooBig = block;
  OrvZStorageMemBrowse second(tooBig.data(), static_cast<int32_t>(tooBig.size()));
  Put32(tooBig, 0, static_cast<uint32_t>(tooBig.size() + 1));
  second.Seek(0, OrvZStorage::ORIGIN_START);
  EXPECT_FALSE(data.ReadFromStorage(&second));
  EXPECT_EQ(second.GetPosition(), 0);
  EXPECT_TRUE(data.HasData());
  EXPECT_EQ(data.GetByteCount(), 0);
}

TEST(OrvZcmsProfileDataTest, ShortBlocksGiveAnEmptyStorageThatNoProfileOpens) {
  const uint8_t four[4] = {0, 0, 0, 4};
  OrvZcmsProfileData data(four, 4);
  EXPECT_TRUE(data.HasData());
  EXPECT_EQ(data.GetByteCount(), 0);
  OrvZcmsProfile profile(data);
  EXPECT_EQ(profile.Open(OrvZcmsProfile::MODE_READ), -1);
  EXPECT_FALSE(OrvZcmsProfileData(nullptr, 10).HasData());
}

struct ValidationCase {
  const char* name;
  int32_t result;
  Bytes (*make)();
};

class OrvZcmsProfileValidation : public ::testing::TestWithParam<ValidationCase> {};

TEST_P(OrvZcmsProfileValidation, OpensOnlyWhenEveryTagLiesBehindTheTableAndInside) {
  OrvZcmsProfile profile;
  const Bytes bytes = GetParam().make();
  EXPECT_EQ(OpenBytes(&profile, bytes), GetParam().result);
  EXPECT_EQ(profile.IsOpen(), GetParam().result == 0);
  if (GetParam().result != 0) {
    EXPECT_EQ(profile.GetTagCount(), 0);
    EXPECT_EQ(profile.m_pTags, nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, OrvZcmsProfileValidation,
                         ::testing::Values(ValidationCase{"Valid", 0,
                                                          [] {
                                                            return MakeProfile({{"wtpt", XYZTag(1, 2, 3)}});
                                                          }},
                                           ValidationCase{"Bytes139", -1,
                                                          [] {
                                                            Bytes b = MakeProfile({{"wtpt", XYZTag(1, 2, 3)}});
                                                            b.resize(139);
                                                            Put32(b, 0, 139);
                                                            return b;
                                                          }},
                                           ValidationCase{"CountZero", -1,
                                                          [] {
                                                            Bytes b(140, 0);
                                                            Put32(b, 0, 140);
                                                            return b;
                                                          }},
                                           ValidationCase{"CountOneDataAt144", 0,
                                                          [] {
                                                            Bytes b(148, 0);
                                                            Put32(b, 0, 148);
                                                            Put32(b, 128, 1);
                                                            Put32(b, 136, 144);
                                                            Put32(b, 140, 4);
                                                            return b;
                                                          }},
                                           ValidationCase{"DataOffsetInsideTheTable", -1,
                                                          [] {
                                                            Bytes b = MakeProfile({{"wtpt", XYZTag(1, 2, 3)}});
                                                            Put32(b, 136, 140);
                                                            return b;
                                                          }},
                                           ValidationCase{"DataPastTheEnd", -1,
                                                          [] {
                                                            Bytes b = MakeProfile({{"wtpt", XYZTag(1, 2, 3)}});
                                                            Put32(b, 140, 21);
                                                            return b;
                                                          }},
                                           ValidationCase{"OffsetPlusLengthWraps", -1,
                                                          [] {
                                                            Bytes b = MakeProfile({{"wtpt", XYZTag(1, 2, 3)}});
                                                            Put32(b, 140, 0xFFFFFFF0u);
                                                            return b;
                                                          }},
                                           ValidationCase{"TableReachesTheEnd", -1,
                                                          [] {
                                                            Bytes b(144, 0);
                                                            Put32(b, 0, 144);
                                                            Put32(b, 128, 1);
                                                            Put32(b, 136, 143);
                                                            return b;
                                                          }},
                                           ValidationCase{"HugeCount", -1,
                                                          [] {
                                                            Bytes b = MakeProfile({{"wtpt", XYZTag(1, 2, 3)}});
                                                            Put32(b, 128, 0xFFFFFFFFu);
                                                            return b;
                                                          }}),
                         [](const ::testing::TestParamInfo<ValidationCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(OrvZcmsProfileTest, TheFirstOfDuplicateTagsWins) {
  OrvZcmsProfile profile;
  ASSERT_EQ(OpenBytes(&profile, MakeProfile({{"wtpt", XYZTag(0x10000, 0, 0)}, {"wtpt", XYZTag(0x20000, 0, 0)}})), 0);
  EXPECT_TRUE(profile.HasTag(OrvZcmsSig("wtpt")));
  uint32_t size = 0;
  uint8_t* copy = profile.CopyTagData(OrvZcmsSig("wtpt"), &size);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(size, 20u);
  EXPECT_EQ(copy[9], 1);  // X = 00 01 00 00
  platform::HeapFree(copy);
  OrvZObjContainer<OrvZcmsProfile::OrvZcmsElement> holder;
  ASSERT_EQ(profile.GetElement(OrvZcmsSig("wtpt"), &holder), 0);
  auto* xyz = static_cast<OrvZcmsProfile::OrvZcmsElementXYZ*>(holder.m_pContents.load());
  EXPECT_DOUBLE_EQ(xyz->GetX(), 1.0);
}

TEST(OrvZcmsProfileTest, HeaderTagsAndOpenStateFollowTheLifecycle) {
  const Bytes bytes = MakeProfile({{"wtpt", XYZTag(1, 2, 3)}, {"desc", TextDescTag("Hello")}});
  OrvZcmsProfile profile;
  EXPECT_EQ(profile.Close(), -1);
  EXPECT_EQ(profile.GetHeader(), nullptr);
  ASSERT_EQ(OpenBytes(&profile, bytes), 0);
  EXPECT_EQ(profile.Open(OrvZcmsProfile::MODE_READ), -1);
  ASSERT_NE(profile.GetHeader(), nullptr);
  EXPECT_EQ(0, std::memcmp(profile.GetHeader()->bytes, bytes.data(), 128));
  EXPECT_EQ(profile.GetTagCount(), 2);
  EXPECT_EQ(profile.GetTagSignature(1), OrvZcmsSig("desc"));
  EXPECT_EQ(profile.GetTagSignature(2), 0u);
  EXPECT_EQ(profile.GetTagSize(0), 20u);
  EXPECT_EQ(profile.GetTagData(-1), nullptr);
  OrvZString text("unchanged");
  EXPECT_TRUE(profile.GetTagText(OrvZcmsSig("desc"), &text));
  EXPECT_STREQ(text.GetString(), "Hello");
  text = "unchanged";
  EXPECT_FALSE(profile.GetTagText(OrvZcmsSig("wtpt"), &text));
  EXPECT_STREQ(text.GetString(), "unchanged");
  EXPECT_EQ(profile.SetProfileData(OrvZcmsProfileData()), -1);  // refused while open

  OrvZcmsProfile* clone = profile.Clone();
  EXPECT_FALSE(clone->IsOpen());
  EXPECT_EQ(clone->Open(OrvZcmsProfile::MODE_READ), 0);
  EXPECT_NE(clone->GetTagData(0), profile.GetTagData(0));  // its own copy of the bytes
  delete clone;

  EXPECT_EQ(profile.Close(), 0);
  EXPECT_EQ(profile.GetHeader(), nullptr);
  EXPECT_EQ(profile.GetTagCount(), 0);
  EXPECT_EQ(profile.Open(OrvZcmsProfile::MODE_READ), 0);  // the data survived closing
  EXPECT_EQ(profile.Open(OrvZcmsProfile::MODE_WRITE), -1);
}

TEST(OrvZcmsProfileTest, DescriptionPrefersEnglishThenTheFirstRecord) {
  DefaultCodePageScope utf8(65001);
  OrvZcmsProfile profile;
  ASSERT_EQ(OpenBytes(&profile, MakeProfile({{"desc", MlucTag({{"de", u"Farbe"}, {"en", u"Colour \u00e9"}})}})), 0);
  EXPECT_STREQ(profile.GetDescription().GetString(), "Colour \xc3\xa9");
  OrvZcmsProfile other;
  ASSERT_EQ(OpenBytes(&other, MakeProfile({{"desc", MlucTag({{"de", u"Farbe"}, {"ja", u"x"}})}})), 0);
  EXPECT_STREQ(other.GetDescription().GetString(), "Farbe");
  OrvZcmsProfile classic;
  ASSERT_EQ(OpenBytes(&classic, MakeProfile({{"desc", TextDescTag("sRGB thing")}})), 0);
  const OrvZString description = classic.GetDescription();
  EXPECT_STREQ(description.GetString(), "sRGB thing");
  EXPECT_EQ(description.GetCodePage(), -1);
}
