#include "OrvBasicLibs/OrvZ/OrvZTccbConvertLevels.h"

#include "platform/Memory.h"

namespace {

// The curve of channel k of a set, or null where the set has none (a missing curve maps nothing).
const OrvZLevelCurve* CurveOf(OrvZLevelCurve* const curves[3], bool oneCurve, int k) {
  return oneCurve ? curves[0] : curves[k];
}

uint8_t ToByte(double v) {
  if (!(v >= 0.0)) return 0;  // also NaN
  if (v > 255.0) return 255;
  return static_cast<uint8_t>(v);
}

bool CloneCurve(const OrvZLevelCurve* source, OrvZLevelCurve** target) {
  if (source == nullptr) return true;
  *target = source->Clone();
  return *target != nullptr;
}

}  // namespace

void* OrvZTccbConvertLevels::operator new(size_t bytes) noexcept { return platform::HeapAllocate(bytes); }

void OrvZTccbConvertLevels::operator delete(void* block) noexcept { platform::HeapFree(block); }

OrvZTccbConvertLevels::OrvZTccbConvertLevels() = default;

OrvZTccbConvertLevels::~OrvZTccbConvertLevels() { FreeCurves(); }

void OrvZTccbConvertLevels::FreeCurves() {
  for (int k = 0; k < 3; ++k) {
    delete m_pInputCurve[k];
    m_pInputCurve[k] = nullptr;
    delete m_pOutputCurve[k];
    m_pOutputCurve[k] = nullptr;
  }
  delete m_pAlphaCurve;
  m_pAlphaCurve = nullptr;
}

int16_t OrvZTccbConvertLevels::SetInputCurve(double gamma, double inMin, double inMax, double outMin, double outMax) {
  if (m_pInputCurve[0] == nullptr) {
    m_pInputCurve[0] = new OrvZLevelCurve;
    if (m_pInputCurve[0] == nullptr) return -10003;
  }
  m_bInputCurves = true;
  m_bOneInputCurve = true;
  return m_pInputCurve[0]->Set(gamma, inMin, inMax, outMin, outMax, 65536);
}

int16_t OrvZTccbConvertLevels::SetAlphaCurve(double inMin, double inMax, double outMin, double outMax) {
  if (m_pAlphaCurve == nullptr) {
    m_pAlphaCurve = new OrvZLevelCurve;
    if (m_pAlphaCurve == nullptr) return -10003;
  }
  m_bAlphaCurve = true;
  return m_pAlphaCurve->Set(1.0, inMin, inMax, outMin, outMax, 65536);
}

void OrvZTccbConvertLevels::ConvertPixel(const double in[4], double out[4]) const {
  double c[3] = {in[0], in[1], in[2]};
  if (m_bInputCurves) {
    for (int k = 0; k < 3; ++k) {
      const OrvZLevelCurve* curve = CurveOf(m_pInputCurve, m_bOneInputCurve, k);
      if (curve != nullptr) c[k] = curve->Apply(c[k]);
    }
  }
  if (m_bMatrix) {
    const double* m = m_dMatrix;
    const double c0 = c[0] * m[0] + c[1] * m[3] + c[2] * m[6];
    const double c1 = c[0] * m[1] + c[1] * m[4] + c[2] * m[7];
    const double c2 = c[0] * m[2] + c[1] * m[5] + c[2] * m[8];
    c[0] = c0;
    c[1] = c1;
    c[2] = c2;
  }
  if (m_bOutputCurves) {
    for (int k = 0; k < 3; ++k) {
      const OrvZLevelCurve* curve = CurveOf(m_pOutputCurve, m_bOneOutputCurve, k);
      if (curve != nullptr) c[k] = curve->Apply(c[k]);
    }
  }
  out[0] = c[0];
  out[1] = c[1];
  out[2] = c[2];
  out[3] = (m_bAlphaCurve && m_pAlphaCurve != nullptr) ? m_pAlphaCurve->Apply(in[3]) : in[3];
}

uint32_t OrvZTccbConvertLevels::ConvertPixel64(uint8_t out[4], const uint16_t pixel[4]) const {
  const double in[4] = {static_cast<double>(pixel[0]), static_cast<double>(pixel[1]), static_cast<double>(pixel[2]),
                        static_cast<double>(pixel[3])};
  double converted[4];
  ConvertPixel(in, converted);
  uint32_t packed = 0;
  for (int k = 0; k < 4; ++k) {
    out[k] = ToByte(converted[k]);
    packed |= static_cast<uint32_t>(out[k]) << (8 * k);
  }
  return packed;
}

int16_t OrvZTccbConvertLevels::ConvertLine64(uint32_t* out, const uint16_t* pixels, int32_t count) const {
  uint8_t bytes[4];
  for (int32_t i = 0; i < count; ++i) out[i] = ConvertPixel64(bytes, pixels + 4 * static_cast<ptrdiff_t>(i));
  return 0;
}

OrvZTccbConvertLevels* OrvZTccbConvertLevels::Clone() const {
  OrvZTccbConvertLevels* copy = new OrvZTccbConvertLevels;
  if (copy == nullptr) return nullptr;
  bool ok = true;
  for (int k = 0; k < 3; ++k) {
    ok = ok && CloneCurve(m_pInputCurve[k], &copy->m_pInputCurve[k]);
    ok = ok && CloneCurve(m_pOutputCurve[k], &copy->m_pOutputCurve[k]);
  }
  ok = ok && CloneCurve(m_pAlphaCurve, &copy->m_pAlphaCurve);
  if (!ok) {
    delete copy;
    return nullptr;
  }
  copy->m_bInputCurves = m_bInputCurves;
  copy->m_bOneInputCurve = m_bOneInputCurve;
  copy->m_bOutputCurves = m_bOutputCurves;
  copy->m_bOneOutputCurve = m_bOneOutputCurve;
  copy->m_bAlphaCurve = m_bAlphaCurve;
  copy->m_bMatrix = m_bMatrix;
  for (int k = 0; k < 9; ++k) copy->m_dMatrix[k] = m_dMatrix[k];
  return copy;
}
