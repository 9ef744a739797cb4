// Test-side DNG and TIFF tools for the oracle tests (not product code): wraps lossless JPEG streams
// of our encoder in a minimal little-endian DNG (one colour-filter sample per pixel, compression 7,
// one strip or a grid of tiles), and reads back the uncompressed 16-bit TIFF files that outside
// raw converters write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvbhtest {

struct DngLayout {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bits = 16;
  bool tiled = false;
  int32_t tileWidth = 0;  // tiled only
  int32_t tileHeight = 0;
};

// `streams`: one lossless JPEG stream for the strip, or one per tile in rows of tiles; `offsets`
// receives where each stream lies in the file.
std::vector<uint8_t> BuildDng(const DngLayout& layout, const std::vector<std::vector<uint8_t>>& streams,
                              std::vector<uint32_t>* offsets);

// Reads an uncompressed TIFF with 16-bit samples (any byte order, strips); false when the file is not
// one. `samples` holds width x height x samplesPerPixel values, rows from the top.
bool ReadTiff16(const std::string& path, int32_t* width, int32_t* height, int32_t* samplesPerPixel,
                std::vector<uint16_t>* samples);

}  // namespace orvbhtest
