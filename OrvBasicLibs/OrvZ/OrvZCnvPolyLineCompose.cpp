// Composition of tone curves and of gain curves into one curve whose points are exactly the break
// points of the chain, so that straight-line evaluation of the result equals evaluating the chain.
// Results are shared through the curve cache under keys made from both inputs' content keys.
#include "OrvBasicLibs/OrvZ/OrvZCnvPolyLine.h"
#include "OrvBasicLibs/OrvZ/OrvZCnvPolyLineCache.h"
#include "OrvBasicLibs/OrvZ/OrvZNumeric.h"

#include "platform/Memory.h"

#include <cmath>
#include <cstdint>

namespace {

// The key of a composition of two content-keyed curves; no key when either has none.
OrvZCacheManKey PairKey(const OrvZCacheManKey& first, const OrvZCacheManKey& second, uint32_t code) {
  OrvZCacheManKey key;
  if (!OrvZCnvPolyLine::HasKey(first) || !OrvZCnvPolyLine::HasKey(second)) return key;
  key = first;
  key.Add(second.m_key1.m_ulKey);
  key.Add(second.m_key2.m_ulKey);
  key.Add(code);
  return key;
}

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

}  // namespace

OrvZCnvPolyLine OrvZCnvPolyLine::Compose(const OrvZCnvPolyLine& s) const {
  OrvZCnvPolyLine p;
  const OrvZCnvPolyLine& r = *this;
  if (r.PointCount < 2) {
    if (s.PointCount >= 2) p = s;
    return p;
  }
  if (s.PointCount < 2) {
    p = r;
    return p;
  }
  OrvZCnvPolyLineCacheUse cache(PairKey(r.ContentKey, s.ContentKey, KEY_COMPOSE));
  if (cache.TakeHit(p)) return p;
  PointArray work(static_cast<int64_t>(r.PointCount) + s.PointCount);
  if (work.Get() == nullptr) return p;
  _ORVZVECTOR2* out = work.Get();
  int32_t count = 0;
  for (int32_t i = 0; i < s.PointCount; ++i) out[count++] = {s.Points[i].x, r.GetLinear(s.Points[i].y, false)};
  OrvZCnvPolyLine inverse;
  if (inverse.SetInverse(s) != 0) return p;
  const double first = inverse.GetLinear(r.Points[0].x, false);
  if (!OrvZDoubleIsEqual(first, s.Points[0].x)) out[count++] = {first, r.Points[0].y};
  const double last = inverse.GetLinear(r.Points[r.PointCount - 1].x, false);
  for (int32_t i = 1; i + 1 < r.PointCount; ++i) {
    out[count++] = {inverse.GetLinear(r.Points[i].x, false), r.Points[i].y};
  }
  if (!OrvZDoubleIsEqual(last, s.Points[s.PointCount - 1].x)) out[count++] = {last, r.Points[r.PointCount - 1].y};
  if (p.SetPointsInternal(out, count, true) != 0) return p;
  cache.Store(p);
  return p;
}

int16_t OrvZCnvPolyLine::ComposeGain(OrvZCnvPolyLine* result, const OrvZCnvPolyLine& a, const OrvZCnvPolyLine& b) {
  if (result == nullptr) return -1;
  if (a.PointCount < 2 || a.Points == nullptr) {
    *result = b;
    return 0;
  }
  if (b.PointCount < 2 || b.Points == nullptr) {
    *result = a;
    return 0;
  }
  OrvZCnvPolyLineCacheUse cache(PairKey(a.ContentKey, b.ContentKey, KEY_COMPOSE_GAIN));
  if (cache.TakeHit(*result)) return 0;
  PointArray work(static_cast<int64_t>(a.PointCount) + b.PointCount);
  if (work.Get() == nullptr) return -1;
  _ORVZVECTOR2* absolute = work.Get();
  for (int32_t i = 0; i < a.PointCount; ++i) {
    const _ORVZVECTOR2& g = a.Points[i];
    absolute[i] = {g.x, g.x * (1.0 + g.y)};
  }
  OrvZCnvPolyLine first;
  int16_t status = first.SetPointsInternal(absolute, a.PointCount, false);
  if (status != 0) return status;
  for (int32_t i = 0; i < b.PointCount; ++i) {
    const _ORVZVECTOR2& g = b.Points[i];
    absolute[i] = {g.x, g.x * (1.0 + g.y)};
  }
  OrvZCnvPolyLine second;
  status = second.SetPointsInternal(absolute, b.PointCount, false);
  if (status != 0) return status;
  OrvZCnvPolyLine composed = first.Compose(second);
  if (composed.PointCount < 2 || !(std::fabs(composed.Points[0].x) <= 1e-10)) return -1;
  composed.Points[0] = {0.0, 0.0};
  for (int32_t i = 1; i < composed.PointCount; ++i) {
    const _ORVZVECTOR2 q = composed.Points[i];
    composed.Points[i] = {q.x, (q.y - q.x) / q.x};
  }
  status = result->SetPoints(composed.Points, composed.PointCount, false);
  if (status == 0) cache.Store(*result);
  return status;
}

int16_t OrvZCnvPolyLine::SetComposedWithInverse(OrvZCnvPolyLine* destination, const OrvZCnvPolyLine& b,
                                                const OrvZCnvPolyLine& a) {
  if (destination == nullptr) return -1;
  OrvZCnvPolyLine inverse;
  const int16_t status = inverse.SetInverse(a);
  if (status != 0) return status;
  *destination = inverse.Compose(b);
  return 0;
}
