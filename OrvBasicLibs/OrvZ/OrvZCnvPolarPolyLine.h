// A colour change described in polar form around a centre of a colour plane (the a-b plane of
// L*a*b*): two tone curves over the hue angle (radians), one giving the chroma factor and one the
// hue shift. Grid builders (OrvZColorLABLUT) evaluate it at every node of a look-up table.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZCnvPolyLine.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"

class OrvZCnvPolarPolyLine : public OrvZObjContents {
 public:
  OrvZCnvPolarPolyLine() = default;
  ~OrvZCnvPolarPolyLine() override = default;

  double m_dCentre[2] = {0.0, 0.0};  // first and second coordinate of the centre
  OrvZCnvPolyLine m_ChromaCurve;     // hue angle -> chroma factor
  OrvZCnvPolyLine m_HueCurve;        // hue angle -> hue shift (radians)
};
