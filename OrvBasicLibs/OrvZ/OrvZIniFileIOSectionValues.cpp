// The typed getters and setters of OrvZIniFileIOSection: how numbers, lists, booleans, named values
// and text with line breaks are written as value text and read back.
#include "OrvBasicLibs/OrvZ/OrvZBase.h"
#include "OrvBasicLibs/OrvZ/OrvZIniFileIOSection.h"

#include <strings.h>

#include <vector>

namespace {

const OrvZIniFileIONamedValue* FindByName(const OrvZIniFileIONamedValue* table, const char* name) {
  if (table == nullptr) return nullptr;
  for (; table->name != nullptr; ++table) {
    if (strcasecmp(table->name, name) == 0) return table;
  }
  return nullptr;
}

const OrvZIniFileIONamedValue* FindByValue(const OrvZIniFileIONamedValue* table, int32_t value) {
  if (table == nullptr) return nullptr;
  for (; table->name != nullptr; ++table) {
    if (table->value == value) return table;
  }
  return nullptr;
}

// Up to `count` names of `table` from `text` into `store`: a name ends at a blank, tab or ","; the
// list ends at an empty name or a name the table does not have. Answers how many were stored.
template <class Store>
int32_t ParseNames(const char* text, int32_t count, const OrvZIniFileIONamedValue* table, Store store) {
  std::string rest = text;
  int32_t stored = 0;
  while (stored < count) {
    const size_t end = rest.find_first_of(" \t,");
    if (end == 0) break;
    std::string token;
    if (end == std::string::npos) {
      token.swap(rest);
    } else {
      token = rest.substr(0, end);
      const size_t next = rest.find_first_not_of(" \t", end + 1);
      rest = next == std::string::npos ? std::string() : rest.substr(next);
    }
    const OrvZIniFileIONamedValue* entry = FindByName(table, token.c_str());
    if (entry == nullptr) break;
    store(stored, entry->value);
    ++stored;
  }
  return stored;
}

// One piece formatted by the library's locale-free formatter.
template <class... Args>
std::string Piece(const char* format, Args... args) {
  OrvZString text;
  text.Format(format, args...);
  return text.GetString();
}

template <class T, class Formatter>
std::string JoinList(const T* values, int32_t count, Formatter format) {
  std::string text;
  for (int32_t i = 0; i < count; ++i) {
    if (i > 0) text += ',';
    text += format(values[i]);
  }
  return text;
}

}  // namespace

// ---- Getters ----

int32_t OrvZIniFileIOSection::GetInt(const char* key, int32_t* values, int32_t count) const {
  OrvZString value;
  if (GetValue(key, &value, nullptr) != STATUS_OK) return 0;
  return OrvZBase::ParseInts(value.GetString(), values, count);
}

int32_t OrvZIniFileIOSection::GetIntPairs(const char* key, int32_t (*pairs)[2], int32_t count) const {
  OrvZString value;
  if (count <= 0 || pairs == nullptr || GetValue(key, &value, nullptr) != STATUS_OK) return 0;
  std::vector<int32_t> numbers(static_cast<size_t>(count) * 2);
  const int32_t groups = OrvZBase::ParseInts(value.GetString(), numbers.data(), count * 2) / 2;
  for (int32_t i = 0; i < groups; ++i) {
    pairs[i][0] = numbers[static_cast<size_t>(i) * 2];
    pairs[i][1] = numbers[static_cast<size_t>(i) * 2 + 1];
  }
  return groups;
}

int32_t OrvZIniFileIOSection::GetValues(const char* key, uint32_t* values, int32_t count) const {
  OrvZString value;
  if (count <= 0 || values == nullptr || GetValue(key, &value, nullptr) != STATUS_OK) return 0;
  std::vector<int32_t> numbers(static_cast<size_t>(count));
  const int32_t read = OrvZBase::ParseHexInts(value.GetString(), numbers.data(), count);
  for (int32_t i = 0; i < read; ++i) values[i] = static_cast<uint32_t>(numbers[static_cast<size_t>(i)]);
  return read;
}

int32_t OrvZIniFileIOSection::GetDouble(const char* key, double* values, int32_t count) const {
  OrvZString value;
  if (GetValue(key, &value, nullptr) != STATUS_OK) return 0;
  return OrvZBase::ParseDoubles(value.GetString(), values, count);
}

int32_t OrvZIniFileIOSection::GetDoublePairs(const char* key, double (*pairs)[2], int32_t count) const {
  OrvZString value;
  if (count <= 0 || pairs == nullptr || GetValue(key, &value, nullptr) != STATUS_OK) return 0;
  std::vector<double> numbers(static_cast<size_t>(count) * 2);
  const int32_t groups = OrvZBase::ParseDoubles(value.GetString(), numbers.data(), count * 2) / 2;
  for (int32_t i = 0; i < groups; ++i) {
    pairs[i][0] = numbers[static_cast<size_t>(i) * 2];
    pairs[i][1] = numbers[static_cast<size_t>(i) * 2 + 1];
  }
  return groups;
}

