#include "OrvBasicLibs/OrvZ/OrvZBase.h"
#include "OrvBasicLibs/OrvZ/OrvZListTemplate.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/FailingAllocator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kUntouched = -777.0;
constexpr int32_t kUntouchedInt = -777;
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

template <class T>
struct ArrayCase {
  const char* name;
  const char* text;
  int32_t capacity;
  std::vector<T> expected;  // the values stored; the count is their number
};

template <class T>
std::string CaseName(const ::testing::TestParamInfo<ArrayCase<T>>& info) {
  return info.param.name;
}

// Runs a parser on an array one larger than the capacity, filled with a marker, so that a write
// beyond the capacity or beyond the count shows.
template <class T, class Parse>
void ExpectArray(const ArrayCase<T>& c, Parse parse, T untouched) {
  std::vector<T> values(static_cast<size_t>(c.capacity > 0 ? c.capacity : 0) + 1, untouched);
  const int32_t count = parse(c.text, values.data(), c.capacity);
  ASSERT_EQ(count, static_cast<int32_t>(c.expected.size()));
  for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(values[i], c.expected[i]) << "value " << i;
  for (size_t i = c.expected.size(); i < values.size(); ++i) EXPECT_EQ(values[i], untouched) << "value " << i;
}

using DoubleCase = ArrayCase<double>;
using IntCase = ArrayCase<int32_t>;

class ParseDoublesTest : public ::testing::TestWithParam<DoubleCase> {};
class ParseIntsTest : public ::testing::TestWithParam<IntCase> {};
class ParseHexIntsTest : public ::testing::TestWithParam<IntCase> {};
class ParseIntsFromStringTest : public ::testing::TestWithParam<IntCase> {};

const double kInf = std::numeric_limits<double>::infinity();

}  // namespace

TEST_P(ParseDoublesTest, StoresTheFields) { ExpectArray(GetParam(), OrvZBase::ParseDoubles, kUntouched); }

INSTANTIATE_TEST_SUITE_P(Table, ParseDoublesTest,
                         ::testing::Values(DoubleCase{"EmptyFieldReadsZeroUpToTheCapacity", "1.5,2,,4", 3, {1.5, 2, 0}},
                                           DoubleCase{"EveryFieldWithRoomToSpare", "1.5,2,,4", 10, {1.5, 2, 0, 4}},
                                           DoubleCase{"EmptyTextStoresOneZero", "", 4, {0}},
                                           DoubleCase{"ZeroCapacityStoresNothing", "1,2", 0, {}},
                                           DoubleCase{"NegativeCapacityStoresNothing", "1,2", -3, {}},
                                           DoubleCase{"SpacesAndSigns", " 1.5, -2 ,+3e2", 5, {1.5, -2, 300}},
                                           DoubleCase{"LastEmptyFieldCounts", "1,2,", 5, {1, 2, 0}},
                                           DoubleCase{"TextIsZeroAndReadingGoesOn", "abc,2", 5, {0, 2}},
                                           DoubleCase{"TrailingTextOfAFieldIsIgnored", "7.25mm,8", 5, {7.25, 8}},
                                           DoubleCase{"OverflowIsInfinite", "1e999,-1e999", 5, {kInf, -kInf}},
                                           DoubleCase{"ExactlyFull", "1,2", 2, {1, 2}}),
                         CaseName<double>);

TEST(ParseDoublesNullTest, NullTextOrArrayStoresNothing) {
  double value = kUntouched;
  EXPECT_EQ(OrvZBase::ParseDoubles(nullptr, &value, 1), 0);
  EXPECT_EQ(value, kUntouched);
  EXPECT_EQ(OrvZBase::ParseDoubles("1", nullptr, 1), 0);
}

// Settings are written with "." everywhere; a thread that runs with a decimal-comma locale must
// read them as written, not stop at the ".".
TEST(ParseDoublesLocaleTest, ReadsAPointUnderACommaThreadLocale) {
  orvtest::CommaLocaleScope comma;
  if (!comma.Active()) GTEST_SKIP() << "locale de_DE.UTF-8 is not available";
  double values[2] = {0, 0};
  ASSERT_EQ(OrvZBase::ParseDoubles("1.5,2.25", values, 2), 2);
  EXPECT_EQ(values[0], 1.5);
  EXPECT_EQ(values[1], 2.25);
  OrvZListTemplate<double> list;
  ASSERT_EQ(OrvZBase::ParseDoubleList("0.75", list), 1);
  EXPECT_EQ(list.GetValueAt(0), 0.75);
}

