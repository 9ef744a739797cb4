// The display transform of layer drawing: display = zoom x source + offset. It keeps, beside the
// zoom and the offsets, their rounded forms (integer offsets and the zoom as 16.16 fixed point with
// its inverse), because the per-pixel drawing code works in integers; SetZoom and SetOffset
// recompute those forms after the doubles change, and code that writes the doubles calls them.
//
// Only the x zoom is read by the mappings; the y zoom is kept beside it for the code that sets
// both.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZRect.h"

#include <cstdint>

class OrvZDispTransform {
 public:
  // The identity: zooms 1, offsets 0, fixed-point zoom and inverse 65536.
  OrvZDispTransform() = default;

  // zoomFixed = floor(zoomX x 65536 + 0.5), zoomInvFixed = floor(65536 / zoomX + 0.5), each limited
  // to the signed 32-bit range (a zoom of 0 gives the largest inverse).
  void SetZoom();
  // offsetXi and offsetYi = floor(offset + 0.5), limited to the signed 32-bit range.
  void SetOffset();

  // The smallest display rectangle that covers every display pixel the source rectangle touches:
  // each side v becomes floor(v x zoomX + 0.01 + 1e-10) plus the rounded offset (the 0.01 absorbs
  // products that fall just short of an integer). At a zoom of 1 or less the last column and row
  // inside are mapped and the result reaches one past them; above 1 each side is mapped directly.
  // Results beyond the 32-bit range stop at its ends. Answers `out`.
  _ORVZRECT& MapRect(_ORVZRECT& out, const _ORVZRECT& in) const;
  // The inverse: the source rectangle whose display covers `display`. Each side v becomes
  // floor((v - offset) / zoomX + 0.01 + 1e-10), at a zoom of 1 or less from the last column and row
  // inside and one past them. Mapped back through MapRect, a side that still falls short of
  // `display` is widened by one pixel, up to 20 rounds. Answers `out`.
  _ORVZRECT& MapDispRectToImage(_ORVZRECT& out, const _ORVZRECT& display) const;

  double zoomX = 1.0;
  double zoomY = 1.0;
  double offsetX = 0.0;
  double offsetY = 0.0;
  int32_t offsetXi = 0;
  int32_t offsetYi = 0;
  int32_t zoomFixed = 65536;     // 16.16: 65536 is 1:1
  int32_t zoomInvFixed = 65536;  // 65536 / zoomX in 16.16
};
