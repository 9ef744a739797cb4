#include "OrvBasicLibs/OrvZ/OrvZColorMatrix.h"

#include "OrvBasicLibs/OrvZ/OrvZColorCIE.h"
#include "OrvBasicLibs/OrvZ/OrvZColorModel.h"
#include "platform/Clock.h"
#include "platform/CrtRand.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <numbers>

namespace {

constexpr double kD65XYZ[3] = {0.95047, 1.0, 1.08883};
constexpr double kPi = std::numbers::pi;

// The row test of the colour profiles: |a - b| <= 1e-10 * |a| in Euclidean lengths.
bool SameVector(const double* a, const double* b) {
  double difference = 0.0, length = 0.0;
  for (int i = 0; i < 3; ++i) {
    difference += (a[i] - b[i]) * (a[i] - b[i]);
    length += a[i] * a[i];
  }
  return std::sqrt(difference) <= 1e-10 * std::sqrt(length);
}

void ToXYZ(const double* colour, const double* reference, double* xyz) {
  for (int j = 0; j < 3; ++j)
    xyz[j] = colour[0] * reference[j] + colour[1] * reference[3 + j] + colour[2] * reference[6 + j];
}

void UVPrime(const double* xyz, double* uvY) {
  uvY[0] = uvY[1] = 0.0;
  uvY[2] = xyz[1];
  OrvZColorCIE::XYZToUVY(uvY, xyz);
}

double Square(double v) { return v * v; }

// Brightness matching of the L*a*b* measures: with w0 below 1 the brighter of the two colours is
// darkened towards the other, so that a lightness weight below 1 also discounts exposure.
void MatchBrightness(double* s, double* t, double w0) {
  if (w0 >= 1.0) return;
  double* bright = s[1] > t[1] ? s : t;
  const double* dark = s[1] > t[1] ? t : s;
  if (bright[1] <= 0.0) return;
  const double f = (1.0 - w0) * dark[1] / bright[1] + w0;
  for (int i = 0; i < 3; ++i) bright[i] *= f;
}

void Multiply3(const double* a, const double* b, double* out) {
  double r[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[3 * i + j] = a[3 * i] * b[j] + a[3 * i + 1] * b[3 + j] + a[3 * i + 2] * b[6 + j];
  std::memcpy(out, r, sizeof r);
}

}  // namespace

const char* OrvZColorMatrix::GetMethodName(int32_t method) {
  static constexpr const char* kNames[8] = {"RGB",     "HUEDIFF",     "EQUAL_ENERGY", "CIE_UV",
                                            "CIE_LUV", "CIE_LUV_LCH", "CIE_LAB",      "CIE_LAB_LCH"};
  return method >= 0 && method < 8 ? kNames[method] : nullptr;
}

OrvZColorMatrix::OrvZColorMatrix() = default;
OrvZColorMatrix::~OrvZColorMatrix() = default;

double OrvZColorMatrix::CalcError(const double* s, const double* t, const double* whiteXYZ,
                                  const double* reference) const {
  const double w0 = Weights[0], w1 = Weights[1], w2 = Weights[2];
  double srgb[9];
  if (reference == nullptr && EstimateMethod >= METHOD_CIE_UV && EstimateMethod <= METHOD_LSTAR_UV_POLAR) {
    OrvZColorCIE::GetMatrixSRGBToXYZ(srgb, true);
    reference = srgb;
  }
  const double* white = whiteXYZ != nullptr ? whiteXYZ : kD65XYZ;
  switch (EstimateMethod) {
    case METHOD_RGB: {
      const double r = (s[0] + t[0]) * w0 + (s[1] + t[1]) * w1 + (s[2] + t[2]) * w2 * 0.5;
      const double d = w0 * std::fabs(s[0] - t[0]) + w1 * std::fabs(s[1] - t[1]) + w2 * std::fabs(s[2] - t[2]);
      // Two black colours have no relative difference (and would give 0 / 0).
      if (std::fabs(r) <= 1e-10) return 0.0;
      return Square(d / r);
    }
    case METHOD_HUEDIFF: {
      double hs, ht, sat, val;
      OrvZRGBToHSVDouble(s[0], s[1], s[2], &hs, &sat, &val);
      OrvZRGBToHSVDouble(t[0], t[1], t[2], &ht, &sat, &val);
      double dh = hs - ht;
      if (dh > 0.5) dh -= 1.0;
      if (dh < -0.5) dh += 1.0;
      const double e = w0 * std::fabs(s[0] - t[0]) + w1 * std::fabs(s[1] - t[1]) + w2 * std::fabs(s[2] - t[2]) +
                       7650.0 * std::fabs(dh);
      return e * e;
    }
    case METHOD_EQUAL_ENERGY: {
      auto ratios = [](const double* c, double* r2, double* r1) {
        const double sum = c[0] + c[1] + c[2];
        if (std::fabs(sum) <= 1e-10) {
          *r2 = *r1 = 1.0 / 3;
        } else {
          *r2 = c[2] / sum;
          *r1 = c[1] / sum;
        }
      };
      double s2, s1, t2, t1;
      ratios(s, &s2, &s1);
      ratios(t, &t2, &t1);
      return Square(w0 * (s2 - t2)) + Square(w1 * (s1 - t1));
    }
    case METHOD_CIE_UV: {
      double xs[3], xt[3], us[3], ut[3];
      ToXYZ(s, reference, xs);
      ToXYZ(t, reference, xt);
      UVPrime(xs, us);
      UVPrime(xt, ut);
      return Square(w0 * (us[0] - ut[0])) + Square(w1 * (us[1] - ut[1]));
    }
    case METHOD_CIE_LUV:
    case METHOD_CIE_LUV_LCH: {
      double xs[3], xt[3], ls[3] = {}, lt[3] = {};
      ToXYZ(s, reference, xs);
      ToXYZ(t, reference, xt);
      OrvZColorCIE::XYZToLuv(ls, xs, white);
      OrvZColorCIE::XYZToLuv(lt, xt, white);
      const double dl = ls[0] - lt[0], du = ls[1] - lt[1], dv = ls[2] - lt[2];
      if (EstimateMethod == METHOD_CIE_LUV) return w0 * dl * dl + w1 * du * du + w2 * dv * dv;
      const double dc = std::hypot(ls[1], ls[2]) - std::hypot(lt[1], lt[2]);
      const double dh2 = du * du + dv * dv - dc * dc;
      return w0 * dl * dl + w1 * dc * dc + w2 * dh2;
    }
    case METHOD_CIE_LAB:
    case METHOD_CIE_LAB_LCH: {
      double xs[3], xt[3], ls[3] = {}, lt[3] = {};
      ToXYZ(s, reference, xs);
      ToXYZ(t, reference, xt);
      MatchBrightness(xs, xt, w0);
      OrvZColorCIE::XYZToLab(ls, xs, white);
      OrvZColorCIE::XYZToLab(lt, xt, white);
      const double dl = ls[0] - lt[0], da = ls[1] - lt[1], db = ls[2] - lt[2];
      if (EstimateMethod == METHOD_CIE_LAB) return w0 * dl * dl + w1 * da * da + w2 * db * db;
      const double dc = std::hypot(ls[1], ls[2]) - std::hypot(lt[1], lt[2]);
      const double dh2 = da * da + db * db - dc * dc;
      double kc, kh;
      const double a = lt[1], b = lt[2];
      if (b > 0) {
        kc = a > 0 ? w1 : 0.25 * w1;
        kh = w2;
      } else if (a < 0) {
        kc = 2.25 * w1;
        kh = w2 / 6.25;
      } else {
        kc = 0.25 * w1;
        kh = 6.25 * w2;
      }
      return w0 * dl * dl + kc * dc * dc + kh * dh2;
    }
    case METHOD_LSTAR_UV:
    case METHOD_LSTAR_UV_POLAR: {
      double xs[3], xt[3], us[3], ut[3];
      ToXYZ(s, reference, xs);
      ToXYZ(t, reference, xt);
      UVPrime(xs, us);
      UVPrime(xt, ut);
      const double yw = white[1] != 0.0 ? white[1] : 1.0;
      const double dl = OrvZColorCIE::YToLstar(us[2] / yw) - OrvZColorCIE::YToLstar(ut[2] / yw);
      if (EstimateMethod == METHOD_LSTAR_UV)
        return w0 * dl * dl + w1 * Square(100.0 * (us[0] - ut[0])) + w2 * Square(100.0 * (us[1] - ut[1]));
      double uw[3];
      UVPrime(white, uw);
      double ps[2] = {}, pt[2] = {};
      OrvZColorCIE::XYToPolar(ps, us, uw);
      OrvZColorCIE::XYToPolar(pt, ut, uw);
      double dtheta = ps[1] - pt[1];
      if (dtheta > kPi) dtheta -= 2 * kPi;
      if (dtheta < -kPi) dtheta += 2 * kPi;
      dtheta *= 15.915494309189533;
      const double drho = (ps[0] - pt[0]) * (ps[0] > pt[0] ? 125.0 : 75.0);
      return w0 * dl * dl + w1 * drho * drho + w2 * dtheta * dtheta;
    }
    default:
      return 0.0;
  }
}

bool OrvZColorMatrix::Copy(const OrvZColorMatrix& other) {
  if (this == &other) return true;
  Colors = other.Colors;
  if (Colors.UsedOrCount() != other.Colors.UsedOrCount()) return false;
  EstimateMethod = other.EstimateMethod;
  std::memcpy(Weights, other.Weights, sizeof Weights);
  NormalizeMode = other.NormalizeMode;
  ClampValue = other.ClampValue;
  MutationScale = other.MutationScale;
  MaxGenerations = other.MaxGenerations;
  PopulationSize = other.PopulationSize;
  TimeLimit = other.TimeLimit;
  std::memcpy(Result, other.Result, sizeof Result);
  ResultError = other.ResultError;
  Solved = other.Solved;
  BestGeneration = other.BestGeneration;
  return true;
}

OrvZColorMatrix* OrvZColorMatrix::Clone() const {
  OrvZColorMatrix* copy = new (std::nothrow) OrvZColorMatrix;
  if (copy != nullptr && !copy->Copy(*this)) {
    delete copy;
    return nullptr;
  }
  return copy;
}

int16_t OrvZColorMatrix::SetEstimateMethod(int32_t method, const double* weights) {
  static constexpr double kOnes[3] = {1.0, 1.0, 1.0};
  if (method != EstimateMethod) {
    EstimateMethod = method;
    Solved = false;
  }
  const double* w = weights != nullptr ? weights : kOnes;
  if (!SameVector(w, Weights)) {
    std::memcpy(Weights, w, sizeof Weights);
    Solved = false;
  }
  return 0;
}

int16_t OrvZColorMatrix::Normalize(double* out, const double* m) const {
  double sums[3];
  for (int j = 0; j < 3; ++j) sums[j] = m[j] + m[3 + j] + m[6 + j];
  double scale[3] = {1.0, 1.0, 1.0};
  if (NormalizeMode >= 1 && NormalizeMode <= 3) {
    if (!(sums[0] > 0.0 && sums[1] > 0.0 && sums[2] > 0.0)) return -1;
    const double mean = (sums[0] + sums[1] + sums[2]) / 3.0;
    for (int j = 0; j < 3; ++j)
      scale[j] = NormalizeMode == 3 ? 1.0 / sums[j] : NormalizeMode == 2 ? 1.0 / mean : mean / sums[j];
  }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      out[3 * i + j] = NormalizeMode >= 1 && NormalizeMode <= 3 ? m[3 * i + j] * scale[j] : m[3 * i + j];
  return 0;
}

int16_t OrvZColorMatrix::SolveTriple(_ORVZCOLORMATRIX_CELL* out, const _ORVZCOLORMATRIX_COLORS* a,
                                     const _ORVZCOLORMATRIX_COLORS* b, const _ORVZCOLORMATRIX_COLORS* c) const {
  const double* s[3] = {a->Source, b->Source, c->Source};
  const double det = s[0][0] * (s[1][1] * s[2][2] - s[1][2] * s[2][1]) -
                     s[0][1] * (s[1][0] * s[2][2] - s[1][2] * s[2][0]) +
                     s[0][2] * (s[1][0] * s[2][1] - s[1][1] * s[2][0]);
  if (det == 0.0) return OrvZColorCIE::STATUS_SINGULAR;
  double inverse[9];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // Cofactor of element (j, i), divided by the determinant.
      const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
      inverse[3 * i + j] = (s[r0][c0] * s[r1][c1] - s[r0][c1] * s[r1][c0]) / det;
    }
  }
  double target[9];
  std::memcpy(target, a->Target, 3 * sizeof(double));
  std::memcpy(target + 3, b->Target, 3 * sizeof(double));
  std::memcpy(target + 6, c->Target, 3 * sizeof(double));
  double m[9];
  Multiply3(inverse, target, m);
  if (Normalize(out->Matrix, m) != 0) return -1;
  out->Error = 0.0;
  return 0;
}

