#include "OrvBasicLibs/OrvZ/OrvZFitRectTransformSnapped.h"

#include <algorithm>
#include <cmath>

namespace {

// zoom and offset of one axis: the source [s0, s1) scaled by `scale`, centred in [t0, t1), its
// mapped ends rounded to whole pixels.
void SnapAxis(double s0, double s1, double t0, double t1, double scale, double* zoom, double* offset) {
  const double extent = (s1 - s0) * scale;
  const double start = std::floor(t0 + ((t1 - t0) - extent) * 0.5 + 0.5);
  const double end = start + std::max(1.0, std::floor(extent + 0.5));
  *zoom = (end - start) / (s1 - s0);
  *offset = start - s0 * *zoom;
}

}  // namespace

int16_t OrvZFitRectTransformSnapped(OrvZDispTransform* out, const _ORVZRECT& source, const _ORVZRECT& target,
                                    double minScale, double maxScale) {
  if (out == nullptr || OrvZRectIsEmpty(source) || OrvZRectIsEmpty(target)) return ORVZ_RECT_EMPTY;
  double scale = std::min(static_cast<double>(OrvZRectWidth(target)) / OrvZRectWidth(source),
                          static_cast<double>(OrvZRectHeight(target)) / OrvZRectHeight(source));
  if (minScale > 0.0) scale = std::max(scale, minScale);
  if (maxScale > 0.0) scale = std::min(scale, maxScale);
  SnapAxis(source.left, source.right, target.left, target.right, scale, &out->zoomX, &out->offsetX);
  SnapAxis(source.top, source.bottom, target.top, target.bottom, scale, &out->zoomY, &out->offsetY);
  out->SetZoom();
  out->SetOffset();
  return 0;
}
