// Our encoder's streams wrapped as DNG files (compression 7, one strip or 256 x 256 tiles, one to
// four components, precisions 8 to 16, every predictor) and decoded by outside raw converters used
// as black boxes: "dcraw -D -4 -T" and LibRaw's "unprocessed_raw -T" must return the source samples
// bit for bit, and so must our decoder reading the streams out of the same file.
//
// Restart markers are checked with predictor 1 (one interval per row): those converters restart
// only the vertical predictor and keep predicting from the row above after a restart, so streams
// with predictors 2-7 and restarts decode differently there than the standard (and our decoder)
// require.
#include "tests/cam3/OrvBH/OrvBHJDngHelper.h"
#include "tests/cam3/OrvBH/OrvBHJTestHelper.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Combo {
  int32_t nf;
  int32_t bits;
  int32_t predictor;
  bool restart;
  bool tiled;
};

std::string Describe(const Combo& c) {
  return "nf " + std::to_string(c.nf) + " P " + std::to_string(c.bits) + " pred " + std::to_string(c.predictor) +
         (c.restart ? " restart per row" : "") + (c.tiled ? " tiles" : " strip");
}

bool RunTool(const std::string& command) { return std::system(command.c_str()) == 0; }

std::vector<Combo> Combos() {
  std::vector<Combo> combos;
  const int32_t precisions[4] = {8, 12, 14, 16};
  int32_t k = 0;
  for (bool tiled : {false, true}) {
    for (int32_t nf = 1; nf <= 4; ++nf) {
      for (int32_t predictor = 1; predictor <= 7; ++predictor) {
        combos.push_back({nf, precisions[k++ % 4], predictor, false, tiled});
      }
      combos.push_back({nf, precisions[k++ % 4], 1, true, tiled});
    }
  }
  return combos;
}

TEST(OrvBHJLossLessOracleTest, ConvertersReturnTheSourceSamples) {
  ASSERT_EQ(access("/usr/bin/dcraw", X_OK), 0) << "dcraw is missing (tools/install-deps installs it)";
  ASSERT_EQ(access("/usr/bin/unprocessed_raw", X_OK), 0) << "unprocessed_raw is missing (libraw-bin)";
  orvtest::ScratchFolder folder;
  uint32_t seed = 1;
  for (const Combo& c : Combos()) {
    SCOPED_TRACE(Describe(c));
    orvbhtest::DngLayout layout;
    layout.bits = c.bits;
    layout.tiled = c.tiled;
    layout.tileWidth = c.nf == 3 ? 240 : 256;  // a tile row must hold whole pixels of nf samples
    layout.tileHeight = 256;
    layout.width = c.tiled ? layout.tileWidth + layout.tileWidth / 2 : 96;
    layout.height = c.tiled ? 300 : 40;
    const std::vector<uint16_t> image = orvbhtest::RandomSamples(
        static_cast<size_t>(layout.width) * static_cast<size_t>(layout.height), c.bits, 0, seed++);
    const int32_t blockWidth = c.tiled ? layout.tileWidth : layout.width;
    const int32_t blockHeight = c.tiled ? layout.tileHeight : layout.height;
    std::vector<std::vector<uint8_t>> streams;
    std::vector<std::pair<int32_t, int32_t>> origins;
    for (int32_t ty = 0; ty < layout.height; ty += blockHeight) {
      for (int32_t tx = 0; tx < layout.width; tx += blockWidth) {
        std::vector<uint16_t> block(static_cast<size_t>(blockWidth) * static_cast<size_t>(blockHeight), 0);
        for (int32_t y = 0; y < blockHeight && ty + y < layout.height; ++y) {
          for (int32_t x = 0; x < blockWidth && tx + x < layout.width; ++x) {
            block[static_cast<size_t>(y) * blockWidth + x] = image[static_cast<size_t>(ty + y) * layout.width + tx + x];
          }
        }
        OrvBHJLossLessEncoder::Options options;
        options.m_nComponents = c.nf;
        options.m_nPrecision = c.bits;
        options.m_nPredictor = c.predictor;
        options.m_nRestartInterval = c.restart ? blockWidth / c.nf : 0;
        streams.push_back(orvbhtest::Encode(block, blockWidth / c.nf, blockHeight, c.nf, options));
        ASSERT_FALSE(streams.back().empty());
        origins.emplace_back(tx, ty);
      }
    }
    std::vector<uint32_t> offsets;
    const std::vector<uint8_t> dng = orvbhtest::BuildDng(layout, streams, &offsets);
    const std::string base = folder.Path() + "/image" + std::to_string(seed);
    {
      std::ofstream out(base + ".dng", std::ios::binary);
      out.write(reinterpret_cast<const char*>(dng.data()), static_cast<std::streamsize>(dng.size()));
    }

    // Our decoder, on the streams as they lie in the file.
    for (size_t t = 0; t < streams.size(); ++t) {
      const std::vector<uint8_t> stored(dng.begin() + offsets[t], dng.begin() + offsets[t] + streams[t].size());
      const std::vector<uint16_t> decoded = orvbhtest::DecodeStandard(stored);
      ASSERT_EQ(decoded.size(), static_cast<size_t>(blockWidth) * blockHeight);
      for (int32_t y = 0; y < blockHeight && origins[t].second + y < layout.height; ++y) {
        for (int32_t x = 0; x < blockWidth && origins[t].first + x < layout.width; ++x) {
          ASSERT_EQ(decoded[static_cast<size_t>(y) * blockWidth + x],
                    image[static_cast<size_t>(origins[t].second + y) * layout.width + origins[t].first + x]);
        }
      }
    }

    struct Tool {
      std::string command;
      std::string output;
    } tools[] = {{"dcraw -D -4 -T '" + base + ".dng' 2>/dev/null", base + ".tiff"},
                 {"unprocessed_raw -T '" + base + ".dng' >/dev/null 2>&1", base + ".dng.tiff"}};
    for (const Tool& tool : tools) {
      SCOPED_TRACE(tool.command);
      ASSERT_TRUE(RunTool(tool.command));
      int32_t width = 0, height = 0, spp = 0;
      std::vector<uint16_t> samples;
      ASSERT_TRUE(orvbhtest::ReadTiff16(tool.output, &width, &height, &spp, &samples));
      ASSERT_EQ(width, layout.width);
      ASSERT_EQ(height, layout.height);
      ASSERT_EQ(spp, 1);
      EXPECT_EQ(samples, image);
    }
  }
}

}  // namespace
