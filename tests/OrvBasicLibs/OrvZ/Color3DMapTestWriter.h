// Test-side writer of stored 3D colour maps: the three grid encodings (running-sum planes,
// polynomial residuals along the innermost axis, best-axis predictions with zero runs), the two map
// headers, and the structured file around the grid record, in either byte order. Written from the
// stored form's rules, not from the reader, so a reader that reads what this writes reads the form.
//
// Used by the map tests, the fuzz seeds and the benchmark.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZHuffmanChunk.h"
#include "OrvBasicLibs/OrvZ/OrvZPixelRecords.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemoryWrite.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace orvztest {

using Bytes = std::vector<uint8_t>;

inline uint16_t& MapChannel(_ORVZPIXEL48& p, int c) { return c == 0 ? p.b : (c == 1 ? p.g : p.r); }
inline uint16_t MapChannel(const _ORVZPIXEL48& p, int c) { return c == 0 ? p.b : (c == 1 ? p.g : p.r); }

inline void Put16(Bytes& out, int32_t v, bool bigEndian) {
  const uint16_t u = static_cast<uint16_t>(v);
  if (bigEndian) {
    out.push_back(static_cast<uint8_t>(u >> 8));
    out.push_back(static_cast<uint8_t>(u));
  } else {
    out.push_back(static_cast<uint8_t>(u));
    out.push_back(static_cast<uint8_t>(u >> 8));
  }
}

inline void Put32(Bytes& out, int32_t v, bool bigEndian) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(u >> (bigEndian ? 24 - 8 * k : 8 * k)));
}

// A residual as one signed byte, or 0x80 and 16 bits, or 0x81 and 32 bits.
inline void PutVarInt(Bytes& out, int32_t v, bool bigEndian) {
  if (v >= -126 && v <= 127) {
    out.push_back(static_cast<uint8_t>(static_cast<int8_t>(v)));
  } else if (v >= -32768 && v <= 32767) {
    out.push_back(0x80);
    Put16(out, v, bigEndian);
  } else {
    out.push_back(0x81);
    Put32(out, v, bigEndian);
  }
}

inline int MapIndex(int x, int y, int z, int n) { return x + n * (y + n * z); }

// Axes of the residual scans, outermost first (0 x, 1 y, 2 z), per channel.
constexpr int kMapScan[3][3] = {{0, 1, 2}, {1, 0, 2}, {2, 1, 0}};

// Calls f(channel, index, position) in the residual scan order of all three channels.
template <class F>
void ForEachInScan(int n, F f) {
  for (int c = 0; c < 3; ++c) {
    int pos[3];
    for (pos[kMapScan[c][0]] = 0; pos[kMapScan[c][0]] < n; ++pos[kMapScan[c][0]])
      for (pos[kMapScan[c][1]] = 0; pos[kMapScan[c][1]] < n; ++pos[kMapScan[c][1]])
        for (pos[kMapScan[c][2]] = 0; pos[kMapScan[c][2]] < n; ++pos[kMapScan[c][2]])
          f(c, MapIndex(pos[0], pos[1], pos[2], n), pos);
  }
}

// The three axis predictions of the predicted encoding for an entry, from the grid decoded so far.
inline void Predictions(const std::vector<_ORVZPIXEL48>& grid, int n, int c, const int pos[3], int64_t p[3]) {
  const int stride[3] = {1, n, n * n};
  const int index = MapIndex(pos[0], pos[1], pos[2], n);
  for (int axis = 0; axis < 3; ++axis) {
    if (pos[axis] == 0) {
      p[axis] = 0;
      continue;
    }
    const int64_t v1 = MapChannel(grid[index - stride[axis]], c);
    const int64_t v2 = pos[axis] >= 2 ? MapChannel(grid[index - 2 * stride[axis]], c) : 0;
    p[axis] = 2 * v1 - v2 > 0 ? 2 * v1 - v2 : 0;
  }
}

inline int NextSelector(const int64_t p[3], int64_t value) {
  const int64_t ex = std::llabs(p[0] - value), ey = std::llabs(p[1] - value), ez = std::llabs(p[2] - value);
  if (ex < ey) return ex < ez ? 0 : 2;
  return ey < ez ? 1 : 2;
}

