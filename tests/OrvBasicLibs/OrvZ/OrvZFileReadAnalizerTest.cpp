#include "OrvBasicLibs/OrvZ/OrvZFileReadAnalizer.h"

#include "OrvBasicLibs/OrvZ/OrvZFileReadAnalizerDataBase.h"
#include "OrvBasicLibs/OrvZ/OrvZObjAccessor.h"
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZStringEx2.h"
#include "tests/support/FailingAllocator.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int64_t kBlock = 65536;

struct Plan {
  int64_t start = -7;
  int64_t length = -7;
  int64_t nextStart = -7;
  int64_t nextLength = -7;
};

Plan PlanOf(OrvZFileReadAnalizer& analizer, int64_t offset, int64_t length, int32_t minimum, int32_t maximum) {
  Plan plan;
  EXPECT_EQ(
      analizer.PlanRead(offset, length, &plan.start, &plan.length, &plan.nextStart, &plan.nextLength, minimum, maximum),
      0);
  return plan;
}

// A storage that only remembers what the analyser functions hand it.
class AnalysisRecorder : public OrvZStorage {
 public:
  int32_t SetReadAnalizer(OrvZObjContainer<OrvZFileReadAnalizer> analizer) override {
    m_analizer = analizer;
    ++m_calls;
    return 0;
  }
  int32_t EnableReadAnalysis(bool on) override {
    m_bOn = on;
    ++m_calls;
    return 0;
  }
  OrvZObjContainer<OrvZFileReadAnalizer> m_analizer;
  bool m_bOn = false;
  int m_calls = 0;
};

OrvZFileReadAnalizer* Held(OrvZObjContainer<OrvZFileReadAnalizer>& container) {
  return static_cast<OrvZFileReadAnalizer*>(container.m_pContents.load());
}

}  // namespace

// ---- recording ----

TEST(OrvZFileReadAnalizerTest, ReadAcrossBlocksRecordsRangesAndSuccessions) {
  OrvZFileReadAnalizer analizer;
  ASSERT_EQ(analizer.StartRecording(10 * kBlock), 0);
  EXPECT_EQ(analizer.GetBlockCount(), 10);
  EXPECT_EQ(analizer.StartRecording(10 * kBlock), 1);
  ASSERT_EQ(analizer.RecordRead(3 * kBlock + 100, 2 * kBlock + 50), 0);  // blocks 3 to 5
  const OrvZFileReadAnalizer::_BLOCK* b3 = analizer.GetBlock(3);
  EXPECT_EQ(b3->Start, 100);
  EXPECT_EQ(b3->End, kBlock - 1);
  EXPECT_EQ(analizer.GetBlock(4)->Start, 0);
  EXPECT_EQ(analizer.GetBlock(5)->End, 149);
  EXPECT_EQ(b3->Next[0][0], 4);
  EXPECT_EQ(b3->Next[0][1], 1);
  EXPECT_EQ(analizer.GetBlock(4)->Next[0][0], 5);
  EXPECT_EQ(analizer.GetBlock(2)->Start, kBlock);  // never read
  EXPECT_EQ(analizer.GetLastBlock(), 5);
  ASSERT_EQ(analizer.StopRecording(true), 0);
  EXPECT_EQ(analizer.GetBlock(5)->Next[0][0], OrvZFileReadAnalizer::NEXT_CLOSE);
  EXPECT_EQ(analizer.StopRecording(true), 1);
  EXPECT_EQ(analizer.RecordRead(0, 10), 1);  // not recording
}

TEST(OrvZFileReadAnalizerTest, FullSlotsGiveWayToTheLeastCountedFirstOfEquals) {
  OrvZFileReadAnalizer analizer;
  ASSERT_EQ(analizer.PrepareBlocks(0), 0);
  analizer.AddNext(0, 10, 5);
  analizer.AddNext(0, 11, 2);
  analizer.AddNext(0, 12, 2);
  analizer.AddNext(0, 13, 3);
  analizer.AddNext(0, 13, 1);  // an existing successor counts up
  analizer.AddNext(0, 14, 1);  // replaces 11, the first of the two smallest
  const OrvZFileReadAnalizer::_BLOCK* block = analizer.GetBlock(0);
  EXPECT_EQ(block->Next[0][0], 10);
  EXPECT_EQ(block->Next[1][0], 14);
  EXPECT_EQ(block->Next[1][1], 1);
  EXPECT_EQ(block->Next[2][0], 12);
  EXPECT_EQ(block->Next[3][1], 4);
}

