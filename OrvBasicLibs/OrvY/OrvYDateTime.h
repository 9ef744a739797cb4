// A date and time: an OLE Automation date (days since 1899-12-30 00:00, the fraction the time of
// day; before that day the integer part counts backwards while the fraction counts forwards) with
// a validity status. Local or UTC as its source makes it; the value does not record which.
//
// Values are made from calendar fields only through a strict conversion: the fields must come back
// unchanged from the date (2023-02-29 does not; 2024-02-29 23:59:59 does). The text form is
// "%04d:%02d:%02d:%02d:%02d:%02d"; the parser reads fixed columns and so also takes the Exif form
// ("2024:03:01 12:34:56") and a date alone.
//
// Comparison: != treats values less than half a second apart as equal; <, <= and > follow the
// specified rules, which are no order for invalid values (< and > false, <= true). For sorting use
// Compare / Less: a total order with every invalid value first.
//
// File times: read as local time (kinds 1 creation, 2 last-write), written as the last-write time
// (and creation time, which the file system keeps itself on this system: see WriteToFile). The
// photograph's capture time (kind 4) is read through the Exif reader that the metadata layer
// installs; without one, kind 4 fails.
#pragma once

#include "OrvBasicLibs/OrvY/OrvYDateTimeSpan.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "platform/File.h"
#include "platform/WinTypes.h"

#include <cstdint>

class OrvYPathSpecA;

class OrvYDateTime {
 public:
  static constexpr int32_t STATUS_VALID = 0;
  static constexpr int32_t STATUS_INVALID = 1;
  static constexpr int32_t STATUS_NULL = 2;  // produced by no operation here

  // Kinds of SetFromFile and bits of WriteToFile.
  static constexpr int32_t FILE_CREATION = 1;
  static constexpr int32_t FILE_LAST_WRITE = 2;
  static constexpr int32_t FILE_EXIF_ORIGINAL = 4;

  // Reads the DateTimeOriginal text (Exif tag 36867, empty when absent) of the image at the wide
  // path into *text: 0, or a non-zero status when the file cannot be read.
  using ExifDateReader = int16_t (*)(const WCHAR* path, OrvZString* text);
  // Installs the reader (null: none); answers the one installed before.
  static ExifDateReader SetExifDateReader(ExifDateReader reader);

  // Value 0, invalid.
  OrvYDateTime();
  OrvYDateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second);
  OrvYDateTime(const OrvYDateTime&) = default;
  OrvYDateTime& operator=(const OrvYDateTime&) = default;
  virtual ~OrvYDateTime();

  // The strict conversion; true when valid.
  bool SetDateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second);
  bool IsValid() const { return m_status == STATUS_VALID; }
  // -1 when invalid.
  int32_t GetYear() const;
  int32_t GetMonth() const;
  int32_t GetDay() const;
  int32_t GetHour() const;
  int32_t GetMinute() const;
  int32_t GetSecond() const;

  // The present local time to the second (from platform::Clock).
  static OrvYDateTime GetCurrentTime();
  // The present UTC time.
  static OrvYDateTime GetCurrentUtcTime();
  bool SetCurrent();

  // A UTC file time as local time; false and invalid when a step fails.
  bool SetFileTime(const FILETIME& fileTime);
  // Kinds 1, 2 and 4 (see above); any other kind, or a failure, leaves the value and answers false.
  bool SetFromFile(const OrvYPathSpecA& path, int32_t kind);
  // Writes the value as the creation time (bit 0 of `which`) and/or the last-write time (bit 1),
  // converted from local time first when `fromLocal`. Linux cannot set a creation time: beside the
  // last-write time it is left alone; asked for alone, the write fails. False when invalid, when
  // `which` asks for nothing, or when the file cannot be written.
  bool WriteToFile(const OrvYPathSpecA& path, int32_t which, bool fromLocal) const;

  // 0, or 0xFFFF (string unchanged) when invalid.
  uint16_t GetText(OrvZString& out) const;
  // 0 when the parsed value is valid; 0xFFFF otherwise and for null (value unchanged then).
  uint16_t SetText(const char* text);
  bool ParseText(const char* text);

  bool operator!=(const OrvYDateTime& other) const;
  bool operator<(const OrvYDateTime& other) const;
  bool operator<=(const OrvYDateTime& other) const;
  bool operator>(const OrvYDateTime& other) const;
  OrvYDateTimeSpan operator-(const OrvYDateTime& other) const;

  // Total order: invalid values first (equal among themselves), then valid values by instant.
  static int32_t Compare(const OrvYDateTime& a, const OrvYDateTime& b);
  struct Less {
    bool operator()(const OrvYDateTime& a, const OrvYDateTime& b) const { return Compare(a, b) < 0; }
  };

  // The value on a continuous day scale (negative dates counted backwards from 1899-12-30).
  double Linear() const;

  double m_dt = 0.0;
  int32_t m_status = STATUS_INVALID;
};
