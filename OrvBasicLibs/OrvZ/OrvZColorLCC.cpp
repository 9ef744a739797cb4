#include "OrvBasicLibs/OrvZ/OrvZColorLCC.h"

#include "OrvBasicLibs/OrvZ/OrvZColorCIE.h"
#include "OrvBasicLibs/OrvZ/OrvZMath.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int16_t kFailed = static_cast<int16_t>(0xFFFF);

// floor(x + 0.5) saturated to [lo, hi]; not-a-number gives lo.
double RoundSaturated(double x, double lo, double hi) {
  const double r = std::floor(x + 0.5);
  if (!(r >= lo)) return lo;
  return r > hi ? hi : r;
}

uint16_t Level(double x) { return static_cast<uint16_t>(RoundSaturated(x, 0.0, 65535.0)); }

double Power(double base, double exponent) {
  return std::fabs(exponent - 1.0) <= 1e-10 ? base : OrvZMath::FastPow(base, exponent);
}

// Fixed-point luminance of three channel values, rounded, as the stages compute it.
int64_t FixedLuminance(const int64_t channel[3], const uint32_t weight[3]) {
  return (channel[0] * weight[0] + channel[1] * weight[1] + channel[2] * weight[2] + 8192) >> 14;
}

void CopyTable(OrvZBufferINT16U& to, const OrvZBufferINT16U& from) {
  const int32_t n = from.UsedOrCount();
  if (n <= 0 || from.m_pData == nullptr) return;
  uint16_t* data = to.Create(n);
  if (data != nullptr) std::copy(from.m_pData, from.m_pData + n, data);
}

}  // namespace

OrvZColorLCC::OrvZColorLCC(const OrvZColorLCC& other)
    : OrvZObjContents(other),
      m_ulWeight1(other.m_ulWeight1),
      m_ulWeight2(other.m_ulWeight2),
      m_ulWeight3(other.m_ulWeight3),
      m_lC1OfChannel2(other.m_lC1OfChannel2),
      m_lC2OfChannel2(other.m_lC2OfChannel2) {
  std::copy(other.m_dInverse, other.m_dInverse + 9, m_dInverse);
  std::copy(other.m_dForward, other.m_dForward + 9, m_dForward);
  CopyTable(m_forwardTable, other.m_forwardTable);
  CopyTable(m_inverseTable, other.m_inverseTable);
}

int16_t OrvZColorLCC::Setup(const double* weights, int32_t kind, const double* white, const uint16_t* reference,
                            double gamma, double headroom, const double* readNoise, const double* shotNoise) {
  const double wa = weights != nullptr ? weights[0] : 2.0;
  const double wb = weights != nullptr ? weights[1] : 1.5;
  const double s = wa * wb + wa + wb;
  const double w1 = wa / s;
  const double w2 = wa * wb / s;
  const double w3 = wb / s;
  const double forward[9] = {w1, 0.5, 0.0, w2, -0.5, -0.5, w3, 0.0, 0.5};
  std::copy(forward, forward + 9, m_dForward);
  const double* f = m_dForward;
  const double det =
      f[0] * (f[4] * f[8] - f[5] * f[7]) - f[1] * (f[3] * f[8] - f[5] * f[6]) + f[2] * (f[3] * f[7] - f[4] * f[6]);
  if (!(std::fabs(det) > 1e-10)) return STATUS_SINGULAR;
  const double adjugate[9] = {f[4] * f[8] - f[5] * f[7], f[2] * f[7] - f[1] * f[8], f[1] * f[5] - f[2] * f[4],
                              f[5] * f[6] - f[3] * f[8], f[0] * f[8] - f[2] * f[6], f[2] * f[3] - f[0] * f[5],
                              f[3] * f[7] - f[4] * f[6], f[1] * f[6] - f[0] * f[7], f[0] * f[4] - f[1] * f[3]};
  for (int32_t i = 0; i < 9; ++i) m_dInverse[i] = adjugate[i] / det;
  m_ulWeight1 = static_cast<uint32_t>(RoundSaturated(16384.0 * w1, 0.0, 4294967295.0));
  m_ulWeight2 = static_cast<uint32_t>(RoundSaturated(16384.0 * w2, 0.0, 4294967295.0));
  m_ulWeight3 = static_cast<uint32_t>(RoundSaturated(16384.0 * w3, 0.0, 4294967295.0));
  m_lC1OfChannel2 = static_cast<int32_t>(RoundSaturated(16384.0 * m_dInverse[4], -2147483648.0, 2147483647.0));
  m_lC2OfChannel2 = static_cast<int32_t>(RoundSaturated(16384.0 * m_dInverse[7], -2147483648.0, 2147483647.0));
  m_forwardTable.DeleteFunc();
  m_inverseTable.DeleteFunc();
  if (kind == KIND_NONE) return 0;
  if (kind < KIND_NONE || kind > KIND_CUBE_ROOT) return kFailed;
  return BuildTables(kind, white, reference, gamma, headroom, readNoise, shotNoise);
}

