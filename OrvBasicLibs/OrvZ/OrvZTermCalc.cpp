#include "OrvBasicLibs/OrvZ/OrvZTermCalc.h"

#include "platform/Memory.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

struct OperatorEntry {
  char character;
  int32_t precedence;
  int32_t kind;  // -1 left-associative two-operand, 1 right-associative two-operand, 0 prefix
};

constexpr int32_t kLeft = -1;
constexpr int32_t kRight = 1;
constexpr int32_t kPrefix = 0;

constexpr int32_t kOpenIndex = 0;
constexpr int32_t kCloseIndex = 1;
// Characters are looked up from here on, so that "(" and ")" are tokens of their own.
constexpr int32_t kFirstOperatorIndex = 2;

// Searching by character finds a two-operand entry before the prefix entry of the same character.
constexpr OperatorEntry kOperators[] = {
    {'(', 1, kLeft},    {')', 1, kLeft},    {'=', 3, kRight},   {'|', 4, kLeft},    {'&', 6, kLeft},
    {'<', 7, kLeft},    {'>', 7, kLeft},    {'[', 7, kLeft},    {']', 7, kLeft},    {'+', 8, kLeft},
    {'-', 8, kLeft},    {'*', 9, kLeft},    {'/', 9, kLeft},    {'%', 9, kLeft},    {'^', 10, kLeft},
    {'!', 10, kPrefix}, {'~', 10, kPrefix}, {'+', 10, kPrefix}, {'-', 10, kPrefix}, {'*', 10, kPrefix},
    {'&', 10, kPrefix}, {0, 0, 0},
};

int32_t FindOperator(char c) {
  for (int32_t i = kFirstOperatorIndex; kOperators[i].character != 0; ++i) {
    if (kOperators[i].character == c) return i;
  }
  return -1;
}

int32_t FindPrefixOperator(char c) {
  for (int32_t i = kFirstOperatorIndex; kOperators[i].character != 0; ++i) {
    if (kOperators[i].character == c && kOperators[i].kind == kPrefix) return i;
  }
  return -1;
}

bool IsTwoOperandCode(int32_t code) {
  switch (code) {
    case '+':
    case '-':
    case '*':
    case '/':
    case '%':
    case '^':
    case '&':
    case '|':
    case '<':
    case '>':
    case '[':
    case ']':
    case '=':
      return true;
    default:
      return false;
  }
}

// The 32-bit integer part of a value: truncated toward zero and cut to its low 32 bits. A value
// without an integer part of 64 bits (NaN, infinities, beyond 2^63) gives 0x80000000, as the
// processor's own conversion does.
int32_t IntegerPart(double d) {
  if (!(std::fabs(d) < 9223372036854775808.0)) return INT32_MIN;
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(d))));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int32_t HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A decimal number of digits and points, read as far as it is one ("1.2.3" reads 1.2), without
// regard to the process locale.
double ReadDecimal(const char* first, const char* last) {
  double value = 0.0;
  const std::from_chars_result result = std::from_chars(first, last, value, std::chars_format::fixed);
  if (result.ec == std::errc::result_out_of_range) {
    // Only digits and points: too large when a digit other than 0 comes before the point.
    for (const char* p = first; p < last && *p != '.'; ++p) {
      if (*p != '0') return HUGE_VAL;
    }
    return 0.0;
  }
  return value;
}

}  // namespace

OrvZTermCalc::OrvZTermCalc() = default;

OrvZTermCalc::~OrvZTermCalc() { FreeOperatorStack(); }

void OrvZTermCalc::FreeOperatorStack() {
  platform::HeapFree(m_opStack);
  m_opStack = nullptr;
  m_opCapacity = 0;
  m_opDepth = 0;
}

bool OrvZTermCalc::ResetOperatorStack() {
  FreeOperatorStack();
  m_opStack = static_cast<int32_t*>(platform::HeapAllocate(sizeof(int32_t) * OPERATOR_STACK_STEP));
  if (m_opStack == nullptr) return false;
  m_opCapacity = OPERATOR_STACK_STEP;
  return Push(kOpenIndex);
}

bool OrvZTermCalc::Push(int32_t index) {
  if (m_opDepth >= m_opCapacity) {
    const int32_t capacity = m_opCapacity + OPERATOR_STACK_STEP;
    auto* grown = static_cast<int32_t*>(platform::HeapAllocate(sizeof(int32_t) * static_cast<size_t>(capacity)));
    if (grown == nullptr) return false;
    if (m_opDepth > 0) std::memcpy(grown, m_opStack, sizeof(int32_t) * static_cast<size_t>(m_opDepth));
    platform::HeapFree(m_opStack);
    m_opStack = grown;
    m_opCapacity = capacity;
  }
  m_opStack[m_opDepth++] = index;
  return true;
}

