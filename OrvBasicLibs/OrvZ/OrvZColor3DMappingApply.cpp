// Application, smoothing and composition of OrvZColor3DMapping (see its header).
#include "OrvBasicLibs/OrvZ/OrvZColor3DMapping.h"

#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXRecursiveLocker.h"

#include <climits>
#include <cmath>
#include <memory>
#include <new>

namespace {

constexpr int64_t kFarDistance = 393216;  // 6 cells^2 in 1/65536 cell^2

bool NearlyEqual(double a, double b) {
  if (a == b) return true;
  const double scale = std::fabs(a) > std::fabs(b) ? std::fabs(a) : std::fabs(b);
  return std::fabs(a - b) <= 1e-10 * scale;
}

uint16_t GetChannel(const _ORVZPIXEL48& p, int32_t c) { return c == 0 ? p.b : (c == 1 ? p.g : p.r); }

void SetPixel(_ORVZPIXEL48& p, const int64_t v[3]) {
  uint16_t o[3];
  for (int32_t c = 0; c < 3; ++c) o[c] = static_cast<uint16_t>(v[c] < 0 ? 0 : (v[c] > 65535 ? 65535 : v[c]));
  p.b = o[0];
  p.g = o[1];
  p.r = o[2];
}

// The 32 neighbours of the smoothed paths: offsets from the cell's lower corner, and the axis whose
// offset is -1 or +2 (-1 for the eight cell corners).
struct Neighbour {
  int8_t d[3];
  int8_t axis;
};

struct NeighbourList {
  Neighbour n[32];
  constexpr NeighbourList() : n() {
    int32_t k = 0;
    for (int8_t z = 0; z < 2; ++z)
      for (int8_t y = 0; y < 2; ++y)
        for (int8_t x = 0; x < 2; ++x) n[k++] = Neighbour{{x, y, z}, -1};
    for (int8_t axis = 0; axis < 3; ++axis) {
      for (int8_t far : {int8_t{-1}, int8_t{2}}) {
        for (int8_t b = 0; b < 2; ++b) {
          for (int8_t a = 0; a < 2; ++a) {
            Neighbour v{{0, 0, 0}, axis};
            v.d[axis] = far;
            v.d[(axis + 1) % 3] = a;
            v.d[(axis + 2) % 3] = b;
            n[k++] = v;
          }
        }
      }
    }
  }
};
constexpr NeighbourList kNeighbours;

// W[i] = floor(exp(-(i / 256) / (2 sigma^2)) * 1024 + 0.5), saturated to 32 bits.
bool BuildWeights(OrvZBufferINT32S& weights, double sigma) {
  if (weights.Alloc(OrvZColor3DMapping::WEIGHT_COUNT, true) == nullptr) return false;
  for (int32_t i = 0; i < OrvZColor3DMapping::WEIGHT_COUNT; ++i) {
    const double w = std::floor(std::exp(-(i / 256.0) / (2.0 * sigma * sigma)) * 1024.0 + 0.5);
    weights.m_pData[i] = !(w >= INT32_MIN) ? 0 : (w > INT32_MAX ? INT32_MAX : static_cast<int32_t>(w));
  }
  return true;
}

// Squared distances (1/65536 cell^2) from fraction f to the grid lines at offsets -1, 0, +1, +2.
void FillDistances(int32_t* row, int32_t f) {
  row[0] = (f + 256) * (f + 256);
  row[1] = f * f;
  row[2] = (f - 256) * (f - 256);
  row[3] = (f - 512) * (f - 512);
}

// The weight table of the linear smoothed path. A table once published is never changed, so the
// threads that took it keep reading it while another width is built beside it.
struct SharedSmoothTables {
  OrvZBufferINT32S weights;
  int32_t distances[256][4];
  double sigma = 0.0;
};

OrvZSemaphoreX& SharedSmoothLock() {
  static OrvZSemaphoreX lock;
  return lock;
}

std::shared_ptr<const SharedSmoothTables>& SharedSmooth() {
  static std::shared_ptr<const SharedSmoothTables> tables;
  return tables;
}

// The grid coordinate (1/256 cell) of a channel coordinate split into base line and fraction.
struct Axis {
  int32_t base;
  int32_t fraction;
};

Axis Split(uint32_t c) { return Axis{static_cast<int32_t>(c >> 8), static_cast<int32_t>(c & 255)}; }

}  // namespace

int16_t OrvZColor3DMapping::Apply(const _ORVZPIXEL48* in, _ORVZPIXEL48* out, int32_t count, bool raw) {
  if (count <= 0) return 0;
  if (in == nullptr || out == nullptr) return -1;
  const OrvZColor3DLut* lut = GetLut();
  if (lut == nullptr || lut->GetPoints() == 0) return -1;
  if (!raw && InputMax == 0) return -1;
  if (OrvZColor3DMappingHighQuality && !raw) {
    if (NearlyEqual(Gamma, 1.0)) return ApplySmoothLinear(in, out, count);
    if (!Smoothing) return ApplyTrilinearGamma(in, out, count);
    return ApplySmoothGamma(in, out, count);
  }
  return ApplyTrilinearLinear(in, out, count, raw);
}

