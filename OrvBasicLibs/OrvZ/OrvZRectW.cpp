#include "OrvBasicLibs/OrvZ/OrvZRectW.h"

#include "OrvBasicLibs/OrvZ/OrvZDispTransform.h"

OrvZRectW::OrvZRectW(const _ORVZRECT& r)
    : _ORVZRECTW{static_cast<double>(r.left), static_cast<double>(r.top), static_cast<double>(r.right),
                 static_cast<double>(r.bottom)} {}

OrvZRectW::OrvZRectW(const _ORVZRECT& r, const OrvZDispTransform& t, double* unit) : _ORVZRECTW{0, 0, 0, 0} {
  // The sides' differences in 64 bits: the 32-bit difference of far-apart sides would overflow.
  const int64_t width = static_cast<int64_t>(r.right) - r.left;
  const int64_t height = static_cast<int64_t>(r.bottom) - r.top;
  const double u = static_cast<double>(width > height ? width : height) / 100.0;
  const double dx = t.offsetX * u;
  const double dy = t.offsetY * u;
  const double z = t.zoomX > 0 ? t.zoomX : 1.0;
  const double l = r.left;
  const double tp = r.top;
  const double rt = r.right;
  const double b = r.bottom;
  const double cx = (rt - l) * 0.5 + l;
  const double cy = (b - tp) * 0.5 + tp;
  left = (l + dx - cx) * z + cx;
  right = (rt + dx - cx) * z + cx;
  top = (tp + dy - cy) * z + cy;
  bottom = (b + dy - cy) * z + cy;
  if (unit != nullptr) *unit = u;
}

OrvZRectW::~OrvZRectW() = default;

_ORVZPOINTW OrvZRectW::GetCenter() const {
  return _ORVZPOINTW{(right - left) * 0.5 + left, (bottom - top) * 0.5 + top};
}
