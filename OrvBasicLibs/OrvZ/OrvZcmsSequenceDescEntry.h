// One entry of a profile sequence description: the signatures of a device (manufacturer, model,
// attributes, technology; 20 bytes) and two text descriptions (manufacturer and model), each a
// complete textDescriptionType with its 8-byte prefix. The entry views the tag's bytes.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZcmsDescBody.h"

#include <cstdint>

class OrvZcmsSequenceDescEntry {
 public:
  OrvZcmsSequenceDescEntry() = default;
  OrvZcmsSequenceDescEntry(const OrvZcmsSequenceDescEntry&) = delete;
  OrvZcmsSequenceDescEntry& operator=(const OrvZcmsSequenceDescEntry&) = delete;

  // Views the entry at `bytes`, of which `available` bytes belong to the tag. False when the entry
  // does not lie wholly inside them.
  bool Parse(uint8_t* bytes, uint32_t available);
  // 20 plus the sizes of the two descriptions (prefix and body each).
  uint32_t GetEntrySize() const { return m_ulSize; }
  uint32_t GetManufacturer() const;
  uint32_t GetModel() const;
  const OrvZcmsDescBody& GetManufacturerDescription() const { return m_manufacturer; }
  const OrvZcmsDescBody& GetModelDescription() const { return m_model; }

 private:
  const uint8_t* m_pBytes = nullptr;
  uint32_t m_ulSize = 0;
  OrvZcmsDescBody m_manufacturer;
  OrvZcmsDescBody m_model;
};
