#include "OrvBasicLibs/OrvY/OrvYDateTime.h"

#include "OrvBasicLibs/OrvY/OrvYPathSpecA.h"
#include "platform/Clock.h"
#include "platform/FileTime.h"
#include "platform/VariantTime.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

constexpr double kHalfSecond = 1.0 / 172800.0;

std::atomic<OrvYDateTime::ExifDateReader> g_exifReader{nullptr};

bool Fields(double value, SYSTEMTIME& fields) { return VariantTimeToSystemTime(value, &fields) != FALSE; }

// atoi of the characters [start, start + width) of the text; 0 when the column lies beyond its end.
int32_t Column(const char* text, size_t length, size_t start, size_t width) {
  if (start >= length) return 0;
  std::string field(text + start, std::min(width, length - start));
  size_t i = 0;
  while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  int32_t value = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) value = value * 10 + (field[i] - '0');
  return negative ? -value : value;
}

}  // namespace

OrvYDateTime::ExifDateReader OrvYDateTime::SetExifDateReader(ExifDateReader reader) {
  return g_exifReader.exchange(reader);
}

OrvYDateTime::OrvYDateTime() = default;

OrvYDateTime::OrvYDateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second) {
  SetDateTime(year, month, day, hour, minute, second);
}

OrvYDateTime::~OrvYDateTime() = default;

bool OrvYDateTime::SetDateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                               int32_t second) {
  m_dt = 0.0;
  m_status = STATUS_INVALID;
  const int32_t fields[6] = {year, month, day, hour, minute, second};
  for (const int32_t field : fields) {
    if (field < 0 || field > 0xFFFF) return false;
  }
  SYSTEMTIME in{};
  in.wYear = static_cast<WORD>(year);
  in.wMonth = static_cast<WORD>(month);
  in.wDay = static_cast<WORD>(day);
  in.wHour = static_cast<WORD>(hour);
  in.wMinute = static_cast<WORD>(minute);
  in.wSecond = static_cast<WORD>(second);
  double value = 0.0;
  SYSTEMTIME out{};
  if (SystemTimeToVariantTime(&in, &value) == FALSE || !Fields(value, out)) return false;
  if (out.wYear != in.wYear || out.wMonth != in.wMonth || out.wDay != in.wDay || out.wHour != in.wHour ||
      out.wMinute != in.wMinute || out.wSecond != in.wSecond) {
    return false;
  }
  m_dt = value;
  m_status = STATUS_VALID;
  return true;
}

int32_t OrvYDateTime::GetYear() const {
  SYSTEMTIME fields{};
  return IsValid() && Fields(m_dt, fields) ? fields.wYear : -1;
}

int32_t OrvYDateTime::GetMonth() const {
  SYSTEMTIME fields{};
  return IsValid() && Fields(m_dt, fields) ? fields.wMonth : -1;
}

int32_t OrvYDateTime::GetDay() const {
  SYSTEMTIME fields{};
  return IsValid() && Fields(m_dt, fields) ? fields.wDay : -1;
}

int32_t OrvYDateTime::GetHour() const {
  SYSTEMTIME fields{};
  return IsValid() && Fields(m_dt, fields) ? fields.wHour : -1;
}

int32_t OrvYDateTime::GetMinute() const {
  SYSTEMTIME fields{};
  return IsValid() && Fields(m_dt, fields) ? fields.wMinute : -1;
}

int32_t OrvYDateTime::GetSecond() const {
  SYSTEMTIME fields{};
  return IsValid() && Fields(m_dt, fields) ? fields.wSecond : -1;
}

OrvYDateTime OrvYDateTime::GetCurrentTime() {
  OrvYDateTime result;
  const time_t now = static_cast<time_t>(platform::GetClock().RealtimeNanoseconds() / 1000000000LL);
  struct tm local{};
  if (localtime_r(&now, &local) == nullptr) return result;
  result.SetDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                     local.tm_sec);
  return result;
}

