// Orientation arithmetic, aperture values, the nearest-index snap, Exif date texts and the sorted
// tag-id list of the document.
#include "OrvBasicLibs/OrvZ/OrvZTiffExif.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// T[a][b]: the orientation after applying b to an image already oriented by a.
constexpr int8_t kCombine[8][8] = {
    {1, 2, 3, 4, 5, 6, 7, 8}, {2, 1, 4, 3, 8, 7, 6, 5}, {3, 4, 1, 2, 7, 8, 5, 6}, {4, 3, 2, 1, 6, 5, 8, 7},
    {5, 6, 7, 8, 1, 2, 3, 4}, {6, 5, 8, 7, 4, 3, 2, 1}, {7, 8, 5, 6, 3, 4, 1, 2}, {8, 7, 6, 5, 2, 1, 4, 3},
};

// Four F-numbers per whole aperture value: whole, one third, one half, two thirds.
constexpr double kFNumbers[37] = {1.0, 1.1,  1.2,  1.2,  1.4,  1.6,  1.7,  1.8,  2.0,  2.2,  2.4, 2.5, 2.8,
                                  3.2, 3.5,  3.5,  4.0,  4.5,  4.5,  5.0,  5.6,  6.3,  6.7,  7.1, 8.0, 9.0,
                                  9.5, 10.0, 11.0, 13.0, 13.0, 14.0, 16.0, 18.0, 19.0, 20.0, 22.0};

std::atomic<bool> g_dateCorrection{false};

// The C library's leading-integer conversion of the text from `at`; 0 past the end.
int32_t FieldAt(const char* text, size_t length, size_t at) {
  if (at >= length) return 0;
  return static_cast<int32_t>(std::strtol(text + at, nullptr, 10));
}

}  // namespace

int32_t OrvZTiffExif::CombineOrientation(int32_t first, int32_t second) {
  if (first < 1 || first > 8 || second < 1 || second > 8) return -1;
  const int32_t value = kCombine[first - 1][second - 1];
  return value != 0 ? value : 1;
}

int32_t OrvZTiffExif::InverseOrientation(int32_t orientation) {
  if (orientation < 1 || orientation > 8) return -1;
  if (orientation == 6) return 8;
  if (orientation == 8) return 6;
  return orientation;
}

int32_t OrvZTiffExif::CombineInverseOrientation(int32_t first, int32_t second) {
  return CombineOrientation(InverseOrientation(first), second);
}

int32_t OrvZTiffExif::AngleToOrientation(int32_t degrees, bool mirrored) {
  switch (degrees) {
    case 0:
    case 360:
    case -360:
      return mirrored ? 2 : 1;
    case 90:
    case 450:
    case -270:
    case -630:
      return mirrored ? 7 : 6;
    case 180:
    case 540:
    case -180:
    case -540:
      return mirrored ? 4 : 3;
    case 270:
    case 630:
    case -90:
    case -450:
      return mirrored ? 5 : 8;
    default:
      return -1;
  }
}

int16_t OrvZTiffExif::OrientationToAngle(int32_t orientation, int32_t* angle, uint8_t* mirrored) {
  static constexpr int32_t kAngles[8] = {0, 0, 180, 180, -90, 90, 90, -90};
  static constexpr uint8_t kMirrored[8] = {0, 1, 0, 1, 1, 0, 1, 0};
  if (orientation < 1 || orientation > 8) return -1;
  if (angle != nullptr) *angle = kAngles[orientation - 1];
  if (mirrored != nullptr) *mirrored = kMirrored[orientation - 1];
  return 0;
}

int32_t OrvZTiffExif::CheckOrientation(int32_t value, bool defaultWanted) {
  if (value >= 1 && value <= 8) return value;
  return defaultWanted ? 1 : -1;
}

OrvZRect* OrvZTiffExif::OrientRect(OrvZRect* result, const OrvZRect& r, const OrvZRect& f, int32_t orientation) {
  if (result == nullptr) return nullptr;
  const int32_t L = r.left, T = r.top, R = r.right, B = r.bottom;
  const int32_t X0 = f.left, Y0 = f.top, X1 = f.right, Y1 = f.bottom;
  const int32_t U = T - Y0, V = B - Y0;
  switch (orientation) {
    case 2:
      *result = OrvZRect(X0 + X1 - R, T, X0 + X1 - L, B);
      break;
    case 3:
      *result = OrvZRect(X0 + X1 - R, Y1 - V, X0 + X1 - L, Y1 - U);
      break;
    case 4:
      *result = OrvZRect(L, Y1 - V, R, Y1 - U);
      break;
    case 5:
      *result = OrvZRect(X0 + U, L + Y0 - X0, X0 + V, R + Y0 - X0);
      break;
    case 6:
      *result = OrvZRect(Y1 - V, L + Y0 - X0, Y1 - U, R + Y0 - X0);
      break;
    case 7:
      *result = OrvZRect(Y1 - V, X0 + X1 - R, Y1 - U, X0 + X1 - L);
      break;
    case 8:
      *result = OrvZRect(X0 + U, X0 + X1 - R, X0 + V, X0 + X1 - L);
      break;
    default:
      *result = OrvZRect(L, T, R, B);
      break;
  }
  return result;
}

