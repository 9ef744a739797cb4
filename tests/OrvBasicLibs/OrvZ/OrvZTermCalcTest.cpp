#include "OrvBasicLibs/OrvZ/OrvZTermCalc.h"

#include "OrvBasicLibs/OrvZ/OrvZTermEvaluator.h"
#include "tests/support/CommaLocale.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr double kUnchanged = -777.0;

struct ExpressionCase {
  const char* text;
  bool ok;
  double value;  // the result, or what the out value holds after a failure
};

std::ostream& operator<<(std::ostream& out, const ExpressionCase& c) {
  return out << "[" << c.text << "] -> " << (c.ok ? "" : "fails, ") << c.value;
}

class OrvZTermCalcTableTest : public ::testing::TestWithParam<ExpressionCase> {};

}  // namespace

TEST_P(OrvZTermCalcTableTest, EvaluatesWithTheOctalFlag) {
  const ExpressionCase& c = GetParam();
  OrvZTermCalc calc;
  double value = kUnchanged;
  EXPECT_EQ(calc.Evaluate(c.text, value, true), c.ok);
  EXPECT_DOUBLE_EQ(value, c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OrvZTermCalcTableTest,
    ::testing::Values(
        // precedence and grouping
        ExpressionCase{"1 + 2 * 3", true, 7}, ExpressionCase{"(1+2)*3", true, 9}, ExpressionCase{"2^3^2", true, 64},
        ExpressionCase{"10-4-3", true, 3}, ExpressionCase{"8/4/2", true, 1}, ExpressionCase{"1+2=3", true, 1},
        ExpressionCase{"2=2=1", true, 0},  // "=" groups from the right: 2 = (2 = 1)
        ExpressionCase{"3 [ 3", true, 1}, ExpressionCase{"3 ] 4", true, 0}, ExpressionCase{"2<3", true, 1},
        ExpressionCase{"2>3", true, 0}, ExpressionCase{"6|1&3", true, 7}, ExpressionCase{"7%3", true, 1},
        ExpressionCase{"-7%3", true, -1}, ExpressionCase{"7.9%3.9", true, 1}, ExpressionCase{"1/4", true, 0.25},
        // prefix operators
        ExpressionCase{"-3", true, -3}, ExpressionCase{"-3+2", true, -1}, ExpressionCase{"-2^2", true, -4},
        ExpressionCase{"!0", true, 1}, ExpressionCase{"!5", true, 0}, ExpressionCase{"2*!0", true, 2},
        ExpressionCase{"~0", true, 4294967295.0}, ExpressionCase{"~0xFFFFFFFE", true, 1},
        ExpressionCase{"2*(0-3)", true, -6}, ExpressionCase{"2*-3", false, 0}, ExpressionCase{"2*(-3)", false, 0},
        // octal, hexadecimal, decimal
        ExpressionCase{"010", true, 8}, ExpressionCase{"010+0.5", true, 10.5}, ExpressionCase{"0", true, 0},
        ExpressionCase{"0x1F", true, 31}, ExpressionCase{"0X1f", true, 31}, ExpressionCase{"0x", true, 0},
        ExpressionCase{"0xFFFFFFFF", true, -1}, ExpressionCase{"1.2.3", true, 1.2}, ExpressionCase{"2.", true, 2},
        // blanks and characters outside the language
        ExpressionCase{"1 2", true, 12}, ExpressionCase{"1    2", true, 12}, ExpressionCase{"a1+b2", true, 3},
        ExpressionCase{"\t4_", true, 4},
        // expressions on separate lines: the last one's result
        ExpressionCase{"1+2\n3*4", true, 12}, ExpressionCase{"5\n", true, 5},
        // failures: a parse failure leaves the value, an evaluation failure sets 0
        ExpressionCase{"7%0", false, 0}, ExpressionCase{"7%0.5", false, 0}, ExpressionCase{"1/0", false, 0},
        ExpressionCase{"(1)2", false, kUnchanged}, ExpressionCase{"019", false, kUnchanged},
        ExpressionCase{"(1+2", false, kUnchanged}, ExpressionCase{"1+2)", false, kUnchanged},
        ExpressionCase{"1+/2", false, kUnchanged}, ExpressionCase{"/2", false, kUnchanged},
        ExpressionCase{"2-", false, 0}, ExpressionCase{"", false, 0}, ExpressionCase{"abc", false, 0}));

TEST(OrvZTermCalcTest, WithoutTheOctalFlagLeadingZerosAreDecimal) {
  OrvZTermCalc calc;
  double value = 0;
  ASSERT_TRUE(calc.Evaluate("010", value, false));
  EXPECT_EQ(value, 10);
  ASSERT_TRUE(calc.Evaluate("019", value, false));
  EXPECT_EQ(value, 19);
  ASSERT_TRUE(calc.Evaluate("0x10", value, false));
  EXPECT_EQ(value, 16);
}

TEST(OrvZTermCalcTest, PostfixTextShowsTheParse) {
  OrvZTermCalc calc;
  ASSERT_TRUE(calc.Parse("1 + 2 * 3", true));
  EXPECT_STREQ(calc.GetExpression().GetString(), "1+2*3");
  EXPECT_STREQ(calc.GetPostfixText().GetString(), "1 2 3 *+");
  ASSERT_TRUE(calc.Parse("-2^2", true));
  EXPECT_STREQ(calc.GetPostfixText().GetString(), "2 2 ^-_");
  ASSERT_TRUE(calc.Parse("0.5*(1+2)\n3", true));
  EXPECT_STREQ(calc.GetPostfixText().GetString(), "0.5 1 2 +*3 ");
  EXPECT_EQ(calc.GetPostfixList().GetCount(), 6);

  // The calculator keeps its postfix list through an evaluation.
  double value = 0;
  ASSERT_TRUE(calc.Evaluate("2*3", value, true));
  EXPECT_EQ(calc.GetPostfixList().GetCount(), 3);
  EXPECT_EQ(value, 6);
}

TEST(OrvZTermCalcTest, NumbersAreReadAndWrittenWithAPointInAnyLocale) {
  orvtest::CommaLocaleScope comma;
  if (!comma.Active()) GTEST_SKIP() << "locale de_DE.UTF-8 is not available";
  OrvZTermCalc calc;
  double value = 0;
  ASSERT_TRUE(calc.Evaluate("1.5+0.25", value, true));
  EXPECT_EQ(value, 1.75);
  EXPECT_STREQ(calc.GetPostfixText().GetString(), "1.5 0.25 +");
}

TEST(OrvZTermCalcTest, AReusedCalculatorStartsEachEvaluationWithAnEmptyValueStack) {
  OrvZTermCalc calc;
  double value = 0;
  // Two lines leave the first line's value below the result.
  ASSERT_TRUE(calc.Evaluate("1\n2", value, true));
  EXPECT_EQ(value, 2);
  // A prefix minus would take that leftover 1 as its left operand (1 - 3).
  ASSERT_TRUE(calc.Evaluate("-3", value, true));
  EXPECT_EQ(value, -3);
}

TEST(OrvZTermCalcTest, TheOperatorStackGrowsForDeepNestingAndKeepsItsEntries) {
  // 450 open parentheses need more than two growth steps; the "*" and the enclosing parenthesis
  // below them must survive every step.
  OrvZTermCalc calc;
  std::string text = "2*" + std::string(450, '(') + "1+2" + std::string(450, ')') + "-1";
  double value = 0;
  ASSERT_TRUE(calc.Evaluate(text.c_str(), value, true));
  EXPECT_EQ(value, 5);
}

TEST(OrvZTermCalcTest, ConstructedEmptyUnderBothNames) {
  OrvZTermEvaluator evaluator;
  EXPECT_STREQ(evaluator.GetExpression().GetString(), "");
  EXPECT_STREQ(evaluator.GetPostfixText().GetString(), "");
  EXPECT_EQ(evaluator.GetExpression().GetCodePage(), OrvZString::GetDefaultCodePage());
  EXPECT_EQ(evaluator.GetPostfixList().GetCount(), 0);
  EXPECT_EQ(evaluator.GetOperatorStackCapacity(), 0);
  EXPECT_EQ(evaluator.GetOperatorStackDepth(), 0);
}

TEST(OrvZTermCalcTest, CopiedTermListsAreFreshTermsInTheSameOrder) {
  OrvZTermCalc::TermList source;
  source.AddTail(OrvZTermElement(OrvZTermElement::VALUE, 1.5));
  source.AddTail(OrvZTermElement('-', 0));
  source.AddTail(OrvZTermElement(OrvZTermElement::PREFIX_MARKER, 0));

  OrvZTermCalc::TermList copy;
  copy.AddTail(OrvZTermElement('+', 0));
  copy = source;
  ASSERT_EQ(copy.GetCount(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(copy.GetAt(i)->m_lCode, source.GetAt(i)->m_lCode);
    EXPECT_EQ(copy.GetAt(i)->m_dValue, source.GetAt(i)->m_dValue);
  }
  source.GetAt(0)->m_dValue = 9;
  EXPECT_EQ(copy.GetAt(0)->m_dValue, 1.5);

  copy = OrvZTermCalc::TermList();
  EXPECT_EQ(copy.GetCount(), 0);
}

TEST(OrvZTermCalcTest, CopyTermsOfAnEmptyListEmptiesTheTarget) {
  OrvZTermList target;
  target.AddTail(OrvZTermElement(OrvZTermElement::VALUE, 1));
  target.AddTail(OrvZTermElement(OrvZTermElement::VALUE, 2));
  target.AddTail(OrvZTermElement('+', 0));
  const OrvZTermList empty;
  EXPECT_TRUE(target.CopyTerms(empty));
  EXPECT_EQ(target.GetCount(), 0);
}

TEST(OrvZTermCalcTest, CopyTermsKeepsOrderKindsAndValuesInFreshElements) {
  OrvZTermList source;
  source.AddTail(OrvZTermElement(OrvZTermElement::VALUE, 0.1));
  source.AddTail(OrvZTermElement(OrvZTermElement::VALUE, -2.5e300));
  source.AddTail(OrvZTermElement('-', 0));
  source.AddTail(OrvZTermElement(OrvZTermElement::PREFIX_MARKER, 0));
  source.AddTail(OrvZTermElement('~', 7));

  OrvZTermList copy;
  copy.AddTail(OrvZTermElement('*', 3));
  ASSERT_TRUE(copy.CopyTerms(source));
  ASSERT_EQ(copy.GetCount(), source.GetCount());
  for (int32_t i = 0; i < source.GetCount(); ++i) {
    EXPECT_EQ(copy.GetAt(i)->m_lCode, source.GetAt(i)->m_lCode) << i;
    EXPECT_EQ(copy.GetAt(i)->m_dValue, source.GetAt(i)->m_dValue) << i;  // bit-exact, not near
    EXPECT_NE(copy.GetElementAt(i), source.GetElementAt(i));
    EXPECT_EQ(copy.GetElementAt(i)->GetList(), &copy);
  }
  source.GetAt(0)->m_dValue = 9;
  source.RemoveHead();
  EXPECT_EQ(copy.GetCount(), 5);
  EXPECT_EQ(copy.GetAt(0)->m_dValue, 0.1);

  // A list copied onto itself stays as it is.
  EXPECT_TRUE(copy.CopyTerms(copy));
  EXPECT_EQ(copy.GetCount(), 5);
  EXPECT_EQ(copy.GetAt(4)->m_lCode, '~');
}

TEST(OrvZTermCalcTest, EvaluatingAgainUsesTheKeptParseUnchanged) {
  OrvZTermCalc calc;
  double value = 0;
  ASSERT_TRUE(calc.Evaluate("2^10-24", value, true));
  EXPECT_EQ(value, 1000);
  // The postfix list survives the evaluation and evaluates to the same value again.
  ASSERT_EQ(calc.GetPostfixList().GetCount(), 5);
  double again = 0;
  ASSERT_TRUE(calc.EvaluatePostfix(calc.GetPostfixList(), again));
  EXPECT_EQ(again, 1000);
  EXPECT_EQ(calc.GetPostfixList().GetCount(), 5);
}
