// The entries of a profileSequenceDescType tag, read from the bytes after its 8-byte prefix: a
// 32-bit count and one entry after the other. Reading is bounded by the tag: it stops at the first
// entry that does not lie wholly inside, keeping those before it (IsComplete then says false).
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZcmsSequenceDescEntry.h"

#include <cstdint>
#include <memory>
#include <vector>

class OrvZcmsSequenceDescList {
 public:
  OrvZcmsSequenceDescList() = default;
  // Reads the list from `bytes` (the tag after its prefix), `available` bytes long.
  OrvZcmsSequenceDescList(uint8_t* bytes, uint32_t available);

  // The count the tag declares, and the entries read.
  uint32_t GetDeclaredCount() const { return m_ulDeclared; }
  int32_t GetCount() const { return static_cast<int32_t>(m_entries.size()); }
  const OrvZcmsSequenceDescEntry* GetAt(int32_t index) const;
  bool IsComplete() const { return m_entries.size() == m_ulDeclared; }

 private:
  uint32_t m_ulDeclared = 0;
  std::vector<std::unique_ptr<OrvZcmsSequenceDescEntry>> m_entries;
};