int16_t OrvZColorLCC::BuildTables(int32_t kind, const double* white, const uint16_t* reference, double gamma,
                                  double headroom, const double* readNoise, const double* shotNoise) {
  if (kind == KIND_NOISE_STABILISING && (readNoise == nullptr || shotNoise == nullptr || reference == nullptr)) {
    return kFailed;
  }
  if (kind == KIND_GAMMA && std::fabs(gamma - 1.0) <= 1e-10) return 0;
  const uint32_t weight[3] = {m_ulWeight1, m_ulWeight2, m_ulWeight3};
  int64_t k = 65535;
  if (white != nullptr) {
    const int64_t channel[3] = {static_cast<int64_t>(RoundSaturated(white[0], -1e15, 1e15)),
                                static_cast<int64_t>(RoundSaturated(white[1], -1e15, 1e15)),
                                static_cast<int64_t>(RoundSaturated(white[2], -1e15, 1e15))};
    k = FixedLuminance(channel, weight);
  }
  int64_t n = 65536;
  int64_t yRef = 0;
  if (reference != nullptr) {
    const int64_t channel[3] = {reference[0], reference[1], reference[2]};
    yRef = std::clamp<int64_t>(FixedLuminance(channel, weight), 0, 65535);
    const double widened = std::ceil(static_cast<double>(yRef) * headroom - 1e-10);
    n = std::max<int64_t>(k, static_cast<int64_t>(RoundSaturated(widened, -1.0, 65535.0)));
    n = std::clamp<int64_t>(n, 0, 65535);
  }
  const double kd = static_cast<double>(k);
  const double nd = static_cast<double>(n);
  uint16_t* fwd = m_forwardTable.Create(static_cast<int32_t>(n + 1));
  if (fwd == nullptr) return kFailed;
  m_forwardTable.m_lUsedCount = -1;
  const double e = 1.0 / gamma;
  const double l = kind == KIND_NOISE_STABILISING ? *readNoise : 0.0;
  const double g = kind == KIND_NOISE_STABILISING ? *shotNoise : 0.0;
  const double m = static_cast<double>(yRef);
  for (int64_t i = 0; i <= n; ++i) {
    const double id = static_cast<double>(i);
    double v = 0.0;
    switch (kind) {
      case KIND_LIGHTNESS:
        v = kd * OrvZColorCIE::YToLstar(id / kd) / 100.0;
        break;
      case KIND_GAMMA: {
        const double x = id / kd;
        v = e <= 1.0 ? kd * std::min(8.0 * x, Power(x, e)) : kd * std::max(8.0 * x, Power(x, e));
        break;
      }
      case KIND_NOISE_STABILISING:
        v = (std::sqrt(m * m * l * l + id * g * g * m) - m * l) / (std::sqrt(l * l + g * g) - l);
        break;
      default:
        v = nd * std::pow(id / nd, 1.0 / 3.0);
        break;
    }
    fwd[i] = Level(v);
  }
  const int32_t top = fwd[n];
  uint16_t* inv = m_inverseTable.Create(top + 1);
  if (inv == nullptr) return kFailed;
  m_inverseTable.m_lUsedCount = -1;
  if (kind == KIND_NOISE_STABILISING) {
    // Each run of equal forward values maps back to the middle of its run; levels the forward table
    // skips take the next run's middle.
    std::fill(inv, inv + top + 1, static_cast<uint16_t>(0));
    int64_t unfilled = 0;
    int64_t i = 0;
    while (i <= n) {
      const int64_t v = std::min<int64_t>(fwd[i], top);
      int64_t sum = 0;
      int64_t count = 0;
      while (i <= n && std::min<int64_t>(fwd[i], top) == v) {
        sum += i;
        ++count;
        ++i;
      }
      const int64_t mean = (sum + count / 2) / count;
      for (; unfilled <= v; ++unfilled) inv[unfilled] = static_cast<uint16_t>(std::min<int64_t>(mean, 65535));
    }
    return 0;
  }
  for (int32_t j = 0; j <= top; ++j) {
    const double jd = static_cast<double>(j);
    double v = 0.0;
    switch (kind) {
      case KIND_LIGHTNESS:
        v = kd * OrvZColorCIE::LstarToY(jd * 100.0 / kd);
        break;
      case KIND_GAMMA: {
        const double y = jd / kd;
        v = gamma > 1.0 ? kd * std::max(y / 8.0, Power(y, gamma)) : kd * std::min(y / 8.0, Power(y, gamma));
        break;
      }
      default:
        v = jd * jd * jd / (nd * nd);
        break;
    }
    inv[j] = Level(v);
  }
  return 0;
}
