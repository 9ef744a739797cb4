#include "OrvBasicLibs/OrvZ/OrvZConstStringTable.h"

#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZFile4html.h"
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageFile.h"
#include "platform/Memory.h"
#include "platform/WinTypes.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

struct Placeholder {
  const char* word;
  const char* replacement;
};

// Applied in this order; every replacement is shorter than its word, so values only shrink.
constexpr Placeholder kPlaceholders[] = {
    {"<<CR>>", "\r"},           {"<<LF>>", "\n"},         {"<<NL>>", "\r\n"},       {"<<TAB>>", "\t"},
    {"<<SPACE>>", " "},         {"<<NULL>>", ""},         {"<<DIGIT>>", "%d"},      {"<<DIGIT02D>>", "%02d"},
    {"<<STRING>>", "%s"},       {"<<DIGITF>>", "%f"},     {"<<DIGITD2F>>", "%.2f"}, {"<<DIGIT2D>>", "%2d"},
    {"<<DIGIT0D2F>>", "%0.2f"}, {"<<DIGITD1F>>", "%.1f"}, {"<<DIGITD0F>>", "%.0f"}, {"<<NOTUSED>>", ""},
};

// Byte order of the keys as unsigned values, like strcmp, of an entry's key and the first
// `length` bytes of `key` (which need not be terminated there).
int CompareKey(const char* entryKey, const char* key, size_t length) {
  const int head = std::strncmp(entryKey, key, length);
  if (head != 0) return head;
  return entryKey[length] != '\0' ? 1 : 0;  // a longer entry key sorts after its prefix
}

// The largest power of two strictly below n; 0 for n of 0 or 1.
uint32_t StepBelow(uint32_t n) {
  uint32_t step = 1;
  if (n <= 1) return 0;
  while (step * 2 < n) step *= 2;
  return step;
}

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

}  // namespace

OrvZConstStringTable::OrvZConstStringTable() = default;

OrvZConstStringTable::~OrvZConstStringTable() { Clear(); }

void OrvZConstStringTable::Clear() {
  for (uint32_t i = 0; i < m_count; ++i) delete m_entries[i];
  platform::HeapFree(m_entries);
  m_entries = nullptr;
  m_capacity = 0;
  m_count = 0;
}

int OrvZConstStringTable::Load(const void* bytes, int32_t size) {
  if (bytes == nullptr || size < 2 || size % 2 != 0) return LOAD_FAILED;
  const unsigned char* p = static_cast<const unsigned char*>(bytes);
  bool bigEndian = false;
  if (p[0] == 0xFE && p[1] == 0xFF) {
    bigEndian = true;
  } else if (!(p[0] == 0xFF && p[1] == 0xFE)) {
    return LOAD_FAILED;
  }

  // The units after the mark, in the machine's order, with a terminator.
  const int32_t units = (size - 2) / 2;
  OrvZBuffer<WCHAR> wide;
  if (wide.Create(units + 1) == nullptr) return LOAD_FAILED;
  for (int32_t i = 0; i < units; ++i) {
    const unsigned char first = p[2 + 2 * i];
    const unsigned char second = p[3 + 2 * i];
    wide.m_pData[i] = static_cast<WCHAR>(bigEndian ? (first << 8 | second) : (second << 8 | first));
  }
  wide.m_pData[units] = 0;

  // Converted before the table is cleared, so a text that cannot be converted leaves it as it was.
  OrvZString text;
  const int16_t converted = m_codePage == OrvZStringTypeDefine::CODEPAGE_ENCODED
                                ? text.SetFromWideEncoded(wide.m_pData)
                                : text.SetFromWide(wide.m_pData, false, m_codePage);
  if (converted != OrvZStringTypeDefine::RESULT_OK) return LOAD_FAILED;
  wide.DeleteFunc();

  Clear();
  ParseLines(text.GetString());
  return 0;
}

int OrvZConstStringTable::LoadFromStream(OrvZStorage* stream) {
  if (stream == nullptr) return LOAD_FAILED;
  const int32_t size = stream->GetSize();
  if (size < 2 || size % 2 != 0) return LOAD_FAILED;
  OrvZBuffer<uint8_t> bytes;
  if (bytes.Create(size) == nullptr) return LOAD_FAILED;
  if (stream->Seek(0, OrvZStorage::ORIGIN_START) != OrvZStorage::STATUS_OK ||
      stream->ReadExact(bytes.m_pData, size) != OrvZStorage::STATUS_OK) {
    return LOAD_FAILED;
  }
  return Load(bytes.m_pData, size);
}

int OrvZConstStringTable::Load(OrvZStorageFile* file) {
  if (file == nullptr) return LOAD_FAILED;
  OrvZFile4html& fileInterface = *file;
  if (fileInterface.Open(OrvZFile4html::MODE_READ) != 0) return LOAD_FAILED;
  const int result = LoadFromStream(file);
  fileInterface.Close();
  return result;
}

