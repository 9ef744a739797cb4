// Curves derived from a curve: scaling, the odds transform, inversion, thinning and smoothing.
// Inversion, thinning and smoothing go through the curve cache under their recipe keys.
#include "OrvBasicLibs/OrvZ/OrvZCnvPolyLine.h"
#include "OrvBasicLibs/OrvZ/OrvZCnvPolyLineCache.h"
#include "OrvBasicLibs/OrvZ/OrvZNumeric.h"

#include "platform/Memory.h"

#include <cmath>
#include <cstdint>

namespace {

// A heap work array of points, freed at scope end.
class PointArray {
 public:
  explicit PointArray(int64_t count)
      : m_points(count > 0 && count <= INT32_MAX
                     ? static_cast<_ORVZVECTOR2*>(platform::HeapAllocate(sizeof(_ORVZVECTOR2) * count))
                     : nullptr) {}
  ~PointArray() { platform::HeapFree(m_points); }
  PointArray(const PointArray&) = delete;
  PointArray& operator=(const PointArray&) = delete;
  _ORVZVECTOR2* Get() const { return m_points; }

 private:
  _ORVZVECTOR2* m_points;
};

// The recipe key that starts from a curve's content key; no key when that has none.
OrvZCacheManKey KeyFrom(const OrvZCacheManKey& start) {
  OrvZCacheManKey key;
  if (OrvZCnvPolyLine::HasKey(start)) key = start;
  return key;
}

}  // namespace

int16_t OrvZCnvPolyLine::SetScaled(const OrvZCnvPolyLine& source, double fx, double fy) {
  if (source.PointCount < 2) return Clear();
  const int32_t n = source.PointCount;
  PointArray work(n);
  if (work.Get() == nullptr) return -1;
  for (int32_t i = 0; i < n; ++i) {
    const _ORVZVECTOR2& p = source.Points[fx > 0.0 ? i : n - 1 - i];
    work.Get()[i] = {fx * p.x, fy * p.y};
  }
  return SetPoints(work.Get(), n, false);
}

int16_t OrvZCnvPolyLine::SetOddsScaled(const OrvZCnvPolyLine& source, double k) {
  if (source.PointCount < 2) return Clear();
  const int32_t n = source.PointCount;
  PointArray work(n);
  if (work.Get() == nullptr) return -1;
  for (int32_t i = 0; i < n; ++i) {
    const _ORVZVECTOR2& p = source.Points[i];
    work.Get()[i] = {p.x, 1.0 / ((1.0 / p.y - 1.0) * k + 1.0)};
  }
  return SetPoints(work.Get(), n, false);
}

int16_t OrvZCnvPolyLine::SetInverse(const OrvZCnvPolyLine& source) {
  if (source.PointCount < 2) return Clear();
  OrvZCacheManKey key = KeyFrom(source.ContentKey);
  if (HasKey(key)) key.Add(KEY_INVERSE);
  OrvZCnvPolyLineCacheUse cache(key);
  if (cache.TakeHit(*this)) return 0;
  // The source may be this curve: it is read completely before anything is stored.
  const int32_t n = source.PointCount;
  PointArray work(n);
  if (work.Get() == nullptr) return -1;
  for (int32_t i = 0; i < n; ++i) work.Get()[i] = {source.Points[i].y, source.Points[i].x};
  const int16_t status = SetPoints(work.Get(), n, true);
  if (status == 0) cache.Store(*this);
  return status;
}

int16_t OrvZCnvPolyLine::Simplify(double tolerance) {
  if (PointCount < 5 || !(tolerance > 0.0)) return 0;
  OrvZCacheManKey key = KeyFrom(ContentKey);
  if (HasKey(key)) {
    key.AddDouble(tolerance);
    key.Add(KEY_SIMPLIFY);
  }
  OrvZCnvPolyLineCacheUse cache(key);
  if (cache.TakeHit(*this)) return 0;
  const int32_t n = PointCount;
  const _ORVZVECTOR2* p = Points;
  PointArray work(n);
  if (work.Get() == nullptr) return -1;
  _ORVZVECTOR2* out = work.Get();
  int32_t count = 0;
  out[count++] = p[0];
  out[count++] = p[1];
  int32_t s = 2;
  while (s < n - 2) {
    const _ORVZVECTOR2 anchor = p[s - 1];
    int32_t e = s + 1;
    for (;; ++e) {
      if (e >= n - 2) break;
      bool fails = false;
      for (int32_t m = s; m < e && !fails; ++m) {
        const double line =
            p[e].x == anchor.x ? anchor.y : anchor.y + (p[m].x - anchor.x) * (p[e].y - anchor.y) / (p[e].x - anchor.x);
        fails = !(std::fabs(line - p[m].y) < tolerance);
      }
      if (fails) break;
    }
    out[count++] = p[e - 1];
    s = e;
  }
  for (int32_t i = s; i < n; ++i) out[count++] = p[i];
  if (count == n) {
    // Nothing removed: the curve keeps its keys, and a new element receives it as it is.
    cache.Store(*this, false);
    return 0;
  }
  const int16_t status = SetPoints(out, count, false);
  if (status == 0) cache.Store(*this);
  return status;
}

int16_t OrvZCnvPolyLine::Smooth(double window, double step, double tolerance) {
  if (PointCount < 2) return 0;
  OrvZCacheManKey key = KeyFrom(ContentKey);
  if (HasKey(key)) {
    key.AddDouble(window);
    key.AddDouble(step);
    key.AddDouble(tolerance);
    key.Add(KEY_SMOOTH);
  }
  OrvZCnvPolyLineCacheUse cache(key);
  if (cache.TakeHit(*this)) return 0;
  const double start = Points[0].x - window;
  const double end = Points[PointCount - 1].x + window + step / 2.0;
  const int32_t n = OrvZCeilToInt((end - start) / step - 1e-10);
  if (n < 2) return 0;
  PointArray work(static_cast<int64_t>(n) + 1);
  if (work.Get() == nullptr) return -1;
  int32_t count = 0;
  for (double x = start; x < end && count <= n; x += step) {
    const double sum = GetLinear(x - window / 2.0, false) + GetLinear(x - window / 4.0, false) + GetLinear(x, false) +
                       GetLinear(x + window / 4.0, false) + GetLinear(x + window / 2.0, false);
    work.Get()[count++] = {x, sum / 5.0};
  }
  int16_t status = SetPoints(work.Get(), count, false);
  if (status != 0) return status;
  status = Simplify(tolerance);
  if (status != 0) return status;
  cache.Store(*this);
  return 0;
}
