#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "OrvBasicLibs/OrvZ/OrvZStringEx2.h"
#include "tests/support/DebugOutput.h"
#include "tests/support/FailingAllocator.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

// The assert log is process-wide and only grows: each test reports from source files of its own,
// and looks only at their rows. Tests that need a log that never saw a failure run in a process of
// their own (death-test style "threadsafe" starts the test binary afresh).

namespace {

std::vector<orvtest::AssertLogRow> RowsOf(const std::string& file) {
  std::vector<orvtest::AssertLogRow> rows;
  for (const orvtest::AssertLogRow& row : orvtest::AssertLogRows()) {
    if (row.file == file) rows.push_back(row);
  }
  return rows;
}

// Trace texts are collected instead of written for the life of the object.
std::vector<std::string>* g_traced = nullptr;
void CollectTrace(const char* text) { g_traced->push_back(text); }

class TraceCollector {
 public:
  TraceCollector() : m_previous(OrvZDebug::SetTraceCallback(&CollectTrace)) { g_traced = &m_texts; }
  ~TraceCollector() {
    OrvZDebug::SetTraceCallback(m_previous);
    g_traced = nullptr;
  }
  TraceCollector(const TraceCollector&) = delete;
  TraceCollector& operator=(const TraceCollector&) = delete;
  const std::vector<std::string>& Texts() const { return m_texts; }

 private:
  std::vector<std::string> m_texts;
  OrvZDebug::TraceCallback m_previous;
};

// An assert callback that records its calls and gives a chosen answer; installed for the life of
// the object.
struct CallbackCall {
  std::string file;
  int line;
  bool hasText;
  std::string text;
  std::string fileOnDisk;  // the debug file as it was on the disk when the callback ran
};

class AssertCallbackRecorder {
 public:
  explicit AssertCallbackRecorder(int answer, const orvtest::DebugFileDirectory* directory = nullptr)
      : m_answer(answer), m_directory(directory), m_previous(OrvZDebug::SetAssertCallback(&Callback)) {
    s_current = this;
  }
  ~AssertCallbackRecorder() {
    OrvZDebug::SetAssertCallback(m_previous);
    s_current = nullptr;
  }
  AssertCallbackRecorder(const AssertCallbackRecorder&) = delete;
  AssertCallbackRecorder& operator=(const AssertCallbackRecorder&) = delete;
  const std::vector<CallbackCall>& Calls() const { return m_calls; }

 private:
  static int Callback(const char* file, int line, const char* text) {
    AssertCallbackRecorder& self = *s_current;
    self.m_calls.push_back(CallbackCall{file, line, text != nullptr, text != nullptr ? text : "",
                                        self.m_directory != nullptr ? self.m_directory->Read() : ""});
    return self.m_answer;
  }

  static inline AssertCallbackRecorder* s_current = nullptr;
  int m_answer;
  const orvtest::DebugFileDirectory* m_directory;
  OrvZDebug::AssertCallback m_previous;
  std::vector<CallbackCall> m_calls;
};

// ---- The assert key ----

struct KeyCase {
  const char* name;
  const char* file;
  int line;
  const char* message;
  uint64_t key;
};

class OrvZDebugAssertKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(OrvZDebugAssertKeyTest, KeyIsTheMessageHashAboveTheLineXorTheFileHash) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(OrvZDebug::CalcAssertKey(c.file, c.line, c.message), c.key);
}

