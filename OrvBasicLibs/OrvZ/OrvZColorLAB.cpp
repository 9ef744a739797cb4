#include "OrvBasicLibs/OrvZ/OrvZColorLAB.h"

#include "OrvBasicLibs/OrvZ/OrvZColorCIE.h"
#include "OrvBasicLibs/OrvZ/OrvZColorSoftClip.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXRecursiveLocker.h"
#include "OrvE/OrvEFixedPoint.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr const char* kSourceFile = "OrvBasicLibs/OrvZ/OrvZColorLAB";
constexpr int16_t kSingular = -10101;

// The constants of the CIE formulas, as OrvZColorCIE uses them.
constexpr double kEpsilon = 0.008856;
constexpr double kSlope = 7.78703703028514;
constexpr double kOffset = 0.13793103448275862;
constexpr double kCubeRootEpsilon = 0.2068930344229638;
constexpr double kThird = 0.3333333333333333;
constexpr double kKappa = 903.296295513077;
constexpr int32_t kBackwardCount = 76800;

double F(double t) { return t > kEpsilon ? std::pow(t, kThird) : kSlope * t + kOffset; }
double G(double f) { return f > kCubeRootEpsilon ? f * f * f : (f - kOffset) / kSlope; }

int32_t Saturate32(double x) {
  if (!(x > INT32_MIN)) return std::isnan(x) ? 0 : INT32_MIN;
  return x >= static_cast<double>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(x);
}
uint16_t Word(double x) {
  const double r = std::floor(x + 0.5);
  if (!(r > 0.0)) return 0;
  return r >= 65535.0 ? 65535 : static_cast<uint16_t>(r);
}
int16_t Signed16(int32_t v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

// The row-wise relative test: each row of `a` within 1e-10 of its length from the row of `b`.
bool SameRows(const double a[3][3], const double b[3][3]) {
  for (int r = 0; r < 3; ++r) {
    double distance = 0.0;
    double length = 0.0;
    for (int c = 0; c < 3; ++c) {
      distance += (a[r][c] - b[r][c]) * (a[r][c] - b[r][c]);
      length += a[r][c] * a[r][c];
    }
    if (std::sqrt(distance) > 1e-10 * std::sqrt(length)) return false;
  }
  return true;
}

// Row `i` of a fixed-point matrix applied to (v0, v1, v2): 32-bit when every input is within its
// limit, else 64-bit and saturated.
int32_t ApplyRow(const int32_t* m, int i, int32_t v0, int32_t v1, int32_t v2, bool narrow) {
  const int32_t* row = m + 3 * i;
  if (narrow) return row[0] * v0 + row[1] * v1 + row[2] * v2;
  const int64_t wide =
      static_cast<int64_t>(row[0]) * v0 + static_cast<int64_t>(row[1]) * v1 + static_cast<int64_t>(row[2]) * v2;
  return static_cast<int32_t>(std::clamp<int64_t>(wide, INT32_MIN, INT32_MAX));
}

OrvZSemaphoreX& BuildLock() {
  static OrvZSemaphoreX lock;
  return lock;
}

}  // namespace

OrvZCacheMan<OrvZColorLAB>& ColorLABCache() {
  static OrvZCacheMan<OrvZColorLAB> cache;
  return cache;
}

OrvZColorLAB::OrvZColorLAB()
    : m_dRGBToXYZ{},
      m_dWhitexyY{0.3127, 0.329, 0.0},
      m_bClipUsed(false),
      m_lClipParam1(0),
      m_lClipParam2(0),
      m_lClipWeight1(256),
      m_lClipWeight2(256),
      m_dXYZToRGB{},
      m_dWhiteXYZ{},
      m_lLastIndex(-1),
      m_lInvLastIndex(-1),
      m_lRGBToXYZFixed{},
      m_lXYZToRGBFixed{} {
  double primaries[6];
  double white[2];
  if (OrvZColorCIE::GetSRGBPrimaries(primaries, white) == 0) {
    m_dWhitexyY[0] = white[0];
    m_dWhitexyY[1] = white[1];
  }
}

