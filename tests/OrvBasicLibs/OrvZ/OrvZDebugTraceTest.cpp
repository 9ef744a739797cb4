#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "OrvBasicLibs/OrvZ/OrvZStringEx2.h"
#include "platform/Memory.h"
#include "tests/support/FailingAllocator.h"

#include "tests/support/CommaLocale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <locale.h>
#include <string>

// The trace ring is process-wide: tests that need a ring that was never used run in a process of
// their own (death-test style "threadsafe" starts the test binary afresh); the others fill the
// ring with their own entries or look only at the newest ones.

namespace {

constexpr int kRingEntries = 65536;

std::string TraceLog(int32_t* count = nullptr) {
  OrvZStringEx2 out;
  const int32_t n = OrvZDebug::GetTraceLog(out);
  if (count != nullptr) *count = n;
  return std::string(out.GetString());
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Refuses exactly the n-th allocation made while it is installed.
class RefuseNth : public platform::Allocator {
 public:
  explicit RefuseNth(int n) : m_n(n), m_previous(platform::SetAllocator(this)) {}
  ~RefuseNth() override { platform::SetAllocator(m_previous); }
  void* Allocate(size_t bytes) override { return ++m_count == m_n ? nullptr : std::malloc(bytes == 0 ? 1 : bytes); }
  void Free(void* block) override { std::free(block); }

 private:
  int m_n;
  int m_count = 0;
  platform::Allocator* m_previous;
};

TEST(OrvZDebugTraceDeathTest, BeforeTheFirstEntryTheLogIsEmpty) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        OrvZStringEx2 out;
        out = "left from before";
        const int32_t n = OrvZDebug::GetTraceLog(out);
        std::exit(n == 0 && out.GetLength() == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(OrvZDebugTraceDeathTest, ARingThatCannotBeAllocatedKeepsNothingAndIsTriedAgain) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        {
          orvtest::FailingAllocator shortage(-1);
          OrvZDebug::AddTraceLog("lost %d\n", 1);
        }
        OrvZStringEx2 out;
        const int32_t none = OrvZDebug::GetTraceLog(out);
        const bool empty = out.GetLength() == 0;
        OrvZDebug::AddTraceLog("kept %d\n", 2);
        const int32_t one = OrvZDebug::GetTraceLog(out);
        std::exit(none == 0 && empty && one == 1 && std::string(out.GetString()) == "kept 2\r\n" ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(OrvZDebugTraceDeathTest, WithoutABufferForTheConvertedTextTheLogComesUnconvertedWithANote) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        OrvZDebug::AddTraceLog("a\n");
        OrvZDebug::AddTraceLog("b\n");
        OrvZStringEx2 out;
        int32_t n = 0;
        {
          // The first allocation is the collecting text, the second the buffer of `out`.
          RefuseNth refuse(2);
          n = OrvZDebug::GetTraceLog(out);
        }
        const std::string expected = "a\nb\nOrvZDebug::GetTraceLog() 内部で GetBuffer() が失敗しています。\r\n";
        std::exit(n == 2 && std::string(out.GetString()) == expected ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(OrvZDebugTraceTest, KeepsTheNewest65536EntriesOldestFirstWithCrLf) {
  constexpr int kAdded = kRingEntries + 4;
  for (int i = 0; i < kAdded; ++i) OrvZDebug::AddTraceLog("entry %d\n", i);
  int32_t count = 0;
  const std::string log = TraceLog(&count);
  EXPECT_EQ(count, kRingEntries);
  ASSERT_EQ(log.compare(0, 9, "entry 4\r\n"), 0) << log.substr(0, 40);
  EXPECT_TRUE(EndsWith(log, "\r\nentry 65539\r\n"));
  // Every line in order, each ended by CR LF and nothing else.
  size_t position = 0;
  int wrong = 0;
  for (int i = 4; i < kAdded; ++i) {
    const std::string line = "entry " + std::to_string(i) + "\r\n";
    if (log.compare(position, line.size(), line) != 0) ++wrong;
    position += line.size();
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(position, log.size());
}

TEST(OrvZDebugTraceTest, EveryLineBreakInsideAnEntryBecomesCrLf) {
  OrvZDebug::AddTraceLog("first\nsecond\n%s", "third");
  OrvZDebug::AddTraceLog("\n");
  EXPECT_TRUE(EndsWith(TraceLog(), "first\r\nsecond\r\nthird\r\n"));
}

TEST(OrvZDebugTraceTest, EmptyEntriesTakeASlotButAreNotCounted) {
  for (int i = 0; i < kRingEntries; ++i) OrvZDebug::AddTraceLog("line %d\n", i);
  OrvZDebug::AddTraceLog("%s", "");
  OrvZDebug::AddTraceLog("%s", "");
  int32_t count = 0;
  const std::string log = TraceLog(&count);
  EXPECT_EQ(count, kRingEntries - 2);
  EXPECT_EQ(log.compare(0, 8, "line 2\r\n"), 0);
  EXPECT_TRUE(EndsWith(log, "\r\nline 65535\r\n"));
}

TEST(OrvZDebugTraceTest, GetTraceLogReplacesTheTextItIsGiven) {
  OrvZDebug::AddTraceLog("fresh\n");
  OrvZStringEx2 out;
  out = "stale text";
  OrvZDebug::GetTraceLog(out);
  EXPECT_NE(std::string(out.GetString()).find("stale"), 0u);
  EXPECT_TRUE(EndsWith(out.GetString(), "fresh\r\n"));
}

// ---- Long entries are cut at 32,767 bytes, never behind the formatting area ----

struct CutCase {
  const char* name;
  size_t filler;         // bytes of 'x' before the tail
  const char* tail;      // appended after the filler
  size_t expectedBytes;  // bytes kept of filler + tail
};

class OrvZDebugTraceCutTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(OrvZDebugTraceCutTest, ALongEntryIsCutBeforeTheLimitAndBeforeASplitCharacter) {
  const CutCase& c = GetParam();
  const std::string text = std::string(c.filler, 'x') + c.tail;
  OrvZDebug::AddTraceLog("before\n");
  OrvZDebug::AddTraceLog("%s", text.c_str());
  const std::string log = TraceLog();
  EXPECT_TRUE(EndsWith(log, "before\r\n" + text.substr(0, c.expectedBytes)));
  if (c.expectedBytes < text.size()) {
    EXPECT_FALSE(EndsWith(log, "before\r\n" + text.substr(0, c.expectedBytes + 1)));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, OrvZDebugTraceCutTest,
    ::testing::Values(CutCase{"FitsExactly", 32767, "", 32767}, CutCase{"OneByteTooMany", 32768, "", 32767},
                      CutCase{"FarTooLong", 200000, "", 32767},
                      CutCase{"TwoByteCharacterFitsExactly", 32765, "\xC3\xA9", 32767},
                      CutCase{"TwoByteCharacterSplit", 32766, "\xC3\xA9", 32766},
                      CutCase{"ThreeByteCharacterSplitAfterOne", 32766, "\xE2\x82\xAC", 32766},
                      CutCase{"ThreeByteCharacterSplitAfterTwo", 32765, "\xE2\x82\xAC", 32765},
                      CutCase{"FourByteCharacterSplitAfterThree", 32764, "\xF0\x9F\x93\xB7", 32764},
                      CutCase{"FourByteCharacterFitsExactly", 32763, "\xF0\x9F\x93\xB7", 32767}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

TEST(OrvZDebugTraceTest, NumbersAreWrittenWithAPointWhateverTheThreadsLocale) {
  {
    orvtest::CommaLocaleScope comma;
    if (!comma.Active()) GTEST_SKIP() << "locale de_DE.UTF-8 is not available";
    OrvZDebug::AddTraceLog("time\n");
    OrvZDebug::AddTraceLog("%.3f s\n", 2.5);
  }
  EXPECT_TRUE(EndsWith(TraceLog(), "time\r\n2.500 s\r\n"));
}

}  // namespace