// The constants were worked out by hand from the hash rule, not by this code.
INSTANTIATE_TEST_SUITE_P(
    Keys, OrvZDebugAssertKeyTest,
    ::testing::Values(KeyCase{"FileLettersAreFoldedToCapitals", "ab", 0, nullptr, 0xc5},
                      KeyCase{"MessageLettersAreNotFolded", nullptr, 7, "ab", 0xa500000007},
                      KeyCase{"BytesAboveSevenBitsAreNegative", "a\x80", 1, nullptr, 0xffffff40},
                      KeyCase{"TheShiftStartsOverAfter24", "BAAAAAAAAAAAAAAAAAAAAAAAAC", 0, nullptr, 0x7e00007f},
                      KeyCase{"NegativeLineFillsTheLowHalf", nullptr, -1, nullptr, 0xffffffff},
                      KeyCase{"MultiByteMessage", "z", 3, "\xe3\x83\xa1", 0xfffffe6100000059},
                      KeyCase{"SourcePosition", "x.cpp", 120, "buffer too small", 0x246130000006f0}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(OrvZDebugAssertTest, FileCaseDoesNotChangeTheKeyButMessageCaseDoes) {
  EXPECT_EQ(OrvZDebug::CalcAssertKey("c:\\src\\a.cpp", 5, "Abc"), OrvZDebug::CalcAssertKey("C:\\SRC\\A.CPP", 5, "Abc"));
  EXPECT_NE(OrvZDebug::CalcAssertKey("c:\\src\\a.cpp", 5, "Abc"), OrvZDebug::CalcAssertKey("c:\\src\\a.cpp", 5, "abc"));
}

// ---- Counting ----

TEST(OrvZDebugAssertTest, OnePositionFailingThreeTimesIsOneEntryWithCountThree) {
  const char* const file = "tests/assert/three.cpp";
  OrvZDebug::Assert(0, file, 120, "buffer too small");
  OrvZDebug::Assert(0, "tests/assert/three-other.cpp", 1, "between");
  OrvZDebug::Assert(0, file, 120, "buffer too small");
  OrvZDebug::Assert(0, file, 120, "buffer too small");
  const std::vector<orvtest::AssertLogRow> rows = RowsOf(file);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].line, 120);
  EXPECT_EQ(rows[0].count, 3);
  EXPECT_EQ(rows[0].message, "buffer too small");
  // The entry keeps the sequence number of its first failure; every failure moves the number on.
  const std::vector<orvtest::AssertLogRow> other = RowsOf("tests/assert/three-other.cpp");
  ASSERT_EQ(other.size(), 1u);
  EXPECT_EQ(other[0].number, rows[0].number + 1);
}

TEST(OrvZDebugAssertTest, APassedCheckChangesNothingNotEvenTheSequenceNumber) {
  OrvZDebug::Assert(0, "tests/assert/passed-before.cpp", 1, "before");
  for (int i = 0; i < 3; ++i) OrvZDebug::Assert(1, "tests/assert/passed.cpp", 1, "passed", false);
  OrvZDebug::Assert(0, "tests/assert/passed-after.cpp", 1, "after");
  EXPECT_TRUE(RowsOf("tests/assert/passed.cpp").empty());
  const std::vector<orvtest::AssertLogRow> before = RowsOf("tests/assert/passed-before.cpp");
  const std::vector<orvtest::AssertLogRow> after = RowsOf("tests/assert/passed-after.cpp");
  ASSERT_EQ(before.size(), 1u);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].number, before[0].number + 1);
}

TEST(OrvZDebugAssertTest, FileNamesDifferingInCaseShareAnEntryMessagesDoNot) {
  OrvZDebug::Assert(0, "c:\\tests\\assert\\Case.cpp", 5, "Abc");
  OrvZDebug::Assert(0, "C:\\TESTS\\ASSERT\\CASE.CPP", 5, "Abc");
  OrvZDebug::Assert(0, "c:\\tests\\assert\\Case.cpp", 5, "abc");
  const std::vector<orvtest::AssertLogRow> rows = RowsOf("c:\\tests\\assert\\Case.cpp");
  ASSERT_EQ(rows.size(), 2u);
  // The entry shows the position as its first failure gave it.
  EXPECT_TRUE(RowsOf("C:\\TESTS\\ASSERT\\CASE.CPP").empty());
  const orvtest::AssertLogRow& upper = rows[0].message == "Abc" ? rows[0] : rows[1];
  const orvtest::AssertLogRow& lower = rows[0].message == "Abc" ? rows[1] : rows[0];
  EXPECT_EQ(upper.message, "Abc");
  EXPECT_EQ(upper.count, 2);
  EXPECT_EQ(lower.message, "abc");
  EXPECT_EQ(lower.count, 1);
}