TEST(OrvZFileReadAnalizerTest, RecordsThatCannotGrowAreReported) {
  OrvZFileReadAnalizer analizer;
  {
    orvtest::FailingAllocator refuse(-1);
    EXPECT_EQ(analizer.StartRecording(5 * kBlock), OrvZFileReadAnalizer::ERR_NO_MEMORY);
  }
  EXPECT_FALSE(analizer.IsRecording());
  EXPECT_EQ(analizer.StartRecording(int64_t{1} << 50), OrvZFileReadAnalizer::ERR_NO_MEMORY);
  ASSERT_EQ(analizer.StartRecording(0), 0);
  EXPECT_EQ(analizer.RecordRead(int64_t{1} << 50, 1), OrvZFileReadAnalizer::ERR_NO_MEMORY);
}

// ---- merging ----

TEST(OrvZFileReadAnalizerTest, MergeAddsRangesMaximaAndSuccessions) {
  OrvZFileReadAnalizer perFile;
  perFile.StartRecording(4 * kBlock);
  perFile.RecordRead(kBlock + 10, 20);
  perFile.RecordRead(2 * kBlock, 5);
  OrvZFileReadAnalizer shared;
  ASSERT_EQ(shared.Merge(&perFile), 0);
  ASSERT_EQ(shared.Merge(&perFile), 0);
  EXPECT_EQ(shared.GetBlockCount(), 4);
  EXPECT_EQ(shared.GetBlock(1)->Start, 10);
  EXPECT_EQ(shared.GetBlock(1)->End, 29);
  EXPECT_EQ(shared.GetBlock(1)->Max, 20);
  EXPECT_EQ(shared.GetBlock(1)->Next[0][0], 2);
  EXPECT_EQ(shared.GetBlock(1)->Next[0][1], 2);
  EXPECT_EQ(shared.GetBlock(0)->Start, kBlock);
}

TEST(OrvZFileReadAnalizerTest, MergeOfAnotherBlockSizeChangesNothing) {
  OrvZFileReadAnalizer other(524288);
  other.StartRecording(524288);
  other.RecordRead(0, 10);
  OrvZFileReadAnalizer shared;
  EXPECT_EQ(shared.Merge(&other), -1);
  EXPECT_EQ(shared.GetBlockCount(), 0);
  EXPECT_EQ(shared.Merge(nullptr), -1);
  OrvZFileReadAnalizer empty;
  EXPECT_EQ(shared.Merge(&empty), -1);
}

TEST(OrvZFileReadAnalizerTest, ResetKeepsTheByteSpanInTheNewBlockSize) {
  OrvZFileReadAnalizer analizer;
  analizer.PrepareBlocks(15);  // 16 blocks of 64 KiB: 1 MiB
  analizer.AddNext(3, 4, 2);
  ASSERT_EQ(analizer.Reset(524288), 0);
  EXPECT_EQ(analizer.GetBlockSize(), 524288);
  EXPECT_EQ(analizer.GetBlockCount(), 2);
  EXPECT_EQ(analizer.GetBlock(0)->Next[0][0], OrvZFileReadAnalizer::NEXT_FREE);
}

// ---- planning ----

TEST(OrvZFileReadAnalizerTest, WithoutStatisticsARequestExtendsFromItsBlockToFourMore) {
  OrvZFileReadAnalizer analizer;
  const int64_t a = 2 * kBlock + 100;
  Plan plan = PlanOf(analizer, a, 10, 4096, 1 << 30);
  EXPECT_EQ(plan.start, 2 * kBlock);
  EXPECT_EQ(plan.start + plan.length - 1, 7 * kBlock - 1);
  EXPECT_EQ(plan.nextStart, -1);
  EXPECT_EQ(plan.nextLength, 0);

  // Cut to the maximum from the request on; the remainder is offered as the next range.
  plan = PlanOf(analizer, a, 10, 4096, 2 * kBlock);
  EXPECT_EQ(plan.start, a);
  EXPECT_EQ(plan.length, 2 * kBlock);
  EXPECT_EQ(plan.nextStart, a + 2 * kBlock);
  EXPECT_EQ(plan.nextLength, 2 * kBlock);  // the rest, clamped to the maximum
}

TEST(OrvZFileReadAnalizerTest, RequestLongerThanTheMaximumIsNeverCut) {
  OrvZFileReadAnalizer analizer;
  const Plan plan = PlanOf(analizer, 1000, 3 * kBlock, 4096, kBlock);
  EXPECT_EQ(plan.start, 1000);
  EXPECT_EQ(plan.length, 3 * kBlock);
}

TEST(OrvZFileReadAnalizerTest, ShortRangesGrowToTheMinimum) {
  OrvZFileReadAnalizer perFile;
  perFile.StartRecording(10 * kBlock);
  perFile.RecordRead(5 * kBlock + 100, 50);
  perFile.RecordRead(5 * kBlock + 100, 50);  // read again: no succession, so no chance to go on
  OrvZFileReadAnalizer shared;
  ASSERT_EQ(shared.Merge(&perFile), 0);
  const Plan plan = PlanOf(shared, 5 * kBlock + 100, 50, 4096, 1 << 20);
  EXPECT_EQ(plan.start, 5 * kBlock + 100);
  EXPECT_EQ(plan.length, 4096);
}

