#include "OrvBasicLibs/OrvZ/OrvZIniFileIO.h"

#include "OrvBasicLibs/OrvY/OrvZPathSpecA.h"
#include "OrvBasicLibs/OrvZ/OrvZFile4html.h"
#include "OrvBasicLibs/OrvZ/OrvZIniFileIOLine.h"
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageBufferedReader.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemoryWrite.h"
#include "OrvBasicLibs/OrvZ/OrvZWideTextBuffer.h"
#include "platform/File.h"
#include "platform/MoveFileEx.h"
#include "platform/NativePath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include <atomic>
#include <cstring>
#include <string>

namespace {

std::atomic<int32_t> g_defaultMemoryCodePage{-1};
std::atomic<int32_t> g_defaultFileCodePage{-3};
std::atomic<uint32_t> g_temporaryNumber{0};

// The wide form of a file path text of the library (the marked own encoding, or native bytes).
bool WidePath(const OrvZString& path, std::u16string* out) {
  const OrvZString copy(path);
  const char* text = copy.GetString();
  if (text[0] == '\0') return false;
  if (OrvZString::IsEncodedPath(text)) {
    OrvZWideTextBuffer wide;
    if (wide.SetFromEncodedPath(text) != OrvZStringTypeDefine::RESULT_OK || wide.length == 0) return false;
    out->assign(wide.GetText(), wide.length);
  } else {
    *out = platform::NativeToWidePath(text, std::strlen(text));
  }
  return true;
}

// The file a rewrite replaces, and the permissions the new file must have. A settings file reached
// through a symbolic link stays a link (the file it points at is replaced), and a file that only
// its owner may read stays so: a rewrite must not widen who can read the user's settings.
struct ReplaceTarget {
  std::u16string path;
  bool hasMode = false;
  mode_t mode = 0;
};

ReplaceTarget ResolveReplaceTarget(const std::u16string& target) {
  ReplaceTarget resolved{target};
  std::string native;
  if (!platform::WideToNativePath(target.c_str(), native)) return resolved;
  struct stat status{};
  if (lstat(native.c_str(), &status) != 0) return resolved;  // a new file: default permissions
  if (S_ISLNK(status.st_mode)) {
    char real[PATH_MAX];
    // A dangling link cannot be followed: the link itself is replaced.
    if (realpath(native.c_str(), real) == nullptr || stat(real, &status) != 0) return resolved;
    native = real;
    resolved.path = platform::NativeToWidePath(native.data(), native.size());
  }
  resolved.hasMode = true;
  resolved.mode = status.st_mode & 07777;
  return resolved;
}

// Writes `length` bytes to a new file beside `target` (beside the file a link names), with the
// permissions of the file it replaces, flushes it and moves it over the target. On any failure the
// temporary file is removed and the target stays as it was.
int32_t ReplaceFileContents(const std::u16string& link, const uint8_t* data, int32_t length) {
  const ReplaceTarget resolved = ResolveReplaceTarget(link);
  const std::u16string& target = resolved.path;
  std::u16string temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
    const std::string suffix = "~" + std::to_string(getpid()) + "-" +
                               std::to_string(g_temporaryNumber.fetch_add(1, std::memory_order_relaxed)) + ".tmp";
    temporary = target + std::u16string(suffix.begin(), suffix.end());
    file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return OrvZIniFileIO::STATUS_FAILED;
  }
  if (file == INVALID_HANDLE_VALUE) return OrvZIniFileIO::STATUS_FAILED;
  bool permitted = true;
  if (resolved.hasMode) {
    std::string native;
    permitted = platform::WideToNativePath(temporary.c_str(), native) && chmod(native.c_str(), resolved.mode) == 0;
  }
  DWORD written = 0;
  const bool complete = permitted && (length == 0 || (WriteFile(file, data, static_cast<DWORD>(length), &written, nullptr) &&
                                        written == static_cast<DWORD>(length)));
  CloseHandle(file);
  if (complete && MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return OrvZIniFileIO::STATUS_OK;
  }
  DeleteFileW(temporary.c_str());
  return OrvZIniFileIO::STATUS_FAILED;
}

}  // namespace

void OrvZIniFileIO::SetDefaultCodePages(int32_t memoryCodePage, int32_t fileCodePage) {
  g_defaultMemoryCodePage.store(memoryCodePage);
  g_defaultFileCodePage.store(fileCodePage);
}

int32_t OrvZIniFileIO::GetDefaultMemoryCodePage() { return g_defaultMemoryCodePage.load(); }

int32_t OrvZIniFileIO::GetDefaultFileCodePage() { return g_defaultFileCodePage.load(); }

OrvZIniFileIO::OrvZIniFileIO()
    : m_memoryCodePage(GetDefaultMemoryCodePage()), m_fileCodePage(GetDefaultFileCodePage()) {}

OrvZIniFileIO::OrvZIniFileIO(const OrvZIniFileIO& other)
    : OrvZObjContents(other), m_memoryCodePage(other.m_memoryCodePage), m_fileCodePage(other.m_fileCodePage) {
  Assign(other);
}

