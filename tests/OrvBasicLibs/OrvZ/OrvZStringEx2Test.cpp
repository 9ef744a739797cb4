#include "OrvBasicLibs/OrvZ/OrvZInterlockedCounter.h"
#include "OrvBasicLibs/OrvZ/OrvZStringEx2.h"
#include "OrvBasicLibs/OrvZ/OrvZStringEx2Element.h"
#include "tests/support/FailingAllocator.h"

#include "tests/support/CommaLocale.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <locale.h>
#include <string>

namespace {

using Element = OrvZStringEx2Element;

// The element a string holds as its text (read without the lock: single-threaded tests only).
Element* ElementOf(const OrvZStringEx2& s) { return static_cast<Element*>(s.m_current.m_pContents.load()); }
int32_t CapacityOf(const OrvZStringEx2& s) { return ElementOf(s)->GetCapacity(); }
int32_t RefCountOf(const OrvZStringEx2& s) { return ElementOf(s)->GetRefCount(); }
bool Holds(const OrvZObjContainer<Element>& container) { return container.m_pContents.load() != nullptr; }

std::string Text(const OrvZStringEx2& s) { return std::string(s.GetString()); }

int64_t ElementsCounted() { return OrvZObjContentsMemCounter().Get().currentCount; }

TEST(OrvZStringEx2Test, NewStringIsTheEmptyTextInA64ByteBuffer) {
  OrvZStringEx2 s;
  EXPECT_STREQ(s.GetString(), "");
  EXPECT_EQ(s.GetLength(), 0);
  EXPECT_EQ(CapacityOf(s), 64);
  EXPECT_EQ(ElementOf(s)->m_ulGrowthUnit, 64u);
  EXPECT_FALSE(Holds(s.m_work));
  EXPECT_FALSE(Holds(s.m_keptB));
}

// ---- Growth in units of 64 bytes: a text of length L gets L + 1 raised to the unit ----

struct GrowthCase {
  int length;
  int32_t capacity;
};

class OrvZStringEx2GrowthTest : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(OrvZStringEx2GrowthTest, EveryWayOfSettingTheTextSizesTheBufferAlike) {
  const GrowthCase c = GetParam();
  const std::string text(static_cast<size_t>(c.length), 'g');
  OrvZStringEx2 assigned;
  assigned = text.c_str();
  OrvZStringEx2 formatted;
  formatted.Format("%s", text.c_str());
  OrvZStringEx2 appended;
  appended.AppendFormat("%s", text.c_str());
  for (const OrvZStringEx2* s : {&assigned, &formatted, &appended}) {
    EXPECT_EQ(s->GetLength(), c.length);
    EXPECT_EQ(CapacityOf(*s), c.capacity);
    EXPECT_EQ(Text(*s), text);
  }
}

INSTANTIATE_TEST_SUITE_P(Capacities, OrvZStringEx2GrowthTest,
                         ::testing::Values(GrowthCase{0, 64}, GrowthCase{1, 64}, GrowthCase{63, 64},
                                           GrowthCase{64, 128}, GrowthCase{127, 128}, GrowthCase{128, 192},
                                           GrowthCase{1000, 1024}, GrowthCase{4095, 4096}, GrowthCase{4096, 4160}));

TEST(OrvZStringEx2Test, TheBufferNeverShrinksAndIsReusedWhileUnshared) {
  OrvZStringEx2 s;
  s = std::string(200, 'a').c_str();
  Element* element = ElementOf(s);
  ASSERT_EQ(CapacityOf(s), 256);
  s = "b";
  EXPECT_EQ(ElementOf(s), element);
  EXPECT_EQ(CapacityOf(s), 256);
  s.Format("%d", 7);
  EXPECT_EQ(ElementOf(s), element);
  EXPECT_EQ(CapacityOf(s), 256);
  EXPECT_EQ(Text(s), "7");
}

struct AppendCase {
  int used;
  int appended;
  int32_t capacity;
};

class OrvZStringEx2ElementAppendTest : public ::testing::TestWithParam<AppendCase> {};

TEST_P(OrvZStringEx2ElementAppendTest, GrowsToTheNextUnitOnlyWhenTheTextNoLongerFits) {
  const AppendCase c = GetParam();
  const std::string head(static_cast<size_t>(c.used), 'h');
  const std::string tail(static_cast<size_t>(c.appended), 't');
  Element* element = Element::Create(head.c_str(), static_cast<uint32_t>(c.used), 64, OrvZStringEx2GrowthUnit);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->Append(tail.c_str()), 0);
  EXPECT_EQ(element->GetCapacity(), c.capacity);
  EXPECT_EQ(element->m_ulUsedLength, static_cast<uint32_t>(c.used + c.appended));
  EXPECT_EQ(std::string(element->GetText()), head + tail);
  delete element;
}

