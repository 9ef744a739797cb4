// The Photoshop image resources of a JPEG APP13 segment ("Photoshop 3.0") or of the
// image-resource section of a Photoshop file, as a list of OrvZPSImageResourceElem. Resource 1028
// carries the IPTC record.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBufferTypes.h"
#include "OrvBasicLibs/OrvZ/OrvZContainerHolder.h"
#include "OrvBasicLibs/OrvZ/OrvZPSImageResourceElem.h"

#include <cstdint>

class OrvZIptcRecord;
class OrvZStorage;

class OrvZPSImageResource : public OrvZContainerHolder {
 public:
  static constexpr uint16_t RESOURCE_IPTC = 1028;

  OrvZPSImageResource() = default;
  ~OrvZPSImageResource() override;

  OrvZPSImageResourceElem* GetResource(int32_t index) const {
    return static_cast<OrvZPSImageResourceElem*>(GetElement(index));
  }
  // Clears, then reads blocks: 0 when the bytes were used up or at least one block was read, -1
  // when reading stopped before the first.
  int32_t Parse(const uint8_t* bytes, int32_t length);
  // Reads exactly `length` bytes from the storage's position, then Parse; a read error returns its
  // status, a short read -1.
  int32_t ReadFromStorage(OrvZStorage* storage, int32_t length);
  // Index of the first resource after `after` (searching from max(after + 1, 0)) with the id; -1.
  int32_t FindResource(uint16_t id, int32_t after) const;
  // A new record parsed from the first resource 1028 (owned by the caller); null when none.
  OrvZIptcRecord* GetIptcRecord() const;
  // Removes the first resource 1028, then appends one with the record's data sets when a record
  // is given. 0.
  int32_t SetIptcRecord(const OrvZIptcRecord* record);
  // Writes every block in order; the first non-zero status, else 0.
  int32_t WriteBlocks(uint8_t* out, int32_t room) const;
  // "Photoshop 3.0", its zero byte and the blocks: 0, or -1 (nothing to write, no memory); on
  // failure the buffer is freed.
  int32_t WritePhotoshopSegment(OrvZBufferINT8U* out) const;
};
