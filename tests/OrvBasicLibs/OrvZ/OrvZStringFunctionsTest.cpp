#include "OrvBasicLibs/OrvZ/OrvZStringFunctions.h"

#include "platform/Memory.h"
#include "tests/support/FailingAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <string>

namespace {

uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// A loan of OrvZGetTempBuffer given back at scope exit.
class Loan {
 public:
  explicit Loan(int32_t size) : m_block(OrvZGetTempBuffer(size)) {}
  ~Loan() { OrvZWorkBufferFree(m_block); }
  Loan(const Loan&) = delete;
  Loan& operator=(const Loan&) = delete;
  void* Get() const { return m_block; }

 private:
  void* m_block;
};

}  // namespace

TEST(OrvZStringFunctionsTest, StrLenCountsBytesBeforeTheTerminator) {
  EXPECT_EQ(OrvZStrLen("abc"), 3);
  EXPECT_EQ(OrvZStrLen("\xE6\x97\xA5"), 3);
  EXPECT_EQ(OrvZStrLen(""), 0);
  EXPECT_EQ(OrvZStrLen(nullptr), 0);
}

namespace {
struct NoCaseCase {
  const char* a;
  const char* b;
  int32_t n;
  int sign;
};
}  // namespace

class OrvZStrNICmpTest : public ::testing::TestWithParam<NoCaseCase> {};

TEST_P(OrvZStrNICmpTest, FoldsAsciiLettersOnly) {
  const NoCaseCase& c = GetParam();
  const int32_t result = OrvZStrNICmp(c.a, c.b, c.n);
  EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " / " << c.b << " / " << c.n;
}

INSTANTIATE_TEST_SUITE_P(Table, OrvZStrNICmpTest,
                         ::testing::Values(NoCaseCase{"ABC", "abc", 3, 0}, NoCaseCase{"abc", "abd", 3, -1},
                                           NoCaseCase{"abc", "abd", 2, 0}, NoCaseCase{"abd", "ABC", 3, 1},
                                           NoCaseCase{"ab", "abc", 5, -1}, NoCaseCase{"same", "same", 99, 0},
                                           NoCaseCase{"\xC3\x89", "\xC3\xA9", 2, -1},  // no folding above ASCII
                                           NoCaseCase{"_", "A", 1, -1},  // folded to lower case, as the C run time does
                                           NoCaseCase{"x", "y", 0, 0}, NoCaseCase{nullptr, "", 4, 0}));

TEST(OrvZStringFunctionsTest, HeadComparisonsTellWhetherTheTextBeginsWithTheKeyword) {
  int32_t length = -1;
  EXPECT_EQ(OrvZStrNCmpHead("TargetColor=12", "TargetColor=", &length), 0);
  EXPECT_EQ(length, 12);
  EXPECT_NE(OrvZStrNCmpHead("targetcolor=12", "TargetColor=", &length), 0);
  EXPECT_NE(OrvZStrNCmpHead("Target", "TargetColor=", nullptr), 0);
  length = -1;
  EXPECT_EQ(OrvZStrNICmpHead("#INCLUDE=file.ini", "#include=", &length), 0);
  EXPECT_EQ(length, 9);
  EXPECT_NE(OrvZStrNICmpHead("#inclu", "#include=", nullptr), 0);
  EXPECT_EQ(OrvZStrNICmpHead("anything", "", &length), 0);
  EXPECT_EQ(length, 0);
}

TEST(OrvZStringFunctionsTest, HexDigitValues) {
  const std::string digits = "0123456789ABCDEFabcdef";
  const unsigned char values[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 10, 11, 12, 13, 14, 15};
  for (size_t i = 0; i < digits.size(); ++i) EXPECT_EQ(OrvZHexDigitValue(&digits[i]), values[i]) << digits[i];
  for (const char* other : {"G", "g", "@", "/", ":", "`", " ", "\xC3"}) {
    EXPECT_EQ(OrvZHexDigitValue(other), 0xFF) << other;
  }
  EXPECT_EQ(OrvZHexDigitValue(nullptr), 0xFF);
}