INSTANTIATE_TEST_SUITE_P(Capacities, OrvZStringEx2ElementAppendTest,
                         ::testing::Values(AppendCase{60, 10, 128}, AppendCase{60, 3, 64}, AppendCase{63, 0, 64},
                                           AppendCase{63, 1, 128}, AppendCase{0, 300, 320}));

TEST(OrvZStringEx2Test, AnElementCanAppendAndAssignItsOwnText) {
  Element* element = Element::Create("abcdef", 6, 64, OrvZStringEx2GrowthUnit);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->Append(element->GetText()), 0);
  EXPECT_STREQ(element->GetText(), "abcdefabcdef");
  EXPECT_EQ(element->Assign(element->GetText() + 3, 4), 0);
  EXPECT_STREQ(element->GetText(), "defa");
  // Growing while the text is read from the buffer being replaced.
  const std::string big(100, 'z');
  EXPECT_EQ(element->Assign(big.c_str(), -1), 0);
  EXPECT_EQ(element->Append(element->GetText()), 0);
  EXPECT_EQ(std::string(element->GetText()), big + big);
  EXPECT_EQ(element->GetCapacity(), 256);
  delete element;
}

// ---- Copy on write ----

struct WriteCase {
  const char* name;
  std::function<void(OrvZStringEx2&)> write;
  std::string result;
};

class OrvZStringEx2CopyOnWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(OrvZStringEx2CopyOnWriteTest, CopiesShareOneElementUntilOneWrites) {
  OrvZStringEx2 a;
  a = "original";
  OrvZStringEx2 b;
  b = a;
  OrvZStringEx2 c(a);
  Element* shared = ElementOf(a);
  EXPECT_EQ(ElementOf(b), shared);
  EXPECT_EQ(ElementOf(c), shared);
  EXPECT_EQ(shared->GetRefCount(), 3);

  GetParam().write(a);

