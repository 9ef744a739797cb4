#include "OrvBasicLibs/OrvZ/OrvZCacheManKey.h"

#include "tests/support/FailingAllocator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>

namespace {

using Build = std::function<void(OrvZCacheManKey&)>;

OrvZCacheManKey Built(const Build& build) {
  OrvZCacheManKey key;
  build(key);
  return key;
}

// A key class of an owner, with a field of its own.
class OwnerKey : public OrvZCacheManKey {
 public:
  int32_t m_lExtra = 77;
};

// Keys whose values and text are pinned: cache files written by earlier runs are named by them.
struct PinnedCase {
  const char* name;
  Build build;
  uint32_t first;
  uint32_t second;
  const char* text;  // null: not pinned
};

// Pairs of feeds that must give the same key.
struct SameKeyCase {
  const char* name;
  Build build;
  Build same;
};

}  // namespace

class OrvZCacheManKeyPinnedTest : public ::testing::TestWithParam<PinnedCase> {};

TEST_P(OrvZCacheManKeyPinnedTest, GivesThePinnedValuesAndText) {
  const PinnedCase& c = GetParam();
  const OrvZCacheManKey key = Built(c.build);
  EXPECT_EQ(key.m_key1.m_ulKey, c.first);
  EXPECT_EQ(key.m_key2.m_ulKey, c.second);
  EXPECT_EQ(key.GetValue(), (uint64_t{c.second} << 32) | c.first);
  if (c.text != nullptr) {
    const OrvZString text = key.GetString();
    EXPECT_STREQ(text.GetString(), c.text);
    EXPECT_EQ(text.GetLength(), OrvZCacheManKey::TEXT_LENGTH);
  }
}

INSTANTIATE_TEST_SUITE_P(Vectors, OrvZCacheManKeyPinnedTest,
                         ::testing::Values(PinnedCase{"Empty", [](OrvZCacheManKey&) {}, 0, 0, "2222222222222"},
                                           PinnedCase{"StringAbc", [](OrvZCacheManKey& k) { k.AddString("abc"); },
                                                      0x408EA9B2u, 0x87A18A0Au, "AHAEC3B2AXCFL"},
                                           PinnedCase{"AddOne", [](OrvZCacheManKey& k) { k.Add(1); }, 0x573D774Cu,
                                                      0xBB61B733u, nullptr},
                                           PinnedCase{"BoolTrue", [](OrvZCacheManKey& k) { k.AddBool(true); },
                                                      0x9CAED571u, 0x9CAE35EEu, nullptr},
                                           // The first character carries only the top 4 bits of the value.
                                           PinnedCase{"AllBitsSet",
                                                      [](OrvZCacheManKey& k) {
                                                        k.m_key1.m_ulKey = 0xFFFFFFFFu;
                                                        k.m_key2.m_ulKey = 0xFFFFFFFFu;
                                                      },
                                                      0xFFFFFFFFu, 0xFFFFFFFFu, "HZZZZZZZZZZZZ"},
                                           PinnedCase{"LowestBitOnly", [](OrvZCacheManKey& k) { k.m_key1.m_ulKey = 1; },
                                                      1, 0, "2222222222223"},
                                           // An empty or missing text changes nothing.
                                           PinnedCase{"EmptyAndNullString",
                                                      [](OrvZCacheManKey& k) {
                                                        k.AddString("");
                                                        k.AddString(nullptr);
                                                      },
                                                      0, 0, "2222222222222"}),
                         [](const ::testing::TestParamInfo<PinnedCase>& info) { return std::string(info.param.name); });

class OrvZCacheManKeySameKeyTest : public ::testing::TestWithParam<SameKeyCase> {};