OrvZColorLAB::OrvZColorLAB(const OrvZColorLAB& o)
    : OrvZObjContents(o),
      m_bClipUsed(o.m_bClipUsed),
      m_lClipParam1(o.m_lClipParam1),
      m_lClipParam2(o.m_lClipParam2),
      m_lClipWeight1(o.m_lClipWeight1),
      m_lClipWeight2(o.m_lClipWeight2),
      m_lLastIndex(o.m_lLastIndex),
      m_lInvLastIndex(o.m_lInvLastIndex) {
  std::memcpy(m_dRGBToXYZ, o.m_dRGBToXYZ, sizeof m_dRGBToXYZ);
  std::memcpy(m_dWhitexyY, o.m_dWhitexyY, sizeof m_dWhitexyY);
  std::memcpy(m_dXYZToRGB, o.m_dXYZToRGB, sizeof m_dXYZToRGB);
  std::memcpy(m_dWhiteXYZ, o.m_dWhiteXYZ, sizeof m_dWhiteXYZ);
  std::memcpy(m_lRGBToXYZFixed, o.m_lRGBToXYZFixed, sizeof m_lRGBToXYZFixed);
  std::memcpy(m_lXYZToRGBFixed, o.m_lXYZToRGBFixed, sizeof m_lXYZToRGBFixed);
  m_LTable = o.m_LTable;
  m_FxTable = o.m_FxTable;
  m_FyTable = o.m_FyTable;
  m_FzTable = o.m_FzTable;
  m_FyFromL = o.m_FyFromL;
  m_XFromFx = o.m_XFromFx;
  m_YFromL = o.m_YFromL;
  m_ZFromFz = o.m_ZFromFz;
}

int16_t OrvZColorLAB::MakeUp(OrvZObjContainer<OrvZColorLAB>& handle, const double matrix[9], uint32_t white,
                             int32_t clipParam1, int32_t clipParam2, int32_t clipWeight1, int32_t clipWeight2) {
  // Beyond 16384 the forward index test overflows; 0 would leave a new object without tables.
  if (white < 1 || white > MAX_WHITE) return -1;
  OrvZCacheManKey key;
  for (int i = 0; i < 9; ++i) key.AddDouble(matrix[i]);
  key.Add(white);
  key.Add(static_cast<uint32_t>(clipParam1));
  key.Add(static_cast<uint32_t>(clipParam2));
  key.Add(static_cast<uint32_t>(clipWeight1));
  key.Add(static_cast<uint32_t>(clipWeight2));

  OrvZSemaphoreXRecursiveLocker lock(&BuildLock(), __LINE__, kSourceFile);
  OrvZCacheMan<OrvZColorLAB>& cache = ColorLABCache();
  OrvZObjContainer<OrvZColorLAB> found;
  if (cache.SearchKey(key, &found, true, nullptr) == 0) {
    handle = found;
    return 0;
  }

  OrvZObjContainer<OrvZColorLAB> recent;
  OrvZColorLAB* object = nullptr;
  if (cache.GetAt(&recent, 0, nullptr, nullptr) == 0 && recent.m_pContents.load() != nullptr) {
    object = new (std::nothrow) OrvZColorLAB(*static_cast<OrvZColorLAB*>(recent.m_pContents.load()));
  } else {
    object = new (std::nothrow) OrvZColorLAB();
  }
  recent.SetContents(nullptr, 0);
  if (object == nullptr) return -1;
  OrvZObjContainer<OrvZColorLAB> built;
  built.SetContents(object, sizeof(OrvZColorLAB));  // deleted with the container on a failure

  double primaries[6];
  int16_t status = OrvZColorCIE::SRGBRowsToXY(primaries, matrix);
  if (status != 0) return status;
  status = object->SetUp(primaries, static_cast<int32_t>(white));
  if (status != 0) return status;
  if (clipParam1 < 0 || clipParam2 < 0) {
    object->m_bClipUsed = false;
  } else {
    if (clipParam1 > 256 || clipParam2 > 256) return -1;
    object->m_bClipUsed = true;
    object->m_lClipParam1 = clipParam1;
    object->m_lClipParam2 = clipParam2;
    object->m_lClipWeight1 = clipWeight1;
    object->m_lClipWeight2 = clipWeight2;
  }
  cache.Add(key, built);
  cache.SetMaxCount(CACHE_SIZE);
  handle = built;
  return 0;
}

