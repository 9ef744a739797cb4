// Fuzz target: tone curves read from ini sections (develop parameters, presets and non-linear
// tables are files from outside the program). The input is ini text; every section's curve is read
// from its keys "N" (the point count) and "P" (the flat coordinate list).
//
// Besides the sanitizers, the target checks the reader's promises: a curve read is empty or has at
// least two points, sorted by x when its coordinates are numbers; it evaluates without fault; and it
// writes out and reads back with the same number of points.
#include "OrvBasicLibs/OrvZ/OrvZCnvPolyLine.h"
#include "OrvBasicLibs/OrvZ/OrvZIniFileIO.h"
#include "OrvBasicLibs/OrvZ/OrvZIniFileIOSection.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool AllNumbers(const OrvZCnvPolyLine& curve) {
  for (int32_t i = 0; i < curve.PointCount; ++i) {
    if (std::isnan(curve.Points[i].x) || std::isnan(curve.Points[i].y)) return false;
  }
  return true;
}

void Check(const OrvZIniFileIOSection& section) {
  OrvZCnvPolyLine curve;
  if (OrvZCnvPolyLine::ReadIniSection(&curve, &section, "N", "P") != 0) {
    if (curve.PointCount != 0) std::abort();  // a failed read leaves the curve as it was
    return;
  }
  if (curve.PointCount == 1) std::abort();
  if (AllNumbers(curve)) {
    for (int32_t i = 0; i + 1 < curve.PointCount; ++i) {
      if (curve.Points[i].x > curve.Points[i + 1].x) std::abort();
    }
  }
  const double xs[] = {-1.0, 0.0, 0.25, 0.5, 1.0, 2.0};
  for (double x : xs) {
    curve.GetLinear(x, false);
    curve.GetLinear(x, true);
    curve.GetSpline(x, 0.01, true);
  }
  OrvZIniFileIOSection written;
  written.SetName("C");
  if (OrvZCnvPolyLine::WriteIniSection(&curve, &written, "N", "P") != 0) std::abort();
  OrvZCnvPolyLine again;
  if (OrvZCnvPolyLine::ReadIniSection(&again, &written, "N", "P") != 0) std::abort();
  if (again.PointCount != curve.PointCount) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x100000) return 0;
  OrvZIniFileIO file;
  file.SetMemoryCodePage(65001);
  file.SetFileCodePage(65001);
  OrvZStorageMemBrowse source(data, static_cast<int32_t>(size));
  if (file.Read(&source) != 0) return 0;
  for (int32_t i = 0; i < file.GetSectionCount(); ++i) {
    const OrvZIniFileIOSection* section = file.GetSectionAt(i);
    if (section != nullptr) Check(*section);
  }
  return 0;
}