TEST_P(ParseIntsTest, StoresTheFields) { ExpectArray(GetParam(), OrvZBase::ParseInts, kUntouchedInt); }

INSTANTIATE_TEST_SUITE_P(
    Table, ParseIntsTest,
    ::testing::Values(
        IntCase{"EmptyFieldReadsZero", "1,2,,4", 10, {1, 2, 0, 4}}, IntCase{"StopsWhenFull", "1,2,3", 2, {1, 2}},
        IntCase{"EmptyTextStoresOneZero", "", 3, {0}}, IntCase{"ZeroCapacityStoresNothing", "5", 0, {}},
        IntCase{"SpacesAndSigns", " -7, +8,\t9", 5, {-7, 8, 9}}, IntCase{"FractionIsCut", "1.9,-1.9", 5, {1, -1}},
        IntCase{"TrailingTextOfAFieldIsIgnored", "12abc,3", 5, {12, 3}},
        IntCase{"Limits", "2147483647,-2147483648", 5, {kMax, kMin}},
        IntCase{"OverflowStopsAtTheLimits", "2147483648,-2147483649", 5, {kMax, kMin}},
        IntCase{"HugeOverflowStopsAtTheLimits", "99999999999999999999,-99999999999999999999", 5, {kMax, kMin}},
        IntCase{"FourGigabytesIsNotZero", "4294967296", 5, {kMax}}, IntCase{"LastEmptyFieldCounts", "1,", 5, {1, 0}}),
    CaseName<int32_t>);

TEST_P(ParseHexIntsTest, StoresTheFieldsUpToTheFirstThatIsNotHexadecimal) {
  ExpectArray(GetParam(), OrvZBase::ParseHexInts, kUntouchedInt);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParseHexIntsTest,
    ::testing::Values(IntCase{"StopsAtAFieldWithoutDigits", "ff,zz,10", 5, {255}},
                      IntCase{"PrefixAndCase", "0x1F,a,0XaB", 5, {31, 10, 171}},
                      IntCase{"EmptyTextStoresNothing", "", 5, {}}, IntCase{"EmptyFieldStops", "1,,2", 5, {1}},
                      IntCase{"SpacesAndSigns", " 7f, -1,+10", 5, {127, -1, 16}},
                      IntCase{"EightDigitsKeepTheSign", "FFFFFFFF,80000000", 5, {-1, kMin}},
                      IntCase{"LongerValuesKeepTheLow32Bits", "1FFFFFFFF,123456789", 5, {-1, 0x23456789}},
                      IntCase{"PrefixWithoutDigitsIsZero", "0xg,1", 5, {0, 1}},
                      IntCase{"StopsWhenFull", "1,2,3", 2, {1, 2}}, IntCase{"ZeroCapacityStoresNothing", "1", 0, {}}),
    CaseName<int32_t>);

TEST(ParseListTest, AppendsOneElementPerFieldAtTheEnd) {
  OrvZListTemplate<int32_t> list;
  list.AddTail(99);
  EXPECT_EQ(OrvZBase::ParseIntList("1,,3,", list), 4);
  ASSERT_EQ(list.GetCount(), 5);
  EXPECT_EQ(list.GetValueAt(0), 99);
  EXPECT_EQ(list.GetValueAt(1), 1);
  EXPECT_EQ(list.GetValueAt(2), 0);
  EXPECT_EQ(list.GetValueAt(3), 3);
  EXPECT_EQ(list.GetValueAt(4), 0);
}

TEST(ParseListTest, AnEmptyTextAppendsOneZero) {
  OrvZListTemplate<int32_t> ints;
  EXPECT_EQ(OrvZBase::ParseIntList("", ints), 1);
  ASSERT_EQ(ints.GetCount(), 1);
  EXPECT_EQ(ints.GetValueAt(0), 0);
  OrvZListTemplate<double> doubles;
  EXPECT_EQ(OrvZBase::ParseDoubleList("", doubles), 1);
  ASSERT_EQ(doubles.GetCount(), 1);
  EXPECT_EQ(doubles.GetValueAt(0), 0.0);
}

TEST(ParseListTest, DoublesAndOverflowingInts) {
  OrvZListTemplate<double> doubles;
  EXPECT_EQ(OrvZBase::ParseDoubleList(" -0.5,1e3", doubles), 2);
  EXPECT_EQ(doubles.GetValueAt(0), -0.5);
  EXPECT_EQ(doubles.GetValueAt(1), 1000.0);
  OrvZListTemplate<int32_t> ints;
  EXPECT_EQ(OrvZBase::ParseIntList("-3000000000", ints), 1);
  EXPECT_EQ(ints.GetValueAt(0), kMin);
}

