// Evaluates the small arithmetic expressions that users type into numeric fields and that settings
// and XML files may hold instead of plain numbers ("(1+2)*3", "0x1F", "1/3").
//
// The text is first turned into a postfix list of terms by operator precedence (a shunting-yard
// parse over a stack of operator-table indexes) and the list is then evaluated on a stack of
// values. The language is deliberately forgiving, and stored texts rely on exactly how it reads:
// - every blank (0x20) is removed first, so "1 2" reads as 12;
// - characters outside the language (letters, tabs, "_") are skipped, not reported;
// - with the octal flag (every caller sets it) a number written with a leading 0 is octal, unless
//   the expression holds a "." anywhere; "0x" starts a 32-bit hexadecimal number;
// - an operator at the start or after another operator takes its prefix form (! ~ + - * &); the
//   prefix forms of + - * & take a value waiting below them as their left operand, so "2*-3" fails
//   while "2*(0-3)" works;
// - "^" groups from the left, "=" from the right; "[" and "]" are <= and >=; % & | work on 32-bit
//   integer parts;
// - expressions on separate lines follow each other in one postfix list; the result is the last
//   one's.
//
// One calculator is used by one thread at a time; callers usually make one per evaluation.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "OrvBasicLibs/OrvZ/OrvZTermElement.h"
#include "OrvBasicLibs/OrvZ/OrvZTermList.h"

#include <cstdint>

class OrvZTermCalc {
 public:
  using TermList = OrvZTermList;

  // Entries of the operator stack allocated at a parse and added when it is full.
  static constexpr int32_t OPERATOR_STACK_STEP = 200;

  OrvZTermCalc();
  ~OrvZTermCalc();
  OrvZTermCalc(const OrvZTermCalc&) = delete;
  OrvZTermCalc& operator=(const OrvZTermCalc&) = delete;

  // Parses `text` (null: empty) and evaluates a copy of the postfix list, so the calculator keeps
  // the parsed list as it was. False when the parse fails (`value` unchanged) or the evaluation
  // fails (`value` 0).
  bool Evaluate(const char* text, double& value, bool octal);

  // Turns `text` into the postfix list and the postfix text; false for unbalanced parentheses, a
  // ")" without its "(", two numbers in a row, an operator without a prefix form where one is
  // needed, or a shortage of memory.
  bool Parse(const char* text, bool octal);

  // Evaluates `terms` (read, not consumed) into `value` (0 first) on a value stack that starts
  // empty; false for an operator without its operands, a division or remainder by 0 (also by an
  // operand whose integer part is 0), a shortage of memory, or no value at the end. Values below
  // the top stay on the stack until the next evaluation.
  bool EvaluatePostfix(const TermList& terms, double& value);

  // The expression of the last parse without its blanks.
  const OrvZString& GetExpression() const { return m_expression; }
  // The postfix form of the last parse: each number as "%g ", each operator as its character, "_"
  // after a prefix operator.
  const OrvZString& GetPostfixText() const { return m_postfixText; }
  const TermList& GetPostfixList() const { return m_postfix; }
  int32_t GetOperatorStackCapacity() const { return m_opCapacity; }
  int32_t GetOperatorStackDepth() const { return m_opDepth; }

 private:
  struct Token {
    int32_t kind = 0;  // one of the TOKEN_ values
    char character = 0;
    double value = 0.0;
    int32_t index = -1;  // operator-table index
  };
  static constexpr int32_t TOKEN_NONE = 0;
  static constexpr int32_t TOKEN_END_OF_INPUT = 1;
  static constexpr int32_t TOKEN_END_OF_EXPRESSION = 2;
  static constexpr int32_t TOKEN_NUMBER = 3;
  static constexpr int32_t TOKEN_OPERATOR = 4;
  static constexpr int32_t TOKEN_OPEN = 5;
  static constexpr int32_t TOKEN_CLOSE = 6;

  Token NextToken(bool octal);
  bool ProcessToken(const Token& token);
  bool PushOperator(int32_t index);
  // Moves the operator at the top of the stack to the output.
  bool PopToOutput();
  bool AppendTerm(int32_t code, double value);
  // A fresh operator stack of OPERATOR_STACK_STEP entries holding the enclosing "(".
  bool ResetOperatorStack();
  bool Push(int32_t index);
  void FreeOperatorStack();

  // Destroyed in reverse order: postfix list, postfix text, expression (the operator stack is
  // freed first, by the destructor).
  OrvZString m_expression;
  OrvZString m_postfixText;
  TermList m_postfix;
  int32_t m_position = 0;
  int32_t* m_opStack = nullptr;
  int32_t m_opCapacity = 0;
  int32_t m_opDepth = 0;
  TermList m_values;  // the value stack; its head is the top
};