int16_t OrvZColorLAB::SetUp(const double primaries[6], int32_t white) {
  const double value = static_cast<double>(white);
  if (std::fabs(m_dWhitexyY[2] - value) > 1e-10 * std::fabs(value)) {
    m_dWhitexyY[2] = value;
    const int16_t status = BuildTables();
    if (status != 0) return status;
  }
  double candidate[9];
  if (OrvZColorCIE::MakeRGBToXYZMatrix(candidate, primaries, m_dWhitexyY, false) != 0) return kSingular;
  double m[3][3];
  std::memcpy(m, candidate, sizeof m);
  if (SameRows(m, m_dRGBToXYZ)) return 0;
  const double a = m[1][1] * m[2][2] - m[1][2] * m[2][1];
  const double b = m[1][2] * m[2][0] - m[1][0] * m[2][2];
  const double c = m[1][0] * m[2][1] - m[1][1] * m[2][0];
  const double det = m[0][0] * a + m[0][1] * b + m[0][2] * c;
  if (det == 0.0 || std::fabs(det) <= 1e-10) return kSingular;
  const double adjugate[3][3] = {
      {a, m[0][2] * m[2][1] - m[0][1] * m[2][2], m[0][1] * m[1][2] - m[0][2] * m[1][1]},
      {b, m[0][0] * m[2][2] - m[0][2] * m[2][0], m[0][2] * m[1][0] - m[0][0] * m[1][2]},
      {c, m[0][1] * m[2][0] - m[0][0] * m[2][1], m[0][0] * m[1][1] - m[0][1] * m[1][0]},
  };
  std::memcpy(m_dRGBToXYZ, m, sizeof m);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) m_dXYZToRGB[i][j] = adjugate[i][j] / det;
  }
  OrvE::ToFixedMatrix16(m_lRGBToXYZFixed, m_dRGBToXYZ);
  OrvE::ToFixedMatrix16(m_lXYZToRGBFixed, m_dXYZToRGB);
  return 0;
}

int16_t OrvZColorLAB::BuildTables() {
  // Forward: four steps per pixel unit, up to twice the white value.
  const int32_t count = static_cast<int32_t>(std::ceil(2.0 * 4.0 * m_dWhitexyY[2] - 1e-10));
  if (m_LTable.Alloc(count, true) == nullptr || m_FxTable.Alloc(count, true) == nullptr ||
      m_FyTable.Alloc(count, true) == nullptr || m_FzTable.Alloc(count, true) == nullptr) {
    return -1;
  }
  m_lLastIndex = count - 1;
  OrvZColorCIE::xyYToXYZ(m_dWhiteXYZ, m_dWhitexyY);
  const double xn = m_dWhiteXYZ[0];
  const double yn = m_dWhiteXYZ[1];
  const double zn = m_dWhiteXYZ[2];
  for (int32_t i = 0; i < count; ++i) {
    const double tx = i / (4.0 * xn);
    const double ty = i / (4.0 * yn);
    const double tz = i / (4.0 * zn);
    m_FxTable.m_pData[i] = Saturate32(std::floor(64000.0 * F(tx) + 0.5));
    m_FzTable.m_pData[i] = Saturate32(std::floor(64000.0 * F(tz) + 0.5));
    m_FyTable.m_pData[i] = Saturate32(std::floor(64000.0 * F(ty) + 0.5));
    m_LTable.m_pData[i] =
        ty > kEpsilon ? Word((116.0 * std::pow(ty, kThird) - 16.0) * 256.0) : Word(231243.8516513477 * ty);
  }

  // Backward.
  if (m_FyFromL.Alloc(kBackwardCount, true) == nullptr || m_XFromFx.Alloc(kBackwardCount, true) == nullptr ||
      m_YFromL.Alloc(kBackwardCount, true) == nullptr || m_ZFromFz.Alloc(kBackwardCount, true) == nullptr) {
    return -1;
  }
  m_lInvLastIndex = kBackwardCount - 1;
  for (int32_t i = 0; i < kBackwardCount; ++i) {
    m_XFromFx.m_pData[i] = Word(xn * G(i / 64000.0));
    const double l = i * 0.00390625;
    double fy;
    if (l > 7.9995919930638095) {
      fy = (l + 16.0) / 116.0;
      m_YFromL.m_pData[i] = Word(fy * fy * fy * yn);
    } else {
      fy = l * 0.008620689655172407 + kOffset;
      m_YFromL.m_pData[i] = Word(l / kKappa * yn);
    }
    const double scaled = std::floor(fy * 500.0 * 128.0 + 0.5);
    m_FyFromL.m_pData[i] = scaled <= 0.0 ? 0 : scaled >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(scaled);
    m_ZFromFz.m_pData[i] = Word(zn * G(i / 25600.0));
  }
  return 0;
}

