// The parameter record of one area of the partial-correction tool: where the area is (rectangle,
// polygon points, brush strokes), what it selects (hue selection, inversion) and what it changes
// inside (hue, saturation, lightness, white balance, contrast, blur, edge). The partial-correction
// parameter of an image is a list of these records; the develop-parameter element stores each
// field under the ini key named beside it.
//
// Equality decides whether an area changed: the develop-parameter elements, the preview and the
// correction tool compare records to skip work that an unchanged area does not need, so the answer
// must not depend on the order of the operands, and a record must always equal itself and its
// copies:
// - floating-point fields are equal when their values are equal or their bits are identical, so a
//   field holding a NaN (a value that was never set, a failed computation) still equals itself
//   and its copies instead of marking the area changed on every comparison;
// - the reference point, a derived run-time value, is compared with a relative tolerance measured
//   on the larger of the two points, so the answer does not depend on the order.
//
// A plain record: no base class, no virtual operation, fields public.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZListTemplate.h"
#include "OrvBasicLibs/OrvZ/OrvZPixelRecords.h"
#include "OrvBasicLibs/OrvZ/OrvZPoint.h"
#include "OrvBasicLibs/OrvZ/OrvZRect.h"

#include <cstdint>

class OrvZPCParam {
 public:
  // One brush stroke of a brush area.
  class OrvZPCParam4BrushStroke {
   public:
    // The stroke's points in drawing order; the filled ones are counted by the buffer's used
    // count when it lies within the buffer, else all of them (OrvZBuffer::UsedOrCount).
    OrvZBuffer<OrvZPoint> m_bufPoints;  // "PC_BRUSH_STROKE_POINTS"
    int32_t m_lMode = 0;                // "PC_BRUSH_STROKE_MODE"
    int32_t m_lSize = 0;                // "PC_BRUSH_STROKE_SIZE"
    int32_t m_lEdge = 0;                // "PC_BRUSH_STROKE_EDGE"
    int32_t m_lRecord = 0;              // "PC_BRUSH_STROKE_RECORD"
  };

  // Area number 0, group -1, enabled, hue-selection range 45, every other value 0, no strokes and
  // no polygon points.
  OrvZPCParam() = default;

  // Whether the two areas are equal (see above); reads both records and changes nothing.
  bool operator==(const OrvZPCParam& other) const;
  bool operator!=(const OrvZPCParam& other) const { return !(*this == other); }

  int32_t m_lAreaNo = 0;                                    // "PC_AREANO"
  int32_t m_lGroupNo = -1;                                  // "PC_GROUPNO"
  bool m_bAreaEnable = true;                                // "PC_AREAENABLE"
  OrvZRect m_rcRect;                                        // "PC_RECT"
  double m_dRot = 0.0;                                      // "PC_ROT", degrees
  int32_t m_lMode = 0;                                      // "PC_MODE"
  double m_dHue = 0.0;                                      // "PC_HUE"
  double m_dSaturation = 0.0;                               // "PC_SATURATION"
  double m_dLightness = 0.0;                                // "PC_LIGHTNESS"
  int32_t m_lWBHue = 0;                                     // "PC_WBHUE"
  double m_dWBSaturation = 0.0;                             // "PC_WBSATURATION"
  double m_dContrast = 0.0;                                 // "PC_CONTRAST"
  double m_dContrastCenter = 0.0;                           // "PC_CONTRASTCENTER"
  double m_dContrastGamma = 0.0;                            // "PC_CONTRASTGAMMA"
  int32_t m_lEdge = 0;                                      // "PC_EDGE"
  double m_dWBGainA = 0.0;                                  // white-balance gains derived from the
  double m_dWBGainB = 0.0;                                  // white-balance hue and saturation
  OrvZListTemplate<OrvZPCParam4BrushStroke> m_listStrokes;  // "PC_BRUSH_STROKELIST"
  OrvZRect m_rcBrushDisp;                                   // "PC_RECT_BRUSHDISP"
  OrvZListTemplate<OrvZPoint> m_listPolygon;                // "PC_POLYGON_POINTS"
  bool m_bInvert = false;                                   // "PC_INVERT"
  bool m_bSelHueEnable = false;                             // "PC_SELHUE_ENABLE"
  double m_dSelHueCenter = 0.0;                             // "PC_SELHUE_CENTER"
  double m_dSelHueRange = 45.0;                             // "PC_SELHUE_RANGE"
  int32_t m_lBlur = 0;                                      // "PC_BLUR"
  int32_t m_lRuntime[4] = {0, 0, 0, 0};                     // run-time values, not stored
  _ORVZVECTOR2 m_vRefPoint = {0.0, 0.0};                    // run-time reference point, not stored
  double m_dRuntime = 0.0;                                  // run-time value, not stored
};
