// Colour temperature and tint against the Planckian locus, and the CIE daylight locus.
//
// The locus is a fixed table of 65 points at 10-mired steps in the CIE 1960 (u, v) plane with the
// inverse slopes of their isotemperature lines; the values are used as listed, not recomputed from
// Planck's law, so that stored white balances keep their meaning. Between two rows the
// isotemperature line is the line through the locus point and the intersection of the two rows'
// lines. Tint is the signed (u, v) distance along that line, positive towards larger v (green).
//
// The locus state is built once at start-up (OrvZBase::InitLibrary) and only read afterwards, so
// the conversions take no lock and allocate nothing.
#include "OrvBasicLibs/OrvZ/OrvZCnvPolyLine.h"
#include "OrvBasicLibs/OrvZ/OrvZColorCIE.h"
#include "OrvBasicLibs/OrvZ/OrvZNumeric.h"
#include "OrvBasicLibs/OrvZ/OrvZPixelRecords.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXLocker.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

constexpr const char* kModuleFile = "OrvBasicLibs/OrvZ/OrvZColorCIETemperature";

struct LocusRow {
  double mired;
  double u;
  double v;
  double dudv;
};

// Ends with a row of negative mired.
constexpr LocusRow kLocusTable[] = {
    {0, 0.180046, 0.263577, -4.09562},    {10, 0.180638, 0.265948, -3.9133},    {20, 0.181309, 0.268506, -3.71055},
    {30, 0.182067, 0.271236, -3.49513},   {40, 0.182919, 0.274118, -3.2742},    {50, 0.183872, 0.277131, -3.05386},
    {60, 0.184932, 0.280251, -2.8389},    {70, 0.186103, 0.283452, -2.63279},   {80, 0.187389, 0.286709, -2.43778},
    {90, 0.188792, 0.289997, -2.25517},   {100, 0.190312, 0.293293, -2.08544},  {110, 0.191949, 0.296575, -1.92856},
    {120, 0.193701, 0.299825, -1.78409},  {130, 0.195566, 0.303025, -1.65136},  {140, 0.19754, 0.306162, -1.52956},
    {150, 0.199619, 0.309223, -1.41784},  {160, 0.201799, 0.312199, -1.31534},  {170, 0.204074, 0.315083, -1.22121},
    {180, 0.20644, 0.317868, -1.13468},   {190, 0.208891, 0.32055, -1.05503},   {200, 0.211423, 0.323126, -0.981592},
    {210, 0.21403, 0.325595, -0.913771},  {220, 0.216706, 0.327956, -0.851035}, {230, 0.219449, 0.330208, -0.792904},
    {240, 0.222251, 0.332354, -0.739154}, {250, 0.22511, 0.334393, -0.688801},  {260, 0.22802, 0.336329, -0.642113},
    {270, 0.230978, 0.338163, -0.598586}, {280, 0.233979, 0.339897, -0.557953}, {290, 0.23702, 0.341536, -0.519975},
    {300, 0.240097, 0.34308, -0.484439},  {310, 0.243206, 0.344534, -0.451151}, {320, 0.246345, 0.345901, -0.419941},
    {330, 0.249511, 0.347183, -0.390652}, {340, 0.252699, 0.348384, -0.363145}, {350, 0.255909, 0.349508, -0.337292},
    {360, 0.259136, 0.350557, -0.312978}, {370, 0.262379, 0.351534, -0.290097}, {380, 0.265635, 0.352443, -0.268554},
    {390, 0.268902, 0.353287, -0.248261}, {400, 0.272179, 0.354069, -0.229137}, {410, 0.275462, 0.354791, -0.211108},
    {420, 0.27875, 0.355457, -0.194104},  {430, 0.282042, 0.35607, -0.178063},  {440, 0.285335, 0.356631, -0.162926},
    {450, 0.288629, 0.357144, -0.148638}, {460, 0.291922, 0.357611, -0.135149}, {470, 0.295211, 0.358034, -0.122412},
    {480, 0.298497, 0.358417, -0.110382}, {490, 0.301778, 0.35876, -0.099019},  {500, 0.305053, 0.359066, -0.088284},
    {510, 0.308318, 0.359338, -0.078141}, {520, 0.311578, 0.359577, -0.068557}, {530, 0.314828, 0.359785, -0.059499},
    {540, 0.318068, 0.359964, -0.050939}, {550, 0.321297, 0.360115, -0.042848}, {560, 0.324514, 0.36024, -0.0352},
    {570, 0.327718, 0.360342, -0.02797},  {580, 0.330909, 0.36042, -0.021135},  {590, 0.334087, 0.360477, -0.014673},
    {600, 0.33725, 0.360513, -0.008564},  {610, 0.340397, 0.360531, -0.002787}, {620, 0.34353, 0.360531, 0.002674},
    {630, 0.346646, 0.360515, 0.007839},  {640, 0.349746, 0.360483, 0.012722},  {-1, 0, 0, 0},
};