int16_t OrvZColor3DMapping::ApplyTrilinearLinear(const _ORVZPIXEL48* in, _ORVZPIXEL48* out, int32_t count, bool raw) {
  const OrvZColor3DLut* lut = GetLut();
  const int32_t n = lut->GetPoints();
  const uint64_t g = static_cast<uint64_t>(lut->GridMax);
  const _ORVZPIXEL48* grid = lut->GridPoints.m_pData;
  const uint64_t s = raw ? GRID_FULL_SCALE : InputMax;
  for (int32_t i = 0; i < count; ++i) {
    Axis a[3];
    for (int32_t c = 0; c < 3; ++c) {
      const uint64_t v = GetChannel(in[i], c);
      a[c] = Split(static_cast<uint32_t>(g * (v < s ? v : s) * 256 / s));
    }
    const int64_t fx = a[0].fraction, fy = a[1].fraction, fz = a[2].fraction;
    const int32_t base = a[0].base + n * (a[1].base + n * a[2].base);
    const _ORVZPIXEL48* e[2][2][2];  // [dz][dy][dx]
    for (int32_t dz = 0; dz < 2; ++dz)
      for (int32_t dy = 0; dy < 2; ++dy)
        for (int32_t dx = 0; dx < 2; ++dx) e[dz][dy][dx] = &grid[base + dx + n * (dy + n * dz)];
    int64_t result[3];
    for (int32_t k = 0; k < 3; ++k) {
      int64_t l[2];
      for (int32_t dz = 0; dz < 2; ++dz) {
        l[dz] = ((256 - fy) * ((256 - fx) * GetChannel(*e[dz][0][0], k) + fx * GetChannel(*e[dz][0][1], k)) +
                 fy * ((256 - fx) * GetChannel(*e[dz][1][0], k) + fx * GetChannel(*e[dz][1][1], k))) >>
                16;
      }
      const int64_t r = (fz * l[1] + (256 - fz) * l[0]) >> 8;
      result[k] = r * static_cast<int64_t>(s) / GRID_FULL_SCALE;
    }
    SetPixel(out[i], result);
  }
  return 0;
}

int16_t OrvZColor3DMapping::ApplyTrilinearGamma(const _ORVZPIXEL48* in, _ORVZPIXEL48* out, int32_t count) {
  if (ForwardGamma.m_pData == nullptr || InverseGamma.m_pData == nullptr) return -1;
  if (InverseGamma.m_lCount < INVERSE_GAMMA_COUNT) return -1;
  const OrvZColor3DLut* lut = GetLut();
  const int32_t n = lut->GetPoints();
  const uint32_t top = static_cast<uint32_t>(lut->GridMax) * 256;
  const int32_t lastInput = InputMax < ForwardGamma.m_lCount - 1 ? InputMax : ForwardGamma.m_lCount - 1;
  const _ORVZPIXEL48* grid = lut->GridPoints.m_pData;
  for (int32_t i = 0; i < count; ++i) {
    Axis a[3];
    for (int32_t c = 0; c < 3; ++c) {
      const int32_t v = GetChannel(in[i], c);
      const uint32_t coordinate = ForwardGamma.m_pData[v < lastInput ? v : lastInput];
      a[c] = Split(coordinate < top ? coordinate : top);
    }
    const int64_t fx = a[0].fraction, fy = a[1].fraction, fz = a[2].fraction;
    const int32_t base = a[0].base + n * (a[1].base + n * a[2].base);
    int64_t result[3];
    for (int32_t k = 0; k < 3; ++k) {
      int64_t y[2];
      for (int32_t dz = 0; dz < 2; ++dz) {
        const _ORVZPIXEL48* p = &grid[base + n * n * dz];
        y[dz] = ((256 - fy) * ((256 - fx) * GetChannel(p[0], k) + fx * GetChannel(p[1], k)) +
                 fy * ((256 - fx) * GetChannel(p[n], k) + fx * GetChannel(p[n + 1], k))) /
                256;
      }
      int64_t r = ((256 - fz) * y[0] + fz * y[1]) / 65536;
      if (r < 0) r = 0;
      if (r > GRID_FULL_SCALE) r = GRID_FULL_SCALE;
      result[k] = InverseGamma.m_pData[r];
    }
    SetPixel(out[i], result);
  }
  return 0;
}

