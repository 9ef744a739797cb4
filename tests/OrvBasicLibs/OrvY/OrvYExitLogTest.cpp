// The exit logs written to files: the profiler report and the debug log.
#include "OrvBasicLibs/OrvY/OrvYDebugLog.h"
#include "OrvBasicLibs/OrvY/OrvYFatalStop.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecA.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecUtil.h"
#include "OrvBasicLibs/OrvY/OrvYPerformanceProfiler.h"
#include "OrvBasicLibs/OrvY/OrvYStorageFactory.h"
#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageFile.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

namespace {

// Storages of the library's own file stream, so the logs reach real files.
class FileStorageFactory : public OrvYStorageFactory {
 public:
  OrvZStorage* NewStorageFile(const OrvYPathSpecA& path, bool) override {
    return new OrvZStorageFile(path.GetPath(true, false));
  }
  void HoldStorage(OrvZObjContainer<OrvZStorage>&, OrvZStorage* storage) override { delete storage; }
  int32_t CreateFile(OrvZStorage*, int32_t) override { return -1; }
  int32_t Write(OrvZStorage*, const void*, int32_t*) override { return -1; }
  int32_t CloseFile(OrvZStorage*) override { return -1; }
  void DeleteStorage(OrvZStorage* storage) override { delete storage; }
};

class ExitLogTest : public ::testing::Test {
 protected:
  void SetUp() override { m_previous = OrvYPathSpecUtil::SetStorageFactory(&m_factory); }
  void TearDown() override { OrvYPathSpecUtil::SetStorageFactory(m_previous); }

  OrvYPathSpecA PathOf(const std::string& name) {
    OrvYPathSpecA path;
    path.SetPath(m_folder.PathOf(name).c_str());
    return path;
  }

  orvtest::ScratchFolder m_folder;
  FileStorageFactory m_factory;

 private:
  OrvYStorageFactory* m_previous = nullptr;
};

TEST_F(ExitLogTest, ReportWithoutSamplesCreatesNoFile) {
  OrvYPerformanceProfiler unsampled("unsampled");
  EXPECT_EQ(0, OrvYPerformanceProfiler::WriteReport(PathOf("ZRPRep10.log")));
  EXPECT_FALSE(orvtest::ScratchFolder::Exists(m_folder.PathOf("ZRPRep10.log")));
}

TEST_F(ExitLogTest, ReportFileHoldsTheGoldenText) {
  orvtest::ScratchFolder::Put(m_folder.PathOf("ZRPRep10.log"), std::string(500, 'x'));  // truncated
  OrvYPerformanceProfiler profiler("Stage::Run()");
  profiler.m_llFrequency = 1000000;
  profiler.AddSample(100);
  profiler.AddSample(300);
  EXPECT_EQ(1, OrvYPerformanceProfiler::WriteReport(PathOf("ZRPRep10.log")));
  EXPECT_EQ(
      "OrvYPerformanceProfiler::WriteReport() : パフォーマンスプロファイル結果\r\n"
      "Stage::Run()\t合計=0m(Δ+0.00m) 平均=200.0μ(Δ+1.00μ) 最小=100.0μ 最大=300.0μ (計測回数=2回) "
      "呼び出し間隔=-1.0μ\r\n",
      orvtest::ScratchFolder::Get(m_folder.PathOf("ZRPRep10.log")));
}

TEST_F(ExitLogTest, ReportIntoMissingFolderFails) {
  OrvYPerformanceProfiler profiler("p");
  profiler.AddSample(1);
  EXPECT_EQ(-1, OrvYPerformanceProfiler::WriteReport(PathOf("missing/ZRPRep10.log")));
}

TEST_F(ExitLogTest, DebugLogWithNothingCollectedCreatesNoFile) {
  EXPECT_EQ(1, OrvYDebugLog::WriteTexts(PathOf("ZRPLog10.log"), "", nullptr));
  EXPECT_FALSE(orvtest::ScratchFolder::Exists(m_folder.PathOf("ZRPLog10.log")));
}

TEST_F(ExitLogTest, DebugLogWithOnlyTraceEntries) {
  EXPECT_EQ(0, OrvYDebugLog::WriteTexts(PathOf("ZRPLog10.log"), nullptr, "trace one\r\ntrace two\r\n"));
  EXPECT_EQ(
      "OrvYDebugLog::WriteZDebugLog() : OrvZ Level Trace Log ...\r\n"
      "trace one\r\ntrace two\r\n",
      orvtest::ScratchFolder::Get(m_folder.PathOf("ZRPLog10.log")));
}

TEST_F(ExitLogTest, DebugLogPutsTheAssertionsFirst) {
  EXPECT_EQ(0, OrvYDebugLog::WriteTexts(PathOf("ZRPLog10.log"), "assert row\r\n", "trace 日本\r\n"));
  EXPECT_EQ(
      "OrvYDebugLog::WriteZDebugLog() : OrvZ Level Assert Log ...\r\n"
      "assert row\r\n"
      "OrvYDebugLog::WriteZDebugLog() : OrvZ Level Trace Log ...\r\n"
      "trace 日本\r\n",
      orvtest::ScratchFolder::Get(m_folder.PathOf("ZRPLog10.log")));
}

TEST_F(ExitLogTest, DebugLogOfTheRunHoldsItsTraceEntries) {
  OrvZDebug::AddTraceLog("exit-log marker %d\n", 42);
  EXPECT_EQ(0, OrvYDebugLog::WriteZDebugLog(PathOf("ZRPLog10.log")));
  const std::string text = orvtest::ScratchFolder::Get(m_folder.PathOf("ZRPLog10.log"));
  EXPECT_NE(std::string::npos, text.find("OrvYDebugLog::WriteZDebugLog() : OrvZ Level Trace Log ...\r\n"));
  EXPECT_NE(std::string::npos, text.find("exit-log marker 42\r\n"));
}

TEST_F(ExitLogTest, DebugLogIntoMissingFolderFails) {
  EXPECT_EQ(-1, OrvYDebugLog::WriteTexts(PathOf("missing/ZRPLog10.log"), "a", "b"));
}

TEST(OrvYFatalStopDeathTest, EndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(OrvYFatalStop("develop parameters missing"), "");
  EXPECT_DEATH(OrvYFatalStop(nullptr), "");
}

TEST(OrvYFatalStopDeathTest, KeepsTheMessageBeforeEnding) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child checks the buffer from an abort handler: the message must be there when it dies.
  EXPECT_EXIT(
      {
        std::signal(SIGABRT, [](int) {
          const std::string kept(g_szOrvYLastFatalMessage);
          std::_Exit(kept == std::string(ORVY_FATAL_MESSAGE_BYTES - 1, 'm') ? 3 : 4);
        });
        OrvYFatalStop(std::string(600, 'm').c_str());
      },
      ::testing::ExitedWithCode(3), "");
}

}  // namespace
