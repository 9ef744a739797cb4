#include "OrvBasicLibs/OrvZ/OrvZFastMathTables.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct Entry {
  int32_t index;
  int32_t expected;
};

class OrvZFastSqrtTableTest : public ::testing::TestWithParam<Entry> {
 protected:
  void SetUp() override { OrvZInitFastMathTables(); }
};

class OrvZFastDiv255TableTest : public ::testing::TestWithParam<Entry> {
 protected:
  void SetUp() override { OrvZInitFastMathTables(); }
};

}  // namespace

TEST_P(OrvZFastSqrtTableTest, SpotValue) { EXPECT_EQ(OrvZFastSqrtTable[GetParam().index], GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Table, OrvZFastSqrtTableTest,
                         ::testing::Values(Entry{0, 0}, Entry{1, 1}, Entry{3, 1}, Entry{4, 2}, Entry{24, 4},
                                           Entry{25, 5}, Entry{65024, 254}, Entry{65025, 255}));

TEST_P(OrvZFastDiv255TableTest, SpotValue) { EXPECT_EQ(OrvZFastDiv255Table[GetParam().index], GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Table, OrvZFastDiv255TableTest,
                         ::testing::Values(Entry{0, 0}, Entry{1, 1}, Entry{255, 1}, Entry{256, 2}, Entry{510, 2},
                                           Entry{511, 3}, Entry{65024, 255}, Entry{65025, 255}));

TEST(OrvZFastMathTablesTest, ProductsOfBytes) {
  OrvZInitFastMathTables();
  EXPECT_EQ(OrvZFastMulTable[255 * 256 + 255], 65025);
  EXPECT_EQ(OrvZFastMulTable[17 * 256 + 3], 51);
  EXPECT_EQ(OrvZFastMulTable[3 * 256 + 17], 51);
  for (int x = 0; x < 256; ++x) {
    EXPECT_EQ(OrvZFastMulTable[0 * 256 + x], 0) << x;
    EXPECT_EQ(OrvZFastMulTable[x * 256 + 0], 0) << x;
  }
}

TEST(OrvZFastMathTablesTest, EveryRootIsTheLargestWholeRootNotAbove) {
  OrvZInitFastMathTables();
  for (int32_t i = 0; i < ORVZ_FAST_TABLE_SIZE; ++i) {
    const int32_t r = OrvZFastSqrtTable[i];
    ASSERT_LE(r * r, i) << i;
    ASSERT_GT((r + 1) * (r + 1), i) << i;
  }
}

TEST(OrvZFastMathTablesTest, SecondInitReturnsAtOnceWithoutRebuilding) {
  OrvZInitFastMathTables();
  // A mark in each table survives a second call, so the call built nothing again.
  const uint8_t sqrtSaved = OrvZFastSqrtTable[100];
  const uint16_t mulSaved = OrvZFastMulTable[2 * 256 + 3];
  const uint8_t divSaved = OrvZFastDiv255Table[300];
  OrvZFastSqrtTable[100] = 77;
  OrvZFastMulTable[2 * 256 + 3] = 777;
  OrvZFastDiv255Table[300] = 77;
  OrvZInitFastMathTables();
  EXPECT_EQ(OrvZFastSqrtTable[100], 77);
  EXPECT_EQ(OrvZFastMulTable[2 * 256 + 3], 777);
  EXPECT_EQ(OrvZFastDiv255Table[300], 77);
  OrvZFastSqrtTable[100] = sqrtSaved;
  OrvZFastMulTable[2 * 256 + 3] = mulSaved;
  OrvZFastDiv255Table[300] = divSaved;
  EXPECT_EQ(OrvZFastSqrtTable[100], 10);
}