  EXPECT_NE(ElementOf(a), shared);
  EXPECT_EQ(Text(a), GetParam().result);
  EXPECT_EQ(a.GetLength(), static_cast<int32_t>(GetParam().result.size()));
  EXPECT_EQ(ElementOf(b), shared);
  EXPECT_EQ(shared->GetRefCount(), 2);
  EXPECT_EQ(Text(b), "original");
  EXPECT_EQ(Text(c), "original");
  EXPECT_EQ(b.GetLength(), 8);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, OrvZStringEx2CopyOnWriteTest,
    ::testing::Values(WriteCase{"AssignText", [](OrvZStringEx2& s) { s = "new"; }, "new"},
                      WriteCase{"Format", [](OrvZStringEx2& s) { s.Format("%s-%d", "f", 1); }, "f-1"},
                      WriteCase{"AppendFormat", [](OrvZStringEx2& s) { s.AppendFormat("+%d", 2); }, "original+2"},
                      WriteCase{"AppendFormatGrowing",
                                [](OrvZStringEx2& s) { s.AppendFormat("%s", std::string(100, 'x').c_str()); },
                                "original" + std::string(100, 'x')},
                      WriteCase{"GetBufferReleaseBuffer",
                                [](OrvZStringEx2& s) {
                                  char* buffer = s.GetBuffer(20);
                                  std::strcpy(buffer, "buffered");
                                  s.ReleaseBuffer(-1);
                                },
                                "buffered"}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST(OrvZStringEx2Test, ACopyThatWritesKeepsTheGrowthUnitAndCapacityOfTheElement) {
  OrvZStringEx2 a;
  a = std::string(150, 'c').c_str();  // 192 bytes
  OrvZStringEx2 b(a);
  b.AppendFormat("!");
  EXPECT_NE(ElementOf(b), ElementOf(a));
  EXPECT_EQ(CapacityOf(b), 192);
  EXPECT_EQ(ElementOf(b)->m_ulGrowthUnit, 64u);
  EXPECT_EQ(Text(b), std::string(150, 'c') + "!");
}

// ---- Read-out pointers ----

TEST(OrvZStringEx2Test, AReadOutPointerStaysValidThroughTwoFurtherReadOutsWhileTheStringChanges) {
  OrvZStringEx2 s;
  s = "first";
  const char* first = s.GetString();
  s = "second";  // would overwrite the buffer in place if the read-out were not kept
  const char* second = s.GetString();
  EXPECT_STREQ(first, "first");
  EXPECT_STREQ(second, "second");
  s.AppendFormat(" and %s", "third");
  const char* third = s.GetString();
  EXPECT_STREQ(second, "second");
  EXPECT_STREQ(third, "second and third");
  s.Format("%s", std::string(500, 'f').c_str());  // a new, larger buffer
  const char* fourth = s.GetString();
  EXPECT_STREQ(third, "second and third");
  EXPECT_EQ(std::string(fourth), std::string(500, 'f'));
  char* buffer = s.GetBuffer(4);
  std::strcpy(buffer, "five");
  s.ReleaseBuffer(-1);
  EXPECT_EQ(std::string(fourth), std::string(500, 'f'));
  EXPECT_STREQ(s.GetString(), "five");
}

TEST(OrvZStringEx2Test, ReadingTheSameTextAgainUsesNoKeptSlot) {
  OrvZStringEx2 s;
  s = "kept";
  const char* kept = s.GetString();
  s.GetString();
  s.GetString();
  EXPECT_EQ(s.m_keptA.m_pContents.load(), ElementOf(s));
  EXPECT_FALSE(Holds(s.m_keptB));
  s = "next";
  s.GetString();
  EXPECT_STREQ(kept, "kept");
  EXPECT_NE(s.m_keptB.m_pContents.load(), nullptr);
}

TEST(OrvZStringEx2Test, DestructionReleasesAllFourContainers) {
  const int64_t before = ElementsCounted();
  {
    OrvZStringEx2 s;
    s = "a";
    s.GetString();
    s = "b";
    s.GetString();
    s = "c";
    ASSERT_NE(s.GetBuffer(5), nullptr);
    EXPECT_TRUE(Holds(s.m_keptB));
    EXPECT_TRUE(Holds(s.m_keptA));
    EXPECT_TRUE(Holds(s.m_work));
    EXPECT_EQ(ElementsCounted(), before + 4);
  }
  EXPECT_EQ(ElementsCounted(), before);
}

// ---- GetBuffer and ReleaseBuffer ----

TEST(OrvZStringEx2Test, TheBufferBecomesTheTextOnlyAtReleaseBuffer) {
  OrvZStringEx2 s;
  s = "abc";
  char* buffer = s.GetBuffer(10);
  ASSERT_NE(buffer, nullptr);
  EXPECT_STREQ(buffer, "abc");
  std::strcpy(buffer, "xyz");
  EXPECT_STREQ(s.GetString(), "abc");
  s.ReleaseBuffer(-1);
  EXPECT_STREQ(s.GetString(), "xyz");
  EXPECT_EQ(s.GetLength(), 3);
  EXPECT_FALSE(Holds(s.m_work));
}

TEST(OrvZStringEx2Test, ReleaseBufferWithALengthEndsTheTextThere) {
  OrvZStringEx2 s;
  char* buffer = s.GetBuffer(10);
  ASSERT_NE(buffer, nullptr);
  std::strcpy(buffer, "xyz");
  s.ReleaseBuffer(2);
  EXPECT_STREQ(s.GetString(), "xy");
  EXPECT_EQ(s.GetLength(), 2);
}

TEST(OrvZStringEx2Test, ReleaseBufferWithoutGetBufferChangesNothing) {
  OrvZStringEx2 s;
  s = "same";
  Element* element = ElementOf(s);
  s.ReleaseBuffer(1);
  EXPECT_EQ(ElementOf(s), element);
  EXPECT_STREQ(s.GetString(), "same");
  EXPECT_EQ(s.GetLength(), 4);
}

TEST(OrvZStringEx2Test, GetBufferRefusesANegativeMinimumAndOneBeyond32Bits) {
  OrvZStringEx2 s;
  s = "abc";
  EXPECT_EQ(s.GetBuffer(-1), nullptr);
  EXPECT_EQ(s.GetBuffer(INT_MAX), nullptr);
  EXPECT_FALSE(Holds(s.m_work));
  EXPECT_STREQ(s.GetString(), "abc");
}

struct BufferCase {
  int textLength;
  int minimum;
  int32_t capacity;
};

class OrvZStringEx2GetBufferTest : public ::testing::TestWithParam<BufferCase> {};

TEST_P(OrvZStringEx2GetBufferTest, TheBufferHasRoomForTheMinimumAndNeverLessThanTheText) {
  const BufferCase c = GetParam();
  OrvZStringEx2 s;
  s = std::string(static_cast<size_t>(c.textLength), 'b').c_str();
  ASSERT_NE(s.GetBuffer(c.minimum), nullptr);
  const Element* work = static_cast<const Element*>(s.m_work.m_pContents.load());
  EXPECT_EQ(work->GetCapacity(), c.capacity);
  EXPECT_EQ(work->m_ulUsedLength, static_cast<uint32_t>(c.textLength));
}

INSTANTIATE_TEST_SUITE_P(Sizes, OrvZStringEx2GetBufferTest,
                         ::testing::Values(BufferCase{3, 10, 64}, BufferCase{3, 0, 64}, BufferCase{3, 100, 101},
                                           BufferCase{200, 10, 256}, BufferCase{200, 300, 301}));

TEST(OrvZStringEx2Test, ReleaseBufferNeverWritesBehindTheBuffer) {
  OrvZStringEx2 s;
  char* buffer = s.GetBuffer(10);
  ASSERT_NE(buffer, nullptr);
  const int32_t capacity = static_cast<const Element*>(s.m_work.m_pContents.load())->GetCapacity();
  std::memset(buffer, 'w', static_cast<size_t>(capacity));  // not a single terminator left
  s.ReleaseBuffer(capacity + 1000);
  EXPECT_EQ(s.GetLength(), capacity - 1);
  EXPECT_EQ(Text(s), std::string(static_cast<size_t>(capacity - 1), 'w'));

  buffer = s.GetBuffer(10);
  ASSERT_NE(buffer, nullptr);
  std::memset(buffer, 'v', static_cast<size_t>(capacity));
  s.ReleaseBuffer(-1);
  EXPECT_EQ(s.GetLength(), capacity - 1);
  EXPECT_EQ(Text(s), std::string(static_cast<size_t>(capacity - 1), 'v'));
}

TEST(OrvZStringEx2Test, ASecondGetBufferReplacesTheFirst) {
  OrvZStringEx2 s;
  s = "abc";
  char* first = s.GetBuffer(5);
  std::strcpy(first, "one");
  char* second = s.GetBuffer(5);
  EXPECT_STREQ(second, "abc");
  std::strcpy(second, "two");
  s.ReleaseBuffer(-1);
  EXPECT_STREQ(s.GetString(), "two");
}

// ---- Left and Mid ----

struct PieceCase {
  const char* name;
  const char* text;
  std::function<OrvZStringEx2(const OrvZStringEx2&)> take;
  const char* expected;
};

class OrvZStringEx2PieceTest : public ::testing::TestWithParam<PieceCase> {};

TEST_P(OrvZStringEx2PieceTest, GivesANewStringOfThePiece) {
  const PieceCase& c = GetParam();
  OrvZStringEx2 source;
  source = c.text;
  OrvZStringEx2 piece = c.take(source);
  EXPECT_NE(ElementOf(piece), ElementOf(source));
  EXPECT_EQ(RefCountOf(piece), 1);
  EXPECT_EQ(Text(piece), c.expected);
  EXPECT_EQ(piece.GetLength(), static_cast<int32_t>(std::strlen(c.expected)));
  EXPECT_EQ(CapacityOf(piece), Element::CapacityFor(piece.GetLength(), OrvZStringEx2GrowthUnit));
  EXPECT_EQ(Text(source), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, OrvZStringEx2PieceTest,
    ::testing::Values(
        PieceCase{"Left3", "abcdef", [](const OrvZStringEx2& s) { return s.Left(3); }, "abc"},
        PieceCase{"LeftBeyondText", "abcd", [](const OrvZStringEx2& s) { return s.Left(10); }, "abcd"},
        PieceCase{"LeftWhole", "abcd", [](const OrvZStringEx2& s) { return s.Left(4); }, "abcd"},
        PieceCase{"LeftZero", "abcd", [](const OrvZStringEx2& s) { return s.Left(0); }, ""},
        PieceCase{"LeftNegative", "abcd", [](const OrvZStringEx2& s) { return s.Left(-3); }, ""},
        PieceCase{"LeftIntMax", "abcd", [](const OrvZStringEx2& s) { return s.Left(INT_MAX); }, "abcd"},
        PieceCase{"MidTail", "abcdef", [](const OrvZStringEx2& s) { return s.Mid(2); }, "cdef"},
        PieceCase{"MidAtEnd", "abcd", [](const OrvZStringEx2& s) { return s.Mid(4); }, ""},
        PieceCase{"MidBeyondText", "abcd", [](const OrvZStringEx2& s) { return s.Mid(10); }, ""},
        PieceCase{"MidIntMax", "abcd", [](const OrvZStringEx2& s) { return s.Mid(INT_MAX); }, ""},
        PieceCase{"MidCount", "abcdefgh", [](const OrvZStringEx2& s) { return s.Mid(2, 3); }, "cde"},
        PieceCase{"MidCountNegativeStart", "abcdefgh", [](const OrvZStringEx2& s) { return s.Mid(-1, 3); }, "abc"},
        PieceCase{"MidCountZeroStart", "abcdefgh", [](const OrvZStringEx2& s) { return s.Mid(0, 3); }, "abc"},
        PieceCase{"MidCountBeyondText", "abcdefgh", [](const OrvZStringEx2& s) { return s.Mid(6, 5); }, "gh"},
        PieceCase{"MidCountIntMax", "abc", [](const OrvZStringEx2& s) { return s.Mid(1, INT_MAX); }, "bc"},
        PieceCase{"MidCountZero", "abcdefgh", [](const OrvZStringEx2& s) { return s.Mid(2, 0); }, ""},
        PieceCase{"MidCountNegative", "abcdefgh", [](const OrvZStringEx2& s) { return s.Mid(2, -4); }, ""},
        PieceCase{"MidCountStartBeyondText", "abcdefgh", [](const OrvZStringEx2& s) { return s.Mid(9, 2); }, ""},
        PieceCase{"MidCountBothIntMax", "abcdefgh", [](const OrvZStringEx2& s) { return s.Mid(INT_MAX, INT_MAX); }, ""},
        PieceCase{"MidCountNegativeStartNegativeCount", "abc", [](const OrvZStringEx2& s) { return s.Mid(-2, -2); },
                  ""}),
    [](const ::testing::TestParamInfo<PieceCase>& info) { return std::string(info.param.name); });

class OrvZStringEx2MidSharesTest : public ::testing::TestWithParam<int> {};

TEST_P(OrvZStringEx2MidSharesTest, MidFromTheStartSharesTheElementUntilEitherWrites) {
  OrvZStringEx2 source;
  source = "shared text";
  Element* element = ElementOf(source);
  OrvZStringEx2 piece = source.Mid(GetParam());
  EXPECT_EQ(ElementOf(piece), element);
  EXPECT_EQ(element->GetRefCount(), 2);
  EXPECT_EQ(Text(piece), "shared text");

  piece.AppendFormat("!");
  EXPECT_NE(ElementOf(piece), element);
  EXPECT_EQ(Text(source), "shared text");
  EXPECT_EQ(Text(piece), "shared text!");

  OrvZStringEx2 other = source.Mid(GetParam());
  source = "changed";
  EXPECT_EQ(Text(other), "shared text");
}

INSTANTIATE_TEST_SUITE_P(Starts, OrvZStringEx2MidSharesTest, ::testing::Values(0, -5, INT_MIN));

// ---- Formatting ----

TEST(OrvZStringEx2Test, FormatProducesA200KilobyteTextWhole) {
  const std::string big(200 * 1024, 'q');
  OrvZStringEx2 s;
  OrvZStringEx2& result = s.Format("<%s|%d>", big.c_str(), 42);
  EXPECT_EQ(&result, &s);
  const std::string expected = "<" + big + "|42>";
  EXPECT_EQ(s.GetLength(), static_cast<int32_t>(expected.size()));
  EXPECT_EQ(Text(s), expected);
  EXPECT_EQ(CapacityOf(s), Element::CapacityFor(static_cast<int64_t>(expected.size()), 64));

  s.AppendFormat("%s!", big.c_str());
  EXPECT_EQ(Text(s), expected + big + "!");
  EXPECT_EQ(CapacityOf(s), Element::CapacityFor(static_cast<int64_t>(expected.size() + big.size() + 1), 64));
}

TEST(OrvZStringEx2Test, FormatCanUseTheStringsOwnText) {
  OrvZStringEx2 s;
  s = "abc";
  s.Format("%s-%s", s.GetString(), s.GetString());
  EXPECT_STREQ(s.GetString(), "abc-abc");
  s.AppendFormat("+%s", s.GetString());
  EXPECT_STREQ(s.GetString(), "abc-abc+abc-abc");
}

TEST(OrvZStringEx2Test, NumbersAreWrittenWithAPointWhateverTheThreadsLocale) {
  char plain[32];
  OrvZStringEx2 s;
  {
    orvtest::CommaLocaleScope comma;
    if (!comma.Active()) GTEST_SKIP() << "locale de_DE.UTF-8 is not available";
    std::snprintf(plain, sizeof plain, "%.2f", 1.5);
    s.Format("%.2f", 1.5);
    s.AppendFormat(" %g", 0.25);
  }
  EXPECT_STREQ(plain, "1,50");  // the locale is in effect for the C library itself
  EXPECT_STREQ(s.GetString(), "1.50 0.25");
}

// ---- Memory shortage ----

struct ShortageCase {
  const char* name;
  std::function<void(OrvZStringEx2& s, OrvZStringEx2& copy)> change;
};

class OrvZStringEx2ShortageTest : public ::testing::TestWithParam<ShortageCase> {};

TEST_P(OrvZStringEx2ShortageTest, AChangeThatGetsNoMemoryLeavesTheTextAsItWas) {
  OrvZStringEx2 s;
  s = "keep me";
  OrvZStringEx2 copy;
  orvtest::FailingAllocator shortage(-1);
  GetParam().change(s, copy);
  EXPECT_GT(shortage.Refused(), 0);
  EXPECT_STREQ(s.GetString(), "keep me");
  EXPECT_EQ(s.GetLength(), 7);
  EXPECT_FALSE(Holds(s.m_work));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, OrvZStringEx2ShortageTest,
    ::testing::Values(
        ShortageCase{"AssignLonger", [](OrvZStringEx2& s, OrvZStringEx2&) { s = std::string(300, 'b').c_str(); }},
        ShortageCase{"AssignShared",
                     [](OrvZStringEx2& s, OrvZStringEx2& copy) {
                       copy = s;
                       s = "x";
                     }},
        ShortageCase{"FormatLonger",
                     [](OrvZStringEx2& s, OrvZStringEx2&) { s.Format("%s", std::string(300, 'b').c_str()); }},
        ShortageCase{"FormatShared",
                     [](OrvZStringEx2& s, OrvZStringEx2& copy) {
                       copy = s;
                       s.Format("%d", 1);
                     }},
        ShortageCase{"AppendFormatLonger",
                     [](OrvZStringEx2& s, OrvZStringEx2&) { s.AppendFormat("%s", std::string(300, 'b').c_str()); }},
        ShortageCase{"AppendFormatShared",
                     [](OrvZStringEx2& s, OrvZStringEx2& copy) {
                       copy = s;
                       s.AppendFormat("!");
                     }},
        ShortageCase{"GetBuffer", [](OrvZStringEx2& s, OrvZStringEx2&) { EXPECT_EQ(s.GetBuffer(10), nullptr); }}),
    [](const ::testing::TestParamInfo<ShortageCase>& info) { return std::string(info.param.name); });

TEST(OrvZStringEx2Test, ElementOperationsReportAShortageAndKeepTheText) {
  Element* element = Element::Create("abc", 3, 64, OrvZStringEx2GrowthUnit);
  ASSERT_NE(element, nullptr);
  const std::string big(200, 'x');  // beyond the inline storage
  {
    orvtest::FailingAllocator shortage(-1);
    EXPECT_EQ(element->Assign(big.c_str(), -1), -1);
    EXPECT_EQ(element->Append(big.c_str()), -1);
    EXPECT_EQ(Element::Create("abc", 3, 64, OrvZStringEx2GrowthUnit), nullptr);
  }
  EXPECT_STREQ(element->GetText(), "abc");
  EXPECT_EQ(element->m_ulUsedLength, 3u);
  EXPECT_EQ(element->GetCapacity(), 64);
  delete element;
}

TEST(OrvZStringEx2Test, APieceThatGetsNoMemoryReadsAsTheEmptyText) {
  OrvZStringEx2 s;
  s = "abcdef";
  orvtest::FailingAllocator shortage(-1);
  OrvZStringEx2 piece = s.Mid(2);
  EXPECT_STREQ(piece.GetString(), "");
  EXPECT_EQ(piece.GetLength(), 0);
  EXPECT_FALSE(Holds(piece.m_current));
}

TEST(OrvZStringEx2Test, ATextBeyond32BitsIsRefusedWithoutTouchingTheElement) {
  Element* element = Element::Create("abc", 3, 64, OrvZStringEx2GrowthUnit);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(Element::CapacityFor(INT_MAX, 64), -1);
  EXPECT_EQ(Element::CapacityFor(INT_MAX - 63, 64), -1);
  EXPECT_EQ(Element::CapacityFor(INT_MAX - 64, 64), static_cast<int64_t>(INT_MAX) + 1 - 64);
  EXPECT_EQ(element->MakeRoom(INT_MAX, true), -1);
  EXPECT_STREQ(element->GetText(), "abc");
  delete element;
}

}  // namespace