int32_t OrvZIniFileIOSection::GetDoubleTriples(const char* key, double (*triples)[3], int32_t count) const {
  OrvZString value;
  if (count <= 0 || triples == nullptr || GetValue(key, &value, nullptr) != STATUS_OK) return 0;
  std::vector<double> numbers(static_cast<size_t>(count) * 3);
  const int32_t groups = OrvZBase::ParseDoubles(value.GetString(), numbers.data(), count * 3) / 3;
  for (int32_t i = 0; i < groups; ++i) {
    for (int32_t j = 0; j < 3; ++j) triples[i][j] = numbers[static_cast<size_t>(i) * 3 + static_cast<size_t>(j)];
  }
  return groups;
}

int32_t OrvZIniFileIOSection::GetBoolArray(const char* key, bool* values, int32_t count) const {
  OrvZString value;
  if (values == nullptr || GetValue(key, &value, nullptr) != STATUS_OK) return 0;
  return ParseNames(value.GetString(), count, OrvZIniFileIOBoolNames,
                    [values](int32_t i, int32_t v) { values[i] = static_cast<uint8_t>(v) != 0; });
}

int32_t OrvZIniFileIOSection::GetNamedBytes(const char* key, uint8_t* values, int32_t count,
                                            const OrvZIniFileIONamedValue* table) const {
  OrvZString value;
  if (values == nullptr || GetValue(key, &value, nullptr) != STATUS_OK) return 0;
  return ParseNames(value.GetString(), count, table,
                    [values](int32_t i, int32_t v) { values[i] = static_cast<uint8_t>(v); });
}

int32_t OrvZIniFileIOSection::GetNamedInts(const char* key, int32_t* values, int32_t count,
                                           const OrvZIniFileIONamedValue* table) const {
  OrvZString value;
  if (values == nullptr || GetValue(key, &value, nullptr) != STATUS_OK) return 0;
  return ParseNames(value.GetString(), count, table, [values](int32_t i, int32_t v) { values[i] = v; });
}

int32_t OrvZIniFileIOSection::GetIntValue(const OrvZString& key, int32_t* value) const {
  OrvZString text;
  const int32_t status = GetValue(key, &text, nullptr);
  if (status != STATUS_OK) return status;
  if (value != nullptr) OrvZBase::ParseInts(text.GetString(), value, 1);
  return STATUS_OK;
}

int32_t OrvZIniFileIOSection::GetDoubleValue(const OrvZString& key, double* value) const {
  OrvZString text;
  const int32_t status = GetValue(key, &text, nullptr);
  if (status != STATUS_OK) return status;
  if (value != nullptr) OrvZBase::ParseDoubles(text.GetString(), value, 1);
  return STATUS_OK;
}

int32_t OrvZIniFileIOSection::GetBoolValue(const OrvZString& key, bool* value) const {
  int32_t named = 0;
  const int32_t status = GetNamedValue(key, &named, OrvZIniFileIOBoolNames);
  if (status == STATUS_OK && value != nullptr) *value = named != 0;
  return status;
}

int32_t OrvZIniFileIOSection::GetNamedValue(const OrvZString& key, int32_t* value,
                                            const OrvZIniFileIONamedValue* table) const {
  OrvZString text;
  const int32_t status = GetValue(key, &text, nullptr);
  if (status != STATUS_OK) return status;
  const OrvZIniFileIONamedValue* entry = FindByName(table, text.GetString());
  if (entry == nullptr) return STATUS_FAILED;
  if (value != nullptr) *value = entry->value;
  return STATUS_OK;
}

int32_t OrvZIniFileIOSection::GetPercentText(const OrvZString& key, OrvZString* text) const {
  OrvZString value;
  const int32_t status = GetValue(key, &value, nullptr);
  if (status != STATUS_OK) return status;
  std::string decoded;
  int32_t result = STATUS_OK;
  for (const char* p = value.GetString(); *p != '\0'; ++p) {
    if (*p != '%') {
      decoded += *p;
      continue;
    }
    if (p[1] == '\0') break;  // a "%" at the very end is dropped
    ++p;
    if (*p == '%') {
      decoded += '%';
    } else if (*p == 'n') {
      decoded += '\n';
    } else if (*p == 'r') {
      decoded += '\r';
    } else {
      result = STATUS_FAILED;
    }
  }
  if (text != nullptr) {
    *text = decoded.c_str();
    text->SetCodePage(value.GetCodePage());
  }
  return result;
}

// ---- Setters ----

namespace {

std::string IntText(int32_t v) { return Piece("%d", v); }
std::string HexText(uint32_t v) { return Piece("%x", v); }
std::string DoubleText(double v) { return Piece("%.15g", v); }

template <size_t N>
std::string GroupText(const double (&group)[N]) {
  return JoinList(group, static_cast<int32_t>(N), DoubleText);
}

}  // namespace