bool OrvZTermCalc::AppendTerm(int32_t code, double value) {
  const int32_t before = m_postfix.GetCount();
  return m_postfix.AddTail(OrvZTermElement(code, value)) > before;
}

bool OrvZTermCalc::PopToOutput() {
  const OperatorEntry& entry = kOperators[m_opStack[--m_opDepth]];
  m_postfixText += entry.character;
  if (!AppendTerm(entry.character, 0.0)) return false;
  if (entry.kind == kPrefix) {
    m_postfixText += '_';
    if (!AppendTerm(OrvZTermElement::PREFIX_MARKER, 0.0)) return false;
  }
  return true;
}

bool OrvZTermCalc::PushOperator(int32_t index) {
  const OperatorEntry& incoming = kOperators[index];
  while (m_opDepth > 0) {
    const OperatorEntry& top = kOperators[m_opStack[m_opDepth - 1]];
    if (top.precedence < incoming.precedence || (top.precedence == incoming.precedence && top.kind != kLeft)) {
      return Push(index);
    }
    if (!PopToOutput()) return false;
  }
  return true;  // nothing encloses the operator any more: it is dropped
}

bool OrvZTermCalc::ProcessToken(const Token& token) {
  switch (token.kind) {
    case TOKEN_NUMBER: {
      OrvZString number;
      number.Format("%g ", token.value);
      m_postfixText += number.GetString();
      return AppendTerm(OrvZTermElement::VALUE, token.value);
    }
    case TOKEN_OPERATOR:
      return PushOperator(token.index);
    case TOKEN_OPEN:
      return Push(kOpenIndex);
    case TOKEN_CLOSE:
      for (;;) {
        if (m_opDepth == 0) return false;
        if (m_opStack[m_opDepth - 1] == kOpenIndex) {
          --m_opDepth;
          return true;
        }
        if (!PopToOutput()) return false;
      }
    default:
      return true;
  }
}

OrvZTermCalc::Token OrvZTermCalc::NextToken(bool octal) {
  Token token;
  const char* text = m_expression.GetString();
  const int32_t length = static_cast<int32_t>(std::strlen(text));
  for (;;) {
    if (m_position > length) {
      token.kind = TOKEN_END_OF_INPUT;
      return token;
    }
    if (m_position == length) {
      ++m_position;
      token.kind = TOKEN_END_OF_EXPRESSION;
      return token;
    }
    const char c = text[m_position];
    token.character = c;
    if (c == '\n') {
      ++m_position;
      token.kind = TOKEN_END_OF_EXPRESSION;
      return token;
    }
    if (c == '(' || c == ')') {
      ++m_position;
      token.kind = c == '(' ? TOKEN_OPEN : TOKEN_CLOSE;
      token.index = c == '(' ? kOpenIndex : kCloseIndex;
      return token;
    }
    if (IsDigit(c)) {
      token.kind = TOKEN_NUMBER;
      const char next = text[m_position + 1];
      if (c == '0' && (next == 'x' || next == 'X')) {
        m_position += 2;
        uint32_t number = 0;
        for (int32_t digit = HexDigit(text[m_position]); digit >= 0; digit = HexDigit(text[m_position])) {
          number = number << 4 | static_cast<uint32_t>(digit);
          ++m_position;
        }
        token.value = static_cast<int32_t>(number);
      } else if (c == '0' && octal && std::strchr(text, '.') == nullptr) {
        ++m_position;
        uint32_t number = 0;
        while (text[m_position] >= '0' && text[m_position] <= '7') {
          number = number << 3 | static_cast<uint32_t>(text[m_position] - '0');
          ++m_position;
        }
        token.value = static_cast<int32_t>(number);
      } else {
        const int32_t start = m_position;
        while (IsDigit(text[m_position]) || text[m_position] == '.') ++m_position;
        token.value = ReadDecimal(text + start, text + m_position);
      }
      return token;
    }
    ++m_position;
    const int32_t index = FindOperator(c);
    if (index >= 0) {
      token.kind = TOKEN_OPERATOR;
      token.index = index;
      return token;
    }
    // Anything else is not part of the language and is passed over.
  }
}