TEST(OrvZStringFunctionsTest, XorCheckSumUsesWholeLittleEndianWordsOnly) {
  const unsigned char bytes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0xF0, 0x0F, 0xAA, 0x55};
  EXPECT_EQ(OrvZXorCheckSum(bytes, 7), 0x04030201u);
  EXPECT_EQ(OrvZXorCheckSum(bytes, 8), 0x04030201u ^ 0x08070605u);
  EXPECT_EQ(OrvZXorCheckSum(bytes, 12), 0x04030201u ^ 0x08070605u ^ 0x55AA0FF0u);
  EXPECT_EQ(OrvZXorCheckSum(bytes, 3), 0u);
  EXPECT_EQ(OrvZXorCheckSum(nullptr, 8), 0u);
  unsigned char block[70];
  uint32_t expected = 0;
  for (int i = 0; i < 70; ++i) block[i] = static_cast<unsigned char>(i * 37 + 11);
  for (int i = 0; i + 4 <= 70; i += 4) {
    expected ^= static_cast<uint32_t>(block[i]) | static_cast<uint32_t>(block[i + 1]) << 8 |
                static_cast<uint32_t>(block[i + 2]) << 16 | static_cast<uint32_t>(block[i + 3]) << 24;
  }
  EXPECT_EQ(OrvZXorCheckSum(block + 1, 69), OrvZXorCheckSum(block + 1, 68));  // any alignment
  EXPECT_EQ(OrvZXorCheckSum(block, 70), expected);
}

TEST(OrvZStringFunctionsTest, TheScratchBlockIsLentToOneHolderAtATime) {
  void* scratch = nullptr;
  {
    const Loan first(4096);
    scratch = first.Get();
    EXPECT_EQ(Address(scratch) % 32, 0u);
    std::memset(scratch, 0x5A, 4096);  // the whole block is usable
    const Loan second(16);
    EXPECT_NE(second.Get(), scratch);
    std::memset(second.Get(), 0x33, 16);
  }
  const Loan again(100);
  EXPECT_EQ(again.Get(), scratch);
}

TEST(OrvZStringFunctionsTest, ALargeRequestAlwaysGetsAHeapBlock) {
  const Loan large(4097);
  std::memset(large.Get(), 1, 4097);
  const Loan small(10);  // the scratch block is still free
  EXPECT_NE(small.Get(), large.Get());
  const Loan other(10);
  EXPECT_NE(other.Get(), small.Get());
}

TEST(OrvZStringFunctionsTest, FreeingAHeapBlockLeavesTheScratchBlockLent) {
  const Loan scratch(64);
  void* heap = OrvZGetTempBuffer(64);
  OrvZWorkBufferFree(heap);
  const Loan next(64);
  EXPECT_NE(next.Get(), scratch.Get());
  OrvZWorkBufferFree(nullptr);
}

TEST(OrvZStringFunctionsTest, AHeapFallbackThatIsRefusedThrows) {
  const Loan scratch(64);
  orvtest::FailingAllocator allocator(-1);
  EXPECT_THROW(OrvZGetTempBuffer(64), std::bad_alloc);
}

TEST(OrvZStringFunctionsTest, AlignedOffsetMallocStoresAndAnswersTheBlock) {
  void* out = reinterpret_cast<void*>(1);
  void* block = OrvZAlignedOffsetMalloc(&out, 100, 64, 8);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(out, block);
  EXPECT_EQ((Address(block) + 8) % 64, 0u);
  std::memset(block, 0, 100);
  platform::AlignedFree(block);
  EXPECT_EQ(OrvZAlignedOffsetMalloc(&out, 100, 24, 0), nullptr);
  EXPECT_EQ(out, nullptr);
  block = OrvZAlignedOffsetMalloc(nullptr, 16, 16, 0);
  EXPECT_NE(block, nullptr);
  platform::AlignedFree(block);
}

TEST(OrvZStringFunctionsTest, ShiftJisByteClasses) {
  for (int b = 0; b < 256; ++b) {
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    const bool trail = (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
    EXPECT_EQ((OrvZShiftJisByteClass[b] & ORVZ_SJIS_LEAD) != 0, lead) << b;
    EXPECT_EQ((OrvZShiftJisByteClass[b] & ORVZ_SJIS_TRAIL) != 0, trail) << b;
    EXPECT_EQ(OrvZShiftJisByteClass[b] & ~(ORVZ_SJIS_LEAD | ORVZ_SJIS_TRAIL), 0) << b;
  }
}
