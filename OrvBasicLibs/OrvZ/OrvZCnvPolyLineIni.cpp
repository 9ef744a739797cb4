// Tone curves in ini-style sections: a count key ("%d") and a points key holding the flat list
// x0,y0,x1,y1,... ("%.15g" each, joined by commas), in the curve's stored order. A curve read from
// a file is outside input: the count is checked against the values actually present before any
// memory is taken for them.
#include "OrvBasicLibs/OrvZ/OrvZBase.h"
#include "OrvBasicLibs/OrvZ/OrvZCnvPolyLine.h"
#include "OrvBasicLibs/OrvZ/OrvZIniFileIO.h"
#include "OrvBasicLibs/OrvZ/OrvZIniFileIOSection.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include "platform/Memory.h"

#include <cstdint>

namespace {

constexpr int16_t kFailed = static_cast<int16_t>(0xFFFF);

// Number of comma-separated items of a text: at least one.
int64_t ItemCount(const char* text) {
  int64_t count = 1;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == ',') ++count;
  }
  return count;
}

}  // namespace

int16_t OrvZCnvPolyLine::ReadIni(OrvZCnvPolyLine* curve, OrvZIniFileIO* file, const char* section, const char* countKey,
                                 const char* pointsKey) {
  if (curve == nullptr || file == nullptr || section == nullptr || countKey == nullptr || pointsKey == nullptr) {
    return kFailed;
  }
  const OrvZIniFileIOSection* found = file->FindSection(section, nullptr, false, true);
  if (found == nullptr) return kFailed;
  return ReadIniSection(curve, found, countKey, pointsKey);
}

int16_t OrvZCnvPolyLine::ReadIniSection(OrvZCnvPolyLine* curve, const OrvZIniFileIOSection* section,
                                        const char* countKey, const char* pointsKey) {
  if (curve == nullptr || section == nullptr || countKey == nullptr || pointsKey == nullptr) return kFailed;
  int32_t n = 0;
  if (section->GetInt(countKey, &n, 1) < 1) return kFailed;
  if (n < 0) return kFailed;
  // The written form of an empty curve.
  if (n == 0) return curve->Clear();
  OrvZString text;
  if (section->GetValue(pointsKey, &text, nullptr) != 0) return kFailed;
  const int64_t wanted = static_cast<int64_t>(n) * 2;
  const char* value = text.GetString();
  if (value == nullptr || wanted > INT32_MAX || ItemCount(value) < wanted) return kFailed;
  double* numbers = static_cast<double*>(platform::HeapAllocate(sizeof(double) * static_cast<size_t>(wanted)));
  if (numbers == nullptr) return kFailed;
  int16_t status = kFailed;
  if (OrvZBase::ParseDoubles(value, numbers, static_cast<int32_t>(wanted)) == wanted) {
    // Two doubles per point, in the layout of the point record.
    _ORVZVECTOR2* points = static_cast<_ORVZVECTOR2*>(platform::HeapAllocate(sizeof(_ORVZVECTOR2) * n));
    if (points != nullptr) {
      for (int32_t i = 0; i < n; ++i) points[i] = {numbers[2 * i], numbers[2 * i + 1]};
      status = curve->SetPoints(points, n, true);
      platform::HeapFree(points);
    }
  }
  platform::HeapFree(numbers);
  return status;
}

int16_t OrvZCnvPolyLine::WriteIni(const OrvZCnvPolyLine* curve, OrvZIniFileIO* file, const char* section,
                                  const char* countKey, const char* pointsKey) {
  if (curve == nullptr || file == nullptr || section == nullptr) return kFailed;
  OrvZIniFileIOSection* found = nullptr;
  const int32_t status = file->GetOrAddSection(section, &found);
  if (status != 0) return static_cast<int16_t>(status);
  if (found == nullptr) return kFailed;
  return WriteIniSection(curve, found, countKey, pointsKey);
}

int16_t OrvZCnvPolyLine::WriteIniSection(const OrvZCnvPolyLine* curve, OrvZIniFileIOSection* section,
                                         const char* countKey, const char* pointsKey) {
  if (curve == nullptr || section == nullptr || countKey == nullptr || pointsKey == nullptr) return kFailed;
  const int32_t n = curve->Points != nullptr ? curve->PointCount : 0;
  int32_t status = section->SetIntValue(countKey, n);
  if (status != 0) return static_cast<int16_t>(status);
  if (n == 0) {
    // Points left from an earlier curve would contradict the count.
    int32_t index = -1;
    if (section->GetValue(pointsKey, nullptr, &index) == 0 && index >= 0) {
      return static_cast<int16_t>(section->RemoveItem(index));
    }
    return 0;
  }
  double* flat = static_cast<double*>(platform::HeapAllocate(sizeof(double) * 2 * static_cast<size_t>(n)));
  if (flat == nullptr) return kFailed;
  for (int32_t i = 0; i < n; ++i) {
    flat[2 * i] = curve->Points[i].x;
    flat[2 * i + 1] = curve->Points[i].y;
  }
  status = section->SetDoubles(pointsKey, flat, 2 * n);
  platform::HeapFree(flat);
  return static_cast<int16_t>(status);
}