// The residuals of the predicted encoding for a grid, in scan order (3 n^3 of them).
inline std::vector<int32_t> PredictedResiduals(const std::vector<_ORVZPIXEL48>& grid, int n) {
  std::vector<int32_t> residuals;
  int selector = 0;
  ForEachInScan(n, [&](int c, int index, const int pos[3]) {
    int64_t p[3];
    Predictions(grid, n, c, pos, p);
    const int64_t v = MapChannel(grid[index], c);
    residuals.push_back(static_cast<int32_t>(v - p[selector]));
    selector = NextSelector(p, v);
  });
  return residuals;
}

// The grid that a residual sequence of the predicted encoding describes; throws when a value
// leaves 0..65535.
inline std::vector<_ORVZPIXEL48> PredictedGrid(const std::vector<int32_t>& residuals, int n) {
  std::vector<_ORVZPIXEL48> grid(static_cast<size_t>(n) * n * n, _ORVZPIXEL48{0, 0, 0});
  int selector = 0;
  size_t k = 0;
  ForEachInScan(n, [&](int c, int index, const int pos[3]) {
    int64_t p[3];
    Predictions(grid, n, c, pos, p);
    const int64_t v = p[selector] + (k < residuals.size() ? residuals[k] : 0);
    ++k;
    if (v < 0 || v > 65535) throw std::out_of_range("value");
    MapChannel(grid[index], c) = static_cast<uint16_t>(v);
    selector = NextSelector(p, v);
  });
  return grid;
}

// Writes residuals with zero runs: a zero after a zero (or at the start) is followed by the count of
// the zeros after it.
inline void PutWithRuns(Bytes& out, const std::vector<int32_t>& residuals, bool bigEndian) {
  int32_t last = 0;
  for (size_t i = 0; i < residuals.size(); ++i) {
    const int32_t r = residuals[i];
    PutVarInt(out, r, bigEndian);
    if (r == 0 && last == 0) {
      size_t j = i + 1;
      while (j < residuals.size() && residuals[j] == 0) ++j;
      PutVarInt(out, static_cast<int32_t>(j - i - 1), bigEndian);
      i = j - 1;
    }
    last = r;
  }
}

// A grid payload in mode 0, 1 or 2, padded with zero bytes to the least length a reader accepts.
inline Bytes EncodeGrid(const std::vector<_ORVZPIXEL48>& grid, int n, int mode, bool bigEndian) {
  Bytes out;
  for (int k = 0; k < 3; ++k) Put32(out, n, bigEndian);
  const int count = n * n * n;
  if (mode == 0) {
    for (int c = 0; c < 3; ++c) {
      uint16_t sum = 0;
      for (int i = 0; i < count; ++i) {
        const uint16_t v = MapChannel(grid[i], c);
        Put16(out, static_cast<uint16_t>(v - sum), bigEndian);
        sum = v;
      }
    }
  } else if (mode == 1) {
    for (int c = 0; c < 3; ++c) {
      const int* scan = kMapScan[c];
      int64_t sliceFirst = 0, runFirst = 0;
      for (int a = 0; a < n; ++a) {
        for (int b = 0; b < n; ++b) {
          int64_t w[512];
          for (int m = 0; m < n; ++m) {
            int pos[3];
            pos[scan[0]] = a;
            pos[scan[1]] = b;
            pos[scan[2]] = m;
            w[m] = MapChannel(grid[MapIndex(pos[0], pos[1], pos[2], n)], c);
          }
          const int64_t start = b == 0 ? sliceFirst : runFirst;
          int64_t previousSecond = 0;  // Q(m - 1)
          for (int m = 0; m < n; ++m) {
            int64_t q = 0;
            if (m == 0) {
              q = w[0] - start;
            } else if (m == 1) {
              q = w[1] - w[0];
            } else {
              const int64_t second = w[m] - 2 * w[m - 1] + w[m - 2];
              q = second - previousSecond;
              previousSecond = second;
            }
            PutVarInt(out, static_cast<int32_t>(q), bigEndian);
          }
          if (b == 0) sliceFirst = w[0];
          runFirst = w[0];
        }
      }
    }
  } else {
    PutWithRuns(out, PredictedResiduals(grid, n), bigEndian);
  }
  const size_t least = 2 * static_cast<size_t>(count) + 12;
  if (out.size() < least) out.resize(least, 0);
  return out;
}

