#include "OrvBasicLibs/OrvZ/OrvZStringCreator.h"

#include "tests/OrvBasicLibs/OrvZ/OrvZStringTestSupport.h"
#include "tests/support/DebugOutput.h"
#include "tests/support/FailingAllocator.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using orvztest::AnsiCodePageScope;
using orvztest::DefaultCodePageScope;
using orvztest::HexBytes;

namespace {

constexpr int16_t kOk = 0;
constexpr int16_t kFailed = -1;  // 0xFFFF
constexpr int16_t kUntouched = 0x1234;

constexpr const char* kFile = "OrvBasicLibs/OrvZ/OrvZStringCreator";
constexpr const char* kMessage = "OrvZStringCreator::Create() : 変換エラー";
constexpr int32_t kByteLine = 104;
constexpr int32_t kWideLine = 150;

const char kNihonUtf8[] = "\xE6\x97\xA5\xE6\x9C\xAC";
const char kNihonSjis[] = "\x93\xFA\x96\x7B";
const char16_t kNihon[] = u"\u65E5\u672C";

int32_t Reports(int32_t line) { return orvtest::AssertLogCount(kFile, line, kMessage); }

// Message texts are made as the application makes them: the library default is UTF-8.
class OrvZStringCreatorTest : public ::testing::Test {
 protected:
  DefaultCodePageScope m_default{65001};
};

// The byte form over the supported pairs of code pages, and what it leaves empty.
struct ByteCase {
  const char* name;
  UINT ansi;  // the system ANSI code page during the call
  const char* text;
  int32_t source;
  int32_t target;
  std::string bytes;
  int32_t codePage;
};

class OrvZStringCreatorByteTest : public ::testing::TestWithParam<ByteCase> {
 protected:
  DefaultCodePageScope m_default{65001};
};

}  // namespace

