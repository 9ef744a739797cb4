#include "OrvBasicLibs/OrvZ/OrvZLensProfileDataDistortion.h"

#include <cmath>

namespace {

// Equal, or within 1e-10 of b (relative for |b| >= 1, absolute below).
bool WithinTolerance(double a, double b) {
  if (a == b) return true;
  const double limit = std::fabs(b) < 1.0 ? 1e-10 : std::fabs(b) * 1e-10;
  return std::fabs(a - b) <= limit;
}

// Index lookups move a list's cached position, bookkeeping even through a const reference.
template <class T>
OrvZListTemplate<T>& Cursor(const OrvZListTemplate<T>& list) {
  return const_cast<OrvZListTemplate<T>&>(list);
}

}  // namespace

using Elm = OrvZLensProfileDataDistortion::OrvZLensProfileDataDistortionElm;

Elm::OrvZLensProfileDataDistortionElm(const OrvZLensProfileDataDistortionElm& other)
    : Model(other.Model), FocalLength(other.FocalLength) {
  Coefficients = other.Coefficients;
}

Elm& Elm::operator=(const OrvZLensProfileDataDistortionElm& other) {
  if (this == &other) return *this;
  Model = other.Model;
  FocalLength = other.FocalLength;
  Coefficients = other.Coefficients;
  return *this;
}

bool Elm::IsEqual(const OrvZLensProfileDataDistortionElm& other) const {
  if (Model != other.Model || !(FocalLength == other.FocalLength)) return false;
  const int32_t n = Coefficients.UsedOrCount();
  if (n != other.Coefficients.UsedOrCount()) return false;
  for (int32_t i = 0; i < n; ++i) {
    if (!WithinTolerance(Coefficients.m_pData[i], other.Coefficients.m_pData[i])) return false;
  }
  return true;
}

bool OrvZLensProfileDataDistortion::IsEqual(const OrvZLensProfileDataDistortion& other) const {
  if (DefaultDistModel != other.DefaultDistModel) return false;
  for (int32_t model = 0; model < MODEL_COUNT; ++model) {
    OrvZListTemplate<Elm>& mine = Cursor(Elements[model]);
    OrvZListTemplate<Elm>& theirs = Cursor(other.Elements[model]);
    const int32_t n = mine.GetCount();
    if (n != theirs.GetCount()) return false;
    for (int32_t i = 0; i < n; ++i) {
      const Elm* a = mine.GetAt(i);
      const Elm* b = theirs.GetAt(i);
      if (a == nullptr || b == nullptr) {
        if (a != b) return false;
      } else if (!a->IsEqual(*b)) {
        return false;
      }
    }
  }
  return true;
}
