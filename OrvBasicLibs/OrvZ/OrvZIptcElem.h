// One IPTC-IIM data set: record number, data-set number and the data bytes (the container's).
//
// Data sets arrive from files (TIFF tag 33723, Photoshop resource 1028), so reading one takes the
// room that is left and never looks past it; an extended length of more than four length bytes
// is refused (no length of 32-bit sizes needs more).
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZContainer.h"

#include <cstdint>

class OrvZIptcElem : public OrvZContainer {
 public:
  OrvZIptcElem() = default;
  OrvZIptcElem(const OrvZIptcElem& other);
  OrvZIptcElem& operator=(const OrvZIptcElem& other);
  ~OrvZIptcElem() override;

  // Serialised size: length + 5 below 32768 bytes, else length + 5 + the length bytes (1 to 4).
  int32_t GetSize() const override;

  // Reads one data set from at most `room` bytes: the bytes it takes (header, length bytes and
  // data), or 0 when it is not a data set or does not fit.
  int32_t ParseDataSet(const uint8_t* bytes, int32_t room);
  // The data become the characters of the text, without the terminating zero.
  void SetText(const char* text);
  // Writes the data set: its size, or -1 when it does not fit `room`.
  int32_t WriteDataSet(uint8_t* out, int32_t room) const;

  uint8_t m_ucRecord = 0;
  uint8_t m_ucDataSet = 0;
};
