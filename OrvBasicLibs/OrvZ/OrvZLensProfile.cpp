#include "OrvBasicLibs/OrvZ/OrvZLensProfile.h"

bool OrvZLensProfile::IsEqual(const OrvZLensProfile& other) const {
  if (!(Maker == other.Maker) || !(LensName.Text == other.LensName.Text) || !(LensMount == other.LensMount)) {
    return false;
  }
  if (!(CropFactor == other.CropFactor) || !(AspectRatio == other.AspectRatio)) return false;
  const double dx = Center.x - other.Center.x;
  const double dy = Center.y - other.Center.y;
  const double length = Center.x * Center.x + Center.y * Center.y;
  if (!(dx * dx + dy * dy <= 1e-20 * length)) return false;
  return Distortion.IsEqual(other.Distortion);
}
