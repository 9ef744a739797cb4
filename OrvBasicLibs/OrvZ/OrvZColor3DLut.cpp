#include "OrvBasicLibs/OrvZ/OrvZColor3DLut.h"

#include "OrvBasicLibs/OrvZ/OrvZHuffmanReader.h"
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"

#include <climits>
#include <cstdlib>

namespace {

constexpr int32_t kStatusShort = 0xFFFF;

// Channel c of an entry, in storage order.
uint16_t& Channel(_ORVZPIXEL48& entry, int32_t c) { return c == 0 ? entry.b : (c == 1 ? entry.g : entry.r); }

int32_t ReadInt16(OrvZHuffmanReader& reader, bool bigEndian, int32_t* value) {
  uint8_t first = 0;
  uint8_t second = 0;
  if (reader.ReadByte(&first) != 0 || reader.ReadByte(&second) != 0) return -1;
  const uint16_t bits =
      bigEndian ? static_cast<uint16_t>((first << 8) | second) : static_cast<uint16_t>((second << 8) | first);
  *value = static_cast<int16_t>(bits);
  return 0;
}

// One variable-length residual: a signed byte, or after 0x80 a signed 16-bit value, or after 0x81
// a signed 32-bit value. -1 when the data ends.
int32_t ReadVarInt(OrvZHuffmanReader& reader, bool bigEndian, int32_t* value) {
  uint8_t byte = 0;
  if (reader.ReadByte(&byte) != 0) return -1;
  if (byte == 0x81) return reader.ReadInt32(value, bigEndian) == 0 ? 0 : -1;
  if (byte == 0x80) return ReadInt16(reader, bigEndian, value);
  *value = static_cast<int8_t>(byte);
  return 0;
}

// The three axes of a scan, outermost first, as indices 0 (x), 1 (y), 2 (z); the same for both
// residual encodings.
struct ScanOrder {
  int32_t outer;
  int32_t middle;
  int32_t inner;
};
constexpr ScanOrder kScan[3] = {{0, 1, 2}, {1, 0, 2}, {2, 1, 0}};

int32_t IndexOf(const int32_t position[3], int32_t n) { return position[0] + n * (position[1] + n * position[2]); }

}  // namespace

int32_t OrvZColor3DLut::GetPoints() const {
  const int32_t n = GridMax + 2;
  if (n < MIN_GRID_POINTS || n > MAX_GRID_POINTS || GridPoints.m_pData == nullptr) return 0;
  if (GridPoints.m_lCount != n * n * n) return 0;
  return n;
}

bool OrvZColor3DLut::Allocate(int32_t n) {
  if (n < MIN_GRID_POINTS || n > MAX_GRID_POINTS) {
    GridPoints.Alloc(0, true);
    return false;
  }
  const int32_t count = n * n * n;
  if (GridPoints.Alloc(count, true) == nullptr) return false;
  for (int32_t i = 0; i < count; ++i) GridPoints.m_pData[i] = _ORVZPIXEL48{0, 0, 0};
  GridMax = n - 2;
  return true;
}

int32_t OrvZColor3DLut::ReadEntries(OrvZStorage* storage, int32_t mode, bool bigEndian) {
  const int32_t n = GetPoints();
  if (storage == nullptr || n == 0) return -1;
  if (mode != MODE_PLANES && mode != MODE_POLYNOMIAL && mode != MODE_PREDICTED) return -1;
  const int64_t available = int64_t{storage->GetSize()} - storage->GetPosition();
  if (available < 2 * int64_t{n} * n * n + 12) return kStatusShort;

  OrvZHuffmanReader reader(storage);
  for (int32_t axis = 0; axis < 3; ++axis) {
    int32_t size = 0;
    const int32_t status = reader.ReadInt32(&size, bigEndian);
    if (status != 0) return status;
    if (size != n) return kStatusShort;
  }
  switch (mode) {
    case MODE_PLANES:
      return ReadPlanes(reader, n, bigEndian);
    case MODE_POLYNOMIAL:
      return ReadPolynomial(reader, n, bigEndian);
    default:
      return ReadPredicted(reader, n, bigEndian);
  }
  // The reader's destructor leaves the storage after the bytes consumed.
}

int32_t OrvZColor3DLut::ReadPlanes(OrvZHuffmanReader& reader, int32_t n, bool bigEndian) {
  const int32_t count = n * n * n;
  for (int32_t c = 0; c < 3; ++c) {
    uint16_t sum = 0;
    for (int32_t i = 0; i < count; ++i) {
      int32_t value = 0;
      if (ReadInt16(reader, bigEndian, &value) != 0) return kStatusShort;
      sum = static_cast<uint16_t>(sum + static_cast<uint16_t>(value));
      Channel(GridPoints.m_pData[i], c) = sum;
    }
  }
  return 0;
}

