#include "OrvBasicLibs/OrvZ/OrvZHSVAdjustCell.h"

#include "platform/Memory.h"

#include <cmath>
#include <cstring>

namespace {

bool IsOne(double v) { return std::fabs(v - 1.0) <= 1e-10; }

// Exponents that make no sense for a tone curve (negative, huge, not a number) would put the
// result outside the byte; it is held at the byte's ends instead of wrapping.
uint8_t ToByte(double v) {
  if (!(v > 0.0)) return 0;
  if (v >= 255.0) return 255;
  return static_cast<uint8_t>(v);
}

// The untruncated pivot curve at level i.
double PivotCurve(int i, int p, double contrast) {
  if (i < p) return p - p * std::pow(static_cast<double>(p - i) / p, contrast);
  if (i == p) return p;
  return p + (255 - p) * std::pow(static_cast<double>(i - p) / (255 - p), contrast);
}

}  // namespace

OrvZHSVAdjustCell::~OrvZHSVAdjustCell() { FreeCurve(); }

void OrvZHSVAdjustCell::FreeCurve() {
  if (m_curve != nullptr) platform::HeapFree(m_curve);
  m_curve = nullptr;
  m_identity = 1;
}

bool OrvZHSVAdjustCell::Set(double gamma, double contrast, uint8_t pivot) {
  if (gamma == m_gamma && contrast == m_contrast && pivot == m_pivot) return true;
  m_gamma = gamma;
  m_contrast = contrast;
  m_pivot = pivot;
  const bool plainGamma = IsOne(contrast);
  const bool plainContrast = IsOne(gamma);
  if (plainGamma && plainContrast) {
    FreeCurve();
    return true;
  }
  if (m_curve == nullptr) {
    m_curve = static_cast<uint8_t*>(platform::HeapAllocate(256));
    if (m_curve == nullptr) {
      m_identity = 1;
      return false;
    }
  }
  const int p = pivot;
  m_curve[0] = 0;
  m_curve[255] = 255;
  for (int i = 1; i <= 254; ++i) {
    double v;
    if (plainContrast) {
      v = PivotCurve(i, p, contrast);
    } else if (plainGamma) {
      v = 255.0 * std::pow(i / 255.0, gamma);
    } else {
      v = 255.0 * std::pow(PivotCurve(i, p, contrast) / 255.0, gamma);
    }
    m_curve[i] = ToByte(v);
  }
  bool identity = true;
  for (int i = 0; i < 256 && identity; ++i) identity = m_curve[i] == i;
  if (identity) {
    FreeCurve();
  } else {
    m_identity = 0;
  }
  return true;
}