TEST(ParseListTest, StopsWhenNoElementCanBeMade) {
  OrvZListTemplate<int32_t> list;
  {
    orvtest::FailingAllocator allocator(-1);
    EXPECT_EQ(OrvZBase::ParseIntList("1,2,3", list), 0);
  }
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(OrvZBase::ParseIntList(nullptr, list), 0);
}

TEST_P(ParseIntsFromStringTest, StoresTheFields) {
  ExpectArray(
      GetParam(),
      [](const char* text, int32_t* values, int32_t capacity) {
        return OrvZBase::ParseIntsFromString(OrvZString(text), values, capacity);
      },
      kUntouchedInt);
}

INSTANTIATE_TEST_SUITE_P(Table, ParseIntsFromStringTest,
                         ::testing::Values(IntCase{"StopsWhenFull", "1,2,3", 2, {1, 2}},
                                           IntCase{"EmptyTextReadsOneZero", "", 3, {0}},
                                           IntCase{"EmptyFields", "1,,3,", 5, {1, 0, 3, 0}},
                                           IntCase{"SpacesSignsAndOverflow", " -4,+5,3000000000", 5, {-4, 5, kMax}},
                                           IntCase{"ZeroCapacityReadsNothing", "5", 0, {}}),
                         CaseName<int32_t>);

TEST(ParseIntPairTest, NeedsTwoFields) {
  const OrvZBase::IntPair fallback(7, 8);
  EXPECT_EQ(OrvZBase::ParseIntPair(OrvZString("3"), &fallback), fallback);
  EXPECT_EQ(OrvZBase::ParseIntPair(OrvZString("3"), nullptr), OrvZBase::IntPair(0, 0));
  EXPECT_EQ(OrvZBase::ParseIntPair(OrvZString(""), &fallback), fallback);
  EXPECT_EQ(OrvZBase::ParseIntPair(OrvZString("3,4"), &fallback), OrvZBase::IntPair(3, 4));
  EXPECT_EQ(OrvZBase::ParseIntPair(OrvZString("3,4,5"), nullptr), OrvZBase::IntPair(3, 4));
  EXPECT_EQ(OrvZBase::ParseIntPair(OrvZString("-3,"), nullptr), OrvZBase::IntPair(-3, 0));
}

namespace {

struct Hex32Case {
  const char* name;
  const char* text;
  int32_t length;
  int16_t result;
  uint32_t value;  // after the call; 0xDEADBEEF is the untouched start value
};

class ParseHex32Test : public ::testing::TestWithParam<Hex32Case> {};

}  // namespace

TEST_P(ParseHex32Test, ReadsUpToEightDigits) {
  const Hex32Case c = GetParam();
  uint32_t value = 0xDEADBEEF;
  EXPECT_EQ(OrvZBase::ParseHex32(c.text, c.length, &value), c.result);
  EXPECT_EQ(value, c.value);
}

INSTANTIATE_TEST_SUITE_P(Table, ParseHex32Test,
                         ::testing::Values(Hex32Case{"MixedCase", "1aF", 3, 0, 0x1AF},
                                           Hex32Case{"OnlyEightOfTen", "0123456789", 10, 0, 0x01234567},
                                           Hex32Case{"ShorterLength", "12345", 2, 0, 0x12},
                                           Hex32Case{"AllOnes", "ffffffff", 8, 0, 0xFFFFFFFF},
                                           Hex32Case{"StopsAtNul", "12\0G", 4, 0, 0x12},
                                           Hex32Case{"ZeroLength", "zz", 0, 0, 0},
                                           Hex32Case{"NegativeLength", "zz", -5, 0, 0},
                                           Hex32Case{"OtherCharacterLeavesTheValue", "12G", 3, -1, 0xDEADBEEF},
                                           Hex32Case{"SpaceIsNotADigit", " 1", 2, -1, 0xDEADBEEF},
                                           Hex32Case{"OtherCharacterBeyondTheLengthIsNotRead", "12G", 2, 0, 0x12},
                                           Hex32Case{"NullText", nullptr, 4, -1, 0xDEADBEEF}),
                         [](const ::testing::TestParamInfo<Hex32Case>& info) { return std::string(info.param.name); });

TEST(ParseHex32NullTest, NullOutputFails) { EXPECT_EQ(OrvZBase::ParseHex32("12", 2, nullptr), -1); }
