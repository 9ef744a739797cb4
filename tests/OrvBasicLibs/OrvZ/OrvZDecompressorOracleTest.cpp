// The raw decompressors against independent raw converters (dcraw and LibRaw's unprocessed_raw) as
// black boxes: synthetic NEF, CRW, ARW and DCR files are built around streams of the test-side encoders,
// with the make, model and tags the converters need, and the converters' unscaled raw output must
// equal our decoded values bit for bit. The bzip2 block decompression reads streams made by the
// bzip2 tool. A missing tool fails the test.
#include "OrvBasicLibs/OrvZ/OrvZDecompressBzip2Block.h"
#include "OrvBasicLibs/OrvZ/OrvZDecompressorCanon.h"
#include "OrvBasicLibs/OrvZ/OrvZDecompressorKodak.h"
#include "OrvBasicLibs/OrvZ/OrvZDecompressorNikon.h"
#include "OrvBasicLibs/OrvZ/OrvZDecompressorSonyARW.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifIFD.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifTag.h"
#include "tests/OrvBasicLibs/OrvZ/DecompressorTestEncoders.h"
#include "tests/OrvBasicLibs/OrvZ/RawFileTestBuilder.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// ---- Running the tools ----

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Reads a 16-bit one-channel uncompressed TIFF (as the converters write them): width, height and the
// samples in order.
bool ReadTiff16(const std::string& bytes, int* width, int* height, std::vector<uint16_t>* samples) {
  if (bytes.size() < 8) return false;
  const bool big = bytes[0] == 'M';
  auto u16 = [&](size_t at) -> uint32_t {
    if (at + 2 > bytes.size()) return 0;
    const uint8_t a = static_cast<uint8_t>(bytes[at]), b = static_cast<uint8_t>(bytes[at + 1]);
    return big ? (a << 8 | b) : (b << 8 | a);
  };
  auto u32 = [&](size_t at) -> uint32_t { return big ? (u16(at) << 16 | u16(at + 2)) : (u16(at + 2) << 16 | u16(at)); };
  const uint32_t ifd = u32(4);
  const uint32_t n = u16(ifd);
  uint32_t w = 0, h = 0, bps = 0, spp = 1, offset = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const size_t e = ifd + 2 + 12 * i;
    const uint32_t tag = u16(e), type = u16(e + 2);
    const uint32_t value = type == orvztest::kShort ? u16(e + 8) : u32(e + 8);
    if (tag == 256) w = value;
    if (tag == 257) h = value;
    if (tag == 258) bps = value;
    if (tag == 277) spp = value;
    if (tag == 273) offset = u32(e + 4) == 1 ? value : u32(value);
  }
  if (bps != 16 || spp != 1 || static_cast<size_t>(offset) + size_t{w} * h * 2 > bytes.size()) return false;
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  samples->resize(size_t{w} * h);
  for (size_t i = 0; i < samples->size(); ++i) (*samples)[i] = static_cast<uint16_t>(u16(offset + 2 * i));
  return true;
}

struct ToolImage {
  bool ok = false;
  std::string log;
  int width = 0;
  int height = 0;
  std::vector<uint16_t> samples;
};

// Runs `command` on a copy of the file named `name` in the scratch folder; the tool writes
// <name>.tiff beside it.
ToolImage RunTool(const orvtest::ScratchFolder& scratch, const std::string& tool, const std::string& args,
                  const std::string& name, const std::vector<uint8_t>& file) {
  ToolImage image;
  const std::string input = scratch.PathOf(tool + "-" + name);
  orvtest::ScratchFolder::Put(input, std::string(file.begin(), file.end()));
  const std::string log = input + ".log";
  const std::string command = tool + " " + args + " '" + input + "' > '" + log + "' 2>&1";
  const int status = std::system(command.c_str());
  image.log = orvtest::ScratchFolder::Get(log);
  if (status != 0) {
    image.log += " (exit status " + std::to_string(status) + ")";
    return image;
  }
  // dcraw replaces the file's extension by ".tiff", unprocessed_raw appends it.
  std::string output = input + ".tiff";
  if (!orvtest::ScratchFolder::Exists(output)) output = input.substr(0, input.rfind('.')) + ".tiff";
  image.ok = ReadTiff16(orvtest::ScratchFolder::Get(output), &image.width, &image.height, &image.samples);
  if (!image.ok) image.log += " (no 16-bit one-channel TIFF at " + output + ")";
  return image;
}

