#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "tests/OrvBasicLibs/OrvZ/OrvZStringTestSupport.h"
#include "tests/support/DebugOutput.h"
#include "tests/support/FailingAllocator.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// 2024-03-05 01:02:03 UTC; 10:02:03 in the test's time zone, nine hours east.
constexpr int64_t kMoment = 1709600523;
const std::string kOpenBanner = "--- Open Debug File 2024/03/05 10:02:03 ---\n";

std::string CloseBanner(const char* time) { return std::string("--- Close Debug File 2024/03/05 ") + time + " ---\n"; }

// Each test writes into a scratch current directory, with a fake clock standing at kMoment and
// local time nine hours ahead of UTC.
class OrvZDebugFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_directory.Entered());
    m_clock.SetRealtimeSeconds(kMoment);
    const char* zone = std::getenv("TZ");
    m_hadZone = zone != nullptr;
    if (m_hadZone) m_zone = zone;
    setenv("TZ", "JST-9", 1);
    tzset();
  }
  void TearDown() override {
    OrvZDebug::CloseDebugFile();
    if (m_hadZone) {
      setenv("TZ", m_zone.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

  // The clock outlives the directory, whose end closes the file with a banner.
  orvtest::FakeClock m_clock;
  orvtest::DebugFileDirectory m_directory;
  bool m_hadZone = false;
  std::string m_zone;
};

TEST_F(OrvZDebugFileTest, RepeatedLinesBecomeDotsAndACountBetweenTheBanners) {
  for (int i = 0; i < 4; ++i) OrvZDebug::Trace("A\n");
  OrvZDebug::Trace("%s\n", "B");
  m_clock.Advance(5000);
  OrvZDebug::CloseDebugFile();
  EXPECT_EQ(m_directory.Read(), kOpenBanner + "A\n...(x4)\nB\n" + CloseBanner("10:02:08"));
}

TEST_F(OrvZDebugFileTest, TheFileIsOrvZDebugLog0InTheCurrentDirectory) {
  OrvZDebug::Trace("where\n");
  const std::string expected = std::filesystem::canonical(m_directory.Path()).string() + "/OrvZDebugLog0.txt";
  EXPECT_STREQ(OrvZDebug::GetDebugFilePath(), expected.c_str());
  OrvZDebug::CloseDebugFile();
  EXPECT_EQ(m_directory.Read(), kOpenBanner + "where\n" + CloseBanner("10:02:03"));
}

TEST_F(OrvZDebugFileTest, AnExistingFileIsAppendedToWithANewBanner) {
  std::ofstream(m_directory.Path() + "/OrvZDebugLog0.txt") << "from before\n";
  OrvZDebug::Trace("now\n");
  OrvZDebug::CloseDebugFile();
  OrvZDebug::Trace("again\n");
  OrvZDebug::CloseDebugFile();
  EXPECT_EQ(m_directory.Read(), "from before\n" + kOpenBanner + "now\n" + CloseBanner("10:02:03") + kOpenBanner +
                                    "again\n" + CloseBanner("10:02:03"));
}

TEST_F(OrvZDebugFileTest, ALineAfterANewBannerIsWrittenWholeEvenWhenItRepeats) {
  OrvZDebug::Trace("same\n");
  OrvZDebug::Trace("same\n");
  OrvZDebug::CloseDebugFile();
  OrvZDebug::Trace("same\n");
  OrvZDebug::CloseDebugFile();
  EXPECT_EQ(m_directory.Read(),
            kOpenBanner + "same\n." + CloseBanner("10:02:03") + kOpenBanner + "same\n" + CloseBanner("10:02:03"));
}

TEST_F(OrvZDebugFileTest, AWriteMoreThanTenSecondsAfterTheOpeningPutsTheFileOnTheDisk) {
  OrvZDebug::Trace("A\n");
  m_clock.Advance(10000);
  OrvZDebug::Trace("B\n");
  // Not yet: the stream is fully buffered, and ten seconds are not more than ten.
  EXPECT_EQ(m_directory.Read(), "");
  m_clock.Advance(1);
  OrvZDebug::Trace("C\n");
  // Closed and opened again, without a second banner.
  EXPECT_EQ(m_directory.Read(), kOpenBanner + "A\nB\nC\n");
  // The reopening counts as the last opening.
  m_clock.Advance(10000);
  OrvZDebug::Trace("D\n");
  EXPECT_EQ(m_directory.Read(), kOpenBanner + "A\nB\nC\n");
  m_clock.Advance(1);
  OrvZDebug::Trace("E\n");
  EXPECT_EQ(m_directory.Read(), kOpenBanner + "A\nB\nC\nD\nE\n");
  OrvZDebug::CloseDebugFile();
  EXPECT_EQ(m_directory.Read(), kOpenBanner + "A\nB\nC\nD\nE\n" + CloseBanner("10:02:23"));
}

TEST_F(OrvZDebugFileTest, AFlushWithoutNewWritesChangesNothing) {
  OrvZDebug::Trace("A\n");
  OrvZDebug::FlushDebugFile();
  const std::string flushed = m_directory.Read();
  EXPECT_EQ(flushed, kOpenBanner + "A\n");
  OrvZDebug::FlushDebugFile();
  EXPECT_EQ(m_directory.Read(), flushed);
}

TEST_F(OrvZDebugFileTest, LinesAreDroppedWhileTheFileCannotBeOpenedAndTheNextOpeningHasABanner) {
  const std::string inner = m_directory.Path() + "/inner";
  ASSERT_EQ(mkdir(inner.c_str(), 0700), 0);
  ASSERT_EQ(chdir(inner.c_str()), 0);
  OrvZDebug::Trace("first\n");
  const std::string path = OrvZDebug::GetDebugFilePath();
  // The directory goes away under the open file: the flush cannot open the file again.
  std::filesystem::remove_all(inner);
  m_clock.Advance(10001);
  OrvZDebug::Trace("lost with the old file\n");
  OrvZDebug::Trace("dropped\n");
  // The current directory cannot be resolved any more; the path found before is tried again.
  ASSERT_EQ(mkdir(inner.c_str(), 0700), 0);
  OrvZDebug::Trace("back\n");
  EXPECT_EQ(OrvZDebug::GetDebugFilePath(), path);
  OrvZDebug::CloseDebugFile();
  std::ifstream in(inner + "/OrvZDebugLog0.txt");
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, "--- Open Debug File 2024/03/05 10:02:13 ---\nback\n" + CloseBanner("10:02:13"));
  ASSERT_EQ(chdir(m_directory.Path().c_str()), 0);
}

struct RepeatCase {
  const char* name;
  size_t length;  // including the line break
  std::string secondTime;
};

class OrvZDebugFileRepeatTest : public OrvZDebugFileTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(OrvZDebugFileRepeatTest, OnlyLinesOfUpTo1023CharactersCountAsRepeats) {
  const RepeatCase& c = GetParam();
  const std::string line = std::string(c.length - 1, 'r') + "\n";
  OrvZDebug::Trace("%s", line.c_str());
  OrvZDebug::Trace("%s", line.c_str());
  OrvZDebug::CloseDebugFile();
  const std::string second = c.secondTime == "line" ? line : c.secondTime;
  EXPECT_EQ(m_directory.Read(), kOpenBanner + line + second + CloseBanner("10:02:03"));
}

INSTANTIATE_TEST_SUITE_P(Lengths, OrvZDebugFileRepeatTest,
                         ::testing::Values(RepeatCase{"Short", 2, "."}, RepeatCase{"Longest", 1023, "."},
                                           RepeatCase{"OneTooLong", 1024, "line"},
                                           RepeatCase{"FarTooLong", 5000, "line"}),
                         [](const ::testing::TestParamInfo<RepeatCase>& info) { return std::string(info.param.name); });

TEST_F(OrvZDebugFileTest, WithoutRepeatCompressionEveryLineIsWrittenWhole) {
  OrvZDebug::Trace("A\n");
  OrvZDebug::Trace("A\n");
  const bool before = OrvZDebug::SetRepeatCompression(false);
  EXPECT_TRUE(before);
  OrvZDebug::Trace("A\n");
  OrvZDebug::Trace("A\n");
  OrvZDebug::SetRepeatCompression(true);
  // The dots before are counted where they stand; the previous line was forgotten while
  // compression was off.
  OrvZDebug::Trace("A\n");
  OrvZDebug::Trace("A\n");
  OrvZDebug::CloseDebugFile();
  EXPECT_EQ(m_directory.Read(), kOpenBanner + "A\n.(x2)\nA\nA\nA\n." + CloseBanner("10:02:03"));
}

TEST_F(OrvZDebugFileTest, TheFileNumberNamesTheFile) {
  const int32_t before = OrvZDebug::SetDebugFileNumber(3);
  OrvZDebug::Trace("numbered\n");
  OrvZDebug::CloseDebugFile();
  OrvZDebug::SetDebugFileNumber(before);
  EXPECT_EQ(before, 0);
  EXPECT_FALSE(m_directory.Exists("OrvZDebugLog0.txt"));
  EXPECT_EQ(m_directory.Read("OrvZDebugLog3.txt"), kOpenBanner + "numbered\n" + CloseBanner("10:02:03"));
}

TEST_F(OrvZDebugFileTest, EmptyTextsWriteNothingAndLeaveTheCompressionAlone) {
  OrvZDebug::Trace("%s", "");
  OrvZDebug::WriteDebugFile(nullptr);
  // The first empty text opened the file all the same.
  OrvZDebug::Trace("x\n");
  OrvZDebug::Trace("%s", "");
  OrvZDebug::Trace("x\n");
  OrvZDebug::CloseDebugFile();
  EXPECT_EQ(m_directory.Read(), kOpenBanner + "x\n." + CloseBanner("10:02:03"));
}

TEST_F(OrvZDebugFileTest, OpeningSetsAnUnsetDefaultCodePageToUtf8) {
  orvztest::DefaultCodePageScope none(OrvZString::CODEPAGE_NONE);
  OrvZDebug::Trace("code page\n");
  EXPECT_EQ(OrvZString::GetDefaultCodePage(), OrvZString::CODEPAGE_UTF8);
}

// ---- The trace callback and long texts ----

std::vector<std::string>* g_traced = nullptr;
void CollectTrace(const char* text) { g_traced->push_back(text); }

TEST_F(OrvZDebugFileTest, ATraceCallbackTakesTheTextsInsteadOfTheFile) {
  std::vector<std::string> traced;
  g_traced = &traced;
  const OrvZDebug::TraceCallback before = OrvZDebug::SetTraceCallback(&CollectTrace);
  OrvZDebug::Trace("%s\t%u us\n", "step", 250u);
  OrvZDebug::Trace("%s\t%u us\n", "step", 250u);
  OrvZDebug::SetTraceCallback(before);
  g_traced = nullptr;
  EXPECT_EQ(before, nullptr);
  EXPECT_EQ(traced, (std::vector<std::string>{"step\t250 us\n", "step\t250 us\n"}));
  EXPECT_FALSE(m_directory.Exists());
}

struct CutCase {
  const char* name;
  size_t filler;         // bytes of 'x' before the tail
  const char* tail;      // appended after the filler
  size_t expectedBytes;  // bytes kept of filler + tail
};

class OrvZDebugFileCutTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(OrvZDebugFileCutTest, ALongTraceTextIsCutBeforeTheLimitAndBeforeASplitCharacter) {
  const CutCase& c = GetParam();
  const std::string text = std::string(c.filler, 'x') + c.tail;
  std::vector<std::string> traced;
  g_traced = &traced;
  const OrvZDebug::TraceCallback before = OrvZDebug::SetTraceCallback(&CollectTrace);
  OrvZDebug::Trace("%s", text.c_str());
  OrvZDebug::SetTraceCallback(before);
  g_traced = nullptr;
  ASSERT_EQ(traced.size(), 1u);
  EXPECT_EQ(traced[0].size(), c.expectedBytes);
  EXPECT_EQ(traced[0], text.substr(0, c.expectedBytes));
}

INSTANTIATE_TEST_SUITE_P(Cuts, OrvZDebugFileCutTest,
                         ::testing::Values(CutCase{"FillsTheShortLine", 1023, "", 1023},
                                           CutCase{"JustBeyondTheShortLine", 1024, "", 1024},
                                           CutCase{"FitsExactly", 32767, "", 32767},
                                           CutCase{"OneByteTooMany", 32768, "", 32767},
                                           CutCase{"FarTooLong", 200000, "", 32767},
                                           CutCase{"TwoByteCharacterSplit", 32766, "\xC3\xA9", 32766},
                                           CutCase{"ThreeByteCharacterSplitAfterTwo", 32765, "\xE2\x82\xAC", 32765},
                                           CutCase{"FourByteCharacterFitsExactly", 32763, "\xF0\x9F\x93\xB7", 32767}),
                         [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

TEST(OrvZDebugFileShortageTest, WithoutMemoryForALongTextItIsCutAtTheShortLine) {
  const std::string text = std::string(1022, 'x') + "\xC3\xA9" + std::string(3000, 'y');
  std::vector<std::string> traced;
  g_traced = &traced;
  const OrvZDebug::TraceCallback before = OrvZDebug::SetTraceCallback(&CollectTrace);
  {
    orvtest::FailingAllocator shortage(-1);
    OrvZDebug::Trace("%s", text.c_str());
  }
  OrvZDebug::SetTraceCallback(before);
  g_traced = nullptr;
  ASSERT_EQ(traced.size(), 1u);
  EXPECT_EQ(traced[0], std::string(1022, 'x'));
}

}  // namespace
