// The built-in sRGB and Adobe RGB profiles, as the profile writer writes them, checked with an
// independent colour engine (LittleCMS, used here only as a black box): it must accept them, read
// their descriptions, and convert colours through them as through its own sRGB.
#include "OrvBasicLibs/OrvZ/OrvZStorageMemoryWrite.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsProfileAdobeRGB.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsProfileSRGB.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

template <class Reference>
Bytes WrittenProfile() {
  Reference reference;
  EXPECT_TRUE(reference.Build());
  OrvZStorageMemoryWrite out;
  EXPECT_TRUE(reference.Write(&out));
  Bytes bytes(static_cast<size_t>(out.GetSize()));
  out.Seek(0, OrvZStorage::ORIGIN_START);
  int32_t length = static_cast<int32_t>(bytes.size());
  out.Read(bytes.data(), &length);
  return bytes;
}

struct ProfileCloser {
  void operator()(void* profile) const { cmsCloseProfile(profile); }
};
struct TransformDeleter {
  void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;
using Transform = std::unique_ptr<void, TransformDeleter>;

Profile Open(const Bytes& bytes) {
  return Profile(cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size())));
}

Transform Between(const Profile& from, const Profile& to) {
  return Transform(cmsCreateTransform(from.get(), TYPE_RGB_16, to.get(), TYPE_RGB_16, INTENT_RELATIVE_COLORIMETRIC, 0));
}

// A grid of colours over the whole 16-bit cube.
std::vector<uint16_t> Grid() {
  std::vector<uint16_t> colours;
  const uint16_t steps[] = {0, 4369, 13107, 26214, 32768, 45875, 58982, 65535};
  for (uint16_t r : steps) {
    for (uint16_t g : steps) {
      for (uint16_t b : steps) colours.insert(colours.end(), {r, g, b});
    }
  }
  return colours;
}

std::vector<uint16_t> Convert(const Transform& transform, const std::vector<uint16_t>& colours) {
  std::vector<uint16_t> out(colours.size());
  cmsDoTransform(transform.get(), colours.data(), out.data(), static_cast<cmsUInt32Number>(colours.size() / 3));
  return out;
}

std::string AsciiDescription(const Profile& profile) {
  char text[128] = {};
  cmsGetProfileInfoASCII(profile.get(), cmsInfoDescription, "en", "US", text, sizeof(text));
  return text;
}

constexpr int kOneLevel = 257;  // 1/255 of the 16-bit range

}  // namespace

TEST(OrvZcmsProfileOracleTest, TheBuiltInSRGBConvertsAsTheEnginesOwnSRGB) {
  const Profile ours = Open(WrittenProfile<OrvZcmsProfileSRGB>());
  ASSERT_NE(ours, nullptr);
  const Profile engine(cmsCreate_sRGBProfile());
  EXPECT_TRUE(cmsIsMatrixShaper(ours.get()));
  EXPECT_EQ(cmsGetColorSpace(ours.get()), cmsSigRgbData);
  EXPECT_EQ(cmsGetDeviceClass(ours.get()), cmsSigDisplayClass);
  EXPECT_EQ(AsciiDescription(ours), "sRGB IEC61966-2.1");

  const Transform toEngine = Between(ours, engine);
  const Transform back = Between(engine, ours);
  ASSERT_NE(toEngine, nullptr);
  ASSERT_NE(back, nullptr);
  const std::vector<uint16_t> colours = Grid();
  const std::vector<uint16_t> there = Convert(toEngine, colours);
  const std::vector<uint16_t> again = Convert(back, there);
  for (size_t i = 0; i < colours.size(); ++i) {
    EXPECT_LE(std::abs(there[i] - colours[i]), kOneLevel) << "component " << i;
    EXPECT_LE(std::abs(again[i] - colours[i]), kOneLevel) << "component " << i;
  }
}

TEST(OrvZcmsProfileOracleTest, TheBuiltInAdobeRGBRoundTripsThroughSRGB) {
  const Profile ours = Open(WrittenProfile<OrvZcmsProfileAdobeRGB>());
  ASSERT_NE(ours, nullptr);
  const Profile engine(cmsCreate_sRGBProfile());
  EXPECT_TRUE(cmsIsMatrixShaper(ours.get()));
  EXPECT_EQ(AsciiDescription(ours), "Adobe RGB (1998)");

  // Adobe RGB holds every sRGB colour, so sRGB -> Adobe RGB -> sRGB must come back. Converted in
  // floating point: the engine's 16-bit pipelines lose more than a level near black on their own.
  const Transform toOurs(
      cmsCreateTransform(engine.get(), TYPE_RGB_DBL, ours.get(), TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC, 0));
  const Transform back(
      cmsCreateTransform(ours.get(), TYPE_RGB_DBL, engine.get(), TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC, 0));
  ASSERT_NE(toOurs, nullptr);
  ASSERT_NE(back, nullptr);
  std::vector<double> colours;
  for (uint16_t c : Grid()) colours.push_back(c / 65535.0);
  const cmsUInt32Number n = static_cast<cmsUInt32Number>(colours.size() / 3);
  std::vector<double> adobe(colours.size());
  std::vector<double> again(colours.size());
  cmsDoTransform(toOurs.get(), colours.data(), adobe.data(), n);
  cmsDoTransform(back.get(), adobe.data(), again.data(), n);
  for (size_t i = 0; i < colours.size(); ++i) EXPECT_NEAR(again[i], colours[i], 1.0 / 255.0) << i;
  // Pure sRGB green lies inside Adobe RGB, away from its green primary (about 144, 255, 60).
  const double green[3] = {0.0, 1.0, 0.0};
  double inAdobe[3] = {};
  cmsDoTransform(toOurs.get(), green, inAdobe, 1);
  EXPECT_NEAR(inAdobe[0], 0.565, 0.02);
  EXPECT_NEAR(inAdobe[1], 1.0, 0.01);
  EXPECT_NEAR(inAdobe[2], 0.234, 0.02);
}
