#include "platform/ThreadStart.h"

#include "platform/Threads.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace {

struct NameCase {
  const char* name;
  const char* expected;
};

class ThreadNameForSystemTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ThreadNameForSystemTest, CutsToWhatTheKernelKeepsWithoutSplittingACharacter) {
  EXPECT_EQ(platform::ThreadNameForSystem(GetParam().name), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ThreadNameForSystemTest,
    ::testing::Values(NameCase{nullptr, ""}, NameCase{"", ""}, NameCase{"Worker", "Worker"},
                      NameCase{"Exactly15Bytes!", "Exactly15Bytes!"}, NameCase{"Sixteen__Bytes!!", "Sixteen__Bytes!"},
                      NameCase{"OrvZSort:ThreadProcess4Sort()", "OrvZSort:Thread"},
                      // 14 bytes, then a two-byte character across the cut: the character goes whole.
                      NameCase{"abcdefghijklmn\xC3\xA9xyz", "abcdefghijklmn"},
                      // 13 bytes, then a three-byte character across the cut.
                      NameCase{"abcdefghijklm\xE3\x82\xA2xyz", "abcdefghijklm"},
                      // A two-byte character that ends exactly at byte 15 stays.
                      NameCase{"abcdefghijklm\xC3\xA9xyz", "abcdefghijklm\xC3\xA9"}));

struct StartProbe {
  std::atomic<bool> ran{false};
  std::atomic<DWORD> threadId{0};
  std::string nameSeen;  // written before `ran` is set
  const char* nameToSet = nullptr;
};

uint32_t Probe(void* argument) {
  auto* probe = static_cast<StartProbe*>(argument);
  if (probe->nameToSet != nullptr) platform::SetCurrentThreadName(probe->nameToSet);
  probe->nameSeen = platform::GetCurrentThreadName();
  probe->threadId.store(GetCurrentThreadId());
  probe->ran.store(true);
  return 7;
}

}  // namespace

TEST(ThreadStartTest, BeginThreadRunsTheProcedureOnANewThreadWithItsArgument) {
  orvtest::Watchdog watchdog(60, "BeginThreadRunsTheProcedureOnANewThreadWithItsArgument");
  StartProbe probe;
  ASSERT_TRUE(platform::BeginThread(&Probe, &probe));
  orvtest::WaitUntil([&] { return probe.ran.load(); });
  EXPECT_NE(probe.threadId.load(), 0u);
  EXPECT_NE(probe.threadId.load(), GetCurrentThreadId());
}

TEST(ThreadStartTest, TheSystemKeepsTheFirstFifteenBytesOfALongName) {
  orvtest::Watchdog watchdog(60, "TheSystemKeepsTheFirstFifteenBytesOfALongName");
  StartProbe probe;
  probe.nameToSet = "OrvZSort:MergeSortInternal()";
  ASSERT_TRUE(platform::BeginThread(&Probe, &probe, 256 * 1024));
  orvtest::WaitUntil([&] { return probe.ran.load(); });
  EXPECT_EQ(probe.nameSeen, "OrvZSort:MergeS");
}

TEST(ThreadStartTest, NothingStartsWithoutAProcedure) { EXPECT_FALSE(platform::BeginThread(nullptr, nullptr)); }
