// The grid of a 3D colour map: N x N x N output colours, shared by every copy of the map through
// the reference count of OrvZObjContents, and the decoder of its three stored encodings.
//
// Entry (x, y, z) sits at x + N * (y + N * z); x follows input channel 0, y channel 1, z channel 2.
// Grid line N - 2 is full input; line N - 1 lies beyond it (the outer layer), so interpolation at
// full input still has an upper neighbour.
//
// The decoder reads data from outside the program and trusts none of it: the grid size must be
// within the type's limits, the payload must be long enough and name the same size, every decoded
// value must lie in 0..65535, and every write goes to an index below N^3, whatever the counts and
// runs in the payload say.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBufferTypes.h"
#include "OrvBasicLibs/OrvZ/OrvZColor3DTypeDefine.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"

#include <cstdint>

class OrvZStorage;
class OrvZHuffmanReader;

class OrvZColor3DLut : public OrvZObjContents, public OrvZColor3DTypeDefine {
 public:
  OrvZColor3DLut() = default;
  ~OrvZColor3DLut() override = default;
  OrvZColor3DLut(const OrvZColor3DLut&) = delete;
  OrvZColor3DLut& operator=(const OrvZColor3DLut&) = delete;

  // Makes an empty grid of n points per axis (entries 0), GridMax n - 2. False, with the grid
  // emptied, for n outside MIN_GRID_POINTS..MAX_GRID_POINTS or when the entries cannot be had.
  bool Allocate(int32_t n);
  // Points per axis N when GridMax and the entries agree on a usable grid (N^3 entries, N within
  // the limits); 0 otherwise, and then nothing may index the grid.
  int32_t GetPoints() const;

  // Decodes a stored grid payload from the storage's position in `mode` (MODE_*), multi-byte values
  // big-endian when `bigEndian`. 0 with the storage after the bytes consumed; 0xFFFF for a payload
  // shorter than 2 N^3 + 12 bytes, grid sizes other than N, or planes cut short; -1 for a decoded
  // value outside 0..65535, residuals cut short, an unknown mode or a grid without entries; the
  // reader's status when the grid sizes cannot be read. A failure leaves the grid partly filled.
  int32_t ReadEntries(OrvZStorage* storage, int32_t mode, bool bigEndian);

  OrvZBufferORVZPIXEL48 GridPoints;
  int32_t GridMax = -2;      // N - 2
  uint32_t RecordID = 0;     // ID of the record the grid was read from; 0 when not read
  int32_t RunLeft = 0;       // decoder: zero residuals still to deliver
  int32_t LastResidual = 0;  // decoder: the last residual read

 private:
  int32_t ReadPlanes(OrvZHuffmanReader& reader, int32_t n, bool bigEndian);
  int32_t ReadPolynomial(OrvZHuffmanReader& reader, int32_t n, bool bigEndian);
  int32_t ReadPredicted(OrvZHuffmanReader& reader, int32_t n, bool bigEndian);
  // One residual of the predicted encoding, zero runs included.
  int32_t NextPredictedResidual(OrvZHuffmanReader& reader, bool bigEndian, int32_t* residual);
};
