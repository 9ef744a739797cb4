// The exposure-time text with its rounding to the usual shutter steps, the conversion of IPTC and
// ISO-style date texts into seconds since 1970, the orientation range test and two checks on a
// document's Make and Software texts.
//
// Every date field is cut out of the text before it is converted, so a field never reads into its
// neighbour and no text is read past its end; IPTC values longer than the 127 bytes an IPTC date
// or time can sensibly hold are refused outright.
#include "OrvBasicLibs/OrvZ/OrvZTiffExif.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <strings.h>

namespace {

constexpr int32_t kShortTimes[47] = {4,    5,    6,    8,    10,   13,   15,    20,    25,    30,    40,   45,
                                     50,   60,   80,   90,   100,  125,  160,   180,   200,   250,   320,  350,
                                     400,  500,  640,  750,  800,  1000, 1250,  1500,  1600,  2000,  2500, 3000,
                                     3200, 4000, 5000, 6000, 6400, 8000, 10000, 12000, 12800, 16000, 20000};
constexpr int32_t kLongTimes[27] = {3,  4,  5,  6,  7,   8,   10,  13,  15,  16,  20,  25,  30, 32,
                                    40, 50, 60, 80, 100, 130, 150, 200, 250, 300, 380, 470, 600};

// The leading integer of `count` bytes at `at` (0 when the field lies outside the text).
int32_t Field(const char* text, size_t length, size_t at, size_t count) {
  if (text == nullptr || at >= length) return 0;
  char work[16] = {};
  const size_t n = count < length - at ? count : length - at;
  std::memcpy(work, text + at, n < sizeof work - 1 ? n : sizeof work - 1);
  return static_cast<int32_t>(std::strtol(work, nullptr, 10));
}

// Local time of the fields with the daylight-saving handling of the Exif date parser: with the
// correction on, the written hour is kept across a clock change.
int64_t LocalSeconds(std::tm fields) {
  const int32_t hour = fields.tm_hour;
  const bool correct = OrvZTiffExif::GetDateCorrection();
  fields.tm_isdst = correct ? -1 : 0;
  const std::time_t t = std::mktime(&fields);
  if (t == static_cast<std::time_t>(-1)) return -1;
  int64_t result = static_cast<int64_t>(t);
  if (correct) result += static_cast<int64_t>(hour - fields.tm_hour) * 3600;
  return result;
}

// Seconds of a zone suffix: sign at `at`, hours at `hours`, minutes at `minutes`.
int64_t ZoneOffset(const char* text, size_t length, size_t at, size_t hours, size_t minutes) {
  if (at >= length) return 0;
  const int64_t offset =
      (static_cast<int64_t>(Field(text, length, hours, 2)) * 60 + Field(text, length, minutes, 2)) * 60;
  if (text[at] == '+') return offset;
  if (text[at] == '-') return -offset;
  return 0;
}

bool BeginsWithNoCase(const OrvZString& text, const char* prefix) {
  const size_t n = std::strlen(prefix);
  return static_cast<size_t>(text.GetLength()) >= n && strncasecmp(text.GetString(), prefix, n) == 0;
}

void AppendShortTime(OrvZString* text, int32_t e, bool usePrefix, const OrvZString& prefix) {
  if (e == 1) {
    text->Format("%d", 1);
  } else if (e == 0) {
    *text = "Bulb";
  } else if (usePrefix) {
    text->Format("%s%d", prefix.GetString(), e);
  } else {
    text->Format("1/%d", e);
  }
}

}  // namespace

