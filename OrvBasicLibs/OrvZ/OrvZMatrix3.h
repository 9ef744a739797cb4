// A 3 x 3 matrix as nine doubles, row by row: the colour matrices stored with 3D colour maps. A
// plain record, so that maps copy it by value and stored forms fill it element by element.
#pragma once

struct OrvZMatrix3 {
  double m[9] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};  // identity unless set
};
