// Added grain: the tiling pattern of signed 16-bit noise and the tone weights that the added-grain
// stage adds to every pixel (pattern value x weight of the pixel's middle channel / 1024), to
// imitate film grain that is strongest in the mid-tones.
//
// The pattern is made by a chain of operations on small periodic patterns: a seeded noise tile of
// 1024 x 1024 samples, scaled to the white value, blurred, enlarged to set the grain size and
// optionally shrunk by an integer factor. Every step goes through one process-wide cache of 8
// patterns keyed by the step's recipe, so that stages with equal settings compute each step once
// per process. A pattern whose key is zero is never looked up or stored, and makes the rest of its
// chain uncached. A reserved pattern whose computation failed leaves the cache, so it is never
// served; a pattern that another thread is still filling is not waited for but computed privately.
//
// The noise tile must come out the same on every thread: the generator's state is per thread, and
// the seeding, the process-wide Gaussian pair state and the tile's filling happen under one lock.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZBuffer2D.h"
#include "OrvBasicLibs/OrvZ/OrvZBufferINT16U.h"

#include <cstdint>

using OrvZNoisePattern = OrvZBuffer2D<int16_t>;

class OrvZAddNoise {
 public:
  static constexpr int32_t PATTERN_CACHE_LIMIT = 8;
  static constexpr int32_t TILE_SIZE = 1024;
  static constexpr double GRAIN_SIGMA = 0.7;

  OrvZAddNoise() = default;
  ~OrvZAddNoise() = default;
  OrvZAddNoise(const OrvZAddNoise&) = delete;
  OrvZAddNoise& operator=(const OrvZAddNoise&) = delete;

  // Builds Pattern and Weights for the settings: kinds 0 and 3 plain noise, 1 and 2 grain (kinds 2
  // and 3 with Gaussian samples, 0 and 1 with uniform ones); `size` sets the grain size, `white`
  // the white of each channel (the middle one green), `reduction` shrinks the grain pattern. The
  // same settings as the last successful call change nothing; after a failure the same call
  // builds again. 0; -1 for another kind or a table that cannot be had; a status of the chain.
  int16_t SetParam(int32_t kind, double level, double size, const uint16_t white[3], int32_t seed, int32_t reduction);
  // `destination` becomes the top-left w x h of the seeded 1024 x 1024 (or larger) noise tile,
  // scaled so that a sample of 4096 is 0.5 Level WhiteMax.
  int16_t MakeUpNoise(OrvZNoisePattern* destination, int32_t width, int32_t height, bool gaussian);
  // Pattern becomes grain: noise on a square of 1024 / x samples, blurred, enlarged to 1024 x 1024
  // and reduced by k.
  int16_t MakeUpGrain(double x, int32_t k, bool gaussian);

  // Blurs the pattern in place with a periodic Gaussian of `sigma`.
  static int16_t BlurPattern(OrvZNoisePattern* pattern, int32_t width, int32_t height, double sigma);
  // `destination` becomes width x height by periodic bilinear interpolation of the source.
  static int16_t ResizePattern(OrvZNoisePattern* destination, int32_t width, int32_t height,
                               const OrvZNoisePattern* source, int32_t sourceWidth, int32_t sourceHeight);
  // `destination` becomes width x height means of k x k blocks of the source, taken periodically.
  static int16_t ReducePattern(OrvZNoisePattern* destination, int32_t width, int32_t height,
                               const OrvZNoisePattern* source, int32_t k);

  int32_t Kind = 0;
  double Level = 0.0;
  double Size = 0.0;
  uint16_t White[3] = {0, 0, 0};
  int32_t WhiteMax = 0;
  int32_t WhiteG = 0;
  int32_t Seed = 0;
  int32_t Reduction = 1;
  OrvZNoisePattern Pattern;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t MaskX = 0;  // Width - 1 for a power-of-two width, else 0
  int32_t MaskY = 0;
  OrvZBufferINT16U Weights;  // WhiteG + 1 tone weights, 1024 at mid-grey
  OrvZNoisePattern BasePattern;

 private:
  bool m_bBuilt = false;  // Pattern and Weights belong to the stored settings
};
