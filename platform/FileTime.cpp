#include "platform/FileTime.h"

#include "platform/Clock.h"
#include "platform/FileError.h"
#include "platform/NativePath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <ctime>
#include <string>

namespace platform {

namespace {

// 100-ns intervals between 1601-01-01 and 1970-01-01.
constexpr int64_t kEpochDifference = 116444736000000000LL;
constexpr int64_t kTicksPerSecond = 10000000LL;
constexpr int64_t kTicksPerDay = kTicksPerSecond * 86400;

int64_t Ticks(const FILETIME& t) {
  return static_cast<int64_t>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}

FILETIME FromTicks(int64_t ticks) {
  const auto u = static_cast<uint64_t>(ticks);
  return FILETIME{static_cast<DWORD>(u & 0xFFFFFFFFu), static_cast<DWORD>(u >> 32)};
}

void FieldsFromTicks(int64_t ticks, SYSTEMTIME& st) {
  // Ticks since 1601 → days since 1970 (1601-01-01 is day -134774).
  const int64_t days = ticks / kTicksPerDay - 134774;
  int64_t rest = ticks % kTicksPerDay;
  int64_t year = 0;
  unsigned month = 0, day = 0;
  CivilFromDays(days, year, month, day);
  st.wYear = static_cast<WORD>(year);
  st.wMonth = static_cast<WORD>(month);
  st.wDay = static_cast<WORD>(day);
  // 1970-01-01 was a Thursday (4).
  st.wDayOfWeek = static_cast<WORD>(((days % 7) + 7 + 4) % 7);
  st.wHour = static_cast<WORD>(rest / (kTicksPerSecond * 3600));
  rest %= kTicksPerSecond * 3600;
  st.wMinute = static_cast<WORD>(rest / (kTicksPerSecond * 60));
  rest %= kTicksPerSecond * 60;
  st.wSecond = static_cast<WORD>(rest / kTicksPerSecond);
  rest %= kTicksPerSecond;
  st.wMilliseconds = static_cast<WORD>(rest / 10000);
}

int64_t NowNanoseconds() { return GetClock().RealtimeNanoseconds(); }

}  // namespace

int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2 ? 1 : 0;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& year, unsigned& month, unsigned& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
  year = yoe + era * 400 + (month <= 2 ? 1 : 0);
}

unsigned DaysInMonth(int64_t year, unsigned month) {
  static constexpr unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
  return kDays[month - 1];
}

FILETIME FileTimeFromUnix(int64_t seconds, int64_t nanoseconds) {
  const int64_t ticks = seconds * kTicksPerSecond + nanoseconds / 100 + kEpochDifference;
  return FromTicks(ticks < 0 ? 0 : ticks);
}

struct timespec UnixFromFileTime(const FILETIME& fileTime) {
  const int64_t ticks = Ticks(fileTime) - kEpochDifference;
  int64_t seconds = ticks / kTicksPerSecond;
  int64_t rest = ticks % kTicksPerSecond;
  if (rest < 0) {
    rest += kTicksPerSecond;
    --seconds;
  }
  struct timespec result {};
  result.tv_sec = static_cast<time_t>(seconds);
  result.tv_nsec = static_cast<long>(rest * 100);
  return result;
}

bool FileTimesOf(int directoryFd, const char* path, int flags, FILETIME* creationTime, FILETIME* lastAccessTime,
                 FILETIME* lastWriteTime) {
  struct statx status {};
  if (statx(directoryFd, path, flags, STATX_BASIC_STATS | STATX_BTIME, &status) != 0) return false;
  auto ticks = [](const struct statx_timestamp& t) {
    return static_cast<int64_t>(t.tv_sec) * kTicksPerSecond + t.tv_nsec / 100 + kEpochDifference;
  };
  const int64_t write = ticks(status.stx_mtime);
  int64_t creation = ticks(status.stx_ctime);
  if ((status.stx_mask & STATX_BTIME) != 0) {
    creation = ticks(status.stx_btime);
  } else if (write < creation) {
    creation = write;
  }
  if (creationTime != nullptr) *creationTime = FromTicks(creation < 0 ? 0 : creation);
  if (lastAccessTime != nullptr) *lastAccessTime = FromTicks(std::max<int64_t>(ticks(status.stx_atime), 0));
  if (lastWriteTime != nullptr) *lastWriteTime = FromTicks(write < 0 ? 0 : write);
  return true;
}