double OrvZColorMatrix::CalcTotalError(const double* m, const double* whiteXYZ, const double* reference,
                                       double* weightSum) const {
  const int32_t n = Colors.UsedOrCount();
  double total = 0.0, weights = 0.0;
  for (int32_t p = 0; p < n; ++p) {
    const _ORVZCOLORMATRIX_COLORS& patch = Colors.m_pData[p];
    double s[3];
    for (int j = 0; j < 3; ++j) {
      const double v = patch.Source[0] * m[j] + patch.Source[1] * m[3 + j] + patch.Source[2] * m[6 + j];
      s[j] = std::clamp(v, 0.0, ClampValue);
    }
    total += CalcError(s, patch.Target, whiteXYZ, reference) * patch.Weight;
    weights += patch.Weight;
  }
  if (weightSum != nullptr) *weightSum = weights;
  return n == 0 ? std::numeric_limits<double>::quiet_NaN() : total / weights;
}

int16_t OrvZColorMatrix::Solve(const double* whiteXYZ, const double* reference) {
  constexpr int16_t kFailed = static_cast<int16_t>(0xffff);
  platform::CrtSrand(0);
  const uint64_t start = GetTickCount64();
  const int32_t n = Colors.UsedOrCount();
  if (n < 3 || Colors.m_pData == nullptr) return kFailed;
  const int64_t population = std::max<int32_t>(PopulationSize, 1);
  const int64_t triples = static_cast<int64_t>(n) * (n - 1) * (n - 2) / 6;
  const int64_t room = std::max(triples, population + population * (population - 1) / 2);
  if (room > 0x7FFFFFFF / static_cast<int64_t>(sizeof(_ORVZCOLORMATRIX_CELL))) return kFailed;
  OrvZBuffer<_ORVZCOLORMATRIX_CELL> candidateBuffer, populationBuffer;
  _ORVZCOLORMATRIX_CELL* cells = candidateBuffer.Create(static_cast<int32_t>(room));
  _ORVZCOLORMATRIX_CELL* members = populationBuffer.Create(static_cast<int32_t>(population));
  if (cells == nullptr || members == nullptr) return kFailed;

  const _ORVZCOLORMATRIX_COLORS* patches = Colors.m_pData;
  int32_t count = 0;
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = i + 1; j < n; ++j)
      for (int32_t k = j + 1; k < n; ++k)
        if (SolveTriple(&cells[count], &patches[i], &patches[j], &patches[k]) == 0) ++count;
  if (count == 0) return kFailed;
  if (count == 1) {
    std::memcpy(Result, cells[0].Matrix, sizeof Result);
    ResultError = CalcTotalError(Result, whiteXYZ, reference);
    BestGeneration = 0;
    return 0;
  }

  double lastBest = 0.0;
  for (int32_t g = 0;; ++g) {
    for (int32_t c = 0; c < count; ++c) cells[c].Error = CalcTotalError(cells[c].Matrix, whiteXYZ, reference);
    const int32_t front = static_cast<int32_t>(std::min<int64_t>(population, count));
    for (int32_t f = 0; f < front; ++f) {
      int32_t best = f;
      for (int32_t c = f + 1; c < count; ++c)
        if (cells[c].Error < cells[best].Error) best = c;
      if (best != f) std::swap(cells[f], cells[best]);
    }
    if (g == 0 || cells[0].Error != lastBest) BestGeneration = g;
    lastBest = cells[0].Error;
    if (g >= MaxGenerations) break;
    if (TimeLimit >= 0 && static_cast<int64_t>((GetTickCount64() - start) / 1000) >= TimeLimit) break;

    std::memcpy(members, cells, sizeof(_ORVZCOLORMATRIX_CELL) * static_cast<size_t>(front));
    for (int32_t p = front / 2; p < front; ++p) {
      double* m = members[p].Matrix;
      double sums[3];
      for (int j = 0; j < 3; ++j) sums[j] = m[j] + m[3 + j] + m[6 + j];
      double mutated[9];
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
          const double r = platform::CrtRand() / 32767.0 - 0.5;
          mutated[3 * i + j] = m[3 * i + j] + r * 2.0 * MutationScale * sums[j];
        }
      // A mutation that cannot be normalised is dropped: the member stays as it was.
      Normalize(m, mutated);
    }
    count = front;
    for (int32_t a = 0; a < front; ++a)
      for (int32_t b = a + 1; b < front; ++b) {
        double mean[9];
        for (int e = 0; e < 9; ++e) mean[e] = 0.5 * (members[a].Matrix[e] + members[b].Matrix[e]);
        if (Normalize(cells[count].Matrix, mean) == 0) ++count;
      }
  }
  std::memcpy(Result, cells[0].Matrix, sizeof Result);
  ResultError = cells[0].Error;
  return 0;
}

