// The code-page twin sections of OrvZIniFileIO: sections carried once in the system code page under
// their plain name and once in UTF-8 under "UTF8_" and the name.
#include "OrvBasicLibs/OrvZ/OrvZIniFileIO.h"

#include <cstring>

namespace {

constexpr const char* kPrefix = "UTF8_";
constexpr size_t kPrefixLength = 5;

std::string NameOf(const OrvZIniFileIOSection& section) { return OrvZString(section.Name()).GetString(); }

}  // namespace

bool OrvZIniFileIO::IsTwinModeActive() const {
  // Only UTF-8 in memory has a UTF-8 form to build; other memory code pages keep the plain rules.
  return m_memoryCodePage == OrvZString::CODEPAGE_UTF8 && EffectiveFileCodePage() != m_memoryCodePage;
}

bool OrvZIniFileIO::HasUtf8Prefix(const char* name) {
  return name != nullptr && std::strncmp(name, kPrefix, kPrefixLength) == 0;
}

int32_t OrvZIniFileIO::StripUtf8Prefix(const char* name, OrvZString* out) const {
  if (!HasUtf8Prefix(name)) {
    if (out != nullptr) *out = name != nullptr ? name : "";
    return 1;
  }
  if (m_memoryCodePage != OrvZString::CODEPAGE_UTF8) return STATUS_FAILED;
  if (out != nullptr) *out = name + kPrefixLength;
  return STATUS_OK;
}

void OrvZIniFileIO::ConvertSectionValues(const OrvZIniFileIOSection& source, OrvZIniFileIOSection* target,
                                         int32_t fromCodePage, int32_t toCodePage) {
  if (target == nullptr) return;
  for (int32_t i = 0; i < source.GetCount(); ++i) {
    OrvZString key;
    OrvZString value;
    source.GetItem(i, &key, &value);
    if (value.GetAt(0) != '\x01') {
      value.SetCodePage(fromCodePage);
      int16_t error = 0;
      value = value.ConvertCodePage(toCodePage, fromCodePage, &error);
    }
    target->SetValueText(key.GetString(), value, -1, true, OrvZIniFileIOSection::CODEPAGE_KEEP);
  }
}

std::unique_ptr<OrvZIniFileIOSection> OrvZIniFileIO::Converted(const OrvZIniFileIOSection& source,
                                                               const std::string& name, int32_t fromCodePage,
                                                               int32_t toCodePage) {
  auto section = std::make_unique<OrvZIniFileIOSection>();
  ConvertSectionValues(source, section.get(), fromCodePage, toCodePage);
  section->SetName(name.c_str());
  return section;
}

void OrvZIniFileIO::TwinStepAfterRead() {
  const int32_t count = GetSectionCount();
  for (int32_t i = 0; i < count; ++i) {
    const std::string name = NameOf(*m_sections[static_cast<size_t>(i)]);
    if (HasUtf8Prefix(name.c_str())) continue;
    const std::string utf8 = kPrefix + name;
    if (FindSectionPlain(utf8.c_str(), nullptr, false, true) != nullptr) continue;
    const auto twin = Converted(*m_sections[static_cast<size_t>(i)], utf8, EffectiveFileCodePage(), m_memoryCodePage);
    StoreSection(twin.get(), -1, true);
  }
  for (int32_t i = GetSectionCount() - 1; i >= 0; --i) {
    if (!HasUtf8Prefix(NameOf(*m_sections[static_cast<size_t>(i)]).c_str())) {
      m_sections.erase(m_sections.begin() + i);
    }
  }
}

void OrvZIniFileIO::TwinStepBeforeWrite() {
  const int32_t count = GetSectionCount();
  for (int32_t i = 0; i < count; ++i) {
    const OrvZIniFileIOSection& section = *m_sections[static_cast<size_t>(i)];
    if (!section.IsModified()) continue;
    const std::string name = NameOf(section);
    if (HasUtf8Prefix(name.c_str())) {
      const std::string plain = name.substr(kPrefixLength);
      if (!m_writeLegacyTwins || FindSectionPlain(plain.c_str(), nullptr, false, true) != nullptr) continue;
      const auto legacy = Converted(section, plain, m_memoryCodePage, -1);
      StoreSection(legacy.get(), -1, true);
    } else {
      const std::string utf8 = kPrefix + name;
      if (FindSectionPlain(utf8.c_str(), nullptr, false, true) != nullptr) continue;
      std::unique_ptr<OrvZIniFileIOSection> copy(section.Clone());
      copy->SetName(utf8.c_str());
      const auto legacy = Converted(section, name, m_memoryCodePage, -1);
      StoreSection(legacy.get(), -1, true);  // replaces the section itself in place
      StoreSection(copy.get(), -1, true);
    }
  }
}

OrvZIniFileIOSection* OrvZIniFileIO::FindSection(const char* name, int32_t* index, bool head, bool ignoreCase) {
  if (name == nullptr || !IsTwinModeActive() || HasUtf8Prefix(name)) {
    return FindSectionPlain(name, index, head, ignoreCase);
  }
  const std::string utf8 = kPrefix + std::string(name);
  OrvZIniFileIOSection* found = FindSectionPlain(utf8.c_str(), index, head, ignoreCase);
  if (found != nullptr) return found;
  const OrvZIniFileIOSection* plain = FindSectionPlain(name, nullptr, head, ignoreCase);
  if (plain == nullptr) return nullptr;
  const auto twin = Converted(*plain, utf8, EffectiveFileCodePage(), m_memoryCodePage);
  StoreSection(twin.get(), -1, true);
  return FindSectionPlain(utf8.c_str(), index, head, ignoreCase);
}

int32_t OrvZIniFileIO::AddSection(const OrvZIniFileIOSection* section, int32_t position, bool addIfMissing) {
  if (section == nullptr) return STATUS_FAILED;
  const std::string name = NameOf(*section);
  if (!IsTwinModeActive() || HasUtf8Prefix(name.c_str())) return StoreSection(section, position, addIfMissing);
  m_sectionsOrdered = false;
  const auto legacy = Converted(*section, name, m_memoryCodePage, -1);
  int32_t status = StoreSection(legacy.get(), position, addIfMissing);
  if (status != STATUS_OK) return status;
  std::unique_ptr<OrvZIniFileIOSection> copy(section->Clone());
  copy->SetName((kPrefix + name).c_str());
  status = StoreSection(copy.get(), -1, addIfMissing);
  return status;
}
