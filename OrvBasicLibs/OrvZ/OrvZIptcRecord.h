// The IPTC-IIM data sets of a file (TIFF tag 33723 or Photoshop resource 1028) as a list of
// OrvZIptcElem, parsed from and serialised to the file form.
//
// Parsing stops at the first byte that is not a data-set marker or at a data set that does not
// fit the bytes given (the zero padding of tag 33723 ends it this way); nothing is read past the
// bytes given.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBufferTypes.h"
#include "OrvBasicLibs/OrvZ/OrvZContainerHolder.h"
#include "OrvBasicLibs/OrvZ/OrvZIptcElem.h"

#include <cstdint>

class OrvZIptcRecord : public OrvZContainerHolder {
 public:
  OrvZIptcRecord() = default;
  ~OrvZIptcRecord() override;
  // A new record with a copy of every data set; null when memory is short.
  virtual OrvZIptcRecord* Clone() const;

  OrvZIptcElem* GetDataSet(int32_t index) const { return static_cast<OrvZIptcElem*>(GetElement(index)); }
  // Clears, then reads data sets: 0 when the bytes were used up or reading stopped after at least
  // one data set; -1 when it stopped before the first. No bytes: 0 with an empty record.
  int32_t Parse(const uint8_t* bytes, int32_t length);
  int32_t ParseFromLongs(const OrvZBufferINT32U& longs);
  int32_t ParseFromBytes(const OrvZBufferINT8U& bytes);
  int32_t GetSerializedSize() const;
  // Writes every data set that fits the room left, stopping at the first that does not: 0 when
  // all were written, -1 otherwise.
  int32_t Serialize(uint8_t* bytes, int32_t room) const;
  // Resizes to (size + 3) / 4 elements (the padding bytes zero) and serialises into them.
  int32_t SerializeToLongs(OrvZBufferINT32U* out) const;
  int32_t SerializeToBytes(OrvZBufferINT8U* out) const;
};