TEST(OrvZDebugAssertTest, ACallersKeyGroupsWhateverPositionsShareIt) {
  constexpr uint64_t kKey = 0x5eed00000000abcdull;
  OrvZDebug::Assert(0, "tests/assert/own-key-1.cpp", 1, "one", true, kKey);
  OrvZDebug::Assert(0, "tests/assert/own-key-2.cpp", 2, "two", true, kKey);
  const std::vector<orvtest::AssertLogRow> rows = RowsOf("tests/assert/own-key-1.cpp");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].count, 2);
  EXPECT_TRUE(RowsOf("tests/assert/own-key-2.cpp").empty());
}

TEST(OrvZDebugAssertTest, AComputedKeyFindsTheEntryFiledUnderThatKey) {
  // Filed first under the hand-worked key of (no file, line 7, "ab"); the computed key meets it.
  OrvZDebug::Assert(0, "tests/assert/pinned.cpp", 1, "pinned", true, 0xa500000007ull);
  OrvZDebug::Assert(0, nullptr, 7, "ab");
  const std::vector<orvtest::AssertLogRow> rows = RowsOf("tests/assert/pinned.cpp");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].count, 2);
}

TEST(OrvZDebugAssertTest, RowsComeInAscendingKeyOrder) {
  OrvZDebug::Assert(0, "tests/assert/order-30.cpp", 1, nullptr, true, 0x7000000000000030ull);
  OrvZDebug::Assert(0, "tests/assert/order-10.cpp", 1, nullptr, true, 0x7000000000000010ull);
  OrvZDebug::Assert(0, "tests/assert/order-20.cpp", 1, nullptr, true, 0x7000000000000020ull);
  std::vector<std::string> order;
  for (const orvtest::AssertLogRow& row : orvtest::AssertLogRows()) {
    if (row.file.rfind("tests/assert/order-", 0) == 0) order.push_back(row.file);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"tests/assert/order-10.cpp", "tests/assert/order-20.cpp",
                                             "tests/assert/order-30.cpp"}));
}

TEST(OrvZDebugAssertTest, AnEntryThatCannotBeMadeIsLostButTheProgramGoesOn) {
  const char* const file = "tests/assert/shortage.cpp";
  {
    orvtest::FailingAllocator shortage(-1);
    OrvZDebug::Assert(0, file, 1, "short");
  }
  EXPECT_TRUE(RowsOf(file).empty());
  OrvZDebug::Assert(0, file, 1, "short");
  const std::vector<orvtest::AssertLogRow> rows = RowsOf(file);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].count, 1);
}

// ---- Verify ----

TEST(OrvZDebugAssertTest, VerifyReportsEachNegativeResultAsItsOwnEntry) {
  const char* const file = "tests/assert/verify.cpp";
  OrvZDebug::Verify(0, file, 9);
  OrvZDebug::Verify(12, file, 9);
  EXPECT_TRUE(RowsOf(file).empty());
  OrvZDebug::Verify(-5, file, 9);
  OrvZDebug::Verify(-7, file, 9);
  OrvZDebug::Verify(-5, file, 9);
  EXPECT_EQ(orvtest::AssertLogCount(file, 9, "Verify Error Failed.(ret=-5)"), 2);
  EXPECT_EQ(orvtest::AssertLogCount(file, 9, "Verify Error Failed.(ret=-7)"), 1);
  EXPECT_EQ(RowsOf(file).size(), 2u);
}

// ---- Tracing of non-silent failures ----

struct TraceCase {
  const char* name;
  const char* message;
  const char* detail;
  bool functionName;
  std::vector<std::string> traced;
};

class OrvZDebugAssertTraceTest : public ::testing::TestWithParam<TraceCase> {};

TEST_P(OrvZDebugAssertTraceTest, ANonSilentFailureTracesItsHeaderMessageAndDetail) {
  const TraceCase& c = GetParam();
  const bool before = OrvZDebug::SetAssertFunctionName(c.functionName);
  {
    TraceCollector traces;
    OrvZDebug::Assert(0, "tests/assert/traced.cpp", 12, c.message, false, 0, c.detail, "Owner::Check");
    EXPECT_EQ(traces.Texts(), c.traced);
  }
  OrvZDebug::SetAssertFunctionName(before);
}