int32_t OrvZColor3DLut::ReadPolynomial(OrvZHuffmanReader& reader, int32_t n, bool bigEndian) {
  for (int32_t c = 0; c < 3; ++c) {
    const ScanOrder& scan = kScan[c];
    int64_t sliceFirst = 0;  // first value of the previous slice's first run
    int64_t runFirst = 0;    // first value of the previous run
    for (int32_t a = 0; a < n; ++a) {
      for (int32_t b = 0; b < n; ++b) {
        const int64_t start = b == 0 ? sliceFirst : runFirst;
        int64_t before = 0;  // w(m - 2)
        int64_t last = 0;    // w(m - 1)
        int64_t third = 0;   // q2 + ... + q(m)
        for (int32_t m = 0; m < n; ++m) {
          int32_t q = 0;
          if (ReadVarInt(reader, bigEndian, &q) != 0) return -1;
          int64_t w = 0;
          if (m == 0) {
            w = start + q;
          } else if (m == 1) {
            w = last + q;
          } else {
            third += q;
            w = last + (last - before) + third;
          }
          if (w < 0 || w > 65535) return -1;
          int32_t position[3];
          position[scan.outer] = a;
          position[scan.middle] = b;
          position[scan.inner] = m;
          Channel(GridPoints.m_pData[IndexOf(position, n)], c) = static_cast<uint16_t>(w);
          before = last;
          last = w;
          if (m == 0) {
            if (b == 0) sliceFirst = w;
            runFirst = w;
          }
        }
      }
    }
  }
  return 0;
}

int32_t OrvZColor3DLut::NextPredictedResidual(OrvZHuffmanReader& reader, bool bigEndian, int32_t* residual) {
  if (RunLeft > 0) {
    --RunLeft;
    *residual = 0;
    return 0;
  }
  int32_t r = 0;
  if (ReadVarInt(reader, bigEndian, &r) != 0) return -1;
  if (r == 0 && LastResidual == 0) {
    int32_t run = 0;
    // A payload may end where a run count is due: the rest of the grid is then zero residuals.
    RunLeft = ReadVarInt(reader, bigEndian, &run) == 0 ? run : INT_MAX;
  }
  LastResidual = r;
  *residual = r;
  return 0;
}

int32_t OrvZColor3DLut::ReadPredicted(OrvZHuffmanReader& reader, int32_t n, bool bigEndian) {
  int32_t selector = 0;
  const int32_t stride[3] = {1, n, n * n};
  for (int32_t c = 0; c < 3; ++c) {
    const ScanOrder& scan = kScan[c];
    int32_t position[3];
    for (position[scan.outer] = 0; position[scan.outer] < n; ++position[scan.outer]) {
      for (position[scan.middle] = 0; position[scan.middle] < n; ++position[scan.middle]) {
        for (position[scan.inner] = 0; position[scan.inner] < n; ++position[scan.inner]) {
          const int32_t index = IndexOf(position, n);
          int64_t prediction[3];
          for (int32_t axis = 0; axis < 3; ++axis) {
            const int32_t i = position[axis];
            if (i == 0) {
              prediction[axis] = 0;
              continue;
            }
            // Both neighbours precede this entry in every scan order, so they are decoded.
            const int64_t previous = Channel(GridPoints.m_pData[index - stride[axis]], c);
            const int64_t beforePrevious = i >= 2 ? Channel(GridPoints.m_pData[index - 2 * stride[axis]], c) : 0;
            const int64_t p = 2 * previous - beforePrevious;
            prediction[axis] = p > 0 ? p : 0;
          }
          int32_t residual = 0;
          if (NextPredictedResidual(reader, bigEndian, &residual) != 0) return -1;
          const int64_t value = prediction[selector] + residual;
          if (value < 0 || value > 65535) return -1;
          Channel(GridPoints.m_pData[index], c) = static_cast<uint16_t>(value);
          const int64_t ex = std::llabs(prediction[0] - value);
          const int64_t ey = std::llabs(prediction[1] - value);
          const int64_t ez = std::llabs(prediction[2] - value);
          if (ex < ey) {
            selector = ex < ez ? 0 : 2;
          } else {
            selector = ey < ez ? 1 : 2;
          }
        }
      }
    }
  }
  return 0;
}