int16_t OrvZColor3DMapping::ApplySmoothGamma(const _ORVZPIXEL48* in, _ORVZPIXEL48* out, int32_t count) {
  if (ForwardGamma.m_pData == nullptr || InverseGamma.m_pData == nullptr) return -1;
  if (InverseGamma.m_lCount < INVERSE_GAMMA_COUNT) return -1;
  if (SmoothWeights.m_pData == nullptr || SmoothWeights.m_lCount < WEIGHT_COUNT) return -1;
  for (const OrvZBufferINT32S& row : SmoothDistances) {
    if (row.m_pData == nullptr || row.m_lCount < 4) return -1;
  }
  const OrvZColor3DLut* lut = GetLut();
  const int32_t n = lut->GetPoints();
  const int32_t g = lut->GridMax;
  const uint32_t top = static_cast<uint32_t>(g) * 256;
  const int32_t outerFrom = OuterLayer ? g : g - 1;  // a base from which the +2 neighbour is replaced
  const int32_t lastInput = InputMax < ForwardGamma.m_lCount - 1 ? InputMax : ForwardGamma.m_lCount - 1;
  const _ORVZPIXEL48* grid = lut->GridPoints.m_pData;
  const int32_t* weights = SmoothWeights.m_pData;
  for (int32_t i = 0; i < count; ++i) {
    Axis a[3];
    for (int32_t c = 0; c < 3; ++c) {
      const int32_t v = GetChannel(in[i], c);
      const uint32_t coordinate = ForwardGamma.m_pData[v < lastInput ? v : lastInput];
      a[c] = Split(coordinate < top ? coordinate : top);
    }
    const int32_t* sd[3] = {SmoothDistances[a[0].fraction].m_pData, SmoothDistances[a[1].fraction].m_pData,
                            SmoothDistances[a[2].fraction].m_pData};
    int64_t num[3] = {0, 0, 0};
    int64_t den[3] = {0, 0, 0};
    for (const Neighbour& nb : kNeighbours.n) {
      const int64_t distance = int64_t{sd[0][nb.d[0] + 1]} + sd[1][nb.d[1] + 1] + sd[2][nb.d[2] + 1];
      if (distance >= kFarDistance) continue;
      const int64_t w = weights[distance >> 8];
      int32_t at[3] = {a[0].base + nb.d[0], a[1].base + nb.d[1], a[2].base + nb.d[2]};
      int32_t replaced = -1;
      if (nb.axis >= 0) {
        const int32_t axis = nb.axis;
        if (nb.d[axis] < 0 && a[axis].base == 0) {
          at[axis] = a[axis].base + 1;
          replaced = axis;
        } else if (nb.d[axis] > 1 && a[axis].base >= outerFrom) {
          at[axis] = a[axis].base;
          replaced = axis;
        }
      }
      const _ORVZPIXEL48& p = grid[at[0] + n * (at[1] + n * at[2])];
      for (int32_t k = 0; k < 3; ++k) {
        const int64_t sw = replaced == k ? -w : w;
        num[k] += sw * GetChannel(p, k);
        den[k] += sw;
      }
    }
    int64_t result[3];
    for (int32_t k = 0; k < 3; ++k) {
      int64_t t = 0;
      if (den[k] != 0) {
        t = (num[k] + (den[k] + 1) / 2) / den[k];
      } else {
        // No weight survived (a tiny width, or replaced points cancelling the others): the grid
        // point nearest to the position stands for the neighbourhood.
        int32_t at[3];
        for (int32_t c = 0; c < 3; ++c) at[c] = a[c].base + (a[c].fraction >= 128 ? 1 : 0);
        t = GetChannel(grid[at[0] + n * (at[1] + n * at[2])], k);
      }
      if (t < 0) t = 0;
      if (t > GRID_FULL_SCALE) t = GRID_FULL_SCALE;
      result[k] = InverseGamma.m_pData[t];
    }
    SetPixel(out[i], result);
  }
  return 0;
}