INSTANTIATE_TEST_SUITE_P(
    Traces, OrvZDebugAssertTraceTest,
    ::testing::Values(
        TraceCase{"HeaderOnly", nullptr, nullptr, false, {"tests/assert/traced.cpp(12) : Assert Failed.\n"}},
        TraceCase{"MessageAndDetail",
                  "too small",
                  "too small",
                  false,
                  {"tests/assert/traced.cpp(12) : Assert Failed.\n", "too small\n", "too small\n"}},
        TraceCase{"DetailWithoutMessage",
                  nullptr,
                  "more",
                  false,
                  {"tests/assert/traced.cpp(12) : Assert Failed.\n", "more\n"}},
        TraceCase{"FunctionNamed",
                  "too small",
                  nullptr,
                  true,
                  {"tests/assert/traced.cpp(12) : Owner::Check() : Assert Failed.\n", "too small\n"}}),
    [](const ::testing::TestParamInfo<TraceCase>& info) { return std::string(info.param.name); });

TEST(OrvZDebugAssertTest, ASilentFailureIsNotTraced) {
  TraceCollector traces;
  OrvZDebug::Assert(0, "tests/assert/silent.cpp", 3, "quiet", true, 0, "quiet", "Owner::Check");
  EXPECT_TRUE(traces.Texts().empty());
  EXPECT_EQ(orvtest::AssertLogCount("tests/assert/silent.cpp", 3, "quiet"), 1);
}

TEST(OrvZDebugAssertTest, ASilentFailureWritesNoDebugFileANonSilentOneDoes) {
  orvtest::DebugFileDirectory directory;
  ASSERT_TRUE(directory.Entered());
  OrvZDebug::Assert(0, "tests/assert/file.cpp", 4, "quiet");
  EXPECT_FALSE(directory.Exists());
  OrvZDebug::Assert(0, "tests/assert/file.cpp", 4, "loud", false);
  OrvZDebug::CloseDebugFile();
  EXPECT_NE(directory.Read().find(" ---\ntests/assert/file.cpp(4) : Assert Failed.\nloud\n--- Close Debug File "),
            std::string::npos)
      << directory.Read();
}

// ---- The assert callback ----

TEST(OrvZDebugAssertTest, TheCallbackGetsThePositionAndTheMessageWithTheDetail) {
  orvtest::DebugFileDirectory directory;
  ASSERT_TRUE(directory.Entered());
  TraceCollector traces;
  AssertCallbackRecorder callback(1);
  OrvZDebug::Assert(0, "tests/assert/callback.cpp", 21, "message", false, 0, "detail");
  OrvZDebug::Assert(0, "tests/assert/callback.cpp", 22, "message only", false);
  OrvZDebug::Assert(0, "tests/assert/callback.cpp", 23, nullptr, false, 0, "detail only");
  OrvZDebug::Assert(0, "tests/assert/callback.cpp", 24, "silent", true);
  ASSERT_EQ(callback.Calls().size(), 3u);
  EXPECT_EQ(callback.Calls()[0].file, "tests/assert/callback.cpp");
  EXPECT_EQ(callback.Calls()[0].line, 21);
  EXPECT_EQ(callback.Calls()[0].text, "message\ndetail");
  EXPECT_EQ(callback.Calls()[1].text, "message only");
  EXPECT_TRUE(callback.Calls()[1].hasText);
  // Without a message the callback gets no text, detail or not.
  EXPECT_EQ(callback.Calls()[2].line, 23);
  EXPECT_FALSE(callback.Calls()[2].hasText);
}