int32_t OrvZIniFileIOSection::SetIntValue(const char* key, int32_t value, int32_t position) {
  return SetValueText(key, OrvZString(IntText(value).c_str()), position, true, CODEPAGE_KEEP);
}

int32_t OrvZIniFileIOSection::SetInts(const char* key, const int32_t* values, int32_t count, int32_t position) {
  return SetValueText(key, OrvZString(JoinList(values, count, IntText).c_str()), position, true, CODEPAGE_KEEP);
}

int32_t OrvZIniFileIOSection::SetIntPair(const char* key, const int32_t (&pair)[2], int32_t position) {
  return SetInts(key, pair, 2, position);
}

int32_t OrvZIniFileIOSection::SetHexNumber(const char* key, uint32_t value, int32_t position) {
  return SetValueText(key, OrvZString(HexText(value).c_str()), position, true, CODEPAGE_KEEP);
}

int32_t OrvZIniFileIOSection::SetHexNumbers(const char* key, const uint32_t* values, int32_t count, int32_t position) {
  return SetValueText(key, OrvZString(JoinList(values, count, HexText).c_str()), position, true, CODEPAGE_KEEP);
}

int32_t OrvZIniFileIOSection::SetDouble(const char* key, double value, int32_t position) {
  return SetValueText(key, OrvZString(DoubleText(value).c_str()), position, true, CODEPAGE_KEEP);
}

int32_t OrvZIniFileIOSection::SetDoubles(const char* key, const double* values, int32_t count, int32_t position) {
  return SetValueText(key, OrvZString(JoinList(values, count, DoubleText).c_str()), position, true, CODEPAGE_KEEP);
}

int32_t OrvZIniFileIOSection::SetDoublePair(const char* key, const double (&pair)[2], int32_t position) {
  return SetValueText(key, OrvZString(GroupText(pair).c_str()), position, true, CODEPAGE_KEEP);
}

int32_t OrvZIniFileIOSection::SetDoublePairs(const char* key, const double (*pairs)[2], int32_t count,
                                             int32_t position) {
  const std::string text = JoinList(pairs, count, [](const double(&pair)[2]) { return GroupText(pair); });
  return SetValueText(key, OrvZString(text.c_str()), position, true, CODEPAGE_KEEP);
}

int32_t OrvZIniFileIOSection::SetDoubleTriple(const char* key, const double (&triple)[3], int32_t position) {
  return SetValueText(key, OrvZString(GroupText(triple).c_str()), position, true, CODEPAGE_KEEP);
}

int32_t OrvZIniFileIOSection::SetDoubleTriples(const char* key, const double (*triples)[3], int32_t count,
                                               int32_t position) {
  const std::string text = JoinList(triples, count, [](const double(&triple)[3]) { return GroupText(triple); });
  return SetValueText(key, OrvZString(text.c_str()), position, true, CODEPAGE_KEEP);
}

int32_t OrvZIniFileIOSection::SetBool(const char* key, bool value, int32_t position) {
  const uint8_t flag = value ? 1 : 0;
  return SetNamedBytes(key, &flag, 1, OrvZIniFileIOBoolNames, position);
}

int32_t OrvZIniFileIOSection::SetNamedBytes(const char* key, const uint8_t* values, int32_t count,
                                            const OrvZIniFileIONamedValue* table, int32_t position) {
  if (count <= 0 || values == nullptr) return STATUS_FAILED;
  std::vector<int32_t> numbers(values, values + count);
  return SetNamedInts(key, numbers.data(), count, table, position);
}

int32_t OrvZIniFileIOSection::SetNamedInts(const char* key, const int32_t* values, int32_t count,
                                           const OrvZIniFileIONamedValue* table, int32_t position) {
  if (count <= 0 || values == nullptr) return STATUS_FAILED;
  std::string text;
  for (int32_t i = 0; i < count; ++i) {
    const OrvZIniFileIONamedValue* entry = FindByValue(table, values[i]);
    if (entry == nullptr) return STATUS_FAILED;
    if (i > 0) text += ',';
    text += entry->name;
  }
  return SetValueText(key, OrvZString(text.c_str()), position, true, CODEPAGE_KEEP);
}

int32_t OrvZIniFileIOSection::SetPercentText(const char* key, const OrvZString& text, int32_t position) {
  const OrvZString source(text);
  std::string escaped;
  for (const char* p = source.GetString(); *p != '\0'; ++p) {
    if (*p == '%') {
      escaped += "%%";
    } else if (*p == '\n') {
      escaped += "%n";
    } else if (*p == '\r') {
      escaped += "%r";
    } else {
      escaped += *p;
    }
  }
  OrvZString value(escaped.c_str());
  value.SetCodePage(source.GetCodePage());
  return SetValueText(key, value, position, true, CODEPAGE_KEEP);
}