OrvZIniFileIO::~OrvZIniFileIO() = default;

void OrvZIniFileIO::Assign(const OrvZIniFileIO& other) {
  if (&other == this) return;
  std::vector<std::unique_ptr<OrvZIniFileIOSection>> sections;
  sections.reserve(other.m_sections.size());
  for (const auto& section : other.m_sections) sections.emplace_back(section->Clone());
  m_sections.swap(sections);
  m_memoryCodePage = other.m_memoryCodePage;
  m_fileCodePage = other.m_fileCodePage;
  m_writeLegacyTwins = other.m_writeLegacyTwins;
  m_sectionsOrdered = other.m_sectionsOrdered;
}

int32_t OrvZIniFileIO::Clear() {
  m_sections.clear();
  m_sectionsOrdered = true;
  return STATUS_OK;
}

int32_t OrvZIniFileIO::OnSectionRead(OrvZIniFileIOSection* /*section*/) { return STATUS_OK; }

int32_t OrvZIniFileIO::Read(OrvZStorage* storage) {
  Clear();
  if (storage == nullptr) return STATUS_FAILED;
  OrvZStorageBufferedReader reader(storage);
  reader.SkipUtf8ByteOrderMark();
  auto section = std::make_unique<OrvZIniFileIOSection>();
  if (section->Parse(reader, m_fileCodePage) != STATUS_OK) return STATUS_FAILED;
  int32_t result = STATUS_OK;
  for (;;) {
    result = OnSectionRead(section.get());
    if (result != STATUS_OK) break;
    result = StoreSection(section.get(), -1, true);
    if (result != STATUS_OK) break;
    section = std::make_unique<OrvZIniFileIOSection>();
    if (section->Parse(reader, m_fileCodePage) != STATUS_OK) break;
  }
  if (result == STATUS_OK && IsTwinModeActive()) TwinStepAfterRead();
  return result;
}

int32_t OrvZIniFileIO::ReadStorage(const OrvZPathSpecA& path) {
  std::unique_ptr<OrvZStorage> storage(path.NewStorageFile());
  auto* file = dynamic_cast<OrvZFile4html*>(storage.get());
  if (file == nullptr) return STATUS_FAILED;
  const int32_t status = file->Open(OrvZFile4html::MODE_READ);
  if (status != STATUS_OK) return status;
  const int32_t result = Read(storage.get());
  file->Close();
  return result;
}

int32_t OrvZIniFileIO::Write(OrvZStorage* storage, bool writeEndMarker) {
  if (storage == nullptr) return STATUS_FAILED;
  const bool twins = IsTwinModeActive();
  if (twins) TwinStepBeforeWrite();
  int32_t status = STATUS_FAILED;
  for (const auto& section : m_sections) {
    if (twins && !m_writeLegacyTwins && !HasUtf8Prefix(OrvZString(section->Name()).GetString())) continue;
    status = section->Write(storage);
    if (status != STATUS_OK) return status;
  }
  if (status == STATUS_OK && writeEndMarker) {
    const std::string marker = std::string("[") + OrvZIniFileIOLine::END_MARKER + "]";
    storage->WriteLine(marker.c_str());
  }
  return status;
}

int32_t OrvZIniFileIO::WriteStorage(const OrvZPathSpecA& path) {
  std::unique_ptr<OrvZStorage> storage(path.NewStorageFile());
  auto* file = dynamic_cast<OrvZFile4html*>(storage.get());
  std::u16string target;
  if (file == nullptr || !WidePath(file->GetPath(), &target)) return STATUS_FAILED;
  // The whole text is made first: nothing on the disk changes unless it exists complete.
  OrvZStorageMemoryWrite text;
  const int32_t status = Write(&text, false);
  if (status != STATUS_OK) return status;
  return ReplaceFileContents(target, text.GetData(), text.GetSize());
}

OrvZIniFileIOSection* OrvZIniFileIO::GetSectionAt(int32_t index) const {
  if (index < 0 || index >= GetSectionCount()) return nullptr;
  return m_sections[static_cast<size_t>(index)].get();
}

OrvZIniFileIOSection* OrvZIniFileIO::FindSectionPlain(const char* name, int32_t* index, bool head, bool ignoreCase) {
  if (name == nullptr) return nullptr;
  if (index != nullptr) *index = -1;
  const uint8_t hash = OrvZString::CalcHash(name);
  for (size_t i = 0; i < m_sections.size(); ++i) {
    OrvZIniFileIOSection* section = m_sections[i].get();
    if (section->GetNameHash() == hash && section->IsName(name, head, ignoreCase)) {
      if (index != nullptr) *index = static_cast<int32_t>(i);
      return section;
    }
  }
  return nullptr;
}