// Turns a little-endian structured file of one chunk (as the chunk writer makes it) into the same
// file in big-endian order.
inline void MakeContainerBigEndian(Bytes& file) {
  auto swap32 = [&](size_t at) { std::swap(file[at], file[at + 3]), std::swap(file[at + 1], file[at + 2]); };
  file[64] = 1;  // the byte-order flag itself is read little-endian
  swap32(68);
  swap32(72);
  const size_t chunk = 76;
  for (int k = 0; k < 5; ++k) swap32(chunk + 4 * k);
  if (file[chunk + 20] == 1) swap32(chunk + 21);  // the coded form's rebuild interval
}

// A structured file holding `payload` as the record (tag, id); coded with the adaptive Huffman code
// when `compress`.
inline Bytes MakeRecordFile(const Bytes& payload, int32_t tag, int32_t id, bool bigEndian, bool compress = true) {
  OrvZStorageMemBrowse source(payload.data(), static_cast<int32_t>(payload.size()));
  OrvZStorageMemoryWrite out;
  if (OrvZHuffmanWriteChunk(&source, &out, compress, 256, tag, id, true) != 0) throw std::runtime_error("chunk");
  Bytes file(out.GetData(), out.GetData() + out.GetSize());
  if (bigEndian) MakeContainerBigEndian(file);
  return file;
}

inline Bytes MapHeaderV1(int n, int gammaX100, int gain, bool bigEndian) {
  Bytes h = {'O', 'R', 'V', '_', '3', 'D', 'M', 'A', 'P'};
  h.push_back(bigEndian ? 1 : 0);
  Put16(h, n, bigEndian);
  Put16(h, 0, bigEndian);
  Put16(h, 0, bigEndian);
  Put16(h, gammaX100, bigEndian);
  Put16(h, gain, bigEndian);
  return h;
}

// `matrixX1024` row by row; stored column by column.
inline Bytes MapHeaderV2(int n, int32_t gammaX1024, int32_t gain, const int32_t matrixX1024[9], bool bigEndian) {
  Bytes h = {'O', 'R', 'V', '_', '3', 'D', 'M', 'A', 'P', '_', 'V', '2'};
  h.push_back(bigEndian ? 1 : 0);
  h.push_back(0);
  Put16(h, n, bigEndian);
  Put16(h, 0, bigEndian);
  Put16(h, 0, bigEndian);
  Put32(h, gammaX1024, bigEndian);
  Put32(h, gain, bigEndian);
  for (int k = 0; k < 9; ++k) Put32(h, matrixX1024[(k % 3) * 3 + k / 3], bigEndian);
  h.resize(104, 0);
  return h;
}

inline Bytes Concat(const Bytes& a, const Bytes& b) {
  Bytes out = a;
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

// A smooth grid: each channel a gentle curve of the three coordinates, on the 0..20000 scale, with
// the outer layer continuing the curve (clamped).
inline std::vector<_ORVZPIXEL48> SmoothGrid(int n) {
  std::vector<_ORVZPIXEL48> grid(static_cast<size_t>(n) * n * n);
  const double g = n - 2;
  for (int z = 0; z < n; ++z)
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const double u = x / g, v = y / g, w = z / g;
        const double out[3] = {20000 * (0.7 * u + 0.2 * v * v + 0.1 * w), 20000 * (0.1 * u + 0.8 * v + 0.1 * u * w),
                               20000 * (0.15 * u * v + 0.05 * v + 0.8 * w * w)};
        for (int c = 0; c < 3; ++c) {
          const double clamped = out[c] < 0 ? 0 : (out[c] > 65535 ? 65535 : out[c]);
          MapChannel(grid[MapIndex(x, y, z, n)], c) = static_cast<uint16_t>(clamped + 0.5);
        }
      }
  return grid;
}

}  // namespace orvztest
