// A point or vector of three doubles (x, y, z), as the 3D colour and geometry code passes them.
#pragma once

struct OrvZVector3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  // Component k: 0 x, 1 y, 2 z.
  double operator[](int k) const { return k == 0 ? x : (k == 1 ? y : z); }
  double& operator[](int k) { return k == 0 ? x : (k == 1 ? y : z); }
};
