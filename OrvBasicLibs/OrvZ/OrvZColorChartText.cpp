// The text side of OrvZColorChart: reading a chart description, sampling image lines into the
// placed patches, and writing the scan result.
#include "OrvBasicLibs/OrvZ/OrvZColorChart.h"

#include "OrvBasicLibs/OrvZ/OrvZColorCIE.h"
#include "OrvBasicLibs/OrvZ/OrvZIniFileIO.h"
#include "OrvBasicLibs/OrvZ/OrvZIniFileIOSection.h"
#include "OrvBasicLibs/OrvZ/OrvZPixelRecords.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageStrIO.h"

#include <locale.h>
#include <strings.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// A grid of more cells than this is refused: no real chart comes near it, and every cell needs a
// line of its own, so the limit only keeps a hostile header from asking for a huge block.
constexpr int64_t kMaxPatches = 65536;

locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

// Numbers in descriptions always have a decimal point, whatever the program's locale.
class CLocaleScope {
 public:
  CLocaleScope() : m_previous(uselocale(CLocale())) {}
  ~CLocaleScope() { uselocale(m_previous); }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t m_previous;
};

// The value behind `key` when the line starts with it (any letter case), else null.
const char* ValueOf(const char* line, const char* key) {
  const size_t n = std::strlen(key);
  return strncasecmp(line, key, n) == 0 ? line + n : nullptr;
}

bool ReadPair(const char* value, int32_t pair[2]) {
  int a = 0, b = 0;
  if (std::sscanf(value, "%d%*[ \t,]%d", &a, &b) != 2) return false;
  pair[0] = a;
  pair[1] = b;
  return true;
}

int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

template <class T>
void SwapBlocks(OrvZBuffer<T>& a, OrvZBuffer<T>& b) {
  std::swap(a.m_pData, b.m_pData);
  std::swap(a.m_lCount, b.m_lCount);
  std::swap(a.m_bOwned, b.m_bOwned);
  std::swap(a.m_lUsedCount, b.m_lUsedCount);
}

// Everything a description sets, built aside so that the chart changes only on success.
struct Description {
  OrvZString name;
  int32_t rect[4] = {0, 0, 0, 0};
  int32_t count[2] = {-1, -1};
  int32_t topLeft[2] = {-1, -1};
  int32_t bottomRight[2] = {-1, -1};
  int32_t size[2] = {-1, -1};
  bool cie = false;
  bool targets = false;  // the first TargetColor= line was met
  int32_t taken = 0;
  OrvZBuffer<OrvZColorPatch> patches;
  double whitePoint[3] = {0, 0, 0};
  double matrix[3][3] = {};
  bool matrixSet = false;
};

// Validates the header and makes the empty grid, at the first TargetColor= line.
bool StartGrid(Description& d) {
  if (d.rect[2] <= d.rect[0] || d.rect[3] <= d.rect[1]) return false;
  if (d.count[0] <= 1 || d.count[1] <= 1) return false;
  if (d.topLeft[0] < 0 || d.topLeft[1] < 0 || d.bottomRight[0] < 0 || d.bottomRight[1] < 0) return false;
  if (d.size[0] <= 0 || d.size[1] <= 0) return false;
  const int64_t n = static_cast<int64_t>(d.count[0]) * d.count[1];
  if (n > kMaxPatches) return false;
  if (d.patches.Alloc(static_cast<int32_t>(n), true) == nullptr) return false;
  std::memset(d.patches.m_pData, 0, sizeof(OrvZColorPatch) * static_cast<size_t>(n));
  return true;
}

// One TargetColor= value into its cell; false when it cannot be taken.
bool TakeTarget(Description& d, const char* value) {
  while (*value == ' ' || *value == '\t') ++value;
  double weight = 1.0, a[3] = {0, 0, 0};
  int column = -1, row = -1;
  bool gray = false;
  if (strncasecmp(value, "GRAY", 4) == 0) {
    gray = true;
    if (std::sscanf(value + 4, "%*[ \t,]%d%*[ \t,]%d%*[ \t,]%lf%*[ \t,]%lf%*[ \t,]%lf", &column, &row, &a[0], &a[1],
                    &a[2]) != 5) {
      if (std::sscanf(value + 4, "%*[ \t,]%d%*[ \t,]%d%*[ \t,]%lf", &column, &row, &a[0]) != 3) return false;
      a[1] = a[2] = a[0];
    }
  } else if (std::sscanf(value, "%lf%*[ \t,]%d%*[ \t,]%d%*[ \t,]%lf%*[ \t,]%lf%*[ \t,]%lf", &weight, &column, &row,
                         &a[0], &a[1], &a[2]) != 6) {
    return false;
  }
  const int32_t columns = d.count[0], rows = d.count[1];
  if (column < 0 || column >= columns || row < 0 || row >= rows) return false;
  OrvZColorPatch& p = d.patches.m_pData[column + columns * row];
  p.Color[0] = a[2];
  p.Color[1] = a[1];
  p.Color[2] = a[0];
  p.Weight = weight;
  p.Gray = gray;
  const int64_t cx = d.topLeft[0] + (static_cast<int64_t>(d.bottomRight[0]) - d.topLeft[0]) * column / (columns - 1);
  const int64_t cy = d.topLeft[1] + (static_cast<int64_t>(d.bottomRight[1]) - d.topLeft[1]) * row / (rows - 1);
  const int64_t left = cx - d.size[0] / 2, top = cy - d.size[1] / 2;
  p.Rect[0] = Clamp32(left);
  p.Rect[1] = Clamp32(top);
  p.Rect[2] = Clamp32(left + d.size[0]);
  p.Rect[3] = Clamp32(top + d.size[1]);
  ++d.taken;
  return true;
}