constexpr int32_t kMaxRows = static_cast<int32_t>(sizeof(kLocusTable) / sizeof(kLocusTable[0]));

struct Locus {
  OrvZSemaphoreX lock;  // guards the one build
  OrvZCnvPolyLine uCurve;
  OrvZCnvPolyLine vCurve;
  _ORVZVECTOR2 cross[kMaxRows] = {};  // X(k): where the lines of rows k and k + 1 meet
  int32_t crossCount = 0;
  double maxMired = 0.0;
  std::atomic<bool> ready{false};
};

Locus& TheLocus() {
  static Locus locus;
  return locus;
}

bool NearZero(double v) { return OrvZDoubleIsZero(v); }

}  // namespace

int16_t OrvZColorCIE::InitPlanckianLocus() {
  Locus& locus = TheLocus();
  if (locus.ready.load(std::memory_order_acquire)) return 0;
  OrvZSemaphoreXLocker locker(&locus.lock, __LINE__, kModuleFile);
  if (locus.ready.load(std::memory_order_relaxed)) return 0;

  int32_t rows = 0;
  while (rows < kMaxRows && kLocusTable[rows].mired >= 0) ++rows;
  _ORVZVECTOR2 uPoints[kMaxRows];
  _ORVZVECTOR2 vPoints[kMaxRows];
  _ORVZVECTOR2 directions[kMaxRows];
  for (int32_t k = 0; k < rows; ++k) {
    const LocusRow& row = kLocusTable[k];
    uPoints[k] = {row.mired, row.u};
    vPoints[k] = {row.mired, row.v};
    // Unit direction of the isotemperature line, turned so that its v component is not negative.
    const double t = 1.0 / row.dudv;
    const double length = std::sqrt(1.0 + t * t);
    directions[k] = t >= 0 ? _ORVZVECTOR2{1.0 / length, t / length} : _ORVZVECTOR2{-1.0 / length, -t / length};
  }
  int16_t status = locus.uCurve.SetPoints(uPoints, rows, true);
  if (status != 0) return status;
  status = locus.vCurve.SetPoints(vPoints, rows, true);
  if (status != 0) return status;

  int32_t filled = 0;
  for (int32_t k = 0; k + 1 < rows; ++k) {
    // P(k) - s d(k) = P(k+1) - r d(k+1).
    const _ORVZVECTOR2& a = directions[k];
    const _ORVZVECTOR2& b = directions[k + 1];
    const double du = kLocusTable[k + 1].u - kLocusTable[k].u;
    const double dv = kLocusTable[k + 1].v - kLocusTable[k].v;
    const double det = -a.x * b.y + b.x * a.y;
    if (det == 0.0) return -10101;
    const double s = (du * b.y - b.x * dv) / det;
    const double r = (-a.x * dv + du * a.y) / det;
    if (s < 0 || r < 0) break;
    locus.cross[filled++] = {kLocusTable[k].u - s * a.x, kLocusTable[k].v - s * a.y};
  }
  locus.crossCount = filled;
  locus.maxMired = rows > 0 ? kLocusTable[rows - 1].mired : 0.0;
  locus.ready.store(true, std::memory_order_release);
  return 0;
}

int16_t OrvZColorCIE::TemperatureToMired(double* result, double value) {
  if (value <= 0) return -1;
  *result = 1e6 / value;
  return 0;
}

int16_t OrvZColorCIE::MiredToUV60(double* uv, double mired, double tint) {
  const Locus& locus = TheLocus();
  if (!locus.ready.load(std::memory_order_acquire) || locus.crossCount == 0) return -1;
  if (!(mired >= 0 && mired <= locus.maxMired)) return -1;
  const double lu = locus.uCurve.GetLinear(mired, false);
  const double lv = locus.vCurve.GetLinear(mired, false);
  int32_t h = static_cast<int32_t>(std::floor(mired / 10.0 + 1e-10));
  if (h < 0) h = 0;
  if (h > locus.crossCount - 1) h = locus.crossCount - 1;
  double du = lu - locus.cross[h].x;
  double dv = lv - locus.cross[h].y;
  const double length = std::sqrt(du * du + dv * dv);
  if (length > 0) {
    du /= length;
    dv /= length;
  } else {
    du = dv = 0.0;
  }
  uv[0] = lu + tint * du;
  uv[1] = lv + tint * dv;
  return 0;
}

int16_t OrvZColorCIE::MiredToXY(double* xy, double mired, double tint) {
  double uv[2];
  if (MiredToUV60(uv, mired, tint) != 0) return -1;
  return UV60ToXY(xy, uv);
}

