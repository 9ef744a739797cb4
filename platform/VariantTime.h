// OLE Automation dates: a double counting days since 1899-12-30 00:00, the fraction being the time
// of day. Before that day the integer part counts backwards while the fraction still counts
// forwards within the day (-1.25 is 1899-12-29 06:00). Dates run from 100-01-01 to 9999-12-31.
#pragma once

#include "platform/FileTime.h"
#include "platform/WinTypes.h"

// The date of the fields, milliseconds and day of the week ignored. As on Windows, a day beyond
// the end of its month rolls into the next month (2023-02-29 gives 2023-03-01); every other field
// out of range (month 0 or 13, day 0 or above 31, hour 24 ...) and a year outside 100 to 9999 give
// FALSE.
INT SystemTimeToVariantTime(const SYSTEMTIME* systemTime, double* variantTime);

// The fields of a date, rounded to the nearest second, with the day of the week; milliseconds are 0.
// FALSE for a date outside the range above or a value that is not a number.
INT VariantTimeToSystemTime(double variantTime, SYSTEMTIME* systemTime);
