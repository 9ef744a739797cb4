// Windows file times and calendar times, and the conversions between them.
//
// A FILETIME (platform/File.h) counts 100-nanosecond intervals since 1601-01-01 00:00 UTC; a SYSTEMTIME holds the
// calendar fields of one instant (UTC or local, as its source makes it). The present comes from
// platform::Clock, so tests can fix "now".
//
// Local file times follow Windows: FileTimeToLocalFileTime and LocalFileTimeToFileTime shift by the
// offset from UTC that holds at the present moment (daylight saving time included), whatever the
// date being converted. So the two are exact inverses, and a time written and read back through
// them never moves by an hour.
#pragma once

#include "platform/File.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <ctime>

struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};

// The fields of a file time (years 1601 to 30827); FALSE for a time beyond that range.
BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime);
// The file time of valid fields (the day of the week is ignored); FALSE for any field out of range
// (a month of 0, 31 April, a year before 1601 ...).
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, FILETIME* fileTime);
BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, FILETIME* localFileTime);
BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, FILETIME* fileTime);
// The present, in UTC and in local time.
void GetSystemTime(SYSTEMTIME* systemTime);
void GetLocalTime(SYSTEMTIME* systemTime);
void GetSystemTimeAsFileTime(FILETIME* fileTime);

namespace platform {

// The creation, last-access and last-write times of a file or directory by path (links followed);
// each output may be null. The creation time is the file system's birth time where it keeps one,
// otherwise the earlier of the last-write and status-change times. False with the last error set.
bool GetFileTimes(const WCHAR* path, FILETIME* creationTime, FILETIME* lastAccessTime, FILETIME* lastWriteTime);
// The same for `path` below the open directory `directoryFd` (statx arguments: 0 follows links,
// AT_SYMLINK_NOFOLLOW describes a link itself); false with errno set.
bool FileTimesOf(int directoryFd, const char* path, int flags, FILETIME* creationTime, FILETIME* lastAccessTime,
                 FILETIME* lastWriteTime);
// Sets the last-access and last-write times of a file by path (a null time, or a time of 0, stays
// as it is). Linux keeps the creation time itself and cannot set it: a creation time given beside
// the others is left alone, and a call that asks for the creation time alone fails with
// ERROR_NOT_SUPPORTED. The caller must be allowed to write the file (ERROR_ACCESS_DENIED), as
// Windows requires a handle opened for writing. False with the last error set.
bool SetFileTimes(const WCHAR* path, const FILETIME* creationTime, const FILETIME* lastAccessTime,
                  const FILETIME* lastWriteTime);

// File time <-> time since 1970-01-01 UTC in seconds and nanoseconds; times before 1601 become 0.
FILETIME FileTimeFromUnix(int64_t seconds, int64_t nanoseconds);
struct timespec UnixFromFileTime(const FILETIME& fileTime);

// Seconds east of UTC that hold at the present moment (negative west of Greenwich).
int64_t CurrentUtcOffsetSeconds();

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day);
void CivilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day);
// Days in a month of a year (month 1 to 12).
unsigned DaysInMonth(int64_t year, unsigned month);

}  // namespace platform