int16_t OrvZColorCIE::TemperatureToUV60(double* uv, double kelvin, double tint) {
  if (kelvin <= 0) return -1;
  return MiredToUV60(uv, 1e6 / kelvin, tint);
}

int16_t OrvZColorCIE::TemperatureToXY(double* xy, double kelvin, double tint) {
  if (kelvin <= 0) return -1;
  return MiredToXY(xy, 1e6 / kelvin, tint);
}

int16_t OrvZColorCIE::UV60ToMired(double* mired, const double* uv, double* tint) {
  const Locus& locus = TheLocus();
  if (!locus.ready.load(std::memory_order_acquire)) return -1;
  const OrvZCnvPolyLine& uc = locus.uCurve;
  const OrvZCnvPolyLine& vc = locus.vCurve;
  if (uc.PointCount < 2 || uc.Points == nullptr || vc.Points == nullptr || locus.crossCount == 0) return -1;
  const int32_t segments = std::min(locus.crossCount, std::min(uc.PointCount, vc.PointCount) - 1);
  for (int32_t i = 0; i < segments; ++i) {
    const _ORVZVECTOR2& x = locus.cross[i];
    double ru = uv[0] - x.x;
    double rv = uv[1] - x.y;
    const double rayLength = std::sqrt(ru * ru + rv * rv);
    if (rayLength == 0.0) continue;  // the point is X(i) itself: no ray
    ru /= rayLength;
    rv /= rayLength;
    const double p0u = uc.Points[i].y, p0v = vc.Points[i].y;
    const double p1u = uc.Points[i + 1].y, p1v = vc.Points[i + 1].y;
    double su = p0u - p1u;
    double sv = p0v - p1v;
    const double length = std::sqrt(su * su + sv * sv);
    if (length == 0.0) continue;
    su /= length;
    sv /= length;
    // Turn the ray from X(i) towards the segment.
    if (-su * rv + sv * ru < 0) {
      ru = -ru;
      rv = -rv;
    }
    const double c = su * rv - sv * ru;
    if (c == 0.0) continue;
    // X + t r = P(i+1) + e s.
    const double du = p1u - x.x;
    const double dv = p1v - x.y;
    const double t = (su * dv - sv * du) / c;
    const double e = (ru * dv - rv * du) / c;
    const bool fromStart = e >= 0 || NearZero(e);
    const bool toEnd = e <= length || OrvZDoubleIsEqual(e, length);
    if (!fromStart || !toEnd) continue;
    const double hu = x.x + t * ru;
    const double hv = x.y + t * rv;
    if (mired != nullptr) *mired = ((length - e) * uc.Points[i + 1].x + e * uc.Points[i].x) / length;
    if (tint != nullptr) *tint = (uv[0] - hu) * ru + (uv[1] - hv) * rv;
    return 0;
  }
  return -1;
}

int16_t OrvZColorCIE::XYToMired(double* mired, const double* xy, double* tint) {
  double uv[2];
  if (xyToUV60(uv, xy) != 0) return -1;
  return UV60ToMired(mired, uv, tint);
}

int16_t OrvZColorCIE::XYToTemperature(double* kelvin, const double* xy, double* tint) {
  double mired = 0.0;
  double foundTint = 0.0;
  if (XYToMired(&mired, xy, &foundTint) != 0) return -1;
  if (kelvin == nullptr) {
    if (tint != nullptr) *tint = foundTint;
    return 0;
  }
  if (mired <= 0) return -1;
  *kelvin = 1e6 / mired;
  if (tint != nullptr) *tint = foundTint;
  return 0;
}

int16_t OrvZColorCIE::DaylightToXY(double* xy, double kelvin) {
  const bool aboveLow = kelvin >= 3000 || std::fabs(kelvin - 3000) <= 1e-10 * 3000;
  const bool belowHigh = kelvin <= 25000 || std::fabs(kelvin - 25000) <= 1e-10 * 25000;
  if (!aboveLow || !belowHigh) return -1;
  const double a = 1e3 / kelvin;
  const double x = kelvin < 7000 ? 0.244063 + 0.09911 * a + 2.9678 * a * a - 4.607 * a * a * a
                                 : 0.23704 + 0.24748 * a + 1.9018 * a * a - 2.0064 * a * a * a;
  xy[0] = x;
  xy[1] = -3.0 * x * x + 2.87 * x - 0.275;
  return 0;
}

int16_t OrvZColorCIE::GetDaylightTint(double* tint, double kelvin) {
  if (kelvin < 3000) {
    *tint = 0.0;
    return 0;
  }
  double xy[2];
  if (DaylightToXY(xy, kelvin) != 0) return -1;
  double uv[2];
  if (xyToUV60(uv, xy) != 0) return -1;
  double found = 0.0;
  if (UV60ToMired(nullptr, uv, &found) != 0) return -1;
  *tint = found;
  return 0;
}
