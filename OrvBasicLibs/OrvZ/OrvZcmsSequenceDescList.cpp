#include "OrvBasicLibs/OrvZ/OrvZcmsSequenceDescList.h"

#include "OrvBasicLibs/OrvZ/OrvZcmsNumbers.h"

OrvZcmsSequenceDescList::OrvZcmsSequenceDescList(uint8_t* bytes, uint32_t available) {
  if (bytes == nullptr || available < 4) return;
  m_ulDeclared = OrvZcmsReadUInt32(bytes);
  uint64_t position = 4;
  // Every entry takes at least 20 + 2 * 90 bytes, so the loop ends with the tag whatever the
  // declared count says.
  for (uint32_t i = 0; i < m_ulDeclared && position < available; ++i) {
    auto entry = std::make_unique<OrvZcmsSequenceDescEntry>();
    if (!entry->Parse(bytes + position, static_cast<uint32_t>(available - position))) break;
    position += entry->GetEntrySize();
    m_entries.push_back(std::move(entry));
  }
}

const OrvZcmsSequenceDescEntry* OrvZcmsSequenceDescList::GetAt(int32_t index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return m_entries[static_cast<size_t>(index)].get();
}
