// The luminance and colour-difference converter of the noise-reduction stages: 16-bit three-channel
// pixels become one luminance and two colour differences (and back), so that noise can be reduced
// on the luminance and on the colour separately. The luminance may be tone-mapped through a 16-bit
// table first (lightness, a gamma with a straight segment near black, a noise-variance stabilising
// curve or a cube root), because noise is more even on those scales than on linear light.
//
// This class sets the converter up; the per-pixel conversion belongs to the stages, which read the
// fixed-point members (scale 16384) and the tables from many threads without locking.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBufferINT16U.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"

#include <cstdint>

class OrvZColorLCC : public OrvZObjContents {
 public:
  // Luminance table kinds.
  static constexpr int32_t KIND_NONE = 0;
  static constexpr int32_t KIND_LIGHTNESS = 1;
  static constexpr int32_t KIND_GAMMA = 2;
  static constexpr int32_t KIND_NOISE_STABILISING = 3;
  static constexpr int32_t KIND_CUBE_ROOT = 4;
  static constexpr int16_t STATUS_SINGULAR = -10101;

  OrvZColorLCC() = default;
  // Copies every member; the tables copy the used part of the source's. A table that cannot be
  // allocated stays empty (the stages then convert without tone mapping).
  OrvZColorLCC(const OrvZColorLCC& other);
  OrvZColorLCC& operator=(const OrvZColorLCC&) = delete;
  ~OrvZColorLCC() override = default;

  // Sets the matrices from the two channel weights (null: 2 and 1.5; the luminance weights of the
  // channels are wa/s, wa*wb/s and wb/s with s = wa*wb + wa + wb) and builds the tables of `kind`.
  // `white` (three doubles or null) gives the luminance level that maps to itself; `reference` (three
  // channel values or null) times `headroom` may widen the tables; `readNoise` and `shotNoise` are
  // for the noise-stabilising kind, which needs them and the reference. 0; STATUS_SINGULAR when the
  // weights give no inverse (the forward matrix is kept); 0xFFFF for an unknown kind, missing inputs
  // of kind 3 or a table that cannot be allocated.
  int16_t Setup(const double* weights, int32_t kind, const double* white, const uint16_t* reference, double gamma,
                double headroom, const double* readNoise, const double* shotNoise);

  double m_dInverse[9] = {};  // (Y, C1, C2) to the channels: row 1 the factors of Y, rows 2 and 3 of C1, C2
  double m_dForward[9] = {};  // the channels to (Y, C1, C2): row k the factors of channel k
  uint32_t m_ulWeight1 = 0;   // luminance weights, scale 16384
  uint32_t m_ulWeight2 = 0;
  uint32_t m_ulWeight3 = 0;
  int32_t m_lC1OfChannel2 = 0;  // the inverse's factors of C1 and C2 for channel 2, scale 16384
  int32_t m_lC2OfChannel2 = 0;
  OrvZBufferINT16U m_forwardTable;  // luminance level to its tone-mapped level
  OrvZBufferINT16U m_inverseTable;  // and back

 private:
  int16_t BuildTables(int32_t kind, const double* white, const uint16_t* reference, double gamma, double headroom,
                      const double* readNoise, const double* shotNoise);
};