// Converts x, y, Y references to the neutral-balanced scale (white at 2.55 Yw, Y 100 at 255).
bool ConvertCie(Description& d) {
  const int32_t n = d.patches.m_lCount;
  OrvZColorPatch* p = d.patches.m_pData;
  int32_t first = -1;
  for (int32_t i = 0; i < n; ++i) {
    if (p[i].Gray && (first < 0 || p[i].Color[0] > p[first].Color[0])) first = i;
  }
  if (first < 0) return false;
  int32_t white = -1;
  for (int32_t i = 0; i < n; ++i) {
    if (!p[i].Gray || i == first || !(p[i].Color[0] > 0.0)) continue;
    if (white < 0 || p[i].Color[0] > p[white].Color[0]) white = i;
  }
  if (white < 0) white = first;
  const double wxyY[3] = {p[white].Color[2], p[white].Color[1], p[white].Color[0]};
  double w[3];
  // A white without a positive X, Y and Z gives no scale; the reference colours are then unusable.
  if (OrvZColorCIE::xyYToXYZ(w, wxyY) != 0 || !(w[0] > 0.0) || !(w[1] > 0.0) || !(w[2] > 0.0)) return false;
  const double D = 2.55 * w[1] / w[0], E = 2.55 * w[1] / w[2];
  if (!std::isfinite(D) || !std::isfinite(E)) return false;
  for (int32_t i = 0; i < n; ++i) {
    const double xyY[3] = {p[i].Color[2], p[i].Color[1], p[i].Color[0]};
    double xyz[3];
    if (OrvZColorCIE::xyYToXYZ(xyz, xyY) != 0) return false;
    p[i].Color[0] = E * xyz[2];
    p[i].Color[1] = 2.55 * xyz[1];
    p[i].Color[2] = D * xyz[0];
  }
  d.whitePoint[0] = 100.0 * w[0] / w[1];
  d.whitePoint[1] = 100.0;
  d.whitePoint[2] = 100.0 * w[2] / w[1];
  const double m[3][3] = {{0, 0, 1.0 / E}, {0, 1.0 / 2.55, 0}, {1.0 / D, 0, 0}};
  std::memcpy(d.matrix, m, sizeof m);
  d.matrixSet = true;
  return true;
}

}  // namespace

int16_t OrvZColorChart::ReadDescription(OrvZColorChart* chart, OrvZStorage* storage) {
  if (chart == nullptr || storage == nullptr) return -1;
  OrvZStorageStrIO reader(storage, 1, false);
  const CLocaleScope numbers;
  Description d;
  OrvZString line;
  if (!reader.GetString(&line)) return -1;
  do {
    const char* text = line.GetString();
    if (text == nullptr) continue;
    const char* value;
    if (!d.targets) {
      if ((value = ValueOf(text, "ChartName=")) != nullptr) {
        d.name = value;
        continue;
      }
      if ((value = ValueOf(text, "ChartRect=")) != nullptr) {
        int r[4];
        if (std::sscanf(value, "%d%*[ \t,]%d%*[ \t,]%d%*[ \t,]%d", &r[0], &r[1], &r[2], &r[3]) != 4) return -1;
        std::copy(r, r + 4, d.rect);
        continue;
      }
      struct PairKey {
        const char* key;
        int32_t* pair;
      };
      const PairKey pairs[] = {{"PatchCount=", d.count},
                               {"PatchCenterTopLeft=", d.topLeft},
                               {"PatchCenterBottomRight=", d.bottomRight},
                               {"PatchWidthHeight=", d.size}};
      bool matched = false;
      for (const PairKey& k : pairs) {
        if ((value = ValueOf(text, k.key)) == nullptr) continue;
        if (!ReadPair(value, k.pair)) return -1;
        matched = true;
        break;
      }
      if (matched) continue;
    }
    if ((value = ValueOf(text, "TargetColor=")) != nullptr) {
      if (!d.targets) {
        d.targets = true;
        if (!StartGrid(d)) return -1;
      }
      if (!TakeTarget(d, value)) break;
      continue;
    }
    if ((value = ValueOf(text, "ColorSpace=")) != nullptr && strncasecmp(value, "CIExyY", 6) == 0) d.cie = true;
  } while (reader.GetString(&line));

  if (d.taken < 1) return -1;
  if (d.rect[2] <= d.rect[0] || d.rect[3] <= d.rect[1]) return -1;
  for (int32_t i = 0; i < d.patches.m_lCount; ++i) {
    const int32_t* r = d.patches.m_pData[i].Rect;
    if (static_cast<int64_t>(r[2]) - r[0] < 1 || static_cast<int64_t>(r[3]) - r[1] < 1) return -1;
  }
  if (d.cie && !ConvertCie(d)) return -1;

  chart->Name = d.name;
  std::memcpy(chart->ChartRect, d.rect, sizeof d.rect);
  SwapBlocks(chart->Patches, d.patches);
  chart->CIEReference = d.cie;
  if (d.cie) {
    std::memcpy(chart->WhitePoint, d.whitePoint, sizeof d.whitePoint);
    if (d.matrixSet) std::memcpy(chart->ReferenceMatrix, d.matrix, sizeof d.matrix);
  }
  return 0;
}

