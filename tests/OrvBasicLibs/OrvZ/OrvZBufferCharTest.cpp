#include "OrvBasicLibs/OrvZ/OrvZBufferChar.h"

#include "tests/support/FailingAllocator.h"

#include <gtest/gtest.h>

#include <string>

TEST(OrvZBufferCharTest, NewBufferHoldsTheEmptyText) {
  OrvZBufferChar buffer;
  EXPECT_STREQ(buffer.Get(), "");
  EXPECT_EQ(buffer.m_pData, nullptr);
  EXPECT_EQ(buffer.m_ulGrowStep, 256u);
}

struct SetCase {
  size_t length;
  int32_t allocated;
};

class OrvZBufferCharSetTest : public ::testing::TestWithParam<SetCase> {};

TEST_P(OrvZBufferCharSetTest, AllocatesWholeGrowthStepsWithRoomForTheTerminator) {
  const std::string text(GetParam().length, 'q');
  OrvZBufferChar buffer;
  buffer.Set(text.c_str());
  EXPECT_EQ(buffer.m_lCount, GetParam().allocated);
  EXPECT_EQ(buffer.GetTextLength(), static_cast<int32_t>(text.size()));
  EXPECT_EQ(std::string(buffer.Get()), text);
}

INSTANTIATE_TEST_SUITE_P(Sizes, OrvZBufferCharSetTest,
                         ::testing::Values(SetCase{0, 256}, SetCase{1, 256}, SetCase{255, 256}, SetCase{256, 512},
                                           SetCase{511, 512}, SetCase{512, 768}));

TEST(OrvZBufferCharTest, AppendFitsInPlaceUntilTheBlockIsFull) {
  OrvZBufferChar buffer;
  buffer.Set("a");
  const char* block = buffer.m_pData;
  buffer.Append("b");
  EXPECT_STREQ(buffer.Get(), "ab");
  EXPECT_EQ(buffer.m_pData, block);

  const std::string filler(253, 'f');  // 255 bytes of text: the 256-byte block is exactly full
  buffer.Append(filler.c_str());
  EXPECT_EQ(buffer.m_lCount, 256);
  buffer.Append("z");
  EXPECT_EQ(buffer.m_lCount, 512);
  EXPECT_EQ(std::string(buffer.Get()), "ab" + filler + "z");
}

TEST(OrvZBufferCharTest, EmptySetAndNullPiecesKeepTheInvariant) {
  OrvZBufferChar buffer;
  buffer.Set("text");
  buffer.Set("");
  EXPECT_EQ(buffer.GetTextLength(), 0);
  EXPECT_STREQ(buffer.Get(), "");
  buffer.Append(nullptr).Append("").Append("x");
  EXPECT_STREQ(buffer.Get(), "x");
}

TEST(OrvZBufferCharTest, PiecesMayComeFromTheBufferItself) {
  OrvZBufferChar buffer;
  buffer.Set("0123456789");
  buffer.Set(buffer.Get() + 4);
  EXPECT_STREQ(buffer.Get(), "456789");
  const std::string big(300, 'b');
  buffer.Set(big.c_str());
  buffer.Append(buffer.Get());  // grows while the piece lies in the old block
  EXPECT_EQ(std::string(buffer.Get()), big + big);
}

TEST(OrvZBufferCharTest, OutsideSlotFollowsEveryNewBlock) {
  OrvZBufferChar buffer;
  char* slot = nullptr;
  buffer.m_ppPointer = &slot;
  buffer.Set("x");
  EXPECT_EQ(slot, buffer.m_pData);
  buffer.Append(std::string(400, 'y').c_str());
  EXPECT_EQ(slot, buffer.m_pData);
}

TEST(OrvZBufferCharTest, FailedAppendKeepsTheTextHeldBefore) {
  OrvZBufferChar buffer;
  buffer.Set("kept report line");
  const std::string piece(300, 'p');  // needs a larger block
  {
    orvtest::FailingAllocator refuse(-1);
    buffer.Append(piece.c_str());
  }
  EXPECT_STREQ(buffer.Get(), "kept report line");
  EXPECT_EQ(buffer.GetTextLength(), 16);
  buffer.Append(" and more");
  EXPECT_STREQ(buffer.Get(), "kept report line and more");
}

TEST(OrvZBufferCharTest, FailedSetLeavesNoText) {
  OrvZBufferChar buffer;
  buffer.Set("old");
  {
    orvtest::FailingAllocator refuse(-1);
    buffer.Set("new");
  }
  EXPECT_STREQ(buffer.Get(), "");
  EXPECT_EQ(buffer.GetTextLength(), 0);
  EXPECT_EQ(buffer.m_pData, nullptr);
}
