#include "OrvBasicLibs/OrvZ/OrvZCnvPolyLine.h"

#include "OrvBasicLibs/OrvZ/OrvZQuickSort.h"
#include "platform/Memory.h"

#include <cstring>
#include <utility>

namespace {

constexpr double kSameSpot = 1e-20;  // squared distance, relative to the point's squared length

bool SameSpot(const _ORVZVECTOR2& p, const _ORVZVECTOR2& q) {
  const double dx = q.x - p.x;
  const double dy = q.y - p.y;
  return dx * dx + dy * dy <= kSameSpot * (p.x * p.x + p.y * p.y);
}

// The library's quick sort keeps every cursor inside the block even when the order is inconsistent,
// as NaN coordinates read from a file make it; the C library's qsort promises nothing then.
class PointXSort : public OrvZQuickSort {
 public:
  int Compare(const void* a, const void* b) override { return OrvZCnvPolyLine::ComparePointX(a, b); }
};

}  // namespace

OrvZCnvPolyLine::OrvZCnvPolyLine() = default;

OrvZCnvPolyLine::OrvZCnvPolyLine(const OrvZCnvPolyLine& other) : OrvZObjContents(other) {
  if (SetPoints(other.Points, other.PointCount, false) == 0) {
    PointsKey = other.PointsKey;
    ContentKey = other.ContentKey;
  }
}

OrvZCnvPolyLine& OrvZCnvPolyLine::operator=(const OrvZCnvPolyLine& other) {
  if (this == &other) return *this;
  // Keys are copied only with the points they describe; a source this curve cannot store (a
  // single point) leaves it empty and without keys rather than with stale ones.
  if (SetPoints(other.Points, other.PointCount, false) == 0) {
    PointsKey = other.PointsKey;
    ContentKey = other.ContentKey;
  } else {
    Clear();
  }
  return *this;
}

OrvZCnvPolyLine::~OrvZCnvPolyLine() { FreeHeapPoints(); }

void OrvZCnvPolyLine::FreeHeapPoints() {
  if (Points != nullptr && Points != InlinePoints) platform::HeapFree(Points);
  Points = nullptr;
}

void OrvZCnvPolyLine::ResetDerivedState() {
  LastSegment.store(-1, std::memory_order_relaxed);
  SplineBuilt = false;
  PointsKey = OrvZCacheManKey();
  ContentKey = OrvZCacheManKey();
}

OrvZCacheManKey OrvZCnvPolyLine::GetCacheKeys() const {
  if (!HasKey(PointsKey) && PointCount > 0) {
    OrvZCacheManKey key;
    for (int32_t i = 0; i < PointCount; ++i) {
      key.AddDouble(Points[i].x);
      key.AddDouble(Points[i].y);
    }
    PointsKey = key;
  }
  OrvZCacheManKey copy;
  copy = PointsKey;
  return copy;
}

int16_t OrvZCnvPolyLine::SetPoints(const _ORVZVECTOR2* points, int32_t count, bool sort) {
  if (count < 0 || count == 1) return -1;
  return SetPointsInternal(points, count, sort);
}

int16_t OrvZCnvPolyLine::Clear() { return SetPoints(nullptr, 0, true); }

int OrvZCnvPolyLine::ComparePointX(const void* p, const void* q) {
  return static_cast<const _ORVZVECTOR2*>(p)->x > static_cast<const _ORVZVECTOR2*>(q)->x ? 1 : -1;
}

int16_t OrvZCnvPolyLine::SetPointsInternal(const _ORVZVECTOR2* points, int32_t count, bool sort) {
  if (count < 0) {
    PointsKey = OrvZCacheManKey();
    ContentKey = OrvZCacheManKey();
    return -1;
  }
  if (count > 0 && points == nullptr) return -1;
  if (count == 0) {
    FreeHeapPoints();
    PointCount = 0;
  } else if (count <= INLINE_POINT_COUNT) {
    // memmove: the points may be this curve's own.
    if (points != InlinePoints) std::memmove(InlinePoints, points, sizeof(_ORVZVECTOR2) * count);
    FreeHeapPoints();
    Points = InlinePoints;
    PointCount = count;
  } else if (points == Points && count == PointCount) {
    // Already in place.
  } else {
    _ORVZVECTOR2* store = Points;
    if (count != PointCount || Points == InlinePoints || Points == nullptr) {
      store = static_cast<_ORVZVECTOR2*>(platform::HeapAllocate(sizeof(_ORVZVECTOR2) * count));
      if (store == nullptr) return -1;
    }
    std::memmove(store, points, sizeof(_ORVZVECTOR2) * count);
    if (store != Points) FreeHeapPoints();
    Points = store;
    PointCount = count;
  }
  const int32_t n = PointCount;
  _ORVZVECTOR2* p = Points;
  if (sort && n >= 2) {
    bool ordered = true;
    for (int32_t i = 0; i + 1 < n && ordered; ++i) ordered = !(p[i].x > p[i + 1].x);
    if (!ordered) {
      if (n >= INLINE_POINT_COUNT) {
        PointXSort sorter;
        sorter.QuickSort(p, n, static_cast<int32_t>(sizeof(_ORVZVECTOR2)));
      } else {
        for (int32_t j = 0; j + 1 < n; ++j) {
          for (int32_t e = j + 1; e < n; ++e) {
            if (p[e].x < p[j].x) std::swap(p[e], p[j]);
          }
        }
      }
    }
  }
  if (n >= 2) {
    // Runs of equal x at the ends: a vertical step at an end would make the end value depend on
    // which point of the run a search lands on.
    int32_t leftEnd = 1;
    double low = p[0].y;
    while (leftEnd < n && p[leftEnd].x <= p[0].x) {
      if (p[leftEnd].y < low) low = p[leftEnd].y;
      ++leftEnd;
    }
    for (int32_t i = 1; i < leftEnd; ++i) p[i].y = low;
    int32_t rightStart = n - 2;
    double high = p[n - 1].y;
    while (rightStart >= 0 && p[rightStart].x >= p[n - 1].x) {
      if (p[rightStart].y > high) high = p[rightStart].y;
      --rightStart;
    }
    for (int32_t i = rightStart + 1; i <= n - 2; ++i) p[i].y = high;
  }
  ResetDerivedState();
  return 0;
}