OrvYDateTime OrvYDateTime::GetCurrentUtcTime() {
  SYSTEMTIME now{};
  GetSystemTime(&now);
  return OrvYDateTime(now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
}

bool OrvYDateTime::SetCurrent() {
  *this = GetCurrentTime();
  return IsValid();
}

bool OrvYDateTime::SetFileTime(const FILETIME& fileTime) {
  FILETIME local{};
  SYSTEMTIME fields{};
  if (FileTimeToLocalFileTime(&fileTime, &local) == FALSE || FileTimeToSystemTime(&local, &fields) == FALSE) {
    m_status = STATUS_INVALID;
    return false;
  }
  return SetDateTime(fields.wYear, fields.wMonth, fields.wDay, fields.wHour, fields.wMinute, fields.wSecond);
}

bool OrvYDateTime::SetFromFile(const OrvYPathSpecA& path, int32_t kind) {
  const CStringW wide = path.GetPathW(true, false);
  if (kind == FILE_CREATION || kind == FILE_LAST_WRITE) {
    FILETIME creation{};
    FILETIME lastWrite{};
    if (!platform::GetFileTimes(wide.GetString(), &creation, nullptr, &lastWrite)) return false;
    OrvYDateTime value;
    if (!value.SetFileTime(kind == FILE_CREATION ? creation : lastWrite)) return false;
    *this = value;
    return true;
  }
  if (kind == FILE_EXIF_ORIGINAL) {
    const ExifDateReader reader = g_exifReader.load();
    OrvZString text;
    if (reader == nullptr || reader(wide.GetString(), &text) != 0) return false;
    return ParseText(OrvZString(text).GetString());
  }
  return false;
}

bool OrvYDateTime::WriteToFile(const OrvYPathSpecA& path, int32_t which, bool fromLocal) const {
  SYSTEMTIME fields{};
  FILETIME time{};
  if (!IsValid() || !Fields(m_dt, fields) || SystemTimeToFileTime(&fields, &time) == FALSE) return false;
  if (fromLocal) {
    FILETIME utc{};
    if (LocalFileTimeToFileTime(&time, &utc) != FALSE) time = utc;
  }
  if ((which & 3) == 0) return false;
  const CStringW wide = path.GetPathW(true, false);
  return platform::SetFileTimes(wide.GetString(), (which & 1) != 0 ? &time : nullptr, nullptr,
                                (which & 2) != 0 ? &time : nullptr);
}

uint16_t OrvYDateTime::GetText(OrvZString& out) const {
  SYSTEMTIME fields{};
  if (!IsValid() || !Fields(m_dt, fields)) return 0xFFFF;
  char text[64];
  std::snprintf(text, sizeof(text), "%04d:%02d:%02d:%02d:%02d:%02d", fields.wYear, fields.wMonth, fields.wDay,
                fields.wHour, fields.wMinute, fields.wSecond);
  out = text;
  return 0;
}

uint16_t OrvYDateTime::SetText(const char* text) {
  if (text == nullptr) return 0xFFFF;
  return ParseText(text) ? 0 : 0xFFFF;
}

bool OrvYDateTime::ParseText(const char* text) {
  const size_t length = text != nullptr ? std::strlen(text) : 0;
  const char* t = text != nullptr ? text : "";
  return SetDateTime(Column(t, length, 0, 4), Column(t, length, 5, 2), Column(t, length, 8, 2),
                     Column(t, length, 11, 2), Column(t, length, 14, 2), Column(t, length, 17, 2));
}

double OrvYDateTime::Linear() const {
  if (m_dt > -kHalfSecond) return m_dt;
  const double c = std::ceil(m_dt);
  return 2.0 * c - m_dt;
}

bool OrvYDateTime::operator!=(const OrvYDateTime& other) const {
  if (m_status == STATUS_VALID && other.m_status == STATUS_VALID) {
    const double difference = m_dt - other.m_dt;
    return !(difference < kHalfSecond && difference > -kHalfSecond);
  }
  return !(m_status == STATUS_NULL && other.m_status == STATUS_NULL);
}

bool OrvYDateTime::operator<(const OrvYDateTime& other) const {
  return IsValid() && other.IsValid() && Linear() < other.Linear();
}

bool OrvYDateTime::operator>(const OrvYDateTime& other) const {
  return IsValid() && other.IsValid() && Linear() > other.Linear();
}

bool OrvYDateTime::operator<=(const OrvYDateTime& other) const { return !(*this > other); }

OrvYDateTimeSpan OrvYDateTime::operator-(const OrvYDateTime& other) const {
  return OrvYDateTimeSpan(Linear() - other.Linear());
}

int32_t OrvYDateTime::Compare(const OrvYDateTime& a, const OrvYDateTime& b) {
  if (!a.IsValid() || !b.IsValid()) return (a.IsValid() ? 1 : 0) - (b.IsValid() ? 1 : 0);
  const double x = a.Linear();
  const double y = b.Linear();
  return x < y ? -1 : (x > y ? 1 : 0);
}
