#include "OrvBasicLibs/OrvZ/OrvZIniFileIOSection.h"

#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "OrvBasicLibs/OrvZ/OrvZIniFileIOLine.h"
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageBufferedReader.h"

#include <strings.h>

#include <cstring>

const OrvZIniFileIONamedValue OrvZIniFileIOBoolNames[] = {{"FALSE", 0}, {"TRUE", 1}, {nullptr, -1}};

OrvZIniFileIOSection::OrvZIniFileIOSection() = default;

OrvZIniFileIOSection::OrvZIniFileIOSection(const OrvZIniFileIOSection& other) : OrvZObjContents(other) { Copy(other); }

OrvZIniFileIOSection::~OrvZIniFileIOSection() = default;

void OrvZIniFileIOSection::Copy(const OrvZIniFileIOSection& other) {
  if (&other == this) return;
  m_name = other.m_name;
  m_nameHash = other.m_nameHash;
  std::vector<std::unique_ptr<ITEM>> items;
  items.reserve(other.m_items.size());
  for (const auto& item : other.m_items) items.push_back(std::make_unique<ITEM>(*item));
  m_items.swap(items);
  m_modified = other.m_modified;
  m_escape = other.m_escape;
  m_compareElm = other.m_compareElm;
}

OrvZIniFileIOSection* OrvZIniFileIOSection::Clone() const { return new OrvZIniFileIOSection(*this); }

uint8_t OrvZIniFileIOSection::HashOf(const OrvZString& key) {
  unsigned char hash = 0;
  if (key.GetHashValue(&hash) == OrvZString::RESULT_OK) return hash;
  const OrvZString copy(key);  // the text pointer lasts through one replacement only
  return OrvZString::CalcHash(copy.GetString());
}

