#include "OrvBasicLibs/OrvZ/OrvZXmlValue.h"

#include "OrvBasicLibs/OrvZ/OrvZTermCalc.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace {

struct Entity {
  const char* name;
  char character;
};

constexpr Entity kEntities[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};

// The item's text as a decimal number, up to its first unusable character, truncated toward zero
// into the 32-bit range; 0 when nothing usable stands there.
int32_t ItemValue(const char* begin, const char* end) {
  while (begin < end && (*begin == ' ' || *begin == '\t')) ++begin;
  double value = 0.0;
  const std::from_chars_result result = std::from_chars(begin, end, value, std::chars_format::fixed);
  if (result.ec != std::errc() || std::isnan(value)) return 0;
  value = std::trunc(value);
  if (value <= -2147483648.0) return INT32_MIN;
  if (value >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(value);
}

}  // namespace

OrvZXmlValue* OrvZXmlValue::Clone() const { return new OrvZXmlValue(m_strName, m_strValue); }

OrvZString OrvZXmlValue::GetValueEscaped() const {
  const std::string source(m_strValue.GetString());
  std::string escaped;
  escaped.reserve(source.size());
  for (const char c : source) {
    switch (c) {
      case '"':
        escaped.append("&quot;");
        break;
      case '&':
        escaped.append("&amp;");
        break;
      case '\'':
        escaped.append("&apos;");
        break;
      case '<':
        escaped.append("&lt;");
        break;
      case '>':
        escaped.append("&gt;");
        break;
      default:
        escaped.push_back(c);
        break;
    }
  }
  return OrvZString(escaped.c_str());
}

bool OrvZXmlValue::SetValueDecoded(const char* text) {
  std::string decoded;
  bool allKnown = true;
  const char* p = text != nullptr ? text : "";
  while (*p != 0) {
    if (*p != '&') {
      decoded.push_back(*p++);
      continue;
    }
    const char* semicolon = std::strchr(p + 1, ';');
    const Entity* found = nullptr;
    if (semicolon != nullptr) {
      const size_t length = static_cast<size_t>(semicolon - (p + 1));
      for (const Entity& entity : kEntities) {
        if (std::strlen(entity.name) == length && std::strncmp(entity.name, p + 1, length) == 0) found = &entity;
      }
    }
    if (found == nullptr) {
      // Unknown names are kept as written rather than cutting the value there: a stray "&" in a
      // hand-edited file must not lose the rest of the text.
      allKnown = false;
      decoded.push_back(*p++);
      continue;
    }
    decoded.push_back(found->character);
    p = semicolon + 1;
  }
  m_strValue = OrvZString(decoded.c_str());
  return allKnown;
}

void OrvZXmlValue::SetIntArray(const int32_t* values, int32_t count) {
  if (values == nullptr || count < 1) return;
  std::string joined;
  char number[16];
  for (int32_t i = 0; i < count; ++i) {
    const std::to_chars_result result = std::to_chars(number, number + sizeof(number), values[i]);
    if (i > 0) joined.push_back(',');
    joined.append(number, result.ptr);
  }
  m_strValue = joined.c_str();
}

double OrvZXmlValue::GetValueNumber() const {
  const std::string text(m_strValue.GetString());
  const size_t first = text.find_first_not_of(" \t");
  OrvZTermCalc calculator;
  double value = 0.0;
  if (!calculator.Evaluate(first == std::string::npos ? "" : text.c_str() + first, value, true)) return 0.0;
  return value;
}

int32_t OrvZXmlValue::GetValueIntArray(OrvZBufferINT32S& buffer) const {
  buffer.Create(0);
  const std::string text(m_strValue.GetString());
  if (text.empty()) return 0;
  if (text.find_first_not_of(" -0123456789,") != std::string::npos) return 0;
  int32_t count = 1;
  for (const char c : text) count += c == ',' ? 1 : 0;
  if (buffer.Create(count) == nullptr) return 0;
  const char* item = text.c_str();
  const char* const end = item + text.size();
  for (int32_t k = 0; k < count; ++k) {
    const char* comma = static_cast<const char*>(std::memchr(item, ',', static_cast<size_t>(end - item)));
    const char* itemEnd = comma != nullptr ? comma : end;
    buffer.m_pData[k] = ItemValue(item, itemEnd);
    item = comma != nullptr ? comma + 1 : end;
  }
  return count;
}
