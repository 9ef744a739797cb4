#include "OrvBasicLibs/OrvZ/OrvZStyledTextWidthRuns.h"

#include "OrvBasicLibs/OrvZ/OrvZStyledText.h"
#include "OrvBasicLibs/OrvZ/OrvZTextEncode.h"
#include "tests/OrvBasicLibs/OrvZ/OrvZStringTestSupport.h"
#include "tests/support/FailingAllocator.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using orvztest::DefaultCodePageScope;
using orvztest::HexBytes;

namespace {

using Runs = std::vector<std::pair<std::string, int32_t>>;  // hex bytes and double-byte flag

Runs Collect(const OrvZStyledTextWidthRuns& runs) {
  Runs out;
  for (int32_t i = 0; i < runs.GetCount(); ++i) {
    const OrvZStyledTextWidthRun* run = runs.GetRun(i);
    if (run == nullptr) {
      out.emplace_back("<null>", -1);
    } else {
      out.emplace_back(HexBytes(run->m_strText.GetString()), run->m_lDoubleByte);
    }
  }
  return out;
}

struct SplitCase {
  const char* name;
  std::string bytes;
  int32_t encoderKind;  // for OrvZTextEncode::Get; -1: no encoder
  Runs runs;
};

class OrvZStyledTextWidthRunsSplitTest : public ::testing::TestWithParam<SplitCase> {
 protected:
  DefaultCodePageScope m_default{65001};
};

}  // namespace

