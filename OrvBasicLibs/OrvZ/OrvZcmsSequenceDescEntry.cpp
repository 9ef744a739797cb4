#include "OrvBasicLibs/OrvZ/OrvZcmsSequenceDescEntry.h"

#include "OrvBasicLibs/OrvZ/OrvZcmsNumbers.h"

namespace {

// Attaches `body` to the description at `offset` (its 8-byte prefix first); the description's
// whole size, or 0 when it does not fit into `available` bytes.
uint64_t ViewDescription(OrvZcmsDescBody* body, uint8_t* bytes, uint64_t offset, uint32_t available) {
  if (offset + 8 > available) return 0;
  body->Attach(bytes + offset + 8, static_cast<uint32_t>(available - offset - 8));
  const uint64_t size = body->GetBodySize();
  if (size == UINT64_MAX || offset + 8 + size > available) return 0;
  return 8 + size;
}

}  // namespace

bool OrvZcmsSequenceDescEntry::Parse(uint8_t* bytes, uint32_t available) {
  if (bytes == nullptr || available < 20) return false;
  const uint64_t first = ViewDescription(&m_manufacturer, bytes, 20, available);
  if (first == 0) return false;
  const uint64_t second = ViewDescription(&m_model, bytes, 20 + first, available);
  if (second == 0) return false;
  m_pBytes = bytes;
  m_ulSize = static_cast<uint32_t>(20 + first + second);
  return true;
}

uint32_t OrvZcmsSequenceDescEntry::GetManufacturer() const { return m_pBytes ? OrvZcmsReadUInt32(m_pBytes) : 0; }
uint32_t OrvZcmsSequenceDescEntry::GetModel() const { return m_pBytes ? OrvZcmsReadUInt32(m_pBytes + 4) : 0; }
