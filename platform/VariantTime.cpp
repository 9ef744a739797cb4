#include "platform/VariantTime.h"

#include <cmath>

namespace {

// 1899-12-30 as days since 1970-01-01.
constexpr int64_t kOleEpochDays = -25569;
constexpr double kMinDate = -657434.0;         // 0100-01-01
constexpr double kMaxDate = 2958465.99999999;  // 9999-12-31 23:59:59.999

}  // namespace

INT SystemTimeToVariantTime(const SYSTEMTIME* st, double* variantTime) {
  if (st == nullptr || variantTime == nullptr) return FALSE;
  if (st->wYear < 100 || st->wYear > 9999 || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 || st->wDay > 31 ||
      st->wHour > 23 || st->wMinute > 59 || st->wSecond > 59) {
    return FALSE;
  }
  // A day past the month's end counts on into the next month.
  const int64_t days = platform::DaysFromCivil(st->wYear, st->wMonth, 1) + (st->wDay - 1) - kOleEpochDays;
  if (days > static_cast<int64_t>(kMaxDate)) return FALSE;
  const double time = (st->wHour * 3600.0 + st->wMinute * 60.0 + st->wSecond) / 86400.0;
  *variantTime = days >= 0 ? static_cast<double>(days) + time : static_cast<double>(days) - time;
  return TRUE;
}

INT VariantTimeToSystemTime(double variantTime, SYSTEMTIME* st) {
  if (st == nullptr || std::isnan(variantTime) || variantTime < kMinDate || variantTime > kMaxDate) return FALSE;
  const double datePart = variantTime < 0.0 ? std::ceil(variantTime) : std::floor(variantTime);
  const double timePart = std::fabs(variantTime - datePart);
  int64_t days = static_cast<int64_t>(datePart);
  int64_t seconds = std::llround(timePart * 86400.0);
  if (seconds >= 86400) {
    // Rounded up to midnight: the next calendar day, for negative dates as for positive ones.
    seconds -= 86400;
    days += 1;
  }
  int64_t year = 0;
  unsigned month = 0, day = 0;
  const int64_t unixDays = days + kOleEpochDays;
  platform::CivilFromDays(unixDays, year, month, day);
  if (year < 100 || year > 9999) return FALSE;
  st->wYear = static_cast<WORD>(year);
  st->wMonth = static_cast<WORD>(month);
  st->wDay = static_cast<WORD>(day);
  st->wDayOfWeek = static_cast<WORD>(((unixDays % 7) + 7 + 4) % 7);
  st->wHour = static_cast<WORD>(seconds / 3600);
  st->wMinute = static_cast<WORD>((seconds / 60) % 60);
  st->wSecond = static_cast<WORD>(seconds % 60);
  st->wMilliseconds = 0;
  return TRUE;
}
