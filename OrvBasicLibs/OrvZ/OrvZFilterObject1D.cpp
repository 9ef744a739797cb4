#include "OrvBasicLibs/OrvZ/OrvZFilterObject1D.h"

#include "OrvBasicLibs/OrvZ/OrvZFilterCalc.h"
#include "OrvBasicLibs/OrvZ/OrvZMatrixN.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int16_t kFailed = static_cast<int16_t>(0xffff);

}  // namespace

int16_t OrvZFilterObject1D::Assign(const OrvZFilterObject1D& source) {
  if (this == &source) return 0;
  const int32_t n = source.GetSize();
  m_coef.m_lUsedCount = -1;
  if (n > 0) {
    if (m_coef.Create(n) == nullptr) return kFailed;
    std::memcpy(m_coef.m_pData, source.m_coef.m_pData, static_cast<size_t>(n) * sizeof(int32_t));
  } else {
    m_coef.DeleteFunc();
  }
  m_lScale = source.m_lScale;
  m_lCentre = source.m_lCentre;
  return 0;
}

int16_t OrvZFilterObject1D::SetKernel(const int32_t* taps, int32_t count, int32_t centre) {
  if (centre >= count) return kFailed;
  if (count <= 0) {
    m_coef.DeleteFunc();
    m_lScale = 0;
    m_lCentre = 0;
    return 0;
  }
  if (m_coef.Create(count) == nullptr) return kFailed;
  m_coef.m_lUsedCount = -1;
  if (centre < 0) centre = count / 2;
  int64_t sum = 0;
  for (int32_t i = 0; i < count; ++i) {
    m_coef.m_pData[i] = taps != nullptr ? taps[i] : 0;
    sum += m_coef.m_pData[i];
  }
  m_lScale = static_cast<int32_t>(sum);
  m_lCentre = centre;
  return 0;
}

int16_t OrvZFilterObject1D::SetKernelFromDoubles(const double* weights, int32_t count, int32_t centre) {
  if (weights == nullptr || count <= 0) return SetKernel(nullptr, count, centre);
  if (centre < 0) centre = count / 2;
  // The remainder goes to the centre tap, so a centre outside the kernel fails before quantising.
  if (centre >= count) return kFailed;
  std::vector<int32_t> taps(static_cast<size_t>(count));
  if (QuantizeKernel(taps.data(), weights, count, centre) != 0) return kFailed;
  return SetKernel(taps.data(), count, centre);
}

int16_t OrvZFilterObject1D::MakeUpGaussian(double sigma, int32_t count, double threshold, double base, bool halfTap) {
  if (sigma <= 0.0) sigma = OrvZFilterCalc::CalcGaussianSigma(count, threshold, base, false);
  if (count < 1) count = OrvZFilterCalc::CalcGaussianSize(sigma, threshold, base, halfTap);
  if (!(sigma > 0.0) || count <= 0) return kFailed;
  std::vector<double> weights(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    double x = static_cast<double>(i - count / 2);
    if (halfTap && x != 0.0) x = std::fabs(x) - 0.5;
    weights[static_cast<size_t>(i)] = std::pow(base, -(x * x) / (2.0 * sigma * sigma));
  }
  return SetKernelFromDoubles(weights.data(), count, count / 2);
}

int16_t OrvZFilterObject1D::MakeUpInverseOfWidth(const OrvZFilterObject1D& source, int32_t extra) {
  const int32_t taps = source.GetSize();
  const int32_t n = taps + 2 * extra;
  OrvZMatrixN m;
  int16_t status = m.SetSize(2 * n - 1, n);
  if (status != 0) return status;
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = 0; j < taps; ++j) m.RowData[i + extra + j].Data[i] = source.m_coef.m_pData[j];
  }
  OrvZMatrixN p;
  status = m.PseudoInverse(p);
  if (status != 0) return status;
  std::vector<double> weights(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) weights[static_cast<size_t>(i)] = p.RowData[i].Data[n - 1];
  return SetKernelFromDoubles(weights.data(), n, n / 2);
}

int16_t OrvZFilterObject1D::MakeUpInverse(const OrvZFilterObject1D& source, int32_t extra, double tolerance) {
  const int32_t taps = source.GetSize();
  if (taps % 2 == 0 || taps <= 2) return kFailed;
  if (extra >= 0) return MakeUpInverseOfWidth(source, extra);
  // The search copies candidates into this object, which may be the source itself.
  OrvZFilterObject1D original;
  if (original.Assign(source) != 0) return kFailed;
  double best = 1e10;
  bool copied = false;
  for (int32_t e = 0; e <= 2 * taps; ++e) {
    OrvZFilterObject1D candidate;
    if (candidate.MakeUpInverseOfWidth(original, e) != 0) break;
    OrvZFilterObject1D back;
    if (back.MakeUpInverseOfWidth(candidate, 0) != 0) {
      if (!copied) copied = Assign(candidate) == 0;
      break;
    }
    const double error = std::sqrt(CalcSquaredDistance(original, back));
    if (error < best) {
      if (Assign(candidate) != 0) break;
      copied = true;
      best = error;
      if (error <= tolerance) break;
    }
  }
  return copied ? 0 : kFailed;
}