TEST(OrvZDebugAssertTest, AnswerTwoEndsTheCallsForThatPositionWhileCountingGoesOn) {
  orvtest::DebugFileDirectory directory;
  ASSERT_TRUE(directory.Entered());
  TraceCollector traces;
  AssertCallbackRecorder callback(2);
  for (int i = 0; i < 3; ++i) OrvZDebug::Assert(0, "tests/assert/answer-two.cpp", 1, "again", false);
  OrvZDebug::Assert(0, "tests/assert/answer-two.cpp", 2, "elsewhere", false);
  ASSERT_EQ(callback.Calls().size(), 2u);
  EXPECT_EQ(callback.Calls()[0].line, 1);
  EXPECT_EQ(callback.Calls()[1].line, 2);
  EXPECT_EQ(orvtest::AssertLogCount("tests/assert/answer-two.cpp", 1, "again"), 3);
}

TEST(OrvZDebugAssertTest, OtherAnswersKeepTheCallsComing) {
  orvtest::DebugFileDirectory directory;
  ASSERT_TRUE(directory.Entered());
  TraceCollector traces;
  AssertCallbackRecorder callback(1);
  for (int i = 0; i < 3; ++i) OrvZDebug::Assert(0, "tests/assert/answer-one.cpp", 1, "again", false);
  EXPECT_EQ(callback.Calls().size(), 3u);
}

TEST(OrvZDebugAssertTest, TheDebugFileIsOnTheDiskBeforeTheCallbackRuns) {
  orvtest::DebugFileDirectory directory;
  ASSERT_TRUE(directory.Entered());
  OrvZDebug::Trace("before the check\n");
  AssertCallbackRecorder callback(1, &directory);
  OrvZDebug::Assert(0, "tests/assert/flushed.cpp", 8, "flushed", false);
  ASSERT_EQ(callback.Calls().size(), 1u);
  const std::string& onDisk = callback.Calls()[0].fileOnDisk;
  EXPECT_EQ(onDisk.rfind("--- Open Debug File ", 0), 0u) << onDisk;
  EXPECT_NE(onDisk.find(" ---\nbefore the check\ntests/assert/flushed.cpp(8) : Assert Failed.\nflushed\n"),
            std::string::npos)
      << onDisk;
}

int AnswerZero(const char*, int, const char*) { return 0; }

TEST(OrvZDebugAssertDeathTest, AnswerZeroClosesTheDebugFileAndBreaks) {
  orvtest::DebugFileDirectory directory;
  ASSERT_TRUE(directory.Entered());
  // "fast" forks this process, so the child writes into this test's directory.
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        OrvZDebug::SetAssertCallback(&AnswerZero);
        OrvZDebug::Assert(0, "tests/assert/break.cpp", 5, "stop here", false);
        std::exit(0);
      },
      ::testing::KilledBySignal(SIGTRAP), "");
  const std::string written = directory.Read();
  EXPECT_NE(written.find(" ---\ntests/assert/break.cpp(5) : Assert Failed.\nstop here\n--- Close Debug File "),
            std::string::npos)
      << written;
  EXPECT_EQ(written.back(), '\n');
}

TEST(OrvZDebugAssertDeathTest, FatalStopEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(OrvZDebug::FatalStop(), ::testing::KilledBySignal(SIGABRT), "");
}

// ---- The summary ----

TEST(OrvZDebugAssertDeathTest, TheSummaryOfAnEmptyLogIsEmpty) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        OrvZStringEx2 out;
        out = "left from before";
        const int32_t rows = OrvZDebug::GetAssertLog(out, "\r\n");
        std::exit(rows == 0 && std::string(out.GetString()).empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(OrvZDebugAssertDeathTest, TheSummaryIsAHeaderAndOneRowPerEntryInKeyOrder) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        for (int i = 0; i < 3; ++i) OrvZDebug::Assert(0, "C:\\src\\x.cpp", 120, "buffer too small");
        OrvZDebug::Assert(0, "b.cpp", 3, nullptr);  // no message: its key is below the other one
        OrvZStringEx2 out;
        const int32_t rows = OrvZDebug::GetAssertLog(out, "\r\n");
        const std::string expected =
            "Source Pathname(LineNo) : [AssertCount] Assert Message\r\n"
            "b.cpp(3) : Cnt=1 No=3 \r\n"
            "C:\\src\\x.cpp(120) : Cnt=3 No=0 buffer too small\r\n";
        std::exit(rows == 2 && std::string(out.GetString()) == expected ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