int16_t OrvZColor3DMapping::ApplySmoothLinear(const _ORVZPIXEL48* in, _ORVZPIXEL48* out, int32_t count) {
  std::shared_ptr<const SharedSmoothTables> tables;
  int32_t black[3];
  {
    OrvZSemaphoreXRecursiveLocker locker(&SharedSmoothLock(), 1328, "OrvZ/OrvZColor3DMapping");
    std::shared_ptr<const SharedSmoothTables>& shared = SharedSmooth();
    bool rebuilt = false;
    if (shared == nullptr || !NearlyEqual(shared->sigma, LINEAR_SMOOTH_SIGMA)) {
      auto built = std::make_shared<SharedSmoothTables>();
      if (!BuildWeights(built->weights, LINEAR_SMOOTH_SIGMA)) return -1;
      built->sigma = LINEAR_SMOOTH_SIGMA;
      for (int32_t f = 0; f < 256; ++f) FillDistances(built->distances[f], f);
      shared = built;
      rebuilt = true;
    }
    tables = shared;
    if (rebuilt || !BlackOffsetValid || BlackOffsetInputMax != InputMax) {
      BlackOffset[0] = BlackOffset[1] = BlackOffset[2] = 0;
      BlackOffsetValid = true;
      BlackOffsetInputMax = InputMax;
      const _ORVZPIXEL48 black0{0, 0, 0};
      _ORVZPIXEL48 mapped{0, 0, 0};
      ApplySmoothLinear(&black0, &mapped, 1);
      BlackOffset[0] = mapped.b;
      BlackOffset[1] = mapped.g;
      BlackOffset[2] = mapped.r;
    }
    black[0] = BlackOffset[0];
    black[1] = BlackOffset[1];
    black[2] = BlackOffset[2];
  }

  const OrvZColor3DLut* lut = GetLut();
  const int32_t n = lut->GetPoints();
  const int32_t g = lut->GridMax;
  const _ORVZPIXEL48* grid = lut->GridPoints.m_pData;
  const int32_t* weights = tables->weights.m_pData;
  const uint64_t s = InputMax;
  for (int32_t i = 0; i < count; ++i) {
    Axis a[3];
    for (int32_t c = 0; c < 3; ++c) {
      const uint64_t v = GetChannel(in[i], c);
      a[c] = Split(static_cast<uint32_t>(static_cast<uint64_t>(g) * (v < s ? v : s) * 256 / s));
    }
    const int32_t* sd[3] = {tables->distances[a[0].fraction], tables->distances[a[1].fraction],
                            tables->distances[a[2].fraction]};
    int64_t num[3] = {0, 0, 0};
    int64_t den = 0;
    for (const Neighbour& nb : kNeighbours.n) {
      const int64_t distance = int64_t{sd[0][nb.d[0] + 1]} + sd[1][nb.d[1] + 1] + sd[2][nb.d[2] + 1];
      if (distance >= kFarDistance) continue;
      const int64_t w = weights[distance >> 8];
      int32_t at[3] = {a[0].base + nb.d[0], a[1].base + nb.d[1], a[2].base + nb.d[2]};
      if (nb.axis >= 0) {
        const int32_t axis = nb.axis;
        if (nb.d[axis] < 0 && a[axis].base == 0) at[axis] = a[axis].base;
        if (nb.d[axis] > 1 && a[axis].base >= g - 1) at[axis] = a[axis].base + 1;
      }
      const _ORVZPIXEL48& p = grid[at[0] + n * (at[1] + n * at[2])];
      num[0] += w * p.b;
      num[1] += w * p.g;
      num[2] += w * p.r;
      den += w;
    }
    int64_t result[3];
    for (int32_t k = 0; k < 3; ++k) {
      int64_t t = 0;
      if (den != 0) {
        t = (num[k] + (den + 1) / 2) / den;
      } else {
        int32_t at[3];
        for (int32_t c = 0; c < 3; ++c) at[c] = a[c].base + (a[c].fraction >= 128 ? 1 : 0);
        t = GetChannel(grid[at[0] + n * (at[1] + n * at[2])], k);
      }
      result[k] = (t * static_cast<int64_t>(s) + 10000) / GRID_FULL_SCALE - black[k];
    }
    SetPixel(out[i], result);
  }
  return 0;
}

int16_t OrvZColor3DMapping::SetSmoothing(double sigma) {
  if (std::fabs(sigma) <= 1e-10) {
    Smoothing = false;
    Sigma = sigma;
    return 0;
  }
  if (SmoothWeights.m_pData != nullptr && NearlyEqual(sigma, Sigma)) return 0;
  if (!BuildWeights(SmoothWeights, sigma)) return -1;
  Sigma = sigma;
  Smoothing = true;
  for (int32_t f = 0; f < 256; ++f) {
    if (SmoothDistances[f].Alloc(4, true) == nullptr) return -1;
    FillDistances(SmoothDistances[f].m_pData, f);
  }
  return 0;
}

int16_t OrvZColor3DMapping::Compose(OrvZColor3DMapping& first, OrvZColor3DMapping& second) {
  OrvZColor3DLut* target = GetLut();
  const OrvZColor3DLut* source = first.GetLut();
  if (target == nullptr || source == nullptr) return -1;
  const int32_t n = target->GetPoints();
  if (n == 0 || source->GetPoints() != n) return -1;
  const int16_t status = second.Apply(source->GridPoints.m_pData, target->GridPoints.m_pData, n * n * n, true);
  if (status != 0) return status;
  OrvZCacheManKey k1;
  OrvZCacheManKey k2;
  first.GetCacheManKey(&k1);
  second.GetCacheManKey(&k2);
  k1.AddKey(k2);
  CacheKey = k1;
  return 0;
}
