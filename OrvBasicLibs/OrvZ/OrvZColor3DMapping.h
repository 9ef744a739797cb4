// A 3D colour map: an RGB colour becomes another by interpolation in a shared grid of output
// colours (OrvZColor3DLut). The develop engine reads maps from their stored form, composes a list
// of maps into one, and applies a copy of the result to every pixel line on many threads.
//
// Why it is shaped as it is:
// - Copies share the grid and own their tables (gamma axes, smoothing weights), so a stage can set
//   its own input range and smoothing without touching the map others hold.
// - Four application paths exist: trilinear on linear or gamma-shaped axes, and Gaussian-weighted
//   over 32 grid points on gamma axes (the map's own weights) or on linear axes (one process-wide
//   weight table, guarded by a lock, with a black offset per map so that black stays black). The
//   process-wide quality switch and the map's settings choose among them.
// - All per-pixel work is integer, on coordinates in 1/256 of a grid cell; every grid index is
//   bounded by the grid's own size, so a map whose tables and grid disagree (a copy made before a
//   read changed the grid size) still reads only inside the grid.
// - Stored forms come from outside the program: reading bounds every size, count and value.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBufferTypes.h"
#include "OrvBasicLibs/OrvZ/OrvZCacheManKey.h"
#include "OrvBasicLibs/OrvZ/OrvZColor3DLut.h"
#include "OrvBasicLibs/OrvZ/OrvZColor3DTypeDefine.h"
#include "OrvBasicLibs/OrvZ/OrvZMatrix3.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"

#include <cstdint>

class OrvZStorage;

// The quality switch: off when the library is loaded, switched on by the application's start-up.
// With it on, maps on linear axes are applied smoothed and maps on gamma axes by their settings.
extern bool OrvZColor3DMappingHighQuality;

class OrvZColor3DMapping : public OrvZObjContents, public OrvZColor3DTypeDefine {
 public:
  // Width of the smoothing of maps on linear axes under the quality switch.
  static constexpr double LINEAR_SMOOTH_SIGMA = 0.5055;
  static constexpr int16_t STATUS_NO_GRID_V2 = -10003;
  static constexpr int32_t WEIGHT_COUNT = 1536;
  static constexpr int32_t INVERSE_GAMMA_COUNT = GRID_FULL_SCALE + 1;

  // Stores the settings, makes a new grid of `gridPoints` per axis (entries 0) and builds the gamma
  // tables. A grid size outside the type's limits leaves the grid without entries, and such a map
  // applies nothing (-1) until a read gives it a grid.
  OrvZColor3DMapping(uint16_t inputMax, uint32_t gridPoints, double gamma, int16_t inputGain,
                     const OrvZMatrix3& matrix);
  // Shares the grid; takes the settings (input range, gamma, gain, matrix, outer layer, smoothing
  // width and switch) but not the key, the black offset or the smoothing tables; builds its own
  // gamma tables. A copy whose smoothing is on applies the smoothed gamma path only after its own
  // SetSmoothing.
  OrvZColor3DMapping(const OrvZColor3DMapping& other);
  OrvZColor3DMapping& operator=(const OrvZColor3DMapping&) = delete;
  ~OrvZColor3DMapping() override;

  // Reads a stored map at the storage's position: an optional header (version 2, else version 1,
  // else none: the constructed grid size stays), then the grid record of the structured file that
  // follows (tag 302, else 304, else 305). 0; STATUS_NO_GRID_V2 when a version-2 header's grid
  // cannot be had; -1 for an unreadable version-1 header, a version-1 grid or gamma tables that
  // cannot be had, or a bad payload value; 0xFFFF for a payload that is short or names another
  // grid size; the record reader's status when no grid record is found.
  int32_t Read(OrvZStorage* storage);
  // Builds ForwardGamma and InverseGamma for Gamma, InputMax and the grid; nothing for a gamma of 1
  // (linear axes; tables built before stay). 0, or -1 when a table cannot be had or InputMax is 0.
  int16_t MakeGammaTables();
  // Sets the input value of full scale and rebuilds the gamma tables. -1 (nothing changed) for 0,
  // which would divide every coordinate by zero.
  int16_t SetInputMax(uint16_t value);
  // The map's key: its own (composed maps) or, without one, the grid's record ID mixed into an
  // empty key. -1 for a missing out.
  int16_t GetCacheManKey(OrvZCacheManKey* out) const;
  // Whether `id` is one of the map IDs the program knows.
  static bool IsKnownID(int32_t id);

  // Maps `count` pixels from `in` to `out` (may be the same). With `raw` both are on the grid's
  // 0..20000 scale, else on 0..InputMax. 0; -1 when the chosen path lacks its tables, the grid is
  // unusable, or InputMax is 0.
  int16_t Apply(const _ORVZPIXEL48* in, _ORVZPIXEL48* out, int32_t count, bool raw);
  // Sets the smoothing width of the gamma-axis path: about 0 switches smoothing off (tables stay);
  // the width it already has changes nothing; another width builds the tables and switches it on.
  // 0, or -1 when a table cannot be had.
  int16_t SetSmoothing(double sigma);
  // On a new map with as many grid points as `first`: fills the grid so that it maps like `second`
  // applied to `first`'s output, and keys it by both keys in order. 0; -1 for grids of other
  // sizes; the status of applying `second`.
  int16_t Compose(OrvZColor3DMapping& first, OrvZColor3DMapping& second);

  // The grid of this map (shared with its copies); null only if none could be made.
  OrvZColor3DLut* GetLut() const;

  OrvZObjContainer<OrvZColor3DLut> Lut;
  uint16_t InputMax = 0;
  double Gamma = 1.0;
  int16_t InputGain = 256;  // for the map's users; no operation here applies it
  OrvZMatrix3 Matrix;       // for the map's users; no operation here applies it
  bool OuterLayer = false;
  OrvZCacheManKey CacheKey;
  int32_t BlackOffset[3] = {0, 0, 0};
  bool BlackOffsetValid = false;
  uint16_t BlackOffsetInputMax = 0;
  OrvZBufferINT32U ForwardGamma;  // InputMax + 1 entries: input to grid coordinate x 256
  OrvZBufferINT16U InverseGamma;  // 20001 entries: grid value to output
  bool Smoothing = false;
  OrvZBufferINT32S SmoothWeights;         // WEIGHT_COUNT Gaussian weights
  OrvZBufferINT32S SmoothDistances[256];  // squared distances per fraction, 4 each
  double Sigma = 0.0;

 private:
  int16_t ApplyTrilinearLinear(const _ORVZPIXEL48* in, _ORVZPIXEL48* out, int32_t count, bool raw);
  int16_t ApplyTrilinearGamma(const _ORVZPIXEL48* in, _ORVZPIXEL48* out, int32_t count);
  int16_t ApplySmoothGamma(const _ORVZPIXEL48* in, _ORVZPIXEL48* out, int32_t count);
  int16_t ApplySmoothLinear(const _ORVZPIXEL48* in, _ORVZPIXEL48* out, int32_t count);
};
