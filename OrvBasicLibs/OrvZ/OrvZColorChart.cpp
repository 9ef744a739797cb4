#include "OrvBasicLibs/OrvZ/OrvZColorChart.h"

#include "OrvE/PlaneProjection.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// floor(x + 0.5) held inside the 32-bit range (corner points far outside the image, or a
// degenerate view, must not turn into undefined conversions).
int32_t Round(double x) {
  const double r = std::floor(x + 0.5);
  if (!(r > INT32_MIN)) return INT32_MIN;
  if (r >= INT32_MAX) return INT32_MAX;
  return static_cast<int32_t>(r);
}

bool CopyBuffer(OrvZBuffer<OrvZColorPatch>& to, const OrvZBuffer<OrvZColorPatch>& from) {
  const int32_t n = from.UsedOrCount();
  if (to.Alloc(n, true) == nullptr && n > 0) return false;
  if (n > 0) std::memcpy(to.m_pData, from.m_pData, sizeof(OrvZColorPatch) * static_cast<size_t>(n));
  return true;
}

bool CopyBuffer(OrvZBuffer<OrvZColorPatchScan>& to, const OrvZBuffer<OrvZColorPatchScan>& from) {
  const int32_t n = from.UsedOrCount();
  if (to.Alloc(n, true) == nullptr && n > 0) return false;
  if (n > 0) std::memcpy(to.m_pData, from.m_pData, sizeof(OrvZColorPatchScan) * static_cast<size_t>(n));
  return true;
}

}  // namespace

OrvZColorChart::OrvZColorChart()
    : ChartRect{},
      CIEReference(false),
      WhitePoint{},
      ReferenceMatrix{},
      PixelBits(0),
      CurrentLine(0),
      ScanArea{},
      ImageCorners{} {}

OrvZColorChart::~OrvZColorChart() = default;

int16_t OrvZColorChart::Copy(const OrvZColorChart& other) {
  if (this == &other) return 0;
  Name = other.Name;
  std::memcpy(ChartRect, other.ChartRect, sizeof ChartRect);
  if (!CopyBuffer(Patches, other.Patches)) return -1;
  CIEReference = other.CIEReference;
  std::memcpy(WhitePoint, other.WhitePoint, sizeof WhitePoint);
  std::memcpy(ReferenceMatrix, other.ReferenceMatrix, sizeof ReferenceMatrix);
  if (!CopyBuffer(Scans, other.Scans)) return -1;
  PixelBits = other.PixelBits;
  ScanProfile = other.ScanProfile;
  CurrentLine = other.CurrentLine;
  std::memcpy(ScanArea, other.ScanArea, sizeof ScanArea);
  std::memcpy(ImageCorners, other.ImageCorners, sizeof ImageCorners);
  return 0;
}

int16_t OrvZColorChart::Place(const int32_t area[4], const double corners[4][2], int32_t pixelBits,
                              const OrvZColorProfile* profile) {
  const int32_t n = Patches.UsedOrCount();
  if ((pixelBits != 32 && pixelBits != 64) || n <= 0 || Patches.m_pData == nullptr) return -1;
  if (Scans.Alloc(n, true) == nullptr) return -1;
  PixelBits = pixelBits;
  if (profile != nullptr) {
    ScanProfile = *profile;
    ScanProfile.ResetMatrixAndWhite();
    ScanProfile.ResetNonlinear1();
  } else {
    ScanProfile.Reset();
  }
  std::memcpy(ScanArea, area, sizeof ScanArea);
  CurrentLine = area[1];
  for (int32_t i = 0; i < n; ++i) {
    static_cast<OrvZColorPatch&>(Scans.m_pData[i]) = Patches.m_pData[i];
    Scans.m_pData[i].ResetMeasurement();
  }
  const double l = ChartRect[0], t = ChartRect[1], r = ChartRect[2], b = ChartRect[3];
  const double chartCorners[4][2] = {{l, t}, {r, t}, {r, b}, {l, b}};
  std::memcpy(ImageCorners, corners, sizeof ImageCorners);
  PlaneProjection transform;
  const int16_t status = transform.Set(chartCorners, corners);
  if (status != 0) return status;
  for (int32_t i = 0; i < n; ++i) {
    OrvZColorPatchScan& record = Scans.m_pData[i];
    const int32_t pl = record.Rect[0], pt = record.Rect[1], pr = record.Rect[2], pb = record.Rect[3];
    double x0, y0, x1, y1;
    transform.Map(pl, pt, &x0, &y0);
    transform.Map(pr, pb, &x1, &y1);
    const double imageDiagonal = std::hypot(x0 - x1, y0 - y1);
    const double chartDiagonal = std::hypot(static_cast<double>(pr) - pl, static_cast<double>(pb) - pt);
    const double scale = chartDiagonal > 0.0 ? imageDiagonal / chartDiagonal : 0.0;
    const int32_t w = std::max(3, Round((static_cast<double>(pr) - pl) * scale));
    const int32_t h = std::max(3, Round((static_cast<double>(pb) - pt) * scale));
    double cx, cy;
    const int64_t midX = pl + (static_cast<int64_t>(pr) - pl) / 2, midY = pt + (static_cast<int64_t>(pb) - pt) / 2;
    transform.Map(static_cast<double>(midX), static_cast<double>(midY), &cx, &cy);
    const int64_t left = static_cast<int64_t>(Round(cx)) - w / 2;
    const int64_t top = static_cast<int64_t>(Round(cy)) - h / 2;
    auto clamp32 = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    record.Rect[0] = clamp32(left);
    record.Rect[1] = clamp32(top);
    record.Rect[2] = clamp32(left + w);
    record.Rect[3] = clamp32(top + h);
  }
  return 0;
}

int16_t OrvZColorChart::DropUndersampled() {
  const int32_t n = GetScanCount();
  for (int32_t i = 0; i < n; ++i) {
    OrvZColorPatchScan& record = Scans.m_pData[i];
    const int64_t area = (static_cast<int64_t>(record.Rect[3]) - record.Rect[1]) *
                         (static_cast<int64_t>(record.Rect[2]) - record.Rect[0]) * 9 / 10;
    if (record.SampleCount < area) record.SampleCount = 0;
  }
  return 0;
}

int16_t OrvZColorChart::GetScan(OrvZColorPatchScan* out, int32_t i) const {
  if (out == nullptr || i < 0 || i >= GetScanCount()) return -1;
  *out = Scans.m_pData[i];
  return 0;
}

int32_t OrvZColorChart::GetScanCount() const { return Scans.m_pData != nullptr ? Scans.UsedOrCount() : 0; }
