#include "OrvBasicLibs/OrvZ/OrvZDispTransform.h"

#include "OrvBasicLibs/OrvZ/OrvZRound.h"

namespace {

// A process-wide constant of the mapping, shared with the other coordinate mappings of the
// drawing code.
const double kMapEpsilon = 1e-10;

int32_t Saturate(int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// floor(v x zoom + 0.01 + 1e-10) + offset + extra, computed in 64 bits so that an offset or the
// one-past step cannot overflow; the sum stops at the 32-bit range like each of its parts.
int32_t MapSide(double v, double zoom, int32_t offset, int32_t extra) {
  const int32_t mapped = OrvZFloorSaturated(v * zoom + 0.01 + kMapEpsilon);
  return Saturate(static_cast<int64_t>(mapped) + offset + extra);
}

}  // namespace

void OrvZDispTransform::SetZoom() {
  zoomFixed = OrvZRound(zoomX * 65536.0);
  zoomInvFixed = OrvZRound(65536.0 / zoomX);
}

void OrvZDispTransform::SetOffset() {
  offsetXi = OrvZRound(offsetX);
  offsetYi = OrvZRound(offsetY);
}

_ORVZRECT& OrvZDispTransform::MapRect(_ORVZRECT& out, const _ORVZRECT& in) const {
  const _ORVZRECT source = in;  // out and in may be one rectangle
  out.left = MapSide(source.left, zoomX, offsetXi, 0);
  out.top = MapSide(source.top, zoomX, offsetYi, 0);
  if (zoomFixed <= 65536) {
    // In doubles, so that the last column of a rectangle ending at the lowest value stays defined.
    out.right = MapSide(static_cast<double>(source.right) - 1.0, zoomX, offsetXi, 1);
    out.bottom = MapSide(static_cast<double>(source.bottom) - 1.0, zoomX, offsetYi, 1);
  } else {
    out.right = MapSide(source.right, zoomX, offsetXi, 0);
    out.bottom = MapSide(source.bottom, zoomX, offsetYi, 0);
  }
  return out;
}

namespace {

int32_t UnmapSide(double v, double zoom, double offset, int32_t extra) {
  const int32_t mapped = OrvZFloorSaturated((v - offset) / zoom + 0.01 + kMapEpsilon);
  return Saturate(static_cast<int64_t>(mapped) + extra);
}

}  // namespace

_ORVZRECT& OrvZDispTransform::MapDispRectToImage(_ORVZRECT& out, const _ORVZRECT& display) const {
  const _ORVZRECT d = display;  // out and display may be one rectangle
  _ORVZRECT r;
  r.left = UnmapSide(d.left, zoomX, offsetX, 0);
  r.top = UnmapSide(d.top, zoomX, offsetY, 0);
  if (zoomFixed < 65537) {
    r.right = UnmapSide(static_cast<double>(d.right) - 1.0, zoomX, offsetX, 1);
    r.bottom = UnmapSide(static_cast<double>(d.bottom) - 1.0, zoomX, offsetY, 1);
  } else {
    r.right = UnmapSide(d.right, zoomX, offsetX, 0);
    r.bottom = UnmapSide(d.bottom, zoomX, offsetY, 0);
  }
  for (int round = 0; round < 20; ++round) {
    _ORVZRECT back;
    MapRect(back, r);
    bool widened = false;
    if (back.left > d.left && r.left > INT32_MIN) --r.left, widened = true;
    if (back.top > d.top && r.top > INT32_MIN) --r.top, widened = true;
    if (back.right < d.right && r.right < INT32_MAX) ++r.right, widened = true;
    if (back.bottom < d.bottom && r.bottom < INT32_MAX) ++r.bottom, widened = true;
    if (!widened) break;
  }
  out = r;
  return out;
}
