#include "OrvBasicLibs/OrvZ/OrvZRegex.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the engine-backed class, which the image-buffer host registers.
class StubRegex : public OrvZRegex {
 public:
  void SetPattern(const OrvZString&) override {}
  bool Search(const OrvZString&, bool, int32_t&, OrvZStringList&) override { return false; }
};

OrvZRegex* CreateStub() { return new StubRegex; }

}  // namespace

TEST(OrvZRegexTest, CreateAnswersNullUntilACreatorIsRegistered) {
  EXPECT_EQ(OrvZRegex::Create(), nullptr);

  OrvZRegex::SetCreator(&CreateStub);
  OrvZRegex* regex = OrvZRegex::Create();
  ASSERT_NE(regex, nullptr);
  EXPECT_NE(dynamic_cast<StubRegex*>(regex), nullptr);
  delete regex;

  OrvZRegex::SetCreator(nullptr);
  EXPECT_EQ(OrvZRegex::Create(), nullptr);
}