// Both converters' unscaled output must equal `ours` (rows of `width` values) in the window the
// converter shows, from the top left corner: at least `minWidth` columns and `minRows` rows, and no
// more than `maxRows` rows are compared.
void ExpectToolsAgree(const orvtest::ScratchFolder& scratch, const std::string& name, const std::vector<uint8_t>& file,
                      int width, const std::vector<uint16_t>& ours, int minWidth, int minRows, int maxRows) {
  for (const auto& [tool, args] : {std::pair<std::string, std::string>{"dcraw", "-D -4 -T"},
                                   std::pair<std::string, std::string>{"unprocessed_raw", "-T"}}) {
    const ToolImage image = RunTool(scratch, tool, args, name, file);
    ASSERT_TRUE(image.ok) << tool << " on " << name << ": " << image.log;
    ASSERT_GE(image.width, minWidth) << tool << " on " << name;
    ASSERT_LE(image.width, width) << tool << " on " << name;
    ASSERT_GE(image.height, minRows) << tool << " on " << name;
    const int rows = std::min(image.height, maxRows);
    for (int r = 0; r < rows; ++r) {
      for (int x = 0; x < image.width; ++x) {
        ASSERT_EQ(ours[static_cast<size_t>(r) * width + x], image.samples[static_cast<size_t>(r) * image.width + x])
            << tool << " on " << name << " row " << r << " column " << x;
      }
    }
  }
}

// ---- Nikon ----

struct NefCase {
  const char* name;
  int table;     // our table number
  int bits;      // bits per sample
  uint8_t ver0;  // decompression-table version
  uint8_t ver1;
  bool curve;  // an identity curve of 4096 entries
};

class NefOracle : public ::testing::TestWithParam<NefCase> {};

TEST_P(NefOracle, ConvertersReadOurValues) {
  const NefCase c = GetParam();
  const int width = 64;
  const int height = 40;
  const int32_t vpred[4] = {700, 1300, 1900, 2500};
  orvztest::TestValues random(static_cast<uint32_t>(c.table) + 70);
  const std::vector<uint16_t> values = random.Image(width, height, 1 << c.bits);
  orvztest::NikonEncoder encoder(c.table, INT_MAX, -1, vpred);
  for (int r = 0; r < height; ++r) {
    encoder.Row(std::vector<int32_t>(values.begin() + r * width, values.begin() + (r + 1) * width));
  }
  const std::vector<uint8_t> stream = encoder.Finish(64);

  _NikonDecodeParam param;
  std::copy(vpred, vpred + 4, param.m_nStart);
  param.m_bValid = true;
  if (c.curve) {
    ASSERT_NE(nullptr, param.m_Curve.Create(4096));
    for (int i = 0; i < 4096; ++i) param.m_Curve.m_pData[i] = static_cast<uint16_t>(i);
  }
  OrvZStorageMemBrowse storage(stream.data(), static_cast<int32_t>(stream.size()));
  OrvZDecompressorNikon decoder;
  ASSERT_EQ(0, decoder.Open(&storage, &param, c.table));
  std::vector<uint16_t> ours;
  std::vector<int16_t> line(width);
  for (int r = 0; r < height; ++r) {
    ASSERT_EQ(0, decoder.DecodeLine(line.data(), width));
    ours.insert(ours.end(), line.begin(), line.end());
  }
  ASSERT_EQ(values, ours);

  orvtest::ScratchFolder scratch;
  ExpectToolsAgree(scratch, std::string(c.name) + ".nef",
                   orvztest::BuildNef(c.bits, c.ver0, c.ver1, c.curve, width, height, vpred, stream), width, ours,
                   width, height, height);
}

