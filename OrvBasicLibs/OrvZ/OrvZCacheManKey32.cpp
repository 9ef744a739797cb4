#include "OrvBasicLibs/OrvZ/OrvZCacheManKey32.h"

#include "OrvBasicLibs/OrvZ/OrvZCacheManKey.h"

void OrvZCacheManKey32::AddWord(uint16_t word) {
  const uint32_t current = m_ulKey != 0 ? m_ulKey : 0x2E33D850u;
  const uint32_t inverted = ~OrvZCacheManKey::Rotate(current);
  uint32_t mixed = OrvZCacheManKey::Rotate(OrvZCacheManKey::Rotate(inverted));
  if (mixed == 0) mixed = 0xCCCCCCCCu;
  // A result whose upper half is empty or repeats the old one would let the next word cancel it.
  for (int step = 0; step < 2; ++step) {
    const uint32_t upper = mixed >> 16;
    if (upper != 0 && upper != (current >> 16)) break;
    mixed = OrvZCacheManKey::Rotate(mixed);
  }
  m_ulKey = mixed ^ word;
}
