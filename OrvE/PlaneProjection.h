// The planar projective transform: maps one quadrilateral onto another (a photographed flat target
// onto the image, or back). Points are row vectors: (x, y, 1) times the forward matrix gives
// (u·d, v·d, d). The matrix is normalised so that its last element is 1, which makes the identity
// mapping come out as the identity matrix and lets Map skip the division for it.
#pragma once

#include <cstdint>

class PlaneProjection {
 public:
  static constexpr int16_t ERR_DEGENERATE = -10101;  // three points on a line, or coincident points

  // The identity mapping.
  PlaneProjection() { SetIdentity(); }

  void SetIdentity();
  // The mapping that takes source[i] (x, y) to destination[i], i = 0..3. 0, or ERR_DEGENERATE when
  // the points admit no such mapping (the transform is then left as it was).
  int16_t Set(const double source[4][2], const double destination[4][2]);

  // The image of (x, y); unchanged when the mapping is the identity. A point on the vanishing line
  // (denominator 0) maps to infinity.
  void Map(double x, double y, double* outX, double* outY) const;

  bool IsIdentity() const { return !m_bNotIdentity; }

  double m_forward[3][3];
  double m_inverse[3][3];
  double m_dScale;   // numerator scale of Map (1)
  double m_dScale2;  // second scale (1)
  bool m_bNotIdentity;
};
