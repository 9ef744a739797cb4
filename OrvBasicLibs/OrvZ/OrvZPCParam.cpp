#include "OrvBasicLibs/OrvZ/OrvZPCParam.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// Relative tolerance of the reference point, on squared distances: about 1e-10 of the point's
// distance from the origin.
constexpr double kRefPointTolerance = 1e-20;

bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// Equal values (so 0 and -0 too), or the very same bits (so a NaN equals its own copies).
bool SameValue(double a, double b) { return a == b || SameBits(a, b); }

// Nearly the same point: the squared distance is within the tolerance of the larger squared norm.
// Measured on the larger of the two, the answer does not depend on which point comes first.
bool NearlySamePoint(const _ORVZVECTOR2& p, const _ORVZVECTOR2& q) {
  if (SameBits(p.x, q.x) && SameBits(p.y, q.y)) return true;
  const double dx = p.x - q.x;
  const double dy = p.y - q.y;
  const double distance = dx * dx + dy * dy;
  // NaN or infinite coordinates: no tolerance can relate them (an infinite norm would accept any
  // distance).
  if (!std::isfinite(distance)) return false;
  const double scale = std::max(p.x * p.x + p.y * p.y, q.x * q.x + q.y * q.y);
  return scale * kRefPointTolerance >= distance;
}

bool SameStroke(const OrvZPCParam::OrvZPCParam4BrushStroke& a, const OrvZPCParam::OrvZPCParam4BrushStroke& b) {
  if (a.m_lMode != b.m_lMode || a.m_lSize != b.m_lSize || a.m_lEdge != b.m_lEdge || a.m_lRecord != b.m_lRecord) {
    return false;
  }
  const int32_t n = a.m_bufPoints.UsedOrCount();
  if (n != b.m_bufPoints.UsedOrCount()) return false;
  for (int32_t i = 0; i < n; ++i) {
    if (!(a.m_bufPoints.m_pData[i] == b.m_bufPoints.m_pData[i])) return false;
  }
  return true;
}

// Index lookups move a list's cached position, which is bookkeeping even for a record read
// through a const reference (the typed lists' own equality does the same).
template <class T>
OrvZListTemplate<T>& Cursor(const OrvZListTemplate<T>& list) {
  return const_cast<OrvZListTemplate<T>&>(list);
}

}  // namespace

bool OrvZPCParam::operator==(const OrvZPCParam& other) const {
  if (m_lAreaNo != other.m_lAreaNo || m_lGroupNo != other.m_lGroupNo || m_bAreaEnable != other.m_bAreaEnable ||
      !(m_rcRect == other.m_rcRect) || m_lMode != other.m_lMode || m_lWBHue != other.m_lWBHue ||
      m_lEdge != other.m_lEdge || !(m_rcBrushDisp == other.m_rcBrushDisp) || m_bInvert != other.m_bInvert ||
      m_bSelHueEnable != other.m_bSelHueEnable || m_lBlur != other.m_lBlur ||
      !std::equal(std::begin(m_lRuntime), std::end(m_lRuntime), std::begin(other.m_lRuntime))) {
    return false;
  }
  if (!SameValue(m_dRot, other.m_dRot) || !SameValue(m_dHue, other.m_dHue) ||
      !SameValue(m_dSaturation, other.m_dSaturation) || !SameValue(m_dLightness, other.m_dLightness) ||
      !SameValue(m_dWBSaturation, other.m_dWBSaturation) || !SameValue(m_dContrast, other.m_dContrast) ||
      !SameValue(m_dContrastCenter, other.m_dContrastCenter) || !SameValue(m_dContrastGamma, other.m_dContrastGamma) ||
      !SameValue(m_dWBGainA, other.m_dWBGainA) || !SameValue(m_dWBGainB, other.m_dWBGainB) ||
      !SameValue(m_dSelHueCenter, other.m_dSelHueCenter) || !SameValue(m_dSelHueRange, other.m_dSelHueRange) ||
      !SameValue(m_dRuntime, other.m_dRuntime)) {
    return false;
  }
  OrvZListTemplate<OrvZPCParam4BrushStroke>& strokes = Cursor(m_listStrokes);
  OrvZListTemplate<OrvZPCParam4BrushStroke>& otherStrokes = Cursor(other.m_listStrokes);
  const int32_t count = strokes.GetCount();
  if (count != otherStrokes.GetCount()) return false;
  for (int32_t i = 0; i < count; ++i) {
    const OrvZPCParam4BrushStroke* a = strokes.GetAt(i);
    const OrvZPCParam4BrushStroke* b = otherStrokes.GetAt(i);
    if (a == nullptr || b == nullptr) {
      if (a != b) return false;
    } else if (!SameStroke(*a, *b)) {
      return false;
    }
  }
  if (!(m_listPolygon == other.m_listPolygon)) return false;
  return NearlySamePoint(m_vRefPoint, other.m_vRefPoint);
}