int16_t OrvZColorLAB::RGBtoLAB(const uint16_t* source, uint16_t* destination, int32_t count) const {
  if (m_lLastIndex < 0) return 0;  // no tables (never published so)
  const int32_t* m = m_lRGBToXYZFixed;
  const int32_t last = m_lLastIndex;
  const int32_t top = last * 16384;
  const auto index = [last, top](int32_t v) -> int32_t {
    if (v >= top) return last;
    const int32_t i = (v + 8192) / 16384;
    return i < 1 ? 0 : i;
  };
  for (int32_t n = 0; n < count; ++n) {
    const int32_t b = source[3 * n];
    const int32_t g = source[3 * n + 1];
    const int32_t r = source[3 * n + 2];
    const bool narrow = r <= m[9] && g <= m[10] && b <= m[11];
    const int32_t ix = index(ApplyRow(m, 0, r, g, b, narrow));
    const int32_t iy = index(ApplyRow(m, 1, r, g, b, narrow));
    const int32_t iz = index(ApplyRow(m, 2, r, g, b, narrow));
    const int32_t fy = m_FyTable.m_pData[iy];
    const int32_t a = m_FxTable.m_pData[ix] - fy;
    const int32_t bb = static_cast<int32_t>(static_cast<int64_t>(fy - m_FzTable.m_pData[iz]) * 200 / 500);
    destination[3 * n] = m_LTable.m_pData[iy];
    destination[3 * n + 1] = static_cast<uint16_t>(Signed16(a));
    destination[3 * n + 2] = static_cast<uint16_t>(Signed16(bb));
  }
  return 0;
}

int16_t OrvZColorLAB::LABtoRGB(const uint16_t* source, uint16_t* destination, int32_t count) const {
  if (m_lInvLastIndex < 0) return 0;
  const int32_t* m = m_lXYZToRGBFixed;
  const int32_t last = m_lInvLastIndex;
  for (int32_t n = 0; n < count; ++n) {
    const int32_t l = std::min<int32_t>(source[3 * n], last);
    const int32_t a = static_cast<int16_t>(source[3 * n + 1]);
    const int32_t bb = static_cast<int16_t>(source[3 * n + 2]);
    const int32_t fy = static_cast<int32_t>(m_FyFromL.m_pData[l]);
    const int32_t y = m_YFromL.m_pData[l];
    const int32_t x = m_XFromFx.m_pData[std::clamp(a + fy, 0, last)];
    const int32_t z = m_ZFromFz.m_pData[std::clamp(fy * 200 / 500 - bb, 0, last)];
    const bool narrow = x <= m[9] && y <= m[10] && z <= m[11];
    const auto channel = [&](int i) -> int32_t {
      if (narrow) return static_cast<int32_t>((static_cast<int64_t>(ApplyRow(m, i, x, y, z, true)) + 32768) >> 16);
      const int64_t wide = static_cast<int64_t>(m[3 * i]) * x + static_cast<int64_t>(m[3 * i + 1]) * y +
                           static_cast<int64_t>(m[3 * i + 2]) * z;
      return static_cast<int32_t>(std::clamp<int64_t>((wide + 32768) >> 16, INT32_MIN, INT32_MAX));
    };
    int32_t red = channel(0);
    int32_t green = channel(1);
    int32_t blue = channel(2);
    if (m_bClipUsed) {
      OrvZColorSoftClip(blue, green, red, 65535, m_lClipParam1, m_lClipParam2, 0, m_lClipWeight1, m_lClipWeight2);
    }
    destination[3 * n] = static_cast<uint16_t>(std::clamp(blue, 0, 65535));
    destination[3 * n + 1] = static_cast<uint16_t>(std::clamp(green, 0, 65535));
    destination[3 * n + 2] = static_cast<uint16_t>(std::clamp(red, 0, 65535));
  }
  return 0;
}