TEST(OrvZFileReadAnalizerTest, RangesNeverReadLongerKeepARequestInsideABlockNarrow) {
  // Files of this kind read 100 bytes at one end or the other of block 1, never more at once: the
  // block's recorded span is wide, but a request in it is planned no wider than those reads.
  OrvZFileReadAnalizer shared;
  for (int64_t offset : {kBlock, kBlock + 60000}) {
    OrvZFileReadAnalizer perFile;
    perFile.StartRecording(10 * kBlock);
    perFile.RecordRead(offset, 100);
    ASSERT_EQ(shared.Merge(&perFile), 0);
  }
  ASSERT_EQ(shared.GetBlock(1)->Start, 0);
  ASSERT_EQ(shared.GetBlock(1)->End, 60099);
  ASSERT_EQ(shared.GetBlock(1)->Max, 100);
  const int64_t a = kBlock + 30000;
  const Plan plan = PlanOf(shared, a, 50, 1, 1 << 20);
  EXPECT_EQ(plan.start, a - 100);
  EXPECT_EQ(plan.length, 200);  // a - 100 to a + 99
  // A request longer than those reads takes the whole recorded span.
  const Plan longer = PlanOf(shared, a, 150, 1, 1 << 20);
  EXPECT_EQ(longer.start, kBlock);
  EXPECT_EQ(longer.length, 60100);
}

TEST(OrvZFileReadAnalizerTest, StatisticsOfAJumpOfferItAsTheNextRange) {
  // Files of this kind are read at block 0 and then at block 8.
  OrvZFileReadAnalizer shared;
  for (int file = 0; file < 3; ++file) {
    OrvZFileReadAnalizer perFile;
    perFile.StartRecording(10 * kBlock);
    perFile.RecordRead(0, 1000);
    perFile.RecordRead(8 * kBlock + 500, 300);
    perFile.StopRecording(true);
    ASSERT_EQ(shared.Merge(&perFile), 0);
  }
  const Plan plan = PlanOf(shared, 0, 100, 4096, 1 << 20);
  EXPECT_EQ(plan.start, 0);
  EXPECT_EQ(plan.length, 4096);  // the 1000 bytes read before, lengthened to the minimum
  EXPECT_EQ(plan.nextStart, 8 * kBlock + 500);
  EXPECT_EQ(plan.nextLength, 4096);
  int64_t start = 0, length = 0;
  EXPECT_EQ(shared.PlanRead(0, 100, &start, &length, nullptr, nullptr, 4096, 1 << 20), 0);
  EXPECT_EQ(length, 4096);
}

// ---- the report ----

TEST(OrvZFileReadAnalizerTest, ReportPrintsReadBlocksAndFoldsUnreadRuns) {
  OrvZFileReadAnalizer perFile;
  perFile.StartRecording(6 * kBlock);
  perFile.RecordRead(3 * kBlock, kBlock);
  perFile.RecordRead(4 * kBlock, 1);
  OrvZFileReadAnalizer shared;
  ASSERT_EQ(shared.Merge(&perFile), 0);
  shared.AddNext(3, 4, 11);
  OrvZStringEx2 text;
  ASSERT_EQ(shared.MakeReport(&text), 0);
  const std::string expected =
      "BlockSize=65536\n"
      "Idx: StartPos- EndPos|  Start-  End| Bytes    Max NXT Reading Block(s).\n"
      "   :    absolute     |   relative  |\n"
      "  0:         -       |       -     |              NXT=   [   ]    [   ]    [   ]    [   ] \n"
      "...\n"
      "  3:0x0030000-003ffff|0x00000-0ffff| 65536  65536 NXT=  4( 12)    [   ]    [   ]    [   ] \n"
      "  4:0x0040000-0040000|0x00000-00000|     1      1 NXT=   [   ]    [   ]    [   ]    [   ] \n"
      "...\n";
  EXPECT_EQ(std::string(text.GetString()), expected);
}

TEST(OrvZFileReadAnalizerTest, ReportOfBlocksOneToNineUnreadFoldsThem) {
  OrvZFileReadAnalizer analizer;
  analizer.StartRecording(11 * kBlock);
  analizer.RecordRead(0, 16);
  analizer.RecordRead(10 * kBlock + 2, 2);
  analizer.StopRecording(true);
  OrvZStringEx2 text;
  ASSERT_EQ(analizer.MakeReport(&text), 0);
  const std::string report = text.GetString();
  const std::string lines = report.substr(report.find("  0:"));
  EXPECT_EQ(lines,
            "  0:0x0000000-000000f|0x00000-0000f|    16      0 NXT= 10[  1]    [   ]    [   ]    [   ] \n"
            "...\n"
            " 10:0x00a0002-00a0003|0x00002-00003|     2      0 NXT=CLS[  1]    [   ]    [   ]    [   ] \n");
}

