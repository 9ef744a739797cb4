// The geometric-distortion profile of one lens: maker, lens name, mount, the frame it was measured
// on (crop factor against 36 x 24 mm, aspect ratio), the optical centre, and the distortion
// coefficient sets of each model. A loaded profile is shared through OrvZObjContainer holders; the
// RAW-reader parameter set carries the profile of a develop and compares two of them with IsEqual
// to decide whether the distortion stage must be rebuilt.
//
// This holds the record and its equality; reading a profile from its "LENS_PROFILE" section and
// turning it into a distortion curve belong to the lens-profile database.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZLensProfileDataDistortion.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"
#include "OrvBasicLibs/OrvZ/OrvZPixelRecords.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "OrvBasicLibs/OrvZ/OrvZStringFuzzySearch.h"

class OrvZLensProfile : public OrvZObjContents {
 public:
  OrvZLensProfile() = default;
  ~OrvZLensProfile() override = default;

  // True when maker, lens-name text and mount are equal strings, crop factor and aspect ratio are
  // exactly equal, the centres lie within 1e-10 of this profile's centre, and the distortion data
  // are equal.
  bool IsEqual(const OrvZLensProfile& other) const;

  OrvZString Maker;
  OrvZStringFuzzySearch LensName;
  OrvZString LensMount;
  double CropFactor = 1.0;
  double AspectRatio = 1.5;
  _ORVZVECTOR2 Center = {0.5, 0.5};
  OrvZLensProfileDataDistortion Distortion;
};