void OrvZConstStringTable::ParseLines(const char* text) {
  const char* p = text;
  while (*p != '\0') {
    const char* lineEnd = p;
    while (*lineEnd != '\0' && !IsLineBreak(*lineEnd)) ++lineEnd;
    // A last line without a line break counts like every other line.
    const char* next = lineEnd;
    while (IsLineBreak(*next)) ++next;

    const char* tab = static_cast<const char*>(std::memchr(p, '\t', static_cast<size_t>(lineEnd - p)));
    if (tab != nullptr) {
      const char* keyEnd = static_cast<const char*>(std::memchr(p, '#', static_cast<size_t>(tab - p)));
      if (keyEnd == nullptr) keyEnd = tab;
      const char* value = tab;
      while (value < lineEnd && *value == '\t') ++value;
      if (keyEnd > p && value < lineEnd) {
        std::unique_ptr<OrvZConstStringEntry> entry(new (std::nothrow) OrvZConstStringEntry);
        if (entry != nullptr) {
          entry->key.SetString(p, static_cast<int32_t>(keyEnd - p));
          const OrvZString valueText(value, static_cast<int32_t>(lineEnd - value));
          if (ConvertValue(entry->value, valueText.GetString()) && Insert(entry.get())) entry.release();
        }
      }
    }
    p = next;
  }
}

bool OrvZConstStringTable::ConvertValue(OrvZString& out, const char* text) {
  if (text == nullptr) text = "";
  const size_t length = std::strlen(text);
  OrvZBuffer<char> buffer;
  char* work = buffer.Create(static_cast<int32_t>(length + 1));
  if (work == nullptr) return false;

  size_t n = 0;
  for (size_t i = 0; i < length; ++i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < length) {
      const char escaped = text[i + 1];
      const char resolved = escaped == '\\'  ? '\\'
                            : escaped == 'n' ? '\n'
                            : escaped == 'r' ? '\r'
                            : escaped == 't' ? '\t'
                                             : 0;
      if (resolved != 0) {
        work[n++] = resolved;
        ++i;
        continue;
      }
    }
    work[n++] = c;  // a backslash before any other character, or at the end, stays
  }
  work[n] = '\0';

  for (const Placeholder& placeholder : kPlaceholders) {
    const size_t wordLength = std::strlen(placeholder.word);
    const size_t replacementLength = std::strlen(placeholder.replacement);
    // Searching again from the start after each replacement: what a replacement joins up is
    // replaced as well.
    for (char* hit = std::strstr(work, placeholder.word); hit != nullptr; hit = std::strstr(work, placeholder.word)) {
      std::memcpy(hit, placeholder.replacement, replacementLength);
      std::memmove(hit + replacementLength, hit + wordLength, std::strlen(hit + wordLength) + 1);
    }
  }
  out = work;
  return true;
}

bool OrvZConstStringTable::Insert(OrvZConstStringEntry* entry) {
  if (entry == nullptr) return false;
  if (m_count >= m_capacity) {
    const uint32_t capacity = m_capacity + GROWTH;
    auto** grown =
        static_cast<OrvZConstStringEntry**>(platform::HeapAllocate(sizeof(OrvZConstStringEntry*) * capacity));
    if (grown == nullptr) return false;
    if (m_count > 0) std::memcpy(grown, m_entries, sizeof(OrvZConstStringEntry*) * m_count);
    platform::HeapFree(m_entries);
    m_entries = grown;
    m_capacity = capacity;
  }

  const char* key = entry->key.GetString();
  const size_t keyLength = std::strlen(key);
  uint32_t index = 0;
  bool duplicate = false;
  for (uint32_t step = StepBelow(m_count); step >= 1; step /= 2) {
    if (index + step < m_count) {
      const int order = CompareKey(m_entries[index + step]->key.GetString(), key, keyLength);
      if (order > 0) {
        index += step;
      } else if (order == 0) {
        duplicate = true;
      }
    }
  }
  if (index < m_count) {
    const int order = CompareKey(m_entries[index]->key.GetString(), key, keyLength);
    if (order > 0) {
      ++index;
    } else if (order == 0) {
      return false;
    }
  }
  if (duplicate) return false;

  std::memmove(m_entries + index + 1, m_entries + index, sizeof(OrvZConstStringEntry*) * (m_count - index));
  m_entries[index] = entry;
  ++m_count;
  return true;
}

const char* OrvZConstStringTable::Lookup(const char* key) const {
  if (key == nullptr) return nullptr;
  size_t keyLength = std::strlen(key);
  const char* hash = std::strchr(key, '#');
  if (hash != nullptr) {
    keyLength = static_cast<size_t>(hash - key);
    if (keyLength == std::strlen(NO_DATA_KEY) && std::strncmp(key, NO_DATA_KEY, keyLength) == 0) return hash + 1;
  }
  if (m_count == 0) return key;

  uint32_t index = 0;
  for (uint32_t step = StepBelow(m_count); step >= 1; step /= 2) {
    if (index + step < m_count) {
      const OrvZConstStringEntry* probe = m_entries[index + step];
      const int order = CompareKey(probe->key.GetString(), key, keyLength);
      if (order == 0) return probe->value.GetString();
      if (order > 0) index += step;
    }
  }
  const OrvZConstStringEntry* last = m_entries[index];
  if (CompareKey(last->key.GetString(), key, keyLength) == 0) return last->value.GetString();
  return key;
}