bool OrvZTermCalc::Parse(const char* text, bool octal) {
  if (text == nullptr) text = "";
  m_expression = text;
  int32_t opening = 0;
  int32_t closing = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '(') ++opening;
    if (*p == ')') ++closing;
  }
  if (opening != closing) return false;

  {
    char* p = m_expression.GetBuffer(m_expression.GetLength());
    char* out = p;
    for (; *p != '\0'; ++p) {
      if (*p != ' ') *out++ = *p;
    }
    *out = '\0';
  }

  m_postfixText.Empty();
  m_postfix.RemoveAll();
  if (!ResetOperatorStack()) return false;
  m_position = 0;
  int32_t previous = TOKEN_NONE;
  for (;;) {
    Token token = NextToken(octal);
    if (token.kind == TOKEN_END_OF_INPUT) return true;
    if (token.kind == TOKEN_END_OF_EXPRESSION) {
      Token close;
      close.kind = TOKEN_CLOSE;
      close.index = kCloseIndex;
      if (!ProcessToken(close) || !ResetOperatorStack()) return false;
      previous = TOKEN_NONE;
      continue;
    }
    if (token.kind == TOKEN_OPERATOR && (previous == TOKEN_OPERATOR || previous == TOKEN_NONE)) {
      token.index = FindPrefixOperator(token.character);
      if (token.index < 0) return false;
    } else if (token.kind == TOKEN_NUMBER && previous == TOKEN_NUMBER) {
      return false;
    }
    if (!ProcessToken(token)) return false;
    // An operator right after "(" is judged by what came before the parenthesis.
    if (token.kind != TOKEN_OPEN && token.kind != TOKEN_CLOSE) previous = token.kind;
  }
}

bool OrvZTermCalc::EvaluatePostfix(const TermList& terms, double& value) {
  value = 0.0;
  // Values left by an earlier evaluation would otherwise serve as operands of this one.
  m_values.RemoveAll();

  auto push = [this](double v) { return m_values.InsertAt(0, OrvZTermElement(OrvZTermElement::VALUE, v)) == 0; };
  auto pop = [this]() {
    const double v = static_cast<OrvZListElementTemplate<OrvZTermElement>*>(m_values.GetHead())->m_value.m_dValue;
    m_values.RemoveHead();
    return v;
  };

  const OrvZListElement* end = &terms.m_sentinel;
  for (const OrvZListElement* node = terms.m_sentinel.m_pNext; node != end; node = node->m_pNext) {
    const OrvZTermElement& term = static_cast<const OrvZListElementTemplate<OrvZTermElement>*>(node)->m_value;
    const int32_t code = term.m_lCode;
    if (code == OrvZTermElement::VALUE) {
      if (!push(term.m_dValue)) return false;
    } else if (IsTwoOperandCode(code)) {
      if (m_values.GetCount() == 0) return false;
      const double right = pop();
      double left = 0.0;
      if (m_values.GetCount() > 0) {
        left = pop();
      } else if (node->m_pNext == end) {
        return false;  // a two-operand operator at the end without its left operand
      }
      double result = 0.0;
      switch (code) {
        case '+':
          result = left + right;
          break;
        case '-':
          result = left - right;
          break;
        case '*':
          result = left * right;
          break;
        case '/':
          if (right == 0.0) return false;
          result = left / right;
          break;
        case '^':
          result = std::pow(left, right);
          break;
        case '%': {
          const int32_t l = IntegerPart(left);
          const int32_t r = IntegerPart(right);
          if (r == 0) return false;
          result = r == -1 ? 0 : l % r;  // INT32_MIN % -1 would trap
          break;
        }
        case '&':
          result = IntegerPart(left) & IntegerPart(right);
          break;
        case '|':
          result = IntegerPart(left) | IntegerPart(right);
          break;
        case '<':
          result = left < right ? 1 : 0;
          break;
        case '>':
          result = left > right ? 1 : 0;
          break;
        case '[':
          result = left <= right ? 1 : 0;
          break;
        case ']':
          result = left >= right ? 1 : 0;
          break;
        case '=':
          result = left == right ? 1 : 0;
          break;
        default:
          break;
      }
      if (!push(result)) return false;
    } else if (code == '!' || code == '~') {
      if (m_values.GetCount() == 0) continue;
      const double operand = pop();
      const double result = code == '!' ? (operand == 0.0 ? 1.0 : 0.0)
                                        : static_cast<double>(~static_cast<uint32_t>(IntegerPart(operand)));
      if (!push(result)) return false;
    }
    // The prefix marker and anything else: nothing to do.
  }
  if (m_values.GetCount() == 0) return false;
  value = pop();
  return true;
}

bool OrvZTermCalc::Evaluate(const char* text, double& value, bool octal) {
  if (!Parse(text, octal)) return false;
  TermList terms;
  if (!terms.CopyTerms(m_postfix)) {
    value = 0.0;
    return false;
  }
  return EvaluatePostfix(terms, value);
}