TEST(OrvZFileReadAnalizerTest, ReportWithoutReadBlocksAnswersOne) {
  OrvZFileReadAnalizer analizer;
  OrvZStringEx2 text;
  text = "old";
  EXPECT_EQ(analizer.MakeReport(&text), 1);
  analizer.PrepareBlocks(4);
  EXPECT_EQ(analizer.MakeReport(&text), 1);
  EXPECT_STREQ(text.GetString(), "");
  EXPECT_EQ(analizer.MakeReport(nullptr), -1);
}

// ---- the store ----

TEST(OrvZFileReadAnalizerDataBaseTest, OneSharedAnalyserPerNameInNameOrder) {
  OrvZFileReadAnalizerDataBase store;
  OrvZObjContainer<OrvZFileReadAnalizer> a, b, c;
  ASSERT_EQ(store.Get("ReadImg-X-B", &a, 524288), 0);
  ASSERT_EQ(store.Get("OpenImg-X", &b, 65536), 0);
  ASSERT_EQ(store.Get("ReadImg-X-B", &c, 65536), 0);
  EXPECT_EQ(Held(a), Held(c));
  EXPECT_EQ(Held(a)->GetBlockSize(), 524288);
  EXPECT_EQ(Held(b)->GetBlockSize(), 65536);
  ASSERT_EQ(store.GetCount(), 2);
  EXPECT_STREQ(store.m_list.GetAt(0)->m_name.GetString(), "OpenImg-X");
  EXPECT_EQ(store.FindPosition(2, OrvZFileReadAnalizerDataBase::Element("P")), 1);
  EXPECT_EQ(store.FindPosition(2, OrvZFileReadAnalizerDataBase::Element("Z")), 2);
  EXPECT_EQ(store.FindPosition(0, OrvZFileReadAnalizerDataBase::Element("Z")), 0);
  EXPECT_EQ(store.Get("x", nullptr, 65536), -1);
}

TEST(OrvZFileReadAnalizerDataBaseTest, ReportJoinsNamedTablesAndLeavesOutUnreadOnes) {
  OrvZFileReadAnalizerDataBase store;
  OrvZObjContainer<OrvZFileReadAnalizer> first, unread, second;
  store.Get("B-camera", &second, 65536);
  store.Get("A-camera", &first, 65536);
  store.Get("C-camera", &unread, 65536);
  for (OrvZFileReadAnalizer* analizer : {Held(first), Held(second)}) {
    analizer->StartRecording(kBlock);
    analizer->RecordRead(0, 8);
  }
  OrvZStringEx2 text;
  EXPECT_EQ(store.MakeReport(&text), 2);
  const std::string report = text.GetString();
  OrvZStringEx2 table;
  Held(first)->MakeReport(&table);
  EXPECT_EQ(report, "CameraName=A-camera\n" + std::string(table.GetString()) + "CameraName=B-camera\n" +
                        std::string(table.GetString()));
  EXPECT_EQ(store.MakeReport(nullptr), -1);
}

TEST(OrvZFileReadAnalizerDataBaseTest, AttachingHandsTheStorageTheSharedAnalyser) {
  AnalysisRecorder storage;
  ASSERT_EQ(OrvZAttachFileReadAnalizer(&storage, "Attach-Test-Reader", 524288), 0);
  EXPECT_TRUE(storage.m_bOn);
  ASSERT_NE(Held(storage.m_analizer), nullptr);
  EXPECT_EQ(Held(storage.m_analizer)->GetBlockSize(), 524288);
  OrvZObjContainer<OrvZFileReadAnalizer> again;
  OrvZFileReadAnalizerDataBase::GetInstance().Get("Attach-Test-Reader", &again, 65536);
  EXPECT_EQ(Held(again), Held(storage.m_analizer));
  EXPECT_EQ(OrvZAttachFileReadAnalizer(nullptr, nullptr, 65536), -1);
  AnalysisRecorder other;
  ASSERT_EQ(OrvZAttachFileReadAnalizer(&other, nullptr, 65536), 0);  // "Default"
  OrvZObjContainer<OrvZFileReadAnalizer> byDefault;
  OrvZFileReadAnalizerDataBase::GetInstance().Get("Default", &byDefault, 65536);
  EXPECT_EQ(Held(byDefault), Held(other.m_analizer));
}