TEST_P(OrvZCacheManKeySameKeyTest, FeedsGiveTheSameKey) {
  const SameKeyCase& c = GetParam();
  const OrvZCacheManKey key = Built(c.build);
  const OrvZCacheManKey same = Built(c.same);
  EXPECT_EQ(key.m_key1.m_ulKey, same.m_key1.m_ulKey);
  EXPECT_EQ(key.m_key2.m_ulKey, same.m_key2.m_ulKey);
  EXPECT_NE(key.GetValue(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Equivalences, OrvZCacheManKeySameKeyTest,
    ::testing::Values(SameKeyCase{"IntegralDouble", [](OrvZCacheManKey& k) { k.AddDouble(2.0); },
                                  [](OrvZCacheManKey& k) { k.Add(2); }},
                      SameKeyCase{"NegativeIntegralDouble", [](OrvZCacheManKey& k) { k.AddDouble(-7.0); },
                                  [](OrvZCacheManKey& k) { k.Add(static_cast<uint32_t>(-7)); }},
                      SameKeyCase{"DoubleMantissaAndExponent", [](OrvZCacheManKey& k) { k.AddDouble(1.5); },
                                  [](OrvZCacheManKey& k) {
                                    k.Add(750000);
                                    k.Add(1);
                                  }},
                      SameKeyCase{"NegativeDoubleMantissa", [](OrvZCacheManKey& k) { k.AddDouble(-0.1); },
                                  [](OrvZCacheManKey& k) {
                                    k.Add(static_cast<uint32_t>(-800000));  // -0.1 = -0.8 x 2^-3
                                    k.Add(static_cast<uint32_t>(-3));
                                  }},
                      // Within 1e-10 relative an integer counts as integral.
                      SameKeyCase{"NearlyIntegralDouble", [](OrvZCacheManKey& k) { k.AddDouble(3.0000000001); },
                                  [](OrvZCacheManKey& k) { k.Add(3); }},
                      // Only six digits of the mantissa count: stored cache-file names rely on it.
                      SameKeyCase{"SixMantissaDigits", [](OrvZCacheManKey& k) { k.AddDouble(1.5000001); },
                                  [](OrvZCacheManKey& k) { k.AddDouble(1.5000002); }},
                      // Beyond the 32-bit range the value takes the mantissa path instead of a saturated integer.
                      SameKeyCase{"HugeDouble", [](OrvZCacheManKey& k) { k.AddDouble(3e9); },
                                  [](OrvZCacheManKey& k) {
                                    k.Add(698491);  // 3e9 = 0.69849193... x 2^32
                                    k.Add(32);
                                  }},
                      SameKeyCase{"InfiniteDoubleSaturates",
                                  [](OrvZCacheManKey& k) { k.AddDouble(std::numeric_limits<double>::infinity()); },
                                  [](OrvZCacheManKey& k) {
                                    int exponent = 0;
                                    std::frexp(std::numeric_limits<double>::infinity(), &exponent);
                                    k.Add(0x7FFFFFFF);
                                    k.Add(static_cast<uint32_t>(exponent));
                                  }},
                      SameKeyCase{"NaNSaturatesLow", [](OrvZCacheManKey& k) { k.AddDouble(std::nan("")); },
                                  [](OrvZCacheManKey& k) {
                                    int exponent = 0;
                                    std::frexp(std::nan(""), &exponent);
                                    k.Add(0x80000000u);
                                    k.Add(static_cast<uint32_t>(exponent));
                                  }},
                      SameKeyCase{"BoolFalseMixesZero", [](OrvZCacheManKey& k) { k.AddBool(false); },
                                  [](OrvZCacheManKey& k) {
                                    k.m_key1.AddWord(0);
                                    k.m_key2.AddWord(0xE0E0);
                                  }},
                      // A byte above 0x7F is sign-extended: 0xE9 mixes as 0xFFE9 (0x39D0 through the table).
                      SameKeyCase{"HighByteSignExtended", [](OrvZCacheManKey& k) { k.AddString("\xE9"); },
                                  [](OrvZCacheManKey& k) {
                                    k.m_key1.AddWord(0xFFE9);
                                    k.m_key2.AddWord(0x39D0);
                                  }},
                      SameKeyCase{"StringBytesInOrder", [](OrvZCacheManKey& k) { k.AddString("ab"); },
                                  [](OrvZCacheManKey& k) {
                                    k.AddString("a");
                                    k.AddString("b");
                                  }},
                      SameKeyCase{"AddKeyIsTwoAdds",
                                  [](OrvZCacheManKey& k) {
                                    k.AddBool(true);
                                    k.AddKey(Built([](OrvZCacheManKey& o) { o.AddString("abc"); }));
                                  },
                                  [](OrvZCacheManKey& k) {
                                    k.AddBool(true);
                                    k.Add(0x408EA9B2u);
                                    k.Add(0x87A18A0Au);
                                  }},
                      // 64-bit values (file times and sizes): the upper half only above 0xFFFFFFFE.
                      SameKeyCase{"Int64Small", [](OrvZCacheManKey& k) { k.AddInt64(5); },
                                  [](OrvZCacheManKey& k) { k.Add(5); }},
                      SameKeyCase{"Int64JustBelowTheBound", [](OrvZCacheManKey& k) { k.AddInt64(0xFFFFFFFE); },
                                  [](OrvZCacheManKey& k) { k.Add(0xFFFFFFFEu); }},
                      SameKeyCase{"Int64AtTheBound", [](OrvZCacheManKey& k) { k.AddInt64(0xFFFFFFFF); },
                                  [](OrvZCacheManKey& k) {
                                    k.Add(0xFFFFFFFFu);
                                    k.Add(0);
                                  }},
                      SameKeyCase{"Int64Large", [](OrvZCacheManKey& k) { k.AddInt64(0x123456789ABCDEF0); },
                                  [](OrvZCacheManKey& k) {
                                    k.Add(0x9ABCDEF0u);
                                    k.Add(0x12345678u);
                                  }},
                      SameKeyCase{"Int64NegativeGivesItsLowerHalf", [](OrvZCacheManKey& k) { k.AddInt64(-2); },
                                  [](OrvZCacheManKey& k) { k.Add(0xFFFFFFFEu); }}),
    [](const ::testing::TestParamInfo<SameKeyCase>& info) { return std::string(info.param.name); });

TEST(OrvZCacheManKeyTest, OrderOfTheValuesIsPartOfTheKey) {
  const OrvZCacheManKey ab = Built([](OrvZCacheManKey& k) {
    k.Add(1);
    k.Add(2);
  });
  const OrvZCacheManKey ba = Built([](OrvZCacheManKey& k) {
    k.Add(2);
    k.Add(1);
  });
  EXPECT_FALSE(ab == ba);
  EXPECT_FALSE(Built([](OrvZCacheManKey& k) { k.AddString("\xE9"); }) ==
               Built([](OrvZCacheManKey& k) { k.Add(0xE9); }));
  // Zero is mixed too: a key fed 0 is no longer the empty key.
  EXPECT_NE(Built([](OrvZCacheManKey& k) { k.Add(0); }).GetValue(), 0u);
}

TEST(OrvZCacheManKeyTest, CloneOfADerivedKeyIsAPlainKeyWithTheSameValues) {
  OwnerKey owner;
  owner.AddString("abc");
  const OrvZCacheManKey& asKey = owner;
  std::unique_ptr<OrvZCacheManKey> clone(asKey.Clone());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(typeid(*clone), typeid(OrvZCacheManKey));
  EXPECT_EQ(clone->m_key1.m_ulKey, 0x408EA9B2u);
  EXPECT_EQ(clone->m_key2.m_ulKey, 0x87A18A0Au);
}

TEST(OrvZCacheManKeyTest, CloneAnswersNullWhenMemoryIsShort) {
  OrvZCacheManKey key;
  key.Add(1);
  orvtest::FailingAllocator failing(1);
  EXPECT_EQ(key.Clone(), nullptr);
  EXPECT_EQ(failing.Refused(), 1);
}

TEST(OrvZCacheManKeyTest, AssignmentThroughTheBaseCopiesTheValuesOnly) {
  OwnerKey owner;
  owner.m_lExtra = 5;
  const OrvZCacheManKey source = Built([](OrvZCacheManKey& k) { k.Add(1); });
  OrvZCacheManKey& asKey = owner;
  asKey = source;
  EXPECT_TRUE(owner == source);
  EXPECT_EQ(owner.m_lExtra, 5);
}

namespace {

TEST(OrvZCacheManKeyTextTest, SetStringReadsTheTextBack) {
  OrvZCacheManKey key;
  ASSERT_EQ(key.SetString("2222222222222"), 0);
  EXPECT_EQ(key.GetValue(), 0u);
  ASSERT_EQ(key.SetString("HZZZZZZZZZZZZ"), 0);
  EXPECT_EQ(key.m_key1.m_ulKey, 0xFFFFFFFFu);
  EXPECT_EQ(key.m_key2.m_ulKey, 0xFFFFFFFFu);
  for (uint32_t seed : {1u, 77u, 123456u, 0xDEADBEEFu}) {
    OrvZCacheManKey original;
    original.Add(seed);
    original.AddDouble(seed / 7.0);
    OrvZCacheManKey read;
    ASSERT_EQ(read.SetString(original.GetString().GetString()), 0);
    EXPECT_TRUE(read == original) << seed;
  }
  // Characters after the 13th are ignored.
  ASSERT_EQ(key.SetString("2222222222223ZZZ"), 0);
  EXPECT_EQ(key.GetValue(), 1u);
}

TEST(OrvZCacheManKeyTextTest, SetStringRefusesBadTexts) {
  OrvZCacheManKey key;
  key.Add(99);
  const OrvZCacheManKey before = key;
  const char* bad[] = {
      nullptr, "", "222222222222", "22222222222I2", "O222222222222", "2222222202222", "2222222212222", "222222222222a"};
  for (const char* text : bad) {
    EXPECT_EQ(static_cast<uint16_t>(key.SetString(text)), 0xFFFFu) << (text != nullptr ? text : "(null)");
    EXPECT_TRUE(key == before);
  }
}

}  // namespace
