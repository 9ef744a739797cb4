#include "OrvBasicLibs/OrvZ/OrvZIniFileIOSection.h"

#include "tests/support/CommaLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

std::string ValueOf(const OrvZIniFileIOSection& section, const char* key) {
  OrvZString value;
  if (section.GetValue(key, &value, nullptr) != 0) return "<missing>";
  return value.GetString();
}

OrvZIniFileIOSection With(const char* key, const char* value) {
  OrvZIniFileIOSection section;
  section.SetValueText(key, OrvZString(value), -1, true, -3);
  return section;
}

struct DoubleCase {
  double value;
  const char* text;
};

class IniDoubleTextTest : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(IniDoubleTextTest, WritesFifteenSignificantDigitsAndReadsBack) {
  OrvZIniFileIOSection section;
  ASSERT_EQ(0, section.SetDouble("d", GetParam().value));
  EXPECT_EQ(GetParam().text, ValueOf(section, "d"));
  double read = 0;
  ASSERT_EQ(1, section.GetDouble("d", &read, 1));
  OrvZIniFileIOSection again = With("d", GetParam().text);
  double fromText = 0;
  again.GetDouble("d", &fromText, 1);
  EXPECT_EQ(fromText, read);
}

INSTANTIATE_TEST_SUITE_P(Table, IniDoubleTextTest,
                         ::testing::Values(DoubleCase{0.1, "0.1"}, DoubleCase{1e20, "1e+20"},
                                           DoubleCase{1.0 / 3.0, "0.333333333333333"}, DoubleCase{-2.5, "-2.5"},
                                           DoubleCase{0.0001, "0.0001"}, DoubleCase{0.00001, "1e-05"},
                                           DoubleCase{1e15, "1e+15"},
                                           DoubleCase{123456789012345.0, "123456789012345"}));

TEST(OrvZIniFileIOSectionValues, NumbersUseThePointWhateverTheLocale) {
  orvtest::CommaLocaleScope comma;
  OrvZIniFileIOSection section;
  const double pair[2] = {1.5, -0.25};
  ASSERT_EQ(0, section.SetDoublePair("p", pair));
  EXPECT_EQ("1.5,-0.25", ValueOf(section, "p"));
  double read[1][2] = {{0, 0}};
  EXPECT_EQ(1, section.GetDoublePairs("p", read, 1));
  EXPECT_EQ(1.5, read[0][0]);
  EXPECT_EQ(-0.25, read[0][1]);
}

struct IntCase {
  const char* text;
  int32_t returned;
  int32_t values[3];
};

class IniIntListTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(IniIntListTest, ReadsByAtoiRules) {
  OrvZIniFileIOSection section = With("k", GetParam().text);
  int32_t values[3] = {-7, -7, -7};
  EXPECT_EQ(GetParam().returned, section.GetInt("k", values, 3));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(GetParam().values[i], values[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(Table, IniIntListTest,
                         ::testing::Values(IntCase{"1,,3", 3, {1, 0, 3}}, IntCase{"12abc", 1, {12, -7, -7}},
                                           IntCase{"", 1, {0, -7, -7}}, IntCase{"-5, 6,7,8", 3, {-5, 6, 7}}));

TEST(OrvZIniFileIOSectionValues, MissingKeyReadsNothing) {
  OrvZIniFileIOSection section;
  int32_t value = -7;
  EXPECT_EQ(0, section.GetInt("k", &value, 1));
  EXPECT_EQ(-7, value);
  EXPECT_EQ(-1, section.GetIntValue(OrvZString("k"), &value));
  EXPECT_EQ(-7, value);
}

TEST(OrvZIniFileIOSectionValues, ListsAreJoinedByCommas) {
  OrvZIniFileIOSection section;
  const int32_t ints[3] = {1, -2, 3};
  ASSERT_EQ(0, section.SetInts("i", ints, 3));
  EXPECT_EQ("1,-2,3", ValueOf(section, "i"));
  ASSERT_EQ(0, section.SetInts("none", ints, 0));
  EXPECT_EQ("", ValueOf(section, "none"));
  const uint32_t hex[2] = {255, 0xDEADBEEF};
  ASSERT_EQ(0, section.SetHexNumbers("h", hex, 2));
  EXPECT_EQ("ff,deadbeef", ValueOf(section, "h"));
  const double triple[3] = {0.1, 2, -3};
  ASSERT_EQ(0, section.SetDoubleTriple("t", triple));
  EXPECT_EQ("0.1,2,-3", ValueOf(section, "t"));
  const double pairs[2][2] = {{1, 2}, {3, 4}};
  ASSERT_EQ(0, section.SetDoublePairs("pp", pairs, 2));
  EXPECT_EQ("1,2,3,4", ValueOf(section, "pp"));
  const int32_t pair[2] = {640, 480};
  ASSERT_EQ(0, section.SetIntPair("ip", pair));
  int32_t readPairs[1][2] = {{0, 0}};
  EXPECT_EQ(1, section.GetIntPairs("ip", readPairs, 1));
  EXPECT_EQ(480, readPairs[0][1]);
}

TEST(OrvZIniFileIOSectionValues, HexadecimalReadsWithAndWithoutPrefix) {
  OrvZIniFileIOSection section;
  ASSERT_EQ(0, section.SetHexNumber("h", 255));
  EXPECT_EQ("ff", ValueOf(section, "h"));
  uint32_t values[3] = {0, 0, 0};
  EXPECT_EQ(1, section.GetValues("h", values, 3));
  EXPECT_EQ(255u, values[0]);
  section.SetValueText("p", OrvZString("0xFF"), -1, true, -3);
  EXPECT_EQ(1, section.GetValues("p", values, 3));
  EXPECT_EQ(255u, values[0]);
  section.SetValueText("gap", OrvZString("a,,c"), -1, true, -3);
  EXPECT_EQ(1, section.GetValues("gap", values, 3));
  EXPECT_EQ(10u, values[0]);
}

TEST(OrvZIniFileIOSectionValues, IncompleteGroupsAreDropped) {
  OrvZIniFileIOSection section = With("five", "1,2,3,4,5");
  section.SetValueText("three", OrvZString("1,2,3"), -1, true, -3);
  double pairs[2][2] = {{-1, -1}, {-1, -1}};
  EXPECT_EQ(2, section.GetDoublePairs("five", pairs, 2));
  EXPECT_EQ(4, pairs[1][1]);
  double untouched[2][2] = {{-1, -1}, {-1, -1}};
  EXPECT_EQ(1, section.GetDoublePairs("three", untouched, 2));
  EXPECT_EQ(2, untouched[0][1]);
  EXPECT_EQ(-1, untouched[1][0]);
  double triples[1][3] = {{0, 0, 0}};
  EXPECT_EQ(1, section.GetDoubleTriples("three", triples, 1));
  EXPECT_EQ(3, triples[0][2]);
}

struct BoolCase {
  const char* text;
  int32_t returned;
};

class IniBoolListTest : public ::testing::TestWithParam<BoolCase> {};

TEST_P(IniBoolListTest, ReadsNamesOfTheBooleanTable) {
  OrvZIniFileIOSection section = With("b", GetParam().text);
  bool values[3] = {false, true, false};
  EXPECT_EQ(GetParam().returned, section.GetBoolArray("b", values, 3));
  if (GetParam().returned >= 1) {
    EXPECT_TRUE(values[0]);
  }
  if (GetParam().returned >= 2) {
    EXPECT_FALSE(values[1]);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, IniBoolListTest,
                         ::testing::Values(BoolCase{"TRUE, false", 2}, BoolCase{"TRUE ,FALSE", 1}, BoolCase{"yes", 0},
                                           BoolCase{"true", 1}, BoolCase{"", 0}, BoolCase{"TRUE,FALSE,TRUE,FALSE", 3}));

TEST(OrvZIniFileIOSectionValues, SingleBooleanMustBeOneWholeName) {
  OrvZIniFileIOSection section;
  ASSERT_EQ(0, section.SetBool("on", true));
  ASSERT_EQ(0, section.SetBool("off", false));
  EXPECT_EQ("TRUE", ValueOf(section, "on"));
  EXPECT_EQ("FALSE", ValueOf(section, "off"));
  bool value = false;
  EXPECT_EQ(0, section.GetBoolValue(OrvZString("on"), &value));
  EXPECT_TRUE(value);
  section.SetValueText("both", OrvZString("TRUE,FALSE"), -1, true, -3);
  value = true;
  EXPECT_EQ(-1, section.GetBoolValue(OrvZString("both"), &value));
  EXPECT_TRUE(value);
}

const OrvZIniFileIONamedValue kModes[] = {{"Auto", 0}, {"Manual", 1}, {"Off", 7}, {nullptr, -1}};

TEST(OrvZIniFileIOSectionValues, NamedValuesUseTheTable) {
  OrvZIniFileIOSection section;
  const int32_t modes[2] = {7, 0};
  ASSERT_EQ(0, section.SetNamedInts("m", modes, 2, kModes));
  EXPECT_EQ("Off,Auto", ValueOf(section, "m"));
  uint8_t bytes[2] = {0, 0};
  EXPECT_EQ(2, section.GetNamedBytes("m", bytes, 2, kModes));
  EXPECT_EQ(7, bytes[0]);
  const int32_t unknown[2] = {1, 5};
  EXPECT_EQ(-1, section.SetNamedInts("m", unknown, 2, kModes));
  EXPECT_EQ("Off,Auto", ValueOf(section, "m"));
  EXPECT_EQ(-1, section.SetNamedBytes("m", bytes, 0, kModes));
  EXPECT_EQ("Off,Auto", ValueOf(section, "m"));
  section.SetValueText("one", OrvZString("manual"), -1, true, -3);
  int32_t value = -1;
  EXPECT_EQ(0, section.GetNamedValue(OrvZString("one"), &value, kModes));
  EXPECT_EQ(1, value);
}

struct PercentCase {
  const char* stored;
  const char* decoded;
  int32_t status;
};

class IniPercentTextTest : public ::testing::TestWithParam<PercentCase> {};

TEST_P(IniPercentTextTest, Decodes) {
  OrvZIniFileIOSection section = With("t", GetParam().stored);
  OrvZString text("old");
  EXPECT_EQ(GetParam().status, section.GetPercentText(OrvZString("t"), &text));
  EXPECT_STREQ(GetParam().decoded, text.GetString());
}

INSTANTIATE_TEST_SUITE_P(Table, IniPercentTextTest,
                         ::testing::Values(PercentCase{"50%% off%n", "50% off\n", 0}, PercentCase{"5%x", "5", -1},
                                           PercentCase{"a%rb", "a\rb", 0}, PercentCase{"end%", "end", 0}));

TEST(OrvZIniFileIOSectionValues, PercentTextRoundTrip) {
  OrvZIniFileIOSection section;
  ASSERT_EQ(0, section.SetPercentText("t", OrvZString("100%\r\nline")));
  EXPECT_EQ("100%%%r%nline", ValueOf(section, "t"));
  OrvZString text;
  EXPECT_EQ(0, section.GetPercentText(OrvZString("t"), &text));
  EXPECT_STREQ("100%\r\nline", text.GetString());
}

}  // namespace