double OrvZCnvPolyLine::GetLinear(const double& x, bool clamp) const {
  const int32_t n = PointCount;
  if (n < 2 || Points == nullptr) return x;
  const _ORVZVECTOR2* p = Points;
  if (clamp) {
    if (x < p[0].x) return p[0].y;
    if (x > p[n - 1].x) return p[n - 1].y;
  }
  int32_t lower = 0;
  int32_t upper = n - 2;
  const int32_t hint = LastSegment.load(std::memory_order_relaxed);
  int32_t i = hint;
  if (i < lower || i > upper) i = (n - 1) / 2;
  int32_t segment;
  for (;;) {
    if (x >= p[i].x) {
      if (i == upper || x < p[i + 1].x) {
        segment = i;
        break;
      }
      lower = i + 1;
      if (i + 1 == upper || x < p[i + 2].x) {
        segment = i + 1;
        break;
      }
      i = (upper + i + 2) / 2;
    } else {
      if (i <= lower) {
        segment = i;
        break;
      }
      upper = i - 1;
      if (x >= p[i - 1].x) {
        segment = i - 1;
        break;
      }
      i = (i - 1 + lower) / 2;
    }
  }
  // Stored only when it changes: threads sharing a curve would otherwise fight over its cache line.
  if (segment != hint) LastSegment.store(segment, std::memory_order_relaxed);
  const _ORVZVECTOR2& a = p[segment];
  const _ORVZVECTOR2& b = p[segment + 1];
  double y = b.x == a.x ? a.y : (b.y - a.y) * (x - a.x) / (b.x - a.x) + a.y;
  if (clamp) {
    if (y < 0.0) y = 0.0;
    if (y > 1.0) y = 1.0;
  }
  return y;
}

double OrvZCnvPolyLine::GetSpline(const double& x, double /*step*/, bool clamp) {
  const int32_t n = PointCount;
  if (n < 2 || Points == nullptr) return x;
  const _ORVZVECTOR2* p = Points;
  if (!SplineBuilt) {
    // Points on the spot of their predecessor would give a side of zero length.
    _ORVZVECTOR2* kept = static_cast<_ORVZVECTOR2*>(platform::HeapAllocate(sizeof(_ORVZVECTOR2) * n));
    if (kept != nullptr) {
      int32_t count = 0;
      kept[count++] = p[0];
      for (int32_t i = 1; i < n; ++i) {
        if (!SameSpot(p[i - 1], p[i])) kept[count++] = p[i];
      }
      SplineBuilt = Spline.SetOpen(kept, count, 0.01, 0) > 0;
      platform::HeapFree(kept);
    }
  }
  double y = 0.0;
  if (SplineBuilt) {
    if (clamp && x < p[0].x) {
      y = p[0].y;
    } else if (clamp && x > p[n - 1].x) {
      y = p[n - 1].y;
    } else {
      _ORVZVECTOR2 a = {0.0, 0.0};
      _ORVZVECTOR2 b = {0.0, 0.0};
      if (!Spline.GetYFromX(x, &y, nullptr, nullptr, &a, &b)) {
        y = b.x == a.x ? a.y : (b.y - a.y) * (x - a.x) / (b.x - a.x) + a.y;
      }
    }
  }
  if (clamp) {
    if (y < 0.0) y = 0.0;
    if (y > 1.0) y = 1.0;
  }
  return y;
}

bool OrvZCnvPolyLine::IsEqual(const OrvZCnvPolyLine& other) const {
  if (PointCount != other.PointCount) return false;
  for (int32_t i = 0; i < PointCount; ++i) {
    if (!SameSpot(Points[i], other.Points[i])) return false;
  }
  return true;
}

bool OrvZCnvPolyLine::IsMonotone() const {
  if (PointCount < 2) return true;
  const _ORVZVECTOR2* p = Points;
  if (p[1].y > p[0].y) {
    for (int32_t i = 0; i + 1 < PointCount; ++i) {
      if (!(p[i + 1].y > p[i].y)) return false;
    }
    return true;
  }
  for (int32_t i = 0; i + 1 < PointCount; ++i) {
    if (p[i + 1].y > p[i].y) return false;
  }
  return true;
}