OrvZString OrvZTiffExif::FormatExposureTime(double t, const ExposureTables* tables, bool usePrefix, OrvZString prefix,
                                            const char* separator) {
  OrvZString text;
  if (!(t > 0) || !std::isfinite(t)) return text;
  const int32_t* shortTimes = tables != nullptr ? tables->shortTimes : kShortTimes;
  const int32_t shortCount = tables != nullptr ? tables->shortCount : 47;
  const int32_t* longTimes = tables != nullptr ? tables->longTimes : kLongTimes;
  const int32_t longCount = tables != nullptr ? tables->longCount : 27;
  if (t < 0.275) {
    if (shortTimes == nullptr || shortCount <= 0) return text;
    AppendShortTime(&text, shortTimes[NearestIndex(shortTimes, shortCount, 1.0 / t)], usePrefix, prefix);
    return text;
  }
  if (t > 61) {
    // Whole seconds, halves rounded up; beyond any real exposure the value is only capped.
    const double tenths = std::floor(10.0 * (t < 1e15 ? t : 1e15));
    text.Format("%lld", static_cast<long long>((5 + static_cast<int64_t>(tenths)) / 10));
    return text;
  }
  if (longTimes == nullptr || longCount <= 0) return text;
  const int32_t f = longTimes[NearestIndex(longTimes, longCount, 10.0 * t)];
  if (f % 10 == 0) {
    text.Format("%d", f / 10);
  } else if (f == 1) {
    AppendShortTime(&text, 10, usePrefix, prefix);
  } else if (separator != nullptr) {
    text.Format("%d%s%d", f / 10, separator, f % 10);
  } else {
    text.Format("%d,%d", f / 10, f % 10);
  }
  return text;
}

int64_t OrvZTiffExif::ParseIptcDateTime(const uint8_t* date, int32_t dateLength, const uint8_t* time,
                                        int32_t timeLength) {
  // The values are taken into a 128-byte work area; longer ones are no IPTC date or time.
  if (dateLength > 127 || timeLength > 127) return -1;
  if ((date == nullptr && dateLength > 0) || (time == nullptr && timeLength > 0)) return -1;
  std::tm fields{};
  if (dateLength >= 8) {
    char work[128] = {};
    std::memcpy(work, date, static_cast<size_t>(dateLength));
    const size_t n = static_cast<size_t>(dateLength);
    fields.tm_year = Field(work, n, 0, 4) - 1900;
    fields.tm_mon = Field(work, n, 4, 2) - 1;
    fields.tm_mday = Field(work, n, 6, 2);
  }
  int64_t offset = 0;
  if (timeLength >= 11) {
    char work[128] = {};
    std::memcpy(work, time, static_cast<size_t>(timeLength));
    const size_t n = static_cast<size_t>(timeLength);
    fields.tm_hour = Field(work, n, 0, 2);
    fields.tm_min = Field(work, n, 2, 2);
    fields.tm_sec = Field(work, n, 4, 2);
    offset = ZoneOffset(work, n, 6, 7, 9);
  }
  fields.tm_isdst = 0;
  std::time_t t = std::mktime(&fields);
  return static_cast<int64_t>(t) + offset;
}

int64_t OrvZTiffExif::ParseAnyDateTime(const OrvZString& text) {
  const char* s = text.GetString();
  const size_t length = static_cast<size_t>(text.GetLength());
  const char c4 = length > 4 ? s[4] : '\0';
  const char c13 = length > 13 ? s[13] : '\0';
  std::tm fields{};
  if (c4 == '-' || (c4 == '/' && c13 == ':')) {
    fields.tm_year = Field(s, length, 0, 4) - 1900;
    fields.tm_mon = Field(s, length, 5, 2) - 1;
    fields.tm_mday = Field(s, length, 8, 2);
    if (length > 17) {
      fields.tm_hour = Field(s, length, 11, 2);
      fields.tm_min = Field(s, length, 14, 2);
      fields.tm_sec = Field(s, length, 17, 2);
    }
    const int64_t offset = length >= 24 ? ZoneOffset(s, length, 19, 20, 23) : 0;
    const int64_t local = LocalSeconds(fields);
    return local + offset;
  }
  if (c4 == ':') return ParseDateTime(s);
  fields.tm_year = Field(s, length, 0, 4) - 1900;
  fields.tm_mon = Field(s, length, 4, 2) - 1;
  fields.tm_mday = Field(s, length, 6, 2);
  return LocalSeconds(fields);
}

bool OrvZTiffExif::IsValidOrientation(int32_t value) { return value >= 1 && value <= 8; }

bool OrvZTiffExif::IsPanasonic(OrvZTiffExif* document) {
  if (document == nullptr) return false;
  OrvZString make;
  if (document->GetMake(&make, 0) != 0) return false;
  return BeginsWithNoCase(make, "Panasonic");
}

bool OrvZTiffExif::IsOwnDng(OrvZTiffExif* document) {
  if (document == nullptr) return false;
  return BeginsWithNoCase(document->GetSoftwareText(0), "VANTOREX Kandrel") && document->GetFileKind() == 120;
}