bool GetFileTimes(const WCHAR* path, FILETIME* creationTime, FILETIME* lastAccessTime, FILETIME* lastWriteTime) {
  std::string native;
  if (!WideToNativePath(path, native)) return false;
  if (!FileTimesOf(AT_FDCWD, native.c_str(), 0, creationTime, lastAccessTime, lastWriteTime)) {
    SetLastErrorFromErrno(errno);
    return false;
  }
  return true;
}

bool SetFileTimes(const WCHAR* path, const FILETIME* creationTime, const FILETIME* lastAccessTime,
                  const FILETIME* lastWriteTime) {
  auto given = [](const FILETIME* t) { return t != nullptr && (t->dwLowDateTime != 0 || t->dwHighDateTime != 0); };
  std::string native;
  if (!WideToNativePath(path, native)) return false;
  if (!given(lastAccessTime) && !given(lastWriteTime)) {
    if (!given(creationTime)) return true;
    SetLastError(ERROR_NOT_SUPPORTED);
    return false;
  }
  // Windows needs a handle with write access to stamp a file; so does this call, also for the
  // owner of a read-only file (whom utimensat alone would let through).
  if (access(native.c_str(), W_OK) != 0) {
    SetLastErrorFromErrno(errno);
    return false;
  }
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1] = times[0];
  if (given(lastAccessTime)) times[0] = UnixFromFileTime(*lastAccessTime);
  if (given(lastWriteTime)) times[1] = UnixFromFileTime(*lastWriteTime);
  if (utimensat(AT_FDCWD, native.c_str(), times, 0) != 0) {
    SetLastErrorFromErrno(errno);
    return false;
  }
  return true;
}

int64_t CurrentUtcOffsetSeconds() {
  const time_t now = static_cast<time_t>(NowNanoseconds() / 1000000000LL);
  struct tm local {};
  if (localtime_r(&now, &local) == nullptr) return 0;
  return local.tm_gmtoff;
}

}  // namespace platform

BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime) {
  if (fileTime == nullptr || systemTime == nullptr) return FALSE;
  const int64_t ticks = platform::Ticks(*fileTime);
  // The Windows call refuses times whose high bit is set (beyond year 30827).
  if (ticks < 0) return FALSE;
  platform::FieldsFromTicks(ticks, *systemTime);
  return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* fileTime) {
  if (st == nullptr || fileTime == nullptr) return FALSE;
  if (st->wYear < 1601 || st->wYear > 30827 || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 ||
      st->wDay > platform::DaysInMonth(st->wYear, st->wMonth) || st->wHour > 23 || st->wMinute > 59 ||
      st->wSecond > 59 || st->wMilliseconds > 999) {
    return FALSE;
  }
  const int64_t days = platform::DaysFromCivil(st->wYear, st->wMonth, st->wDay) + 134774;
  const int64_t ticks = days * platform::kTicksPerDay +
                        ((st->wHour * 60 + st->wMinute) * 60 + st->wSecond) * platform::kTicksPerSecond +
                        st->wMilliseconds * 10000LL;
  *fileTime = platform::FromTicks(ticks);
  return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, FILETIME* localFileTime) {
  if (fileTime == nullptr || localFileTime == nullptr) return FALSE;
  const int64_t ticks = platform::Ticks(*fileTime) + platform::CurrentUtcOffsetSeconds() * platform::kTicksPerSecond;
  if (ticks < 0) return FALSE;
  *localFileTime = platform::FromTicks(ticks);
  return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, FILETIME* fileTime) {
  if (localFileTime == nullptr || fileTime == nullptr) return FALSE;
  const int64_t ticks =
      platform::Ticks(*localFileTime) - platform::CurrentUtcOffsetSeconds() * platform::kTicksPerSecond;
  if (ticks < 0) return FALSE;
  *fileTime = platform::FromTicks(ticks);
  return TRUE;
}

void GetSystemTimeAsFileTime(FILETIME* fileTime) {
  if (fileTime == nullptr) return;
  const int64_t ns = platform::NowNanoseconds();
  int64_t seconds = ns / 1000000000LL;
  int64_t rest = ns % 1000000000LL;
  if (rest < 0) {
    rest += 1000000000LL;
    --seconds;
  }
  *fileTime = platform::FileTimeFromUnix(seconds, rest);
}

void GetSystemTime(SYSTEMTIME* systemTime) {
  if (systemTime == nullptr) return;
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  FileTimeToSystemTime(&now, systemTime);
}

void GetLocalTime(SYSTEMTIME* systemTime) {
  if (systemTime == nullptr) return;
  FILETIME now;
  FILETIME local;
  GetSystemTimeAsFileTime(&now);
  if (FileTimeToLocalFileTime(&now, &local) == FALSE) local = now;
  FileTimeToSystemTime(&local, systemTime);
}
