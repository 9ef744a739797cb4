#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "OrvBasicLibs/OrvZ/OrvZDebugTimeRecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the test instance and its records saw.
struct Log {
  int created = 0;
  std::string label;
  bool flag = false;
  int32_t value = 0;
  std::vector<std::string> setLabels;
  int recordsDeleted = 0;
  int instancesDeleted = 0;
  std::vector<std::string> messages;
};

class Record : public OrvZDebugTimeRecoder {
 public:
  explicit Record(Log* log) : m_log(log) {}
  ~Record() override { ++m_log->recordsDeleted; }
  void SetLabel(const char* text, bool flag) override {
    m_log->setLabels.push_back(std::string(text) + (flag ? "/true" : "/false"));
  }

 private:
  Log* m_log;
};

class TestDebug : public OrvZDebug {
 public:
  TestDebug(Log* log, bool answersRecords) : m_log(log), m_answersRecords(answersRecords) {}
  ~TestDebug() override { ++m_log->instancesDeleted; }
  void OnMessage(const char* text) override { m_log->messages.push_back(text); }
  bool IsAvailable() override { return true; }
  OrvZDebugTimeRecoder* CreateTimeRecoder(const char* label, bool flag, int32_t value) override {
    ++m_log->created;
    m_log->label = label;
    m_log->flag = flag;
    m_log->value = value;
    return m_answersRecords ? new Record(m_log) : nullptr;
  }

 private:
  Log* m_log;
  bool m_answersRecords;
};

// The debug instance is process-wide; every test leaves none installed.
class OrvZDebugTimeRecoderTest : public ::testing::Test {
 protected:
  void TearDown() override { OrvZDebug::SetInstance(nullptr); }
  Log m_log;
};

TEST_F(OrvZDebugTimeRecoderTest, AsksTheInstanceOnceAndDeletesTheRecordAtScopeEnd) {
  OrvZDebug::SetInstance(new TestDebug(&m_log, true));
  {
    OrvZDebugTimeRecoder recorder("OrvZMemVirtual::ReadBlock() [Total]", false, 10);
    EXPECT_EQ(m_log.created, 1);
    EXPECT_EQ(m_log.label, "OrvZMemVirtual::ReadBlock() [Total]");
    EXPECT_FALSE(m_log.flag);
    EXPECT_EQ(m_log.value, 10);
    ASSERT_NE(recorder.m_pRecord, nullptr);
    recorder.SetLabel("step two", true);
    EXPECT_EQ(m_log.recordsDeleted, 0);
  }
  EXPECT_EQ(m_log.created, 1);
  EXPECT_EQ(m_log.recordsDeleted, 1);
  EXPECT_EQ(m_log.setLabels, std::vector<std::string>{"step two/true"});
}

TEST_F(OrvZDebugTimeRecoderTest, WithoutAnInstanceDoesNothingAtAll) {
  ASSERT_EQ(OrvZDebug::GetInstance(), nullptr);
  OrvZDebugTimeRecoder recorder("OrvZMemVirtual::WriteBlock() [ExpandVMFile]", false, 0);
  EXPECT_EQ(recorder.m_pRecord, nullptr);
  recorder.SetLabel("ignored", false);
  EXPECT_EQ(m_log.created, 0);
}

TEST_F(OrvZDebugTimeRecoderTest, AnInstanceThatAnswersNoRecordLeavesTheRecorderEmpty) {
  OrvZDebug::SetInstance(new TestDebug(&m_log, false));
  {
    OrvZDebugTimeRecoder recorder("label", true, 3);
    EXPECT_EQ(m_log.created, 1);
    EXPECT_EQ(recorder.m_pRecord, nullptr);
    recorder.SetLabel("ignored", false);
  }
  EXPECT_TRUE(m_log.setLabels.empty());
  EXPECT_EQ(m_log.recordsDeleted, 0);
}

TEST_F(OrvZDebugTimeRecoderTest, TheRecordFormAsksForNothing) {
  OrvZDebug::SetInstance(new TestDebug(&m_log, true));
  { OrvZDebugTimeRecoder recorder; }
  EXPECT_EQ(m_log.created, 0);
}

TEST_F(OrvZDebugTimeRecoderTest, TheBaseInstanceAnswersNoRecordAndNoFeatures) {
  OrvZDebug* base = new OrvZDebug;
  OrvZDebug::SetInstance(base);
  EXPECT_EQ(OrvZDebug::GetInstance(), base);
  EXPECT_FALSE(base->IsAvailable());
  EXPECT_FALSE(base->IsTccbDebug());
  OrvZDebugTimeRecoder recorder("label", false, 10);
  EXPECT_EQ(recorder.m_pRecord, nullptr);
  OrvZDebug::Message("goes nowhere");
}

TEST_F(OrvZDebugTimeRecoderTest, SetInstanceDeletesTheInstanceItReplaces) {
  Log second;
  OrvZDebug::SetInstance(new TestDebug(&m_log, true));
  TestDebug* next = new TestDebug(&second, true);
  OrvZDebug::SetInstance(next);
  EXPECT_EQ(m_log.instancesDeleted, 1);
  EXPECT_EQ(OrvZDebug::GetInstance(), next);
  // Installing the instance already held keeps it.
  OrvZDebug::SetInstance(next);
  EXPECT_EQ(second.instancesDeleted, 0);
  EXPECT_EQ(OrvZDebug::GetInstance(), next);
  OrvZDebug::SetInstance(nullptr);
  EXPECT_EQ(second.instancesDeleted, 1);
  EXPECT_EQ(OrvZDebug::GetInstance(), nullptr);
}

TEST_F(OrvZDebugTimeRecoderTest, MessageGoesToTheInstanceWhileOneIsInstalled) {
  OrvZDebug::SetInstance(new TestDebug(&m_log, true));
  OrvZDebug::Message("first");
  OrvZDebug::SetInstance(nullptr);
  OrvZDebug::Message("second");
  EXPECT_EQ(m_log.messages, std::vector<std::string>{"first"});
  EXPECT_EQ(m_log.instancesDeleted, 1);
}

}  // namespace
