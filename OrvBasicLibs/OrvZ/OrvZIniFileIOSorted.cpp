// The ordered operations of OrvZIniFileIO: fast reading into hash-ordered sections and sections kept
// in the order of their comparison elements.
#include "OrvBasicLibs/OrvZ/OrvZIniFileIO.h"
#include "OrvBasicLibs/OrvZ/OrvZIniFileIOCompareElm.h"
#include "OrvBasicLibs/OrvZ/OrvZIniFileIOSectionSorted.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageBufferedReader.h"

#include <cstdlib>
#include <cstring>

namespace {

// Sections without element sort as this one.
const OrvZIniFileIOCompareElm& DefaultElement() {
  static const OrvZIniFileIOCompareElm element(true);
  return element;
}

int CompareSections(const void* a, const void* b) {
  const auto* first = *static_cast<OrvZIniFileIOSection* const*>(a);
  const auto* second = *static_cast<OrvZIniFileIOSection* const*>(b);
  if (first->GetCompareElm() && second->GetCompareElm()) {
    const int32_t result = first->GetCompareElm()->Compare(*second->GetCompareElm());
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
  }
  // Reversed, so that sections without elements come out in descending name order.
  const OrvZString firstName(first->Name());
  const OrvZString secondName(second->Name());
  return std::strcmp(secondName.GetString(), firstName.GetString());
}

}  // namespace

int32_t OrvZIniFileIO::ReadFast(OrvZStorage* storage) {
  Clear();
  if (storage == nullptr) return STATUS_FAILED;
  OrvZStorageBufferedReader reader(storage);
  reader.SkipUtf8ByteOrderMark();
  m_prototype = std::make_unique<OrvZIniFileIOSectionSorted>(true);
  int32_t result = STATUS_OK;
  int32_t read = 0;
  for (;;) {
    std::unique_ptr<OrvZIniFileIOSection> section(m_prototype->Clone());
    if (section->Parse(reader, m_fileCodePage) != STATUS_OK) break;
    result = OnSectionRead(section.get());
    if (result != STATUS_OK) break;
    m_sections.push_back(std::move(section));
    ++read;
  }
  return read == 0 ? STATUS_FAILED : result;
}

int32_t OrvZIniFileIO::SortSections() {
  std::vector<OrvZIniFileIOSection*> order;
  order.reserve(m_sections.size());
  for (const auto& section : m_sections) order.push_back(section.get());
  // The C library's sort stays within the array whatever an owner's Compare answers.
  std::qsort(order.data(), order.size(), sizeof(order[0]), CompareSections);
  std::vector<std::unique_ptr<OrvZIniFileIOSection>> sorted;
  sorted.reserve(order.size());
  for (OrvZIniFileIOSection* section : order) {
    for (auto& owned : m_sections) {
      if (owned.get() == section) {
        sorted.push_back(std::move(owned));
        break;
      }
    }
  }
  if (sorted.size() != m_sections.size()) return STATUS_FAILED;  // cannot happen: a section was lost
  m_sections.swap(sorted);
  m_sectionsOrdered = true;
  return STATUS_OK;
}

int32_t OrvZIniFileIO::FindSortedPosition(const OrvZIniFileIOCompareElm& element, bool* found) {
  if (found != nullptr) *found = false;
  if (!m_sectionsOrdered) return -2;
  const int32_t n = GetSectionCount();
  if (n == 0) return 0;
  auto elementAt = [this](int32_t i) -> const OrvZIniFileIOCompareElm& {
    const auto& own = m_sections[static_cast<size_t>(i)]->GetCompareElm();
    return own ? *own : DefaultElement();
  };
  int32_t position;
  if (element.Compare(elementAt(0)) <= 0) {
    position = 0;
  } else if (element.Compare(elementAt(n - 1)) > 0) {
    return n;
  } else {
    int32_t low = 1;
    int32_t high = n - 1;
    while (low < high) {
      const int32_t mid = (low + high) / 2;
      if (element.Compare(elementAt(mid)) <= 0) {
        high = mid;
      } else {
        low = mid + 1;
      }
    }
    position = low;
  }
  if (found != nullptr) *found = element.Compare(elementAt(position)) == 0;
  return position;
}

int32_t OrvZIniFileIO::FindSortedPositionOf(const OrvZIniFileIOSection& section, bool* found) {
  if (!section.GetCompareElm()) return -1;
  return FindSortedPosition(*section.GetCompareElm(), found);
}

int32_t OrvZIniFileIO::InsertSorted(const OrvZIniFileIOSection* section, bool addIfMissing) {
  if (!m_sectionsOrdered || section == nullptr) return STATUS_FAILED;
  bool found = false;
  const int32_t position = FindSortedPositionOf(*section, &found);
  if (found) {
    const int32_t status = RemoveSection(position);
    if (status != STATUS_OK) return status;
  } else if (!addIfMissing) {
    return STATUS_FAILED;
  }
  if (position < 0 || position > GetSectionCount()) return ERR_INSERT_POSITION;
  return InsertClone(*section, position);
}
