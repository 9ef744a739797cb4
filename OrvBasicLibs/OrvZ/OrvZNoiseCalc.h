// The noise model of the noise-reduction stages: the standard deviation of a sensor value at level
// x is sigma(x) = sqrt((M l)^2 + g^2 M x), with a read-noise ratio l, a shot-noise ratio g and the
// white level M. The model is fitted to a measured noise curve (SetApproximate) or derived from the
// ISO sensitivity when no measurement is at hand (SetFromISO); the variance-stabilising tables of
// the luminance converter take it from there.
//
// A plain 64-byte record, copied as a whole and never shared; the derived values are stored with
// it so that the per-pixel users need not recompute them.
#pragma once

#include <cstdint>

class OrvZCnvPolyLine;
struct _ORVZVECTOR2;

struct OrvZNoiseCalc {
  int32_t valid = 0;  // 1 once set
  int32_t tag = 0;    // the caller's value kept with the model (0 when derived from ISO)
  double l = 0.0;     // read-noise ratio: noise at level 0 relative to the white level
  double g = 0.0;     // shot-noise ratio
  double M = 0.0;     // white level
  double Ml = 0.0;    // M l
  double Ml2 = 0.0;   // (M l)^2
  double Mg2 = 0.0;   // M g^2
  double norm = 0.0;  // 1 / (sqrt(l^2 + g^2) - l), the normaliser of the stabilising transform

  // Fits the model to a noise curve (level, deviation): the read noise from the curve's value at
  // level 0, the shot noise from the points, then a search over g with a descent in l. 0; 0xFFFF
  // for a white level that is not positive, an empty curve, or points that fix no shot noise.
  static int16_t SetApproximate(OrvZNoiseCalc* model, const OrvZCnvPolyLine& curve, double white, int32_t tag);
  // The squared deviations of `count` points from the model (l, g, M); with more than 8 points the
  // three worst are left out, so that a few stray points do not steer the fit. Always 0.
  static int16_t CalcError(double* error, double l, double g, double M, const _ORVZVECTOR2* points, int32_t count);
  // The model from the ISO sensitivity and the stage's parameter t; a negative sensitivity (none
  // given) counts as ISO 100. Always 0.
  static int16_t SetFromISO(OrvZNoiseCalc* model, double white, double iso, double t);

  // Stores l, g, M, the tag and the derived values; valid becomes 1.
  void Set(double readNoise, double shotNoise, double white, int32_t callerTag);
};

static_assert(sizeof(OrvZNoiseCalc) == 64, "a plain 64-byte record");