int32_t OrvZIniFileIO::GetOrAddSection(const char* name, OrvZIniFileIOSection** out) {
  OrvZIniFileIOSection* found = FindSection(name, nullptr, false, true);
  if (found == nullptr) {
    OrvZIniFileIOSection section;
    if (IsTwinModeActive() && name != nullptr && !HasUtf8Prefix(name)) {
      section.SetName((std::string("UTF8_") + name).c_str());
    } else {
      section.SetName(name);
    }
    const int32_t status = StoreSection(&section, -1, true);
    if (status != STATUS_OK) return status;
    found = FindSection(name, nullptr, false, true);
  }
  if (out != nullptr) *out = found;
  return found != nullptr ? STATUS_OK : STATUS_FAILED;
}

int32_t OrvZIniFileIO::FindExact(const OrvZIniFileIOSection& section) const {
  const OrvZString name(section.Name());
  for (size_t i = 0; i < m_sections.size(); ++i) {
    if (m_sections[i]->GetNameHash() == section.GetNameHash() && m_sections[i]->Name() == name.GetString()) {
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

int32_t OrvZIniFileIO::InsertClone(const OrvZIniFileIOSection& section, int32_t position) {
  if (position != -1 && (position < 0 || position > GetSectionCount())) return ERR_INSERT_POSITION;
  std::unique_ptr<OrvZIniFileIOSection> clone(section.Clone());
  if (position == -1) {
    m_sections.push_back(std::move(clone));
  } else {
    m_sections.insert(m_sections.begin() + position, std::move(clone));
  }
  return STATUS_OK;
}

int32_t OrvZIniFileIO::StoreSection(const OrvZIniFileIOSection* section, int32_t position, bool addIfMissing) {
  if (section == nullptr) return STATUS_FAILED;
  m_sectionsOrdered = false;
  const int32_t existing = FindExact(*section);
  if (existing >= 0) {
    m_sections[static_cast<size_t>(existing)].reset(section->Clone());
    return STATUS_OK;
  }
  if (!addIfMissing) return STATUS_OK;
  return InsertClone(*section, position);
}

int32_t OrvZIniFileIO::FindExactName(const char* name) const {
  const uint8_t hash = OrvZString::CalcHash(name);
  for (size_t i = 0; i < m_sections.size(); ++i) {
    if (m_sections[i]->GetNameHash() == hash && m_sections[i]->Name() == name) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t OrvZIniFileIO::RemoveSection(int32_t index) {
  if (index < 0 || index >= GetSectionCount()) return ERR_REMOVE_POSITION;
  const std::string name = OrvZString(m_sections[static_cast<size_t>(index)]->Name()).GetString();
  m_sections.erase(m_sections.begin() + index);
  if (!IsTwinModeActive()) return STATUS_OK;
  const std::string twin = HasUtf8Prefix(name.c_str()) ? name.substr(5) : "UTF8_" + name;
  const int32_t other = FindExactName(twin.c_str());
  return other >= 0 ? RemoveSection(other) : STATUS_OK;
}

int32_t OrvZIniFileIO::RemoveSection(const char* name) {
  int32_t index = -1;
  if (FindSection(name, &index, false, false) == nullptr) return STATUS_FAILED;
  return RemoveSection(index);
}

int32_t OrvZIniFileIO::RemoveEmptySections() {
  for (int32_t i = GetSectionCount() - 1; i >= 0; --i) {
    if (m_sections[static_cast<size_t>(i)]->GetCount() != 0) continue;
    const int32_t status = RemoveSection(i);
    if (status != STATUS_OK) return status;
  }
  return STATUS_OK;
}

int32_t OrvZIniFileIO::Merge(const OrvZIniFileIO* other, bool wholeSections, bool addMissing) {
  if (other == nullptr || other->m_sections.empty()) return STATUS_FAILED;
  int32_t status = STATUS_OK;
  for (const auto& section : other->m_sections) {
    if (wholeSections) {
      status = StoreSection(section.get(), -1, addMissing);
    } else {
      const int32_t existing = FindExact(*section);
      if (existing >= 0) {
        status = m_sections[static_cast<size_t>(existing)]->MergeItems(section.get(), true);
      } else if (addMissing) {
        status = StoreSection(section.get(), -1, true);
      }
    }
    if (status != STATUS_OK) return status;
  }
  return status;
}

int32_t OrvZIniFileIO::SetValueText(const char* sectionName, const char* key, const char* value) {
  OrvZIniFileIOSection* section = nullptr;
  const int32_t status = GetOrAddSection(sectionName, &section);
  if (status != STATUS_OK) return status;
  return section->SetValueText(key, OrvZString(value), -1, true, OrvZIniFileIOSection::CODEPAGE_KEEP);
}

int32_t OrvZIniFileIO::GetValueText(const char* sectionName, const char* key, OrvZString* value, int32_t* sectionIndex,
                                    int32_t* itemIndex) {
  OrvZIniFileIOSection* section = FindSection(sectionName, sectionIndex, false, true);
  if (section == nullptr) return STATUS_FAILED;
  return section->GetValue(key, value, itemIndex);
}