double OrvZTiffExif::ApertureValueToFNumber(double av) {
  if (av == NO_VALUE) return av;
  if (av >= 0.0 && av <= 9.001) {
    const double whole = std::floor(av);
    const double f = av - whole;
    const int32_t row = static_cast<int32_t>(whole);
    if (f >= 0.999 && row + 1 <= 9) return kFNumbers[(row + 1) * 4];
    if (f <= 0.001) return kFNumbers[row * 4];
    if (row < 9) {
      if (f >= 0.332 && f <= 0.376) return kFNumbers[row * 4 + 1];
      if (f >= 0.475 && f <= 0.525) return kFNumbers[row * 4 + 2];
      if (f >= 0.624 && f <= 0.667) return kFNumbers[row * 4 + 3];
    }
  }
  return std::pow(2.0, av / 2.0);
}

int32_t OrvZTiffExif::NearestIndex(const int32_t* values, int32_t n, double x) {
  if (values == nullptr || n <= 0) return 0;
  int32_t a = 0;
  while (a < n && !(x <= values[a])) ++a;
  if (a == n) return n - 1;
  if (a < 1) return 0;
  const double product = static_cast<double>(values[a - 1]) * values[a];
  // A negative product has no geometric mean; the result then stays at a.
  if (product >= 0.0 && x < std::sqrt(product)) return a - 1;
  return a;
}

void OrvZTiffExif::SetDateCorrection(bool on) { g_dateCorrection.store(on); }
bool OrvZTiffExif::GetDateCorrection() { return g_dateCorrection.load(); }

int64_t OrvZTiffExif::ParseDateTime(const char* text) {
  if (text == nullptr) return -1;
  const size_t length = std::strlen(text);
  std::tm fields{};
  fields.tm_year = FieldAt(text, length, 0) - 1900;
  fields.tm_mon = FieldAt(text, length, 5) - 1;
  fields.tm_mday = FieldAt(text, length, 8);
  const int32_t hour = FieldAt(text, length, 11);
  fields.tm_hour = hour;
  fields.tm_min = FieldAt(text, length, 14);
  fields.tm_sec = FieldAt(text, length, 17);
  fields.tm_wday = 0;
  const bool correct = GetDateCorrection();
  fields.tm_isdst = correct ? -1 : 0;
  const std::time_t t = std::mktime(&fields);
  if (t == static_cast<std::time_t>(-1)) return -1;
  int64_t result = static_cast<int64_t>(t);
  if (correct) result += static_cast<int64_t>(hour - fields.tm_hour) * 3600;
  return result;
}

// ---- the sorted tag-id list ---------------------------------------------------------------------------

int32_t OrvZTiffExif::OrvZTiffExifTagList::Search(int32_t id) {
  int32_t lo = 0;
  int32_t hi = GetCount() - 1;
  while (lo <= hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    const int32_t* value = GetAt(mid);
    if (value == nullptr) break;
    if (*value == id) return mid;
    if (*value < id)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return -lo - 1;
}

void OrvZTiffExif::OrvZTiffExifTagList::AddTag(int32_t id) {
  const int32_t at = Search(id);
  if (at < 0) InsertAt(-at - 1, id);
}

int32_t OrvZTiffExif::OrvZTiffExifTagList::AddTags(const int32_t* ids, int32_t n) {
  for (int32_t k = 0; ids != nullptr && k < n; ++k) AddTag(ids[k]);
  return GetCount();
}

bool OrvZTiffExif::OrvZTiffExifTagList::RemoveTag(int32_t id) {
  const int32_t at = Search(id);
  if (at < 0) return false;
  return OrvZList::RemoveAt(at) == 0;
}

int32_t OrvZTiffExif::OrvZTiffExifTagList::RemoveTags(const int32_t* ids, int32_t n) {
  for (int32_t k = 0; ids != nullptr && k < n; ++k) RemoveTag(ids[k]);
  return GetCount();
}

bool OrvZTiffExif::OrvZTiffExifTagList::Contains(int32_t id) { return Search(id) >= 0; }