TEST_P(OrvZStringCreatorByteTest, ConvertsSupportedPairsAndLeavesOthersEmpty) {
  const ByteCase& c = GetParam();
  AnsiCodePageScope ansi(c.ansi);
  ASSERT_TRUE(ansi.IsSet());
  const int32_t reportsBefore = Reports(kByteLine);
  int16_t error = kUntouched;
  const OrvZString result = OrvZStringCreator::Create(c.text, c.source, c.target, &error);
  EXPECT_EQ(error, kOk);
  EXPECT_EQ(HexBytes(result.GetString()), HexBytes(c.bytes));
  EXPECT_EQ(result.GetCodePage(), c.codePage);
  EXPECT_EQ(Reports(kByteLine), reportsBefore);

  // Without an error pointer a success is the same result, with no report.
  const OrvZString again = OrvZStringCreator::Create(c.text, c.source, c.target);
  EXPECT_EQ(HexBytes(again.GetString()), HexBytes(c.bytes));
  EXPECT_EQ(Reports(kByteLine), reportsBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OrvZStringCreatorByteTest,
    ::testing::Values(ByteCase{"NullText", 65001, nullptr, -1, 65001, "", 65001},
                      ByteCase{"EmptyText", 65001, "", -1, 65001, "", 65001},
                      ByteCase{"SystemToSystemKeepsBytes", 932, kNihonSjis, -1, -1, kNihonSjis, -1},
                      ByteCase{"DefaultSourceIsSystem", 932, kNihonSjis, 65532, -1, kNihonSjis, -1},
                      ByteCase{"SystemToUtf8Converts", 932, kNihonSjis, -1, 65001, kNihonUtf8, 65001},
                      ByteCase{"DefaultSourceToUtf8Converts", 932, kNihonSjis, 65532, 65001, kNihonUtf8, 65001},
                      ByteCase{"Utf8ToSystemConverts", 932, kNihonUtf8, 65001, -1, kNihonSjis, -1},
                      ByteCase{"Utf8ToUtf8KeepsBytes", 932, kNihonUtf8, 65001, 65001, kNihonUtf8, 65001},
                      ByteCase{"LibraryDefaultTargetIsUtf8", 932, kNihonSjis, 65532, -3, kNihonUtf8, 65001},
                      ByteCase{"OtherTargetStaysEmpty", 65001, "abc", 65001, 932, "", 65001},
                      ByteCase{"OtherSourceStaysEmpty", 65001, "abc", 932, 65001, "", 65001}),
    [](const ::testing::TestParamInfo<ByteCase>& info) { return std::string(info.param.name); });

TEST_F(OrvZStringCreatorTest, ALibraryDefaultOfNoCodePageIsAnUnsupportedTarget) {
  DefaultCodePageScope none(-2);
  int16_t error = kUntouched;
  const OrvZString result = OrvZStringCreator::Create("abc", 65532, -3, &error);
  EXPECT_EQ(error, kOk);
  EXPECT_STREQ(result.GetString(), "");
}

TEST_F(OrvZStringCreatorTest, AByteConversionErrorGoesToTheCallersErrorCodeWithoutAReport) {
  AnsiCodePageScope western(1252);
  ASSERT_TRUE(western.IsSet());
  const int32_t before = Reports(kByteLine);
  int16_t error = kUntouched;
  const OrvZString result = OrvZStringCreator::Create(kNihonUtf8, 65001, -1, &error);
  EXPECT_EQ(error, kFailed);
  EXPECT_NE(std::string(result.GetString()), "Error@Create()");
  EXPECT_EQ(Reports(kByteLine), before);
}

TEST_F(OrvZStringCreatorTest, AByteConversionErrorWithoutAnErrorCodeIsReportedOnceAndShown) {
  AnsiCodePageScope western(1252);
  ASSERT_TRUE(western.IsSet());
  const int32_t before = Reports(kByteLine);
  const OrvZString result = OrvZStringCreator::Create(kNihonUtf8, 65001, -1);
  EXPECT_STREQ(result.GetString(), "Error@Create()");
  EXPECT_EQ(Reports(kByteLine), before + 1);
}

// The wide form.
namespace {

struct WideCase {
  const char* name;
  UINT ansi;
  const char16_t* text;
  int32_t tag;
  int32_t target;
  std::string bytes;
  int32_t codePage;
};

class OrvZStringCreatorWideTest : public ::testing::TestWithParam<WideCase> {
 protected:
  DefaultCodePageScope m_default{65001};
};

}  // namespace

TEST_P(OrvZStringCreatorWideTest, ConvertsIntoSupportedTargets) {
  const WideCase& c = GetParam();
  AnsiCodePageScope ansi(c.ansi);
  ASSERT_TRUE(ansi.IsSet());
  const int32_t reportsBefore = Reports(kWideLine);
  int16_t error = kUntouched;
  const OrvZString result = OrvZStringCreator::Create(c.text, c.tag, c.target, &error);
  EXPECT_EQ(error, kOk);
  EXPECT_EQ(HexBytes(result.GetString()), HexBytes(c.bytes));
  EXPECT_EQ(result.GetCodePage(), c.codePage);
  EXPECT_EQ(Reports(kWideLine), reportsBefore);
}

INSTANTIATE_TEST_SUITE_P(Table, OrvZStringCreatorWideTest,
                         ::testing::Values(WideCase{"NullText", 65001, nullptr, 65532, 65001, "", 65001},
                                           WideCase{"EmptyText", 65001, u"", 65531, 65001, "", 65001},
                                           WideCase{"ToUtf8", 932, kNihon, 65532, 65001, kNihonUtf8, 65001},
                                           WideCase{"OtherTagToUtf8", 932, kNihon, 65531, 65001, kNihonUtf8, 65001},
                                           WideCase{"ToSystem", 932, kNihon, 65532, -1, kNihonSjis, -1},
                                           WideCase{"LibraryDefaultTarget", 932, kNihon, 65532, -3, kNihonUtf8, 65001},
                                           WideCase{"OtherTargetStaysEmpty", 65001, kNihon, 65532, 932, "", 65001}),
                         [](const ::testing::TestParamInfo<WideCase>& info) { return std::string(info.param.name); });

TEST_F(OrvZStringCreatorTest, AWideTextLongerThanTheInlineScratchIsConvertedWhole) {
  // 300 characters: the scratch copy goes to the heap, in a size rounded past the terminator.
  std::u16string wide;
  std::string utf8;
  for (int i = 0; i < 100; ++i) {
    wide += u"a\u00E9\u65E5";
    utf8 += "a\xC3\xA9\xE6\x97\xA5";
  }
  int16_t error = kUntouched;
  const OrvZString result = OrvZStringCreator::Create(wide.c_str(), 65532, 65001, &error);
  EXPECT_EQ(error, kOk);
  EXPECT_EQ(std::string(result.GetString()), utf8);
}

TEST_F(OrvZStringCreatorTest, AnUnknownWideTagIsAnErrorForTheCaller) {
  const int32_t before = Reports(kWideLine);
  int16_t error = kUntouched;
  const OrvZString result = OrvZStringCreator::Create(kNihon, 0, 65001, &error);
  EXPECT_EQ(error, kFailed);
  EXPECT_STREQ(result.GetString(), "");
  EXPECT_EQ(Reports(kWideLine), before);
}

TEST_F(OrvZStringCreatorTest, AnUnknownWideTagWithoutAnErrorCodeIsReportedOnceAndShown) {
  const int32_t before = Reports(kWideLine);
  const OrvZString result = OrvZStringCreator::Create(kNihon, 0, 65001);
  EXPECT_STREQ(result.GetString(), "Error@Create()");
  EXPECT_EQ(Reports(kWideLine), before + 1);
}

TEST_F(OrvZStringCreatorTest, AWideConversionErrorIsReportedAtTheWideFormsLine) {
  AnsiCodePageScope western(1252);
  ASSERT_TRUE(western.IsSet());
  int16_t error = kUntouched;
  OrvZStringCreator::Create(kNihon, 65532, -1, &error);
  EXPECT_EQ(error, kFailed);

  const int32_t wideBefore = Reports(kWideLine);
  const int32_t byteBefore = Reports(kByteLine);
  const OrvZString result = OrvZStringCreator::Create(kNihon, 65532, -1);
  EXPECT_STREQ(result.GetString(), "Error@Create()");
  EXPECT_EQ(Reports(kWideLine), wideBefore + 1);
  EXPECT_EQ(Reports(kByteLine), byteBefore);
}

TEST_F(OrvZStringCreatorTest, AScratchCopyThatCannotBeAllocatedIsAnError) {
  // Long enough that the scratch copy needs a heap block, the first allocation of the call.
  const std::u16string wide(200, u'x');
  int16_t error = kUntouched;
  std::optional<OrvZString> result;
  {
    orvtest::FailingAllocator allocator(1);
    result.emplace(OrvZStringCreator::Create(wide.c_str(), 65532, 65001, &error));
    EXPECT_EQ(allocator.Refused(), 1);
  }
  EXPECT_EQ(error, kFailed);
  EXPECT_STREQ(result->GetString(), "");
}
