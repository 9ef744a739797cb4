#include "OrvBasicLibs/OrvZ/OrvZImageFileIOLayerInfo.h"

#include "tests/support/FailingAllocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

TEST(OrvZImageFileIOLayerInfoTest, NewRecord) {
  OrvZImageFileIOLayerInfo info;
  uint8_t a[60], b[268], block[8];
  EXPECT_EQ(info.GetRecordA(a), -10005);
  EXPECT_EQ(info.GetRecordB(b), -10005);
  EXPECT_EQ(info.GetEntryCount(), 0);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(info.GetData(i, block), -10002) << i;
  int32_t f = 5, s = 5;
  EXPECT_EQ(info.GetEntry(&f, &s, -1), 0);
  EXPECT_EQ(f, 0);
  EXPECT_EQ(info.GetEntry(&f, &s, 0), -10001);
  EXPECT_EQ(info.GetValue(), 0);
}

TEST(OrvZImageFileIOLayerInfoTest, EntriesAndBlocks) {
  OrvZImageFileIOLayerInfo info;
  ASSERT_EQ(info.SetEntryCount(3), 0);
  EXPECT_EQ(info.SetEntry(1, 2, 2), 0);
  EXPECT_EQ(info.SetEntry(1, 2, 3), -10001);
  int32_t f = 0, s = 0;
  EXPECT_EQ(info.GetEntry(&f, &s, 2), 0);
  EXPECT_EQ(f * 10 + s, 12);
  EXPECT_EQ(info.GetEntry(nullptr, &s, 0), 0);
  EXPECT_EQ(s, 0);  // zeroed
  EXPECT_EQ(info.SetEntryCount(0), 0);
  EXPECT_EQ(info.SetEntry(1, 2, 0), -10001);
  EXPECT_EQ(info.SetEntryCount(-4), -10001);
  EXPECT_EQ(info.GetEntryCount(), 0);

  EXPECT_EQ(info.SetData(3, nullptr, 8), 0);
  EXPECT_EQ(info.GetDataSize(3), 8);
  uint8_t out[8];
  EXPECT_EQ(info.GetData(3, out), -10002);
  const int32_t value = 0x12345678;
  EXPECT_EQ(info.SetData(2, &value, 4), 0);
  int32_t back = 0;
  EXPECT_EQ(info.GetData(2, &back), 0);
  EXPECT_EQ(back, value);
  EXPECT_EQ(info.GetData(2, nullptr), -10001);
  for (int index : {20, -1}) {
    EXPECT_EQ(info.SetData(index, &value, 4), -10002);
    EXPECT_EQ(info.GetData(index, &back), -10002);
    EXPECT_EQ(info.GetDataSize(index), 0);
  }
}

TEST(OrvZImageFileIOLayerInfoTest, AllocationFailuresBecomeStatuses) {
  OrvZImageFileIOLayerInfo info;
  const int32_t value = 1;
  {
    orvtest::FailingAllocator fail(1);
    EXPECT_EQ(info.SetEntryCount(4), -10001);
    EXPECT_EQ(info.GetEntryCount(), 0);
  }
  {
    orvtest::FailingAllocator fail(1);
    EXPECT_EQ(info.SetData(0, &value, 4), -10001);
  }
}

TEST(OrvZImageFileIOLayerInfoTest, CopyFromKeepsWhatItDoesNotCopy) {
  OrvZImageFileIOLayerInfo source, target;
  source.SetPair(1, 2);
  source.SetEntryCount(2);
  source.SetEntry(3, 4, 1);
  source.SetEntry(9, 9, -1);
  const char text[] = "abc";
  source.SetData(5, text, 4);
  uint8_t a[60];
  std::memset(a, 7, sizeof(a));
  source.SetRecordA(a);
  source.SetValue(77);

  const char kept[] = "kept";
  target.SetData(6, kept, 5);
  target.SetEntry(8, 8, -1);
  target.SetValue(5);
  EXPECT_EQ(target.CopyFrom(&source), &target);
  int32_t f, s;
  target.GetPair(&f, &s);
  EXPECT_EQ(f * 10 + s, 12);
  EXPECT_EQ(target.GetEntryCount(), 2);
  target.GetEntry(&f, &s, 1);
  EXPECT_EQ(f * 10 + s, 34);
  target.GetEntry(&f, &s, -1);
  EXPECT_EQ(f, 8);
  char got[5] = {};
  EXPECT_EQ(target.GetData(5, got), 0);
  EXPECT_STREQ(got, "abc");
  EXPECT_EQ(target.GetData(6, got), 0);
  EXPECT_STREQ(got, "kept");
  EXPECT_EQ(target.GetRecordA(a), -10005);
  EXPECT_EQ(target.GetValue(), 5);
}

TEST(OrvZImageFileIOLayerInfoTest, CloneIsDeep) {
  OrvZImageFileIOLayerInfo source;
  source.SetPair(1, 2);
  source.SetEntryCount(1);
  source.SetEntry(5, 6, 0);
  source.SetEntry(7, 8, -1);
  const char text[] = "block";
  source.SetData(0, text, 6);
  source.SetData(1, nullptr, 3);
  uint8_t b[268];
  for (int i = 0; i < 268; ++i) b[i] = static_cast<uint8_t>(i);
  source.SetRecordB(b);
  source.SetValue(-3);
  std::unique_ptr<OrvZImageFileIOLayerInfo> copy(source.Clone());
  ASSERT_NE(copy, nullptr);
  source.SetData(0, "other", 6);
  source.SetEntry(0, 0, 0);
  char got[6] = {};
  EXPECT_EQ(copy->GetData(0, got), 0);
  EXPECT_STREQ(got, "block");
  EXPECT_EQ(copy->GetDataSize(1), 3);
  EXPECT_EQ(copy->GetData(1, got), -10002);
  int32_t f, s;
  copy->GetEntry(&f, &s, 0);
  EXPECT_EQ(f * 10 + s, 56);
  copy->GetEntry(&f, &s, -1);
  EXPECT_EQ(f * 10 + s, 78);
  uint8_t back[268];
  ASSERT_EQ(copy->GetRecordB(back), 0);
  EXPECT_EQ(std::memcmp(back, b, 268), 0);
  EXPECT_EQ(copy->GetRecordA(back), -10005);
  EXPECT_EQ(copy->GetValue(), -3);
  {
    orvtest::FailingAllocator fail(-1);
    EXPECT_EQ(source.Clone(), nullptr);
  }
}
