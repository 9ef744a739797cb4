// One cell of a hue, saturation or value adjustment grid: a 256-entry remapping of one 8-bit HSV
// component built from a plain gamma and a pivot contrast. The cell keeps its three parameters so
// that the grid can merge several adjustments into the strongest one in each direction; the table
// is only held when it differs from the identity, so an untouched cell costs no memory and no
// look-up.
#pragma once

#include <cstdint>

class OrvZHSVAdjustCell {
 public:
  OrvZHSVAdjustCell() = default;
  ~OrvZHSVAdjustCell();
  OrvZHSVAdjustCell(const OrvZHSVAdjustCell&) = delete;
  OrvZHSVAdjustCell& operator=(const OrvZHSVAdjustCell&) = delete;

  // Stores the parameters and rebuilds the curve; nothing changes when all three equal the stored
  // ones. Both exponents 1.0 (within 1e-10) free the curve whatever the pivot, as does a curve
  // that comes out as the identity. False only when memory for the curve was short: the cell is
  // then left as the identity with the new parameters stored.
  bool Set(double gamma, double contrast, uint8_t pivot);

  // The component remapped by the cell (the identity without a curve).
  uint8_t Map(uint8_t value) const { return m_curve != nullptr ? m_curve[value] : value; }

  const uint8_t* Curve() const { return m_curve; }
  double Gamma() const { return m_gamma; }
  double Contrast() const { return m_contrast; }
  uint8_t Pivot() const { return m_pivot; }
  bool IsIdentity() const { return m_identity != 0; }

 private:
  void FreeCurve();

  uint8_t* m_curve = nullptr;
  double m_gamma = 1.0;
  double m_contrast = 1.0;
  uint8_t m_pivot = 127;
  uint8_t m_identity = 1;
};