TEST_P(OrvZStyledTextWidthRunsSplitTest, CutsMaximalRunsOfOneWidthInTextOrder) {
  const SplitCase& c = GetParam();
  OrvZStyledText styled;
  styled.m_strText = c.bytes.c_str();
  styled.m_pEncode = c.encoderKind < 0 ? nullptr : OrvZTextEncode::Get(c.encoderKind);
  OrvZStyledTextWidthRuns runs;
  runs.Split(styled);
  EXPECT_EQ(Collect(runs), c.runs);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OrvZStyledTextWidthRunsSplitTest,
    ::testing::Values(
        SplitCase{"AsciiKanjiAscii", "\x41\x42\x82\xA0\x82\xA2\x43", 2, {{"41 42", 0}, {"82 A0 82 A2", 1}, {"43", 0}}},
        SplitCase{"SingleByteEncoderMakesOneRun", "\x41\x42\x82\xA0\x82\xA2\x43", 1, {{"41 42 82 A0 82 A2 43", 0}}},
        SplitCase{"NoEncoderMakesOneRun", "\x41\x82\xA0", -1, {{"41 82 A0", 0}}},
        SplitCase{"LoneLeadByteAtTheEndIsOneByte", "\x41\x82", 2, {{"41 82", 0}}},
        SplitCase{"LeadByteAloneIsOneByte", "\x82", 2, {{"82", 0}}},
        SplitCase{"LeadByteBeforeANonTrailByteIsOneByte", "\x82\x20\x41", 2, {{"82 20 41", 0}}},
        SplitCase{"OnlyTwoByteCharacters", "\x82\xA0\x82\xA2", 2, {{"82 A0 82 A2", 1}}},
        SplitCase{"TwoByteThenLoneLead", "\x82\xA0\x41\x82", 2, {{"82 A0", 1}, {"41 82", 0}}},
        SplitCase{"LeadBytePairsFromTheStart", "\x81\x81\x81", 2, {{"81 81", 1}, {"81", 0}}},
        SplitCase{"HalfWidthKanaIsOneByte", "\xB1\x82\xA0\xB2", 2, {{"B1", 0}, {"82 A0", 1}, {"B2", 0}}},
        SplitCase{"EmptyTextHasNoRuns", "", 2, {}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

namespace {

class OrvZStyledTextWidthRunsTest : public ::testing::Test {
 protected:
  DefaultCodePageScope m_default{65001};
};

}  // namespace

TEST_F(OrvZStyledTextWidthRunsTest, RunsKeepTheCodePageOfTheSplitText) {
  OrvZStyledText styled;
  styled.m_strText = "A\x82\xA0";
  styled.m_strText.SetCodePage(932);
  OrvZStyledTextWidthRuns runs;
  runs.Split(styled);
  ASSERT_EQ(runs.GetCount(), 2);
  EXPECT_EQ(runs.GetRun(0)->m_strText.GetCodePage(), 932);
  EXPECT_EQ(runs.GetRun(1)->m_strText.GetCodePage(), 932);
  EXPECT_EQ(HexBytes(runs.GetRun(1)->m_strText.GetString()), "82 A0");
}

TEST_F(OrvZStyledTextWidthRunsTest, SplitReplacesTheRunsAndCopiesTheStyle) {
  OrvZStyledText first;
  first.m_strText = "\x82\xA0x";
  OrvZStyledTextWidthRuns runs;
  runs.Split(first);
  ASSERT_EQ(runs.GetCount(), 2);

  OrvZStyledText second;
  second.m_strText = "y";
  second.m_style.m_strFaceName = "Gothic";
  second.m_style.m_lSize = 12;
  second.m_style.m_ulFlags = 0x91;
  second.m_style.m_sColorR = 1;
  second.m_style.m_sColorG = 2;
  second.m_style.m_sColorB = 3;
  second.m_style.m_sEffectColorR = 4;
  second.m_style.m_sEffectColorG = 5;
  second.m_style.m_sEffectColorB = 6;
  runs.Split(second);
  EXPECT_EQ(Collect(runs), (Runs{{"79", 0}}));
  EXPECT_STREQ(runs.m_style.m_strFaceName.GetString(), "Gothic");
  EXPECT_EQ(runs.m_style.m_lSize, 12);
  EXPECT_EQ(runs.m_style.m_ulFlags, 0x91u);
  EXPECT_EQ(runs.m_style.m_sColorR, 1);
  EXPECT_EQ(runs.m_style.m_sColorG, 2);
  EXPECT_EQ(runs.m_style.m_sColorB, 3);
  EXPECT_EQ(runs.m_style.m_sEffectColorR, 4);
  EXPECT_EQ(runs.m_style.m_sEffectColorG, 5);
  EXPECT_EQ(runs.m_style.m_sEffectColorB, 6);

  // An empty text leaves no runs, but its style is still taken.
  OrvZStyledText empty;
  runs.Split(empty);
  EXPECT_EQ(runs.GetCount(), 0);
  EXPECT_STREQ(runs.m_style.m_strFaceName.GetString(), "");
}

TEST_F(OrvZStyledTextWidthRunsTest, AddRunAppendsACopyAndGetRunAnswersNullOutOfRange) {
  OrvZStyledTextWidthRuns runs;
  OrvZStyledTextWidthRun run;
  run.m_lDoubleByte = 1;
  run.m_strText = "\x82\xA0";
  EXPECT_EQ(runs.AddRun(run), 0);
  run.m_strText = "changed";
  EXPECT_EQ(runs.AddRun(run), 1);
  ASSERT_NE(runs.GetRun(0), &run);
  EXPECT_EQ(HexBytes(runs.GetRun(0)->m_strText.GetString()), "82 A0");
  EXPECT_EQ(runs.GetRun(0)->m_lDoubleByte, 1);
  EXPECT_EQ(runs.GetRun(2), nullptr);
  EXPECT_EQ(runs.GetRun(-1), nullptr);
  runs.RemoveAllRuns();
  EXPECT_EQ(runs.GetCount(), 0);
}

TEST_F(OrvZStyledTextWidthRunsTest, ARunTheArrayCannotTakeIsNotKept) {
  OrvZStyledTextWidthRuns runs;
  OrvZStyledTextWidthRun run;
  run.m_strText = "a";
  {
    // The array's node is the only allocation from the library heap: the run's copy, left
    // without a place, must be released again (the leak checker of the sanitizer build sees it).
    orvtest::FailingAllocator allocator(1);
    EXPECT_EQ(runs.AddRun(run), -1);
    EXPECT_EQ(allocator.Refused(), 1);
  }
  EXPECT_EQ(runs.GetCount(), 0);
  EXPECT_EQ(runs.AddRun(run), 0);
}