int16_t OrvZColorMatrix::GetResultMatrix(double* out, double* error, const double* whiteXYZ, const double* reference,
                                         const double* primaries, const double* whiteXY) {
  if (!Solved) {
    const int16_t status = Solve(whiteXYZ, reference);
    if (status != 0) return status;
    Solved = true;
  }
  if (reference == nullptr) {
    std::memcpy(out, Result, sizeof Result);
  } else {
    double srgb[6];
    if (primaries == nullptr) {
      OrvZColorCIE::GetSRGBPrimaries(srgb, nullptr);
      primaries = srgb;
    }
    double whiteA[2];
    if (whiteXYZ == nullptr || OrvZColorCIE::XYZToXY(whiteA, whiteXYZ) != 0)
      OrvZColorCIE::GetIlluminantXY(whiteA, OrvZColorCIE::ILLUMINANT_D65);
    const double* whiteB = whiteXY != nullptr ? whiteXY : whiteA;
    static constexpr double kXYZPrimaries[6] = {1, 0, 0, 1, 0, 0};
    double p[9];
    const int16_t status = OrvZColorCIE::MakeConvertMatrix(p, kXYZPrimaries, whiteA, primaries, whiteB);
    if (status != 0) return status;
    double f[9];
    Multiply3(Result, p, f);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) out[3 * i + j] = f[3 * i + 2 - j];
  }
  if (error != nullptr) *error = std::sqrt(ResultError);
  return 0;
}