int16_t OrvZColorChart::ScanLine(OrvZColorChart* chart, const void* pixels) {
  if (chart == nullptr) return -1;
  const int32_t n = chart->GetScanCount();
  if (n <= 0) return -1;
  const int32_t y = chart->CurrentLine;
  const int64_t width = static_cast<int64_t>(chart->ScanArea[2]) - chart->ScanArea[0];
  const double e = std::floor(chart->ScanProfile.m_dMaxValue + 1e-10);
  OrvZColorProfile& profile = chart->ScanProfile;
  const bool matrix = profile.m_bConvMatrixUsed, output = profile.m_bNonlinear1Used;
  for (int32_t i = 0; pixels != nullptr && i < n; ++i) {
    OrvZColorPatchScan& record = chart->Scans.m_pData[i];
    if (y < record.Rect[1] || y >= record.Rect[3]) continue;
    const int64_t from = std::max<int64_t>(0, static_cast<int64_t>(record.Rect[0]) - chart->ScanArea[0]);
    const int64_t to = std::min<int64_t>(width, static_cast<int64_t>(record.Rect[2]) - chart->ScanArea[0]);
    for (int64_t x = from; x < to; ++x) {
      double s[3];
      if (chart->PixelBits == 32) {
        uint8_t px[4];
        std::memcpy(px, static_cast<const uint8_t*>(pixels) + 4 * x, 4);
        profile.ConvertPixels32(px, 1, matrix, output);
        for (int c = 0; c < 3; ++c) s[c] = px[c];
      } else {
        const uint16_t* words = static_cast<const uint16_t*>(pixels) + 4 * x;
        _ORVZPIXEL48 px{words[0], words[1], words[2]};
        profile.ConvertPixels48(&px, 1, matrix, output);
        s[0] = px.b;
        s[1] = px.g;
        s[2] = px.r;
      }
      if (s[0] < e && s[1] < e && s[2] < e) {
        record.AddSample(s[0], s[1], s[2]);
        ++record.SampleCount;
        for (int c = 0; c < 3; ++c) record.SampleSum[c] += s[c];
      } else {
        ++record.RejectCount;
      }
    }
  }
  ++chart->CurrentLine;
  return 0;
}

int16_t OrvZColorChart::WriteScanResult(const OrvZColorChart* chart, OrvZStorage* storage) {
  if (chart == nullptr || storage == nullptr) return -1;
  OrvZIniFileIOSection section;
  int32_t status = section.SetName("SCANRESULT");
  if (status != 0) return static_cast<int16_t>(status);
  const double* corners = &chart->ImageCorners[0][0];
  status = section.SetDoubles("SCANAREA", corners, 8);
  if (status != 0) return static_cast<int16_t>(status);
  const int32_t n = chart->GetScanCount();
  status = section.SetIntValue("SCANCNT", n);
  if (status != 0) return static_cast<int16_t>(status);
  for (int32_t j = 0; j < n; ++j) {
    const OrvZColorPatchScan& r = chart->Scans.m_pData[j];
    char key[32];
    std::snprintf(key, sizeof key, "PATCHSSCAN%03d", j);
    const double values[5] = {static_cast<double>(r.SampleCount), static_cast<double>(r.RejectCount), r.SampleSum[0],
                              r.SampleSum[1], r.SampleSum[2]};
    status = section.SetDoubles(key, values, 5);
    if (status != 0) return static_cast<int16_t>(status);
  }
  OrvZIniFileIO file;
  status = file.AddSection(&section, -1, true);
  if (status != 0) return static_cast<int16_t>(status);
  return static_cast<int16_t>(file.Write(storage, false));
}
