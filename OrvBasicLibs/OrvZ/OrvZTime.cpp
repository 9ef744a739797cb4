#include "OrvBasicLibs/OrvZ/OrvZTime.h"

#include "OrvBasicLibs/OrvZ/OrvZByteOrder.h"
#include "OrvBasicLibs/OrvZ/OrvZFileFormat.h"
#include "OrvBasicLibs/OrvZ/OrvZFileQuery.h"
#include "platform/Clock.h"

#include <ctime>

int16_t OrvZGetCurrentTime(OrvZTime* out) {
  const int64_t nanoseconds = platform::GetClock().RealtimeNanoseconds();
  int64_t seconds = nanoseconds / 1000000000;
  if (nanoseconds < 0 && seconds * 1000000000 != nanoseconds) --seconds;  // floor, as time() does
  if (out != nullptr) *out = static_cast<OrvZTime>(static_cast<uint32_t>(seconds));
  return 0;
}

int16_t OrvZTimeToLocalFields(OrvZTime time, int32_t* year, int32_t* month, int32_t* day, int32_t* hour,
                              int32_t* minute, int32_t* second) {
  if (time == ORVZ_TIME_NONE) return -1;
  // localtime_r fills the caller's record, so no shared buffer needs a lock.
  const std::time_t value = static_cast<std::time_t>(time);
  std::tm fields{};
  if (localtime_r(&value, &fields) == nullptr) return -1;
  if (year != nullptr) *year = fields.tm_year + 1900;
  if (month != nullptr) *month = fields.tm_mon + 1;
  if (day != nullptr) *day = fields.tm_mday;
  if (hour != nullptr) *hour = fields.tm_hour;
  if (minute != nullptr) *minute = fields.tm_min;
  if (second != nullptr) *second = fields.tm_sec;
  return 0;
}

int32_t OrvZTimeFromLocalFields(OrvZTime* out, int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                                int32_t second, int32_t daylight) {
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  fields.tm_isdst = daylight == 0 ? 0 : daylight == 1 ? 1 : -1;
  const std::time_t value = std::mktime(&fields);
  const OrvZTime result = static_cast<OrvZTime>(static_cast<uint32_t>(static_cast<int64_t>(value)));
  if (out != nullptr) *out = value == static_cast<std::time_t>(-1) ? ORVZ_TIME_NONE : result;
  return value == static_cast<std::time_t>(-1) ? -1 : 0;
}

OrvZString OrvZTimeToString(OrvZTime time, const char* format) {
  OrvZString text("", OrvZString::WHOLE_TEXT, OrvZStringTypeDefine::CODEPAGE_DEFAULT);
  int32_t year, month, day, hour, minute, second;
  if (OrvZTimeToLocalFields(time, &year, &month, &day, &hour, &minute, &second) != 0) {
    text = "Invalid";
    return text;
  }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
  text.Format(format != nullptr ? format : "%04d/%02d/%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
#pragma GCC diagnostic pop
  return text;
}

int16_t OrvZGetFileTime(OrvZTime* out, const char* path) {
  int64_t modified = 0;
  if (!OrvZQueryFileStatus(path, nullptr, &modified)) return -1;
  if (out != nullptr) *out = static_cast<OrvZTime>(static_cast<uint32_t>(modified));
  return 0;
}

int32_t OrvZTimeWrite(OrvZTime time, OrvZFileFormat* file) {
  if (file == nullptr) return OrvZFileFormat::ERR_WRITE;
  uint8_t record[ORVZ_TIME_RECORD_SIZE] = {};
  OrvZPutInt32LE(record, 1);
  OrvZPutInt32LE(record + 4, time);
  return file->WriteData(record, ORVZ_TIME_RECORD_SIZE);
}

int32_t OrvZTimeRead(OrvZTime* out, OrvZFileFormat* file) {
  if (file == nullptr) return OrvZFileFormat::ERR_READ;
  uint8_t record[ORVZ_TIME_RECORD_SIZE];
  const int32_t status = file->ReadData(record, ORVZ_TIME_RECORD_SIZE);
  if (status != 0) return status;
  if (OrvZGetInt32LE(record) != 1) return OrvZFileFormat::ERR_VERSION;
  if (out != nullptr) *out = OrvZGetInt32LE(record + 4);
  return 0;
}