int32_t OrvZIniFileIOSection::FindLinear(const char* key, uint8_t hash) const {
  for (size_t i = 0; i < m_items.size(); ++i) {
    const ITEM& item = *m_items[i];
    if (item.keyHash == hash && item.key == key) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t OrvZIniFileIOSection::GetValue(const OrvZString& key, OrvZString* value, int32_t* index) const {
  if (index != nullptr) *index = -1;
  const OrvZString copy(key);
  const int32_t found = FindLinear(copy.GetString(), HashOf(copy));
  if (found < 0) return STATUS_FAILED;
  if (value != nullptr) *value = m_items[static_cast<size_t>(found)]->value;
  if (index != nullptr) *index = found;
  return STATUS_OK;
}

int32_t OrvZIniFileIOSection::GetValue(const char* key, OrvZString* value, int32_t* index) const {
  if (value != nullptr) value->Empty();
  if (index != nullptr) *index = -1;
  if (key == nullptr) return STATUS_FAILED;
  const int32_t found = FindLinear(key, OrvZString::CalcHash(key));
  if (found < 0) return STATUS_FAILED;
  if (value != nullptr) *value = m_items[static_cast<size_t>(found)]->value;
  if (index != nullptr) *index = found;
  return STATUS_OK;
}

int32_t OrvZIniFileIOSection::SetValueText(const char* key, const OrvZString& value, int32_t position,
                                           bool addIfMissing, int32_t codePage) {
  if (key != nullptr && key[0] != '\0') {
    const OrvZString copy(value);
    OrvZDebug::Assert(ReadsBackAsWritten(key, copy.GetString(), m_escape), __FILE__, __LINE__,
                      "ini key or value does not read back as written");
  }
  return StoreValue(key, value, position, addIfMissing, codePage);
}

int32_t OrvZIniFileIOSection::StoreValue(const char* key, const OrvZString& value, int32_t position, bool addIfMissing,
                                         int32_t codePage) {
  if (key == nullptr || key[0] == '\0') return STATUS_FAILED;
  const uint8_t hash = OrvZString::CalcHash(key);
  const int32_t found = FindLinear(key, hash);
  if (found >= 0) {
    m_items.erase(m_items.begin() + found);
    m_modified = true;
    position = found;
  } else if (!addIfMissing) {
    return STATUS_OK;
  }
  if (position != -1 && (position < 0 || position > GetCount())) return ERR_INSERT_POSITION;
  auto item = std::make_unique<ITEM>();
  item->key = key;
  item->keyHash = hash;
  item->value = value;
  if (codePage != CODEPAGE_KEEP) item->value.SetCodePage(codePage);
  if (position == -1) {
    m_items.push_back(std::move(item));
  } else {
    m_items.insert(m_items.begin() + position, std::move(item));
  }
  m_modified = true;
  return STATUS_OK;
}

int32_t OrvZIniFileIOSection::OnParsedItem(const std::string& key, const std::string& value, int32_t codePage) {
  const OrvZString text(m_escape ? UnescapeText(value.c_str()).c_str() : value.c_str());
  return StoreValue(key.c_str(), text, -1, true, codePage);
}

int32_t OrvZIniFileIOSection::Parse(OrvZStorageBufferedReader& reader, int32_t codePage) {
  bool inSection = false;
  int32_t result = STATUS_FAILED;
  std::string line;
  std::string first;
  std::string second;
  for (;;) {
    const int32_t lineStart = reader.GetPosition();
    if (!reader.ReadLine(&line)) break;
    const OrvZIniFileIOLine::Kind kind = OrvZIniFileIOLine::Classify(line, &first, &second);
    if (kind == OrvZIniFileIOLine::HEADER) {
      if (inSection) {
        reader.SetPosition(lineStart);  // the header belongs to the next section
        break;
      }
      if (strcasecmp(first.c_str(), OrvZIniFileIOLine::END_MARKER) == 0) break;
      SetName(first.c_str());
      if (codePage != CODEPAGE_KEEP) m_name.SetCodePage(codePage);
      result = STATUS_OK;
      inSection = true;
    } else if (kind == OrvZIniFileIOLine::KEY_VALUE && inSection) {
      result = OnParsedItem(first, second, codePage);
      if (result != STATUS_OK) break;
    }
  }
  m_modified = false;
  return result;
}

int32_t OrvZIniFileIOSection::SetName(const char* name) {
  m_name = name != nullptr ? name : "";
  m_nameHash = OrvZString::CalcHash(name);
  return STATUS_OK;
}

int32_t OrvZIniFileIOSection::SetName(const OrvZString& name) {
  m_name = name;
  m_nameHash = m_name.IsEmpty() ? 0 : HashOf(m_name);
  return STATUS_OK;
}

int32_t OrvZIniFileIOSection::GetName(OrvZString* out) const {
  if (out == nullptr) return STATUS_FAILED;
  *out = m_name;
  return STATUS_OK;
}

bool OrvZIniFileIOSection::IsName(const char* text, bool head, bool ignoreCase) const {
  if (text == nullptr) return false;
  const OrvZString copy(m_name);
  const char* name = copy.GetString();
  if (head) {
    const size_t n = std::strlen(text);
    return ignoreCase ? strncasecmp(name, text, n) == 0 : std::strncmp(name, text, n) == 0;
  }
  return ignoreCase ? strcasecmp(name, text) == 0 : std::strcmp(name, text) == 0;
}

int32_t OrvZIniFileIOSection::GetItem(int32_t index, OrvZString* key, OrvZString* value) const {
  if (index < 0 || index >= GetCount()) return STATUS_FAILED;
  const ITEM& item = *m_items[static_cast<size_t>(index)];
  if (key != nullptr) *key = item.key;
  if (value != nullptr) *value = item.value;
  return STATUS_OK;
}

int32_t OrvZIniFileIOSection::RemoveItem(int32_t index) {
  if (index < 0 || index >= GetCount()) return ERR_REMOVE_POSITION;
  m_items.erase(m_items.begin() + index);
  m_modified = true;
  return STATUS_OK;
}

int32_t OrvZIniFileIOSection::RemoveAllItems() {
  while (!m_items.empty()) {
    const int32_t status = RemoveItem(0);
    if (status != STATUS_OK) return status;
  }
  return STATUS_OK;
}

int32_t OrvZIniFileIOSection::MergeItems(const OrvZIniFileIOSection* other, bool addIfMissing) {
  if (other == nullptr) return STATUS_FAILED;
  int32_t result = STATUS_FAILED;
  for (int32_t i = 0; i < other->GetCount(); ++i) {
    OrvZString key;
    OrvZString value;
    other->GetItem(i, &key, &value);
    if (m_escape) {
      const OrvZString raw(value);
      const int32_t codePage = value.GetCodePage();
      value = UnescapeText(raw.GetString()).c_str();
      value.SetCodePage(codePage);
    }
    result = SetValueText(key.GetString(), value, -1, addIfMissing, CODEPAGE_KEEP);
    if (result != STATUS_OK) return result;
  }
  return result;
}

int32_t OrvZIniFileIOSection::Write(OrvZStorage* storage) {
  if (storage == nullptr) return STATUS_FAILED;
  // An empty name is written as "[]" too: without a header its items would join the section
  // before it when the file is read again.
  std::string line = "[";
  line += OrvZString(m_name).GetString();
  line += "]";
  int32_t status = storage->WriteLine(line.c_str());
  if (status != STATUS_OK) return status;
  for (const auto& item : m_items) {
    line = OrvZString(item->key).GetString();
    line += "=";
    const OrvZString value(item->value);
    line += m_escape ? EscapeText(value.GetString()) : std::string(value.GetString());
    status = storage->WriteLine(line.c_str());
    if (status != STATUS_OK) return status;
  }
  m_modified = false;
  return STATUS_OK;
}

std::string OrvZIniFileIOSection::EscapeText(const char* text) {
  std::string out;
  if (text == nullptr) return out;
  for (const char* p = text; *p != '\0'; ++p) {
    switch (*p) {
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        out += *p;
    }
  }
  return out;
}

std::string OrvZIniFileIOSection::UnescapeText(const char* text) {
  std::string out;
  if (text == nullptr) return out;
  bool afterCarriageReturn = false;  // "\r\n" decodes to one CR LF
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p != '\\') {
      out += *p;
      afterCarriageReturn = false;
      continue;
    }
    const char next = p[1];
    if (next == '\0') break;  // a backslash at the very end is dropped
    ++p;
    if (next == 'r') {
      out += "\r\n";
      afterCarriageReturn = true;
      continue;
    }
    if (next == 'n') {
      if (!afterCarriageReturn) out += "\r\n";
    } else {
      out += next;  // "\\" gives one backslash; any other byte is taken as it is
    }
    afterCarriageReturn = false;
  }
  return out;
}

bool OrvZIniFileIOSection::ReadsBackAsWritten(const char* key, const char* value, bool escape) {
  if (key == nullptr || value == nullptr) return true;
  std::string line = key;
  line += '=';
  line += escape ? EscapeText(value) : std::string(value);
  if (line.find_first_of("\r\n") != std::string::npos) return false;
  std::string readKey;
  std::string readValue;
  if (OrvZIniFileIOLine::Classify(line, &readKey, &readValue) != OrvZIniFileIOLine::KEY_VALUE) return false;
  if (readKey != key) return false;
  return escape ? UnescapeText(readValue.c_str()) == value : readValue == value;
}