INSTANTIATE_TEST_SUITE_P(Tables, NefOracle,
                         ::testing::Values(NefCase{"lossless12", 1, 12, 0x46, 0x30, false},
                                           NefCase{"lossless14", 3, 14, 0x46, 0x30, false},
                                           NefCase{"lossy12", 0, 12, 0x44, 0x10, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Canon ----

struct CrwCase {
  const char* name;
  uint32_t set;
  bool lowBits;
};

class CrwOracle : public ::testing::TestWithParam<CrwCase> {};

TEST_P(CrwOracle, ConvertersReadOurValues) {
  const CrwCase c = GetParam();
  const int width = 64;
  const int height = 64;
  std::vector<uint16_t> values = orvztest::TestValues(c.set + 101).Image(width, height, c.lowBits ? 4096 : 1024);
  // Low-bit bytes 0xFF 0xFF where the converters look for signs of a low-bit area.
  if (c.lowBits) {
    for (int p = 2048; p < 2072; ++p) values[p] = static_cast<uint16_t>(values[p] | 3);
  }
  const orvztest::CanonStream stream =
      orvztest::EncodeCanon(OrvZDecompressorCanon::s_FirstTables[c.set], OrvZDecompressorCanon::s_SecondTables[c.set],
                            width, height, values, c.lowBits);
  const std::vector<uint8_t> file = orvztest::BuildCrw(width, height, stream, c.set);

  // Ours, on the same file, from the start of the data behind the header.
  OrvZStorageMemBrowse storage(file.data(), static_cast<int32_t>(file.size()));
  storage.Seek(26, OrvZStorage::ORIGIN_START);
  std::vector<uint32_t> header(12, 0);
  header[0] = c.set;
  header[2] = 514;
  OrvZDecompressorCanon decoder;
  ASSERT_EQ(0, decoder.Open(&storage, header.data(), 12, nullptr));
  decoder.m_nCameraId = c.lowBits ? 0x1140000 : 0x1100000;
  std::vector<uint16_t> ours;
  std::vector<uint16_t> line(width);
  for (int r = 0; r < height; ++r) {
    ASSERT_EQ(0, decoder.GetLine(line.data(), width, height));
    // Without low bits we deliver the 10-bit values shifted left by 2; the converters do not.
    for (uint16_t& v : line) v = static_cast<uint16_t>(c.lowBits ? v : v >> 2);
    ours.insert(ours.end(), line.begin(), line.end());
  }
  ASSERT_EQ(values, ours);

  orvtest::ScratchFolder scratch;
  ExpectToolsAgree(scratch, std::string(c.name) + ".crw", file, width, ours, width, height, height);
}

INSTANTIATE_TEST_SUITE_P(Sets, CrwOracle,
                         ::testing::Values(CrwCase{"set0", 0, false}, CrwCase{"set1", 1, false},
                                           CrwCase{"set2", 2, false}, CrwCase{"set0lowbits", 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Sony ----

struct ArwCase {
  const char* name;
  const char* model;
  int minWidth;  // columns the converters must show
  int minRows;   // rows the converters must show, and compared (the window of the model)
};

class ArwOracle : public ::testing::TestWithParam<ArwCase> {};

TEST_P(ArwOracle, ConvertersReadOurValuesOfAllButTheLastRow) {
  const ArwCase c = GetParam();
  const int width = 60;
  const int height = 40;  // padded to 48
  const int padded = 48;
  const std::vector<uint16_t> values = orvztest::TestValues(81).Image(width, padded, 4096);
  std::vector<uint8_t> stream = orvztest::EncodeSony(width, padded, values);
  stream.resize(stream.size() + 64, 0);

  OrvZStorageMemBrowse storage(stream.data(), static_cast<int32_t>(stream.size()));
  OrvZDecompressorSonyARW decoder;
  ASSERT_EQ(0, decoder.Open(&storage, (static_cast<uint64_t>(height) << 32) | width, 0, nullptr));
  ASSERT_EQ(padded, decoder.m_nHeight);
  std::vector<uint16_t> ours;
  for (int r = 0; r < padded; ++r) {
    const uint16_t* row = decoder.GetLine(r);
    ASSERT_NE(nullptr, row);
    ours.insert(ours.end(), row, row + width);
  }
  ASSERT_TRUE(std::equal(ours.begin(), ours.end() - width, values.begin()));

  orvtest::ScratchFolder scratch;
  ExpectToolsAgree(scratch, std::string(c.name) + ".arw", orvztest::BuildArw(c.model, width, height, stream), width,
                   ours, c.minWidth, c.minRows, c.minRows);
}

// The model of the layout has a window of its own (56 x 44 from the top left; LibRaw writes the rows
// below it as zeros); a model without one shows every row, of which all but the last are compared.
INSTANTIATE_TEST_SUITE_P(Models, ArwOracle,
                         ::testing::Values(ArwCase{"a100", "DSLR-A100", 56, 44},
                                           ArwCase{"synthetic", "DSLR-X999", 60, 47}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Kodak ----

struct DcrCase {
  const char* name;
  int width;
  bool bigEndian;
  std::vector<int> packed;  // chunks of every row written packed
};

class DcrOracle : public ::testing::TestWithParam<DcrCase> {};

// The converters show the values before the output curve (they apply none of their own to a file
// without a linearisation table), so ours are taken through the identity curve of Open. The size,
// layout and data offset come from the IFD's values through our TIFF document model.
TEST_P(DcrOracle, ConvertersReadOurValuesBeforeTheCurve) {
  const DcrCase c = GetParam();
  const int height = 40;
  std::vector<uint16_t> values = orvztest::TestValues(static_cast<uint32_t>(c.width) + 55).Image(c.width, height, 4096);
  orvztest::KodakCfaEncoder encoder(c.bigEndian);
  for (int r = 0; r < height; ++r) {
    std::vector<int32_t> row(values.begin() + r * c.width, values.begin() + (r + 1) * c.width);
    for (const int chunk : c.packed) {
      row[static_cast<size_t>(chunk) * 256] = 0xD00 + r * 16;  // its top nibble announces the packed chunk
      values[static_cast<size_t>(r) * c.width + static_cast<size_t>(chunk) * 256] =
          static_cast<uint16_t>(0xD00 + r * 16);
    }
    encoder.Row(row, c.packed);
  }
  const std::vector<uint8_t> stream = encoder.Finish(64).bytes;
  const std::vector<uint8_t> file =
      orvztest::BuildDcr("EASTMAN KODAK COMPANY", "DCS SYNTHETIC", c.bigEndian, c.width, height, 32803, stream);

  // The IFD as the DCR input sees it, through the TIFF document model (its reader of files is not
  // there yet, so the tags the file carries are put in directly).
  OrvZTiffExifIFD ifd;
  OrvZTiffExifTag tag;
  tag.SetLong(256, static_cast<uint32_t>(c.width));
  ASSERT_EQ(0, ifd.InsertTag(tag, -2));
  tag.SetLong(257, static_cast<uint32_t>(height));
  ASSERT_EQ(0, ifd.InsertTag(tag, -2));
  tag.SetShort(262, OrvZDecompressorKodak::KIND_CFA);
  ASSERT_EQ(0, ifd.InsertTag(tag, -2));
  tag.SetLong(273, orvztest::kDcrStripOffset);
  ASSERT_EQ(0, ifd.InsertTag(tag, -2));
  OrvZBufferINT32U offsets;
  ASSERT_EQ(0, ifd.GetStripOffsets(&offsets));
  OrvZStorageMemBrowse storage(file.data(), static_cast<int32_t>(file.size()));
  ASSERT_EQ(0, storage.Seek(static_cast<int32_t>(offsets.m_pData[0]), OrvZStorage::ORIGIN_START));
  OrvZDecompressorKodak decoder;
  const uint64_t size =
      (static_cast<uint64_t>(ifd.GetImageLength()) << 32) | static_cast<uint32_t>(ifd.GetImageWidth());
  ASSERT_EQ(0, decoder.Open(&storage, 0, ifd.GetPhotometric(), size, c.bigEndian));
  std::vector<uint16_t> ours;
  std::vector<uint16_t> line(static_cast<size_t>(c.width));
  for (int r = 0; r < height; ++r) {
    ASSERT_EQ(0, decoder.GetLine(line.data())) << r;
    ours.insert(ours.end(), line.begin(), line.end());
  }
  ASSERT_EQ(values, ours);

  orvtest::ScratchFolder scratch;
  ExpectToolsAgree(scratch, std::string(c.name) + ".dcr", file, c.width, ours, c.width, height, height);
}

// Chunks of multiples of 4 values: full chunks, last chunks with (44, 12) and without (8) the 16-bit
// preload, packed chunks in either word order and between coded ones. A last chunk of another length
// is left out: the converters read its lengths in whole 16-bit words (a count rounded up to a
// multiple of 4) and decide the preload on that count, where this decoder reads half a byte per value
// rounded up and decides on the count itself; the unit tests hold that layout.
INSTANTIATE_TEST_SUITE_P(Layouts, DcrOracle,
                         ::testing::Values(DcrCase{"coded300", 300, false, {}}, DcrCase{"coded268", 268, true, {}},
                                           DcrCase{"coded264", 264, false, {}},
                                           DcrCase{"packedLittleEndian", 520, false, {1}},
                                           DcrCase{"packedBigEndian", 520, true, {0, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- bzip2 ----

TEST(OrvZDecompressBzip2BlockOracle, StreamsOfTheBzip2ToolDecompress) {
  orvtest::ScratchFolder scratch;
  orvztest::TestValues random(91);
  for (const int samples : {1, 1000, 300000}) {
    std::vector<uint8_t> raw(static_cast<size_t>(samples) * 2);
    for (size_t i = 0; i < raw.size(); i += 2) {
      const uint32_t v = (i / 2) % 977 + random.Next() % 16;
      raw[i] = static_cast<uint8_t>(v);
      raw[i + 1] = static_cast<uint8_t>(v >> 8);
    }
    const std::string input = scratch.PathOf("samples-" + std::to_string(samples));
    orvtest::ScratchFolder::Put(input, std::string(raw.begin(), raw.end()));
    const std::string command = "bzip2 -c '" + input + "' > '" + input + ".bz2'";
    ASSERT_EQ(0, std::system(command.c_str())) << command;
    const std::vector<uint8_t> compressed = Bytes(orvtest::ScratchFolder::Get(input + ".bz2"));
    ASSERT_GT(compressed.size(), 10u);
    OrvZStorageMemBrowse storage(compressed.data(), static_cast<int32_t>(compressed.size()));
    std::vector<uint8_t> out(raw.size());
    EXPECT_EQ(0, OrvZDecompressBzip2Block(&storage, static_cast<int32_t>(compressed.size()), out.data(),
                                          static_cast<int32_t>(out.size())));
    EXPECT_EQ(raw, out) << samples;
  }
}

}  // namespace
