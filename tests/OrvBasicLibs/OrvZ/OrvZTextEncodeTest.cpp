#include "OrvBasicLibs/OrvZ/OrvZTextEncode.h"

#include "OrvBasicLibs/OrvZ/OrvZTextEncode_SJIS.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The Shift-JIS class of each byte range, at both ends of the range.
struct ClassCase {
  const char* name;
  int first;
  int last;
  unsigned char bits;
};

class OrvZTextEncodeSjisClassTest : public ::testing::TestWithParam<ClassCase> {};

}  // namespace

TEST_P(OrvZTextEncodeSjisClassTest, ClassifiesEveryByteOfTheRange) {
  const ClassCase& c = GetParam();
  const OrvZTextEncode* encoder = OrvZTextEncode::Get(2);
  ASSERT_NE(encoder, nullptr);
  const unsigned char* table = encoder->GetByteClassTable();
  for (int byte = c.first; byte <= c.last; ++byte) EXPECT_EQ(table[byte], c.bits) << "byte " << byte;
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, OrvZTextEncodeSjisClassTest,
    ::testing::Values(ClassCase{"ControlsAndDigits", 0x00, 0x3F, 0}, ClassCase{"TrailOnlyLow", 0x40, 0x7E, 2},
                      ClassCase{"Delete", 0x7F, 0x7F, 0}, ClassCase{"TrailOnly80", 0x80, 0x80, 2},
                      ClassCase{"LeadAndTrailLow", 0x81, 0x9F, 3}, ClassCase{"HalfWidthKana", 0xA0, 0xDF, 2},
                      ClassCase{"LeadAndTrailHigh", 0xE0, 0xFC, 3}, ClassCase{"Unused", 0xFD, 0xFF, 0}),
    [](const ::testing::TestParamInfo<ClassCase>& info) { return std::string(info.param.name); });

TEST(OrvZTextEncodeTest, TheSingleByteEncoderHasNoTwoByteCharacters) {
  const OrvZTextEncode* encoder = OrvZTextEncode::Get(1);
  ASSERT_NE(encoder, nullptr);
  EXPECT_EQ(encoder->GetMaxCharBytes(), 1);
  const unsigned char* table = encoder->GetByteClassTable();
  for (int byte = 0; byte < 256; ++byte) EXPECT_EQ(table[byte], 0) << "byte " << byte;
}

TEST(OrvZTextEncodeTest, TheShiftJisEncoderHasTwoByteCharacters) {
  EXPECT_EQ(OrvZTextEncode::Get(2)->GetMaxCharBytes(), 2);
}

TEST(OrvZTextEncodeTest, EachKindHasOneSharedEncoder) {
  OrvZTextEncode* shiftJis = OrvZTextEncode::Get(2);
  EXPECT_NE(dynamic_cast<OrvZTextEncode_SJIS*>(shiftJis), nullptr);
  EXPECT_EQ(OrvZTextEncode::Get(0), shiftJis);
  EXPECT_EQ(OrvZTextEncode::Get(2), shiftJis);
  OrvZTextEncode* singleByte = OrvZTextEncode::Get(1);
  EXPECT_EQ(dynamic_cast<OrvZTextEncode_SJIS*>(singleByte), nullptr);
  EXPECT_EQ(OrvZTextEncode::Get(1), singleByte);
  EXPECT_EQ(OrvZTextEncode::Get(3), nullptr);
  EXPECT_EQ(OrvZTextEncode::Get(-1), nullptr);
}
