#include "OrvBasicLibs/OrvZ/OrvZIniFileIOSectionSorted.h"

#include "OrvBasicLibs/OrvZ/OrvZDebug.h"

OrvZIniFileIOSectionSorted::OrvZIniFileIOSectionSorted(bool orderedItems) : m_orderedItems(orderedItems) {}

OrvZIniFileIOSectionSorted::OrvZIniFileIOSectionSorted(const OrvZIniFileIOSectionSorted& other)
    : OrvZIniFileIOSection(other), m_orderedItems(other.m_orderedItems) {}

OrvZIniFileIOSectionSorted::~OrvZIniFileIOSectionSorted() = default;

OrvZIniFileIOSection* OrvZIniFileIOSectionSorted::Clone() const { return new OrvZIniFileIOSectionSorted(*this); }

int32_t OrvZIniFileIOSectionSorted::FindItem(const OrvZString& key, bool* found) const {
  if (found != nullptr) *found = false;
  const OrvZString text(key);
  const uint8_t hash = HashOf(text);
  if (!m_orderedItems) {
    const int32_t index = FindLinear(text.GetString(), hash);
    if (index >= 0 && found != nullptr) *found = true;
    return index;
  }
  const int32_t n = GetCount();
  if (n == 0) return 0;
  int32_t position;
  if (m_items[0]->keyHash >= hash) {
    position = 0;
  } else if (m_items[static_cast<size_t>(n - 1)]->keyHash < hash) {
    return n;
  } else {
    int32_t low = 1;
    int32_t high = n - 1;
    while (low < high) {
      const int32_t mid = (low + high) / 2;
      if (m_items[static_cast<size_t>(mid)]->keyHash < hash) {
        low = mid + 1;
      } else {
        high = mid;
      }
    }
    position = low;
  }
  for (int32_t i = position; i < n && m_items[static_cast<size_t>(i)]->keyHash == hash; ++i) {
    if (m_items[static_cast<size_t>(i)]->key == text.GetString()) {
      if (found != nullptr) *found = true;
      return i;
    }
  }
  return position;
}

int32_t OrvZIniFileIOSectionSorted::InsertItem(const OrvZString& key, const OrvZString& value, int32_t position) {
  if (key.IsEmpty()) return STATUS_FAILED;
  if (position == -2) position = FindItem(key, nullptr);
  if (position == -1) position = GetCount();
  if (position < 0 || position > GetCount()) return ERR_INSERT_POSITION;
  auto item = std::make_unique<ITEM>();
  item->key = key;
  item->keyHash = HashOf(key);
  item->key.SetHashValue(item->keyHash);
  item->value = value;
  m_items.insert(m_items.begin() + position, std::move(item));
  m_modified = true;
  return STATUS_OK;
}

int32_t OrvZIniFileIOSectionSorted::GetValue(const OrvZString& key, OrvZString* value, int32_t* index) const {
  if (index != nullptr) *index = -1;
  bool found = false;
  const int32_t position = FindItem(key, &found);
  if (!found) return STATUS_FAILED;
  if (value != nullptr) *value = m_items[static_cast<size_t>(position)]->value;
  if (index != nullptr) *index = position;
  return STATUS_OK;
}

int32_t OrvZIniFileIOSectionSorted::GetValue(const char* key, OrvZString* value, int32_t* index) const {
  if (key == nullptr) {
    if (index != nullptr) *index = -1;
    return STATUS_FAILED;
  }
  return GetValue(OrvZString(key), value, index);
}

int32_t OrvZIniFileIOSectionSorted::SetValueText(const char* key, const OrvZString& value, int32_t position,
                                                 bool addIfMissing, int32_t codePage) {
  m_orderedItems = false;
  return OrvZIniFileIOSection::SetValueText(key, value, position, addIfMissing, codePage);
}

int32_t OrvZIniFileIOSectionSorted::OnParsedItem(const std::string& key, const std::string& value, int32_t codePage) {
  OrvZString item(value.c_str());
  if (codePage != CODEPAGE_KEEP) item.SetCodePage(codePage);
  const OrvZString keyText(key.c_str());
  // Items out of hash order would make the binary search miss keys that are present.
  if (m_orderedItems && !m_items.empty() && m_items.back()->keyHash > HashOf(keyText)) m_orderedItems = false;
  return InsertItem(keyText, item, -1);
}

int32_t OrvZIniFileIOSectionSorted::OrderedSet(const OrvZString& key, const OrvZString& value, bool addIfMissing) {
  if (!m_orderedItems) return STATUS_FAILED;
  bool found = false;
  const int32_t position = FindItem(key, &found);
  if (found) {
    m_items.erase(m_items.begin() + position);
  } else if (!addIfMissing) {
    return STATUS_FAILED;
  }
  const OrvZString keyText(key);
  const OrvZString valueText(value);
  OrvZDebug::Assert(ReadsBackAsWritten(keyText.GetString(), valueText.GetString(), m_escape), __FILE__, __LINE__,
                    "ini key or value does not read back as written");
  return InsertItem(key, value, position);
}

int32_t OrvZIniFileIOSectionSorted::SetDoubleValue(const OrvZString& key, double value) {
  OrvZString text;
  text.Format("%.15g", value);
  return OrderedSet(key, text, true);
}

int32_t OrvZIniFileIOSectionSorted::SetIntValue(const OrvZString& key, int32_t value) {
  OrvZString text;
  text.Format("%d", value);
  return OrderedSet(key, text, true);
}

int32_t OrvZIniFileIOSectionSorted::SetValue(const OrvZString& key, const OrvZString& value, int32_t position) {
  if (!m_orderedItems) return STATUS_FAILED;
  bool found = false;
  const int32_t existing = FindItem(key, &found);
  if (found) m_items.erase(m_items.begin() + existing);
  return InsertItem(key, value, position);
}

int32_t OrvZIniFileIOSectionSorted::SetValueIfOrdered(const OrvZString& key, const OrvZString& value,
                                                      bool addIfMissing) {
  return OrderedSet(key, value, addIfMissing);
}
