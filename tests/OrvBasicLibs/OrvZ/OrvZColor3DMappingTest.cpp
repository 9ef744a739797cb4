// 3D colour maps: the stored form (headers, three grid encodings, byte orders, hostile data), the
// cache key and known IDs, the four application paths against double-precision references, the
// smoothing settings and composition.
#include "OrvBasicLibs/OrvZ/OrvZColor3DMapping.h"

#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "tests/OrvBasicLibs/OrvZ/Color3DMapTestWriter.h"
#include "tests/support/FailingAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using orvztest::Bytes;
using orvztest::MapChannel;

constexpr int32_t kIdentity1024[9] = {1024, 0, 0, 0, 1024, 0, 0, 0, 1024};

// Switches the quality switch for one test and back.
class QualitySwitch {
 public:
  explicit QualitySwitch(bool on) : m_old(OrvZColor3DMappingHighQuality) { OrvZColor3DMappingHighQuality = on; }
  ~QualitySwitch() { OrvZColor3DMappingHighQuality = m_old; }

 private:
  bool m_old;
};

std::vector<_ORVZPIXEL48> RandomGrid(int n, uint32_t seed, int maxValue = 65535) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> value(0, maxValue);
  std::vector<_ORVZPIXEL48> grid(static_cast<size_t>(n) * n * n);
  for (auto& p : grid)
    p = _ORVZPIXEL48{static_cast<uint16_t>(value(random)), static_cast<uint16_t>(value(random)),
                     static_cast<uint16_t>(value(random))};
  return grid;
}

std::vector<_ORVZPIXEL48> GridOf(const OrvZColor3DMapping& map) {
  const OrvZColor3DLut* lut = map.GetLut();
  return std::vector<_ORVZPIXEL48>(lut->GridPoints.m_pData, lut->GridPoints.m_pData + lut->GridPoints.m_lCount);
}

bool SameGrid(const std::vector<_ORVZPIXEL48>& a, const std::vector<_ORVZPIXEL48>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].b != b[i].b || a[i].g != b[i].g || a[i].r != b[i].r) return false;
  }
  return true;
}

// A map constructed as the map manager does and read from `bytes`.
int32_t ReadMap(OrvZColor3DMapping& map, const Bytes& bytes, int32_t* position = nullptr) {
  OrvZStorageMemBrowse storage(bytes.data(), static_cast<int32_t>(bytes.size()));
  const int32_t status = map.Read(&storage);
  if (position != nullptr) *position = storage.GetPosition();
  return status;
}

OrvZColor3DMapping NewMap(uint32_t n = 52, double gamma = 1.0) {
  return OrvZColor3DMapping(4095, n, gamma, 256, OrvZMatrix3());
}

// Fills a map's grid directly.
void SetGrid(OrvZColor3DMapping& map, const std::vector<_ORVZPIXEL48>& grid) {
  OrvZColor3DLut* lut = map.GetLut();
  ASSERT_EQ(static_cast<size_t>(lut->GridPoints.m_lCount), grid.size());
  std::copy(grid.begin(), grid.end(), lut->GridPoints.m_pData);
}

// ---- stored form ----

struct StoredCase {
  const char* name;
  int mode;
  int header;  // 0 none, 1 version 1, 2 version 2
  bool bigEndian;
  int n;
};

class OrvZColor3DMappingStoredTest : public ::testing::TestWithParam<StoredCase> {};

TEST_P(OrvZColor3DMappingStoredTest, DecodesWhatTheWriterStored) {
  const StoredCase& c = GetParam();
  const std::vector<_ORVZPIXEL48> grid = c.mode == 0 ? RandomGrid(c.n, 7) : orvztest::SmoothGrid(c.n);
  const int32_t tags[3] = {302, 304, 305};
  const Bytes record =
      orvztest::MakeRecordFile(orvztest::EncodeGrid(grid, c.n, c.mode, c.bigEndian), tags[c.mode], 4711, c.bigEndian);
  const int32_t matrix[9] = {1100, -50, -26, 30, 990, 4, 0, -12, 1036};
  Bytes header;
  if (c.header == 1) header = orvztest::MapHeaderV1(c.n, 220, 300, c.bigEndian);
  if (c.header == 2) header = orvztest::MapHeaderV2(c.n, 2253, 0x10140, matrix, c.bigEndian);
  const Bytes file = orvztest::Concat(header, record);

  // Headerless data is decoded with the size given at construction.
  OrvZColor3DMapping map = NewMap(c.header == 0 ? c.n : 52);
  int32_t position = -1;
  ASSERT_EQ(ReadMap(map, file, &position), 0);
  EXPECT_EQ(position, static_cast<int32_t>(file.size()));
  EXPECT_EQ(map.GetLut()->GridMax, c.n - 2);
  EXPECT_EQ(map.GetLut()->RecordID, 4711u);
  EXPECT_TRUE(SameGrid(GridOf(map), grid));
  if (c.header == 0) {
    EXPECT_EQ(map.Gamma, 1.0);
    EXPECT_EQ(map.InputGain, 256);
  } else if (c.header == 1) {
    EXPECT_DOUBLE_EQ(map.Gamma, 2.2);
    EXPECT_EQ(map.InputGain, 300);
    EXPECT_EQ(map.ForwardGamma.m_lCount, 4096);
  } else {
    EXPECT_DOUBLE_EQ(map.Gamma, 2253 / 1024.0);
    EXPECT_EQ(map.InputGain, 0x0140);  // the low 16 bits
    for (int k = 0; k < 9; ++k) EXPECT_DOUBLE_EQ(map.Matrix.m[k], matrix[k] / 1024.0) << k;
    EXPECT_EQ(map.InverseGamma.m_lCount, 20001);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, OrvZColor3DMappingStoredTest,
    ::testing::Values(StoredCase{"planes_v1_le", 0, 1, false, 5}, StoredCase{"planes_v2_be", 0, 2, true, 6},
                      StoredCase{"planes_none_be", 0, 0, true, 4}, StoredCase{"poly_v1_be", 1, 1, true, 7},
                      StoredCase{"poly_v2_le", 1, 2, false, 9}, StoredCase{"poly_none_le", 1, 0, false, 5},
                      StoredCase{"poly_two_points", 1, 2, true, 2}, StoredCase{"predicted_v1_le", 2, 1, false, 8},
                      StoredCase{"predicted_v2_be", 2, 2, true, 17}, StoredCase{"predicted_none_be", 2, 0, true, 3},
                      StoredCase{"predicted_random", 2, 2, false, 4}),
    [](const ::testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.name); });

TEST(OrvZColor3DMappingReadTest, RandomGridsSurviveBothResidualEncodings) {
  // Large jumps need the 16- and 32-bit residual forms and, in mode 2, negative predictions.
  for (int mode = 1; mode <= 2; ++mode) {
    for (bool bigEndian : {false, true}) {
      const std::vector<_ORVZPIXEL48> grid = RandomGrid(6, 100 + mode);
      const Bytes file = orvztest::MakeRecordFile(orvztest::EncodeGrid(grid, 6, mode, bigEndian), mode == 1 ? 304 : 305,
                                                  3, bigEndian, false);
      OrvZColor3DMapping map = NewMap(6);
      ASSERT_EQ(ReadMap(map, file), 0) << mode;
      EXPECT_TRUE(SameGrid(GridOf(map), grid)) << mode << bigEndian;
    }
  }
}

TEST(OrvZColor3DMappingReadTest, GammaOfOneInEitherHeaderBuildsNoTables) {
  const std::vector<_ORVZPIXEL48> grid = orvztest::SmoothGrid(4);
  const Bytes record = orvztest::MakeRecordFile(orvztest::EncodeGrid(grid, 4, 0, false), 302, 1, false);
  for (const Bytes& header :
       {orvztest::MapHeaderV1(4, 100, 256, false), orvztest::MapHeaderV2(4, 1024, 256, kIdentity1024, true)}) {
    OrvZColor3DMapping map = NewMap();
    ASSERT_EQ(ReadMap(map, orvztest::Concat(header, record)), 0);
    EXPECT_EQ(map.Gamma, 1.0);
    EXPECT_EQ(map.ForwardGamma.m_pData, nullptr);
    EXPECT_EQ(map.InverseGamma.m_pData, nullptr);
  }
}

TEST(OrvZColor3DMappingReadTest, VersionTwoMagicWithZeroFlagIsNotReadAsVersionOne) {
  // Read as version 1, byte 9 ('_') would be the flag and bytes 10.. the grid size "V2".
  const std::vector<_ORVZPIXEL48> grid = orvztest::SmoothGrid(3);
  const Bytes file = orvztest::Concat(orvztest::MapHeaderV2(3, 1024, 256, kIdentity1024, false),
                                      orvztest::MakeRecordFile(orvztest::EncodeGrid(grid, 3, 0, false), 302, 9, false));
  ASSERT_EQ(file[12], 0);
  OrvZColor3DMapping map = NewMap();
  ASSERT_EQ(ReadMap(map, file), 0);
  EXPECT_EQ(map.GetLut()->GridMax, 1);
  EXPECT_TRUE(SameGrid(GridOf(map), grid));
}

TEST(OrvZColor3DMappingReadTest, TagsAreTriedInOrderAndTheLastFailureIsReported) {
  const std::vector<_ORVZPIXEL48> a = RandomGrid(3, 1);
  const std::vector<_ORVZPIXEL48> b = RandomGrid(3, 2);
  // A 305 record first, a 302 record after it: the 302 record wins.
  Bytes both = orvztest::MakeRecordFile(orvztest::EncodeGrid(a, 3, 2, false), 305, 1, false);
  const Bytes second = orvztest::MakeRecordFile(orvztest::EncodeGrid(b, 3, 0, false), 302, 2, false);
  both.insert(both.end(), second.begin() + 76, second.end());  // one file, two records
  OrvZColor3DMapping map = NewMap(3);
  ASSERT_EQ(ReadMap(map, both), 0);
  EXPECT_EQ(map.GetLut()->RecordID, 2u);
  EXPECT_TRUE(SameGrid(GridOf(map), b));

  // No grid record at all: the status of the last attempt, with the stream where it was.
  const Bytes other = orvztest::MakeRecordFile(orvztest::EncodeGrid(a, 3, 0, false), 777, 1, false);
  OrvZStorageMemBrowse probe(other.data(), static_cast<int32_t>(other.size()));
  OrvZStorageMemoryWrite sink;
  const int32_t expected = OrvZReadTaggedRecord(&probe, &sink, 305, -1, nullptr, nullptr, true);
  ASSERT_NE(expected, 0);
  OrvZColor3DMapping none = NewMap(3);
  int32_t position = -1;
  EXPECT_EQ(ReadMap(none, other, &position), expected);
  EXPECT_EQ(position, 0);
}

// Residuals given as bytes, decoded in mode 2 on a grid of two points per axis.
std::vector<_ORVZPIXEL48> DecodePredicted(const Bytes& residualBytes, int32_t* status) {
  Bytes payload;
  for (int k = 0; k < 3; ++k) orvztest::Put32(payload, 2, false);
  payload.insert(payload.end(), residualBytes.begin(), residualBytes.end());
  if (payload.size() < 28) payload.resize(28, 0);
  OrvZColor3DMapping map = NewMap(2);
  *status = ReadMap(map, orvztest::MakeRecordFile(payload, 305, 1, false));
  return GridOf(map);
}

TEST(OrvZColor3DMappingReadTest, ZeroRunsOfThePredictedEncoding) {
  struct RunCase {
    const char* what;
    Bytes bytes;                     // the payload after the grid sizes (padded with zero bytes)
    std::vector<int32_t> residuals;  // what the bytes mean
  };
  std::vector<int32_t> afterNonZero = {5, 0, 0, 0, 0, 9};
  afterNonZero.resize(24, 1);
  Bytes afterNonZeroBytes = {5, 0, 0, 2, 9};
  afterNonZeroBytes.resize(afterNonZeroBytes.size() + 18, 1);
  std::vector<int32_t> atStart = {0, 0, 0, 0, 6};
  atStart.resize(24, 2);
  Bytes atStartBytes = {0, 3, 6};
  atStartBytes.resize(atStartBytes.size() + 19, 2);
  // Sixteen bytes fill the least payload; the last zero after a zero wants a run count that is not
  // there, so the rest of the grid is zero residuals.
  std::vector<int32_t> cut(14, 1);
  cut.resize(24, 0);
  Bytes cutBytes(14, 1);
  cutBytes.push_back(0);
  cutBytes.push_back(0);
  const RunCase cases[] = {{"0, 0, 2 after a non-zero residual", afterNonZeroBytes, afterNonZero},
                           {"0, 3 at the start", atStartBytes, atStart},
                           {"payload ends where a run count is due", cutBytes, cut}};
  for (const RunCase& c : cases) {
    int32_t status = -7;
    const std::vector<_ORVZPIXEL48> grid = DecodePredicted(c.bytes, &status);
    ASSERT_EQ(status, 0) << c.what;
    EXPECT_TRUE(SameGrid(grid, orvztest::PredictedGrid(c.residuals, 2))) << c.what;
  }
}

TEST(OrvZColor3DMappingReadTest, RunCountsCannotWriteOutsideTheGrid) {
  // A run far longer than the grid, runs that cross into the next channels, and negative run
  // counts (no run): nothing is written beyond N^3, and a stream that ends where a residual is due
  // fails.
  Bytes negative32 = {0, 0x81, 0, 0, 0, 0x80};
  negative32.resize(negative32.size() + 23, 1);
  Bytes negative16 = {0, 0x80, 0xff, 0xff};
  negative16.resize(negative16.size() + 23, 1);
  struct Case {
    const char* what;
    Bytes bytes;
    int32_t status;
    std::vector<int32_t> residuals;
  };
  std::vector<int32_t> ones(24, 1);
  ones[0] = 0;
  std::vector<int32_t> three(24, 0);
  three[0] = 3;
  const Case cases[] = {{"run of 2^31 - 1", {0, 0x81, 0xff, 0xff, 0xff, 0x7f}, 0, std::vector<int32_t>(24, 0)},
                        {"run of 127 from the first channel on", {3, 0, 0, 0x7f}, 0, three},
                        {"32-bit negative run", negative32, 0, ones},
                        {"16-bit negative run", negative16, 0, ones},
                        {"negative run, then the data ends", {0, 0x80, 0xff, 0xff, 4}, -1, {}}};
  for (const Case& c : cases) {
    int32_t status = -7;
    const std::vector<_ORVZPIXEL48> grid = DecodePredicted(c.bytes, &status);
    EXPECT_EQ(status, c.status) << c.what;
    if (c.status == 0) {
      EXPECT_TRUE(SameGrid(grid, orvztest::PredictedGrid(c.residuals, 2))) << c.what;
    }
  }
}

TEST(OrvZColor3DMappingReadTest, HostilePayloadsFailWithTheirStatus) {
  const int n = 3;
  const std::vector<_ORVZPIXEL48> grid = RandomGrid(n, 5);
  auto sizes = [](int32_t a, int32_t b, int32_t c) {
    Bytes out;
    orvztest::Put32(out, a, false);
    orvztest::Put32(out, b, false);
    orvztest::Put32(out, c, false);
    return out;
  };
  Bytes planesCut = orvztest::EncodeGrid(grid, n, 0, false);
  planesCut.resize(2 * 27 + 12);
  Bytes shortPayload = orvztest::EncodeGrid(grid, n, 2, false);
  shortPayload.resize(2 * 27 + 11);
  Bytes residualsCut = sizes(n, n, n);
  residualsCut.resize(2 * 27 + 12, 1);  // 54 residuals of 1 for 81 entries
  Bytes tooLarge = sizes(n, n, n);
  orvztest::PutVarInt(tooLarge, 65536, false);
  tooLarge.resize(2 * 27 + 12, 0);
  Bytes negative = sizes(n, n, n);
  orvztest::PutVarInt(negative, 7, false);
  orvztest::PutVarInt(negative, -100, false);  // the second entry is predicted as 14
  negative.resize(2 * 27 + 12, 0);
  Bytes huge = sizes(n, n, n);
  orvztest::PutVarInt(huge, 0x7fffffff, false);
  orvztest::PutVarInt(huge, 0x7fffffff, false);
  huge.resize(2 * 27 + 12, 0);
  Bytes badSize = orvztest::EncodeGrid(grid, n, 0, false);
  badSize[8] = 2;
  struct Case {
    const char* what;
    Bytes payload;
    int32_t tag;
    int32_t status;
  };
  const Case cases[] = {{"planes cut short", planesCut, 302, 0xFFFF},
                        {"payload below 2 N^3 + 12", shortPayload, 305, 0xFFFF},
                        {"grid size differs", badSize, 302, 0xFFFF},
                        {"polynomial residuals cut short", residualsCut, 304, -1},
                        {"predicted residuals cut short", residualsCut, 305, -1},
                        {"value above 65535", tooLarge, 304, -1},
                        {"value below 0", negative, 305, -1},
                        {"32-bit residuals that overflow a sum", huge, 304, -1},
                        {"no grid sizes", Bytes(), 302, 0xFFFF}};
  for (const Case& c : cases) {
    OrvZColor3DMapping map = NewMap(n);
    EXPECT_EQ(ReadMap(map, orvztest::MakeRecordFile(c.payload, c.tag, 1, false)), c.status) << c.what;
    EXPECT_EQ(map.GetLut()->RecordID, 0u) << c.what;
  }
}

TEST(OrvZColor3DMappingReadTest, GridSizesOf52_52_51Fail) {
  std::vector<_ORVZPIXEL48> grid = orvztest::SmoothGrid(52);
  Bytes payload = orvztest::EncodeGrid(grid, 52, 0, true);
  payload[11] = 51;  // big-endian: the last byte of the third size
  OrvZColor3DMapping map = NewMap();
  EXPECT_EQ(ReadMap(map, orvztest::MakeRecordFile(payload, 302, 1, true)), 0xFFFF);
}

TEST(OrvZColor3DMappingReadTest, HeaderGridSizesOutsideTheLimitsAreRefused) {
  const Bytes record = orvztest::MakeRecordFile(orvztest::EncodeGrid(RandomGrid(3, 1), 3, 0, false), 302, 1, false);
  for (int n : {0, 1, 257, 65535}) {
    OrvZColor3DMapping v1 = NewMap();
    EXPECT_EQ(ReadMap(v1, orvztest::Concat(orvztest::MapHeaderV1(n, 100, 256, false), record)), -1) << n;
    OrvZColor3DMapping v2 = NewMap();
    EXPECT_EQ(ReadMap(v2, orvztest::Concat(orvztest::MapHeaderV2(n, 1024, 256, kIdentity1024, true), record)),
              OrvZColor3DMapping::STATUS_NO_GRID_V2)
        << n;
    // Neither map may be applied with a grid it does not have.
    _ORVZPIXEL48 p{100, 200, 300};
    EXPECT_EQ(v1.Apply(&p, &p, 1, false), -1);
  }
  OrvZColor3DMapping shortStream = NewMap();
  EXPECT_EQ(ReadMap(shortStream, Bytes(19, 'x')), -1);  // not even a version-1 header
}

TEST(OrvZColor3DMappingReadTest, TruncatedAndDamagedFilesFailCleanly) {
  // Every cut and a sweep of damaged bytes of small maps in all encodings: the sanitizers watch for
  // reads and writes outside the grid; every read must end with a status.
  std::mt19937 random(2024);
  for (int mode = 0; mode < 3; ++mode) {
    const int n = 3;
    const Bytes file = orvztest::Concat(orvztest::MapHeaderV2(n, 2253, 256, kIdentity1024, false),
                                        orvztest::MakeRecordFile(orvztest::EncodeGrid(RandomGrid(n, 9), n, mode, false),
                                                                 302 + (mode == 0 ? 0 : mode + 1), 1, false, false));
    for (size_t cut = 0; cut < file.size(); ++cut) {
      OrvZColor3DMapping map = NewMap(n);
      EXPECT_NE(ReadMap(map, Bytes(file.begin(), file.begin() + cut)), 0) << mode << " cut " << cut;
    }
    for (int trial = 0; trial < 300; ++trial) {
      Bytes damaged = file;
      const size_t at = 104 + 76 + random() % (damaged.size() - 104 - 76);
      damaged[at] = static_cast<uint8_t>(random());
      OrvZColor3DMapping map = NewMap(n);
      ReadMap(map, damaged);
      QualitySwitch on(true);
      _ORVZPIXEL48 p[2] = {{4095, 4095, 4095}, {0, 0, 0}};
      map.SetSmoothing(0.8);
      map.Apply(p, p, 2, false);
    }
  }
}

TEST(OrvZColor3DMappingReadTest, HostileGammaStaysInsideTheGrid) {
  // Gamma -1 in a version-1 header sends the forward table to its limits; gamma 0 to infinity.
  const Bytes record = orvztest::MakeRecordFile(orvztest::EncodeGrid(RandomGrid(4, 3), 4, 0, false), 302, 1, false);
  QualitySwitch on(true);
  for (int gammaX100 : {-100, 0, 1}) {
    OrvZColor3DMapping map = NewMap();
    ASSERT_EQ(ReadMap(map, orvztest::Concat(orvztest::MapHeaderV1(4, gammaX100, 256, false), record)), 0);
    std::vector<_ORVZPIXEL48> line = {{0, 0, 0}, {1, 2, 3}, {4095, 4095, 4095}, {65535, 0, 65535}};
    EXPECT_EQ(map.Apply(line.data(), line.data(), 4, false), 0) << gammaX100;
    ASSERT_EQ(map.SetSmoothing(1.0), 0);
    EXPECT_EQ(map.Apply(line.data(), line.data(), 4, false), 0) << gammaX100;
  }
}

// ---- key and IDs ----

TEST(OrvZColor3DMappingKeyTest, KeyOfAReadMapIsItsRecordId) {
  const Bytes file = orvztest::MakeRecordFile(orvztest::EncodeGrid(RandomGrid(3, 4), 3, 0, false), 302, 7, false);
  OrvZColor3DMapping map = NewMap(3);
  ASSERT_EQ(ReadMap(map, file), 0);
  OrvZCacheManKey expected;
  expected.Add(7);
  OrvZCacheManKey key;
  key.Add(99);  // reset first
  ASSERT_EQ(map.GetCacheManKey(&key), 0);
  EXPECT_EQ(key, expected);
  EXPECT_EQ(map.GetCacheManKey(nullptr), -1);
}

TEST(OrvZColor3DMappingKeyTest, CompositionFollowsTheSecondMapAndItsKeyTheOrder) {
  OrvZColor3DMapping a = NewMap(5);
  OrvZColor3DMapping b = NewMap(5);
  SetGrid(a, RandomGrid(5, 11, 20000));
  SetGrid(b, orvztest::SmoothGrid(5));
  a.GetLut()->RecordID = 1000;
  b.GetLut()->RecordID = 1001;

  QualitySwitch on(true);  // composition maps raw, whatever the switch says
  OrvZColor3DMapping ab = NewMap(5);
  ASSERT_EQ(ab.Compose(a, b), 0);
  std::vector<_ORVZPIXEL48> expected = GridOf(a);
  OrvZColor3DMappingHighQuality = false;
  ASSERT_EQ(b.Apply(expected.data(), expected.data(), static_cast<int32_t>(expected.size()), true), 0);
  EXPECT_TRUE(SameGrid(GridOf(ab), expected));

  OrvZColor3DMapping ba = NewMap(5);
  ASSERT_EQ(ba.Compose(b, a), 0);
  OrvZCacheManKey keyAb, keyBa, keyA, keyB;
  ab.GetCacheManKey(&keyAb);
  ba.GetCacheManKey(&keyBa);
  a.GetCacheManKey(&keyA);
  b.GetCacheManKey(&keyB);
  EXPECT_FALSE(keyAb == keyBa);
  EXPECT_EQ(keyAb, OrvZCacheManKey(keyA).AddKey(keyB));
  // A composed map composes further by its own key.
  OrvZColor3DMapping abb = NewMap(5);
  ASSERT_EQ(abb.Compose(ab, b), 0);
  OrvZCacheManKey keyAbb;
  abb.GetCacheManKey(&keyAbb);
  EXPECT_EQ(keyAbb, OrvZCacheManKey(keyAb).AddKey(keyB));

  OrvZColor3DMapping wrongSize = NewMap(4);
  EXPECT_EQ(wrongSize.Compose(a, b), -1);
}

TEST(OrvZColor3DMappingKeyTest, KnownIds) {
  struct IdCase {
    int32_t id;
    bool known;
  };
  const IdCase cases[] = {{0, true},      {1, false},     {10, true},    {22, false},    {34, true},
                          {35, false},    {221, true},    {1002, false}, {1161, true},   {2001, true},
                          {10010, true},  {10011, false}, {10309, true}, {10310, false}, {10603, false},
                          {10604, false}, {10605, true},  {10705, true}, {10706, false}, {10909, true},
                          {10908, false}, {11104, false}, {12115, true}, {12518, true},  {12519, false},
                          {15018, true},  {20000, true},  {20004, true}, {20005, false}, {-1, false}};
  for (const IdCase& c : cases) EXPECT_EQ(OrvZColor3DMapping::IsKnownID(c.id), c.known) << c.id;
  int known = 0;
  for (int32_t id = -10; id <= 30000; ++id) known += OrvZColor3DMapping::IsKnownID(id) ? 1 : 0;
  EXPECT_EQ(known, 325);
}

// ---- application ----

// Double-precision references of the four paths, from the grid of `map`.
struct Reference {
  const OrvZColor3DMapping& map;
  double sigma;

  double Entry(int x, int y, int z, int k) const {
    const OrvZColor3DLut* lut = map.GetLut();
    const int n = lut->GridMax + 2;
    return MapChannel(lut->GridPoints.m_pData[x + n * (y + n * z)], k);
  }

  void Trilinear(const double pos[3], double out[3]) const {
    int b[3];
    double f[3];
    for (int c = 0; c < 3; ++c) {
      b[c] = static_cast<int>(std::floor(pos[c]));
      if (b[c] > map.GetLut()->GridMax) b[c] = map.GetLut()->GridMax;
      f[c] = pos[c] - b[c];
    }
    for (int k = 0; k < 3; ++k) {
      double sum = 0;
      for (int dz = 0; dz < 2; ++dz)
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx)
            sum += (dx ? f[0] : 1 - f[0]) * (dy ? f[1] : 1 - f[1]) * (dz ? f[2] : 1 - f[2]) *
                   Entry(b[0] + dx, b[1] + dy, b[2] + dz, k);
      out[k] = sum;
    }
  }

  // Gaussian-weighted over the 32 neighbours; `gammaRules` selects the edge rules of the gamma-axis
  // path (mirrored points with negative weight on their own channel), else those of the linear one.
  void Smoothed(const double pos[3], bool gammaRules, double out[3]) const {
    const int g = map.GetLut()->GridMax;
    int b[3];
    double f[3];
    for (int c = 0; c < 3; ++c) {
      b[c] = std::min(static_cast<int>(std::floor(pos[c])), g);
      f[c] = pos[c] - b[c];
    }
    double num[3] = {0, 0, 0}, den[3] = {0, 0, 0};
    auto visit = [&](int dx, int dy, int dz, int axis) {
      const int d[3] = {dx, dy, dz};
      double dist = 0;
      for (int c = 0; c < 3; ++c) dist += (f[c] - d[c]) * (f[c] - d[c]);
      if (dist >= 6) return;
      const double w = std::exp(-dist / (2 * sigma * sigma));
      int at[3] = {b[0] + dx, b[1] + dy, b[2] + dz};
      int replaced = -1;
      if (axis >= 0) {
        if (d[axis] < 0 && b[axis] == 0) {
          at[axis] = gammaRules ? 1 : 0;
          replaced = axis;
        } else if (d[axis] > 1 && b[axis] >= (gammaRules && map.OuterLayer ? g : g - 1)) {
          at[axis] = gammaRules ? b[axis] : b[axis] + 1;
          replaced = axis;
        }
      }
      for (int k = 0; k < 3; ++k) {
        const double sw = gammaRules && replaced == k ? -w : w;
        num[k] += sw * Entry(at[0], at[1], at[2], k);
        den[k] += sw;
      }
    };
    for (int dz = 0; dz < 2; ++dz)
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) visit(dx, dy, dz, -1);
    for (int axis = 0; axis < 3; ++axis)
      for (int far : {-1, 2})
        for (int u = 0; u < 2; ++u)
          for (int v = 0; v < 2; ++v) {
            int d[3];
            d[axis] = far;
            d[(axis + 1) % 3] = u;
            d[(axis + 2) % 3] = v;
            visit(d[0], d[1], d[2], axis);
          }
    for (int k = 0; k < 3; ++k) out[k] = num[k] / den[k];
  }
};

double MaxError(OrvZColor3DMapping& map, const std::vector<_ORVZPIXEL48>& in,
                const std::function<void(const _ORVZPIXEL48&, double[3])>& reference) {
  std::vector<_ORVZPIXEL48> out(in.size());
  EXPECT_EQ(map.Apply(in.data(), out.data(), static_cast<int32_t>(in.size()), false), 0);
  double worst = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    double expected[3];
    reference(in[i], expected);
    for (int k = 0; k < 3; ++k) worst = std::max(worst, std::fabs(MapChannel(out[i], k) - expected[k]));
  }
  return worst;
}

std::vector<_ORVZPIXEL48> RandomColours(int count, int maxValue, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> value(0, maxValue);
  std::vector<_ORVZPIXEL48> colours(count);
  for (auto& p : colours)
    p = {static_cast<uint16_t>(value(random)), static_cast<uint16_t>(value(random)),
         static_cast<uint16_t>(value(random))};
  colours[0] = {0, 0, 0};
  colours[1] = {static_cast<uint16_t>(maxValue), static_cast<uint16_t>(maxValue), static_cast<uint16_t>(maxValue)};
  return colours;
}

TEST(OrvZColor3DMappingApplyTest, EachPathAgreesWithADoubleReference) {
  const int n = 17;
  const double m = 4095;
  const double g = n - 2;
  const std::vector<_ORVZPIXEL48> colours = RandomColours(3000, 4095, 77);

  // Trilinear on linear axes (switch off). Coordinates and sums truncate to 1/256 of a cell: on
  // this grid (at most about 1700 per cell) that is within 3 output units.
  {
    QualitySwitch off(false);
    OrvZColor3DMapping map = NewMap(n);
    SetGrid(map, orvztest::SmoothGrid(n));
    Reference ref{map, 0};
    const double worst = MaxError(map, colours, [&](const _ORVZPIXEL48& p, double out[3]) {
      const double pos[3] = {p.b / m * g, p.g / m * g, p.r / m * g};
      ref.Trilinear(pos, out);
      for (int k = 0; k < 3; ++k) out[k] = std::min(out[k] * m / 20000, 65535.0);
    });
    EXPECT_LE(worst, 3.0);
  }
  QualitySwitch on(true);
  // Trilinear on gamma axes: the same truncations plus the two rounded tables; within 3 units.
  {
    OrvZColor3DMapping map = NewMap(n, 2.2);
    SetGrid(map, orvztest::SmoothGrid(n));
    Reference ref{map, 0};
    const double worst = MaxError(map, colours, [&](const _ORVZPIXEL48& p, double out[3]) {
      const double pos[3] = {std::pow(p.b / m, 1 / 2.2) * g, std::pow(p.g / m, 1 / 2.2) * g,
                             std::pow(p.r / m, 1 / 2.2) * g};
      ref.Trilinear(pos, out);
      for (int k = 0; k < 3; ++k) out[k] = std::pow(std::min(out[k], 20000.0) / 20000, 2.2) * m;
    });
    EXPECT_LE(worst, 3.0);
  }
  // The smoothed paths change their edge rules from one cell to the next, so their references take
  // the position in 1/256 of a cell as the map does; what they check is the weighting.
  // Smoothed on gamma axes: the weights step in 1/256 cell^2 (under 1 % per step at sigma 0.8);
  // within 6 units.
  {
    OrvZColor3DMapping map = NewMap(n, 2.2);
    SetGrid(map, orvztest::SmoothGrid(n));
    ASSERT_EQ(map.SetSmoothing(0.8), 0);
    Reference ref{map, 0.8};
    const double worst = MaxError(map, colours, [&](const _ORVZPIXEL48& p, double out[3]) {
      const double pos[3] = {map.ForwardGamma.m_pData[p.b] / 256.0, map.ForwardGamma.m_pData[p.g] / 256.0,
                             map.ForwardGamma.m_pData[p.r] / 256.0};
      ref.Smoothed(pos, true, out);
      for (int k = 0; k < 3; ++k) out[k] = std::pow(std::clamp(out[k], 0.0, 20000.0) / 20000, 2.2) * m;
    });
    EXPECT_LE(worst, 6.0);
  }
  // Smoothed on linear axes with its fixed width of 0.5055 and black offset; within 6 units.
  {
    OrvZColor3DMapping map = NewMap(n);
    SetGrid(map, orvztest::SmoothGrid(n));
    Reference ref{map, 0.5055};
    double black[3];
    const double origin[3] = {0, 0, 0};
    ref.Smoothed(origin, false, black);
    const double worst = MaxError(map, colours, [&](const _ORVZPIXEL48& p, double out[3]) {
      const double pos[3] = {std::floor(p.b * g * 256 / m) / 256, std::floor(p.g * g * 256 / m) / 256,
                             std::floor(p.r * g * 256 / m) / 256};
      ref.Smoothed(pos, false, out);
      for (int k = 0; k < 3; ++k) out[k] = std::clamp((out[k] - black[k]) * m / 20000, 0.0, 65535.0);
    });
    EXPECT_LE(worst, 6.0);
  }
}

TEST(OrvZColor3DMappingApplyTest, LinearPathsClampInputAboveInputMax) {
  for (bool quality : {false, true}) {
    QualitySwitch sw(quality);
    OrvZColor3DMapping map = NewMap(9);
    SetGrid(map, orvztest::SmoothGrid(9));
    _ORVZPIXEL48 line[2] = {{65535, 5000, 4096}, {4095, 4095, 4095}};
    ASSERT_EQ(map.Apply(line, line, 2, false), 0);
    EXPECT_EQ(line[0].b, line[1].b);
    EXPECT_EQ(line[0].g, line[1].g);
    EXPECT_EQ(line[0].r, line[1].r);
  }
}

TEST(OrvZColor3DMappingApplyTest, LinearMapUnderTheSwitchSmoothsAndKeepsBlack) {
  // A grid whose black is not 0 and whose curvature makes smoothing visible.
  std::vector<_ORVZPIXEL48> grid = orvztest::SmoothGrid(9);
  for (auto& p : grid) p.b = static_cast<uint16_t>(std::min(65535, p.b * p.b / 20000 + 900));
  OrvZColor3DMapping map = NewMap(9);
  SetGrid(map, grid);
  ASSERT_FALSE(map.Smoothing);
  std::vector<_ORVZPIXEL48> colours = RandomColours(200, 4095, 3);
  std::vector<_ORVZPIXEL48> plain(colours.size()), smooth(colours.size());
  {
    QualitySwitch off(false);
    ASSERT_EQ(map.Apply(colours.data(), plain.data(), 200, false), 0);
  }
  QualitySwitch on(true);
  ASSERT_EQ(map.Apply(colours.data(), smooth.data(), 200, false), 0);
  int differ = 0;
  for (int i = 0; i < 200; ++i) differ += plain[i].b != smooth[i].b ? 1 : 0;
  EXPECT_GT(differ, 100);
  EXPECT_EQ(smooth[0].b, 0);
  EXPECT_EQ(smooth[0].g, 0);
  EXPECT_EQ(smooth[0].r, 0);
  EXPECT_NE(plain[0].b, 0);
  // The black offset follows InputMax.
  ASSERT_EQ(map.SetInputMax(16383), 0);
  _ORVZPIXEL48 black{0, 0, 0};
  ASSERT_EQ(map.Apply(&black, &black, 1, false), 0);
  EXPECT_EQ(black.b, 0);
  EXPECT_EQ(map.BlackOffsetInputMax, 16383);
}

TEST(OrvZColor3DMappingApplyTest, RawModeNeverSmoothsNorUsesGammaTables) {
  OrvZColor3DMapping map = NewMap(9, 2.2);
  SetGrid(map, orvztest::SmoothGrid(9));
  ASSERT_EQ(map.SetSmoothing(0.7), 0);
  const std::vector<_ORVZPIXEL48> colours = RandomColours(300, 20000, 5);
  std::vector<_ORVZPIXEL48> expected(colours.size()), raw(colours.size());
  {
    QualitySwitch off(false);
    ASSERT_EQ(map.Apply(colours.data(), expected.data(), 300, true), 0);
  }
  QualitySwitch on(true);
  ASSERT_EQ(map.Apply(colours.data(), raw.data(), 300, true), 0);
  EXPECT_TRUE(SameGrid(raw, expected));
  // On the grid's own scale a grid point comes out as itself.
  const int g = 7;
  const _ORVZPIXEL48 corner = map.GetLut()->GridPoints.m_pData[0 + 9 * (0 + 9 * g)];
  _ORVZPIXEL48 top{0, 0, 20000};
  ASSERT_EQ(map.Apply(&top, &top, 1, true), 0);
  EXPECT_EQ(top.b, corner.b);
  EXPECT_EQ(top.r, corner.r);
}

TEST(OrvZColor3DMappingApplyTest, OuterLayerServesAsFarNeighbourOnlyWhenAllowed) {
  // Inputs whose channel 0 lies in cell G - 1 or at full input (cell G); the outer layer's values
  // are then changed and the outputs compared.
  const int n = 6;
  const int g = n - 2;
  QualitySwitch on(true);
  auto outputs = [&](bool outerLayer, uint16_t outerValue, uint16_t input) {
    std::vector<_ORVZPIXEL48> grid = orvztest::SmoothGrid(n);
    for (int z = 0; z < n; ++z)
      for (int y = 0; y < n; ++y) grid[(n - 1) + n * (y + n * z)] = {outerValue, outerValue, outerValue};
    OrvZColor3DMapping map = NewMap(n, 2.0);
    SetGrid(map, grid);
    map.OuterLayer = outerLayer;
    EXPECT_EQ(map.SetSmoothing(1.0), 0);
    _ORVZPIXEL48 p{input, 2000, 2000};
    EXPECT_EQ(map.Apply(&p, &p, 1, false), 0);
    return p;
  };
  // Channel 0 coordinate in cell G - 1: (v / 4095)^(1/2) * G between G - 1 and G.
  const uint16_t inCellBelow = static_cast<uint16_t>(4095.0 * std::pow((g - 0.5) / g, 2.0));
  for (uint16_t input : {inCellBelow, uint16_t{4095}}) {
    for (bool outerLayer : {false, true}) {
      const _ORVZPIXEL48 low = outputs(outerLayer, 0, input);
      const _ORVZPIXEL48 high = outputs(outerLayer, 60000, input);
      // At full input the outer layer is the upper corner itself, so it always counts; only the
      // +2 neighbour of cell G - 1 depends on the switch.
      const bool dependsOnOuter = input == 4095 || outerLayer;
      EXPECT_EQ(low.g != high.g, dependsOnOuter) << input << " " << outerLayer;
    }
  }
}

TEST(OrvZColor3DMappingApplyTest, CopyRefusesTheSmoothedPathUntilItsOwnSmoothing) {
  QualitySwitch on(true);
  OrvZColor3DMapping map = NewMap(7, 2.2);
  SetGrid(map, orvztest::SmoothGrid(7));
  ASSERT_EQ(map.SetSmoothing(0.9), 0);
  const std::vector<_ORVZPIXEL48> colours = RandomColours(50, 4095, 8);
  std::vector<_ORVZPIXEL48> expected(colours.size());
  ASSERT_EQ(map.Apply(colours.data(), expected.data(), 50, false), 0);

  OrvZColor3DMapping copy(map);
  EXPECT_EQ(copy.GetLut(), map.GetLut());
  EXPECT_TRUE(copy.Smoothing);
  std::vector<_ORVZPIXEL48> out(colours.size(), _ORVZPIXEL48{1, 2, 3});
  EXPECT_EQ(copy.Apply(colours.data(), out.data(), 50, false), -1);
  EXPECT_EQ(out[0].b, 1);                // untouched
  ASSERT_EQ(copy.SetSmoothing(0.9), 0);  // the same width, but the copy has no table yet
  ASSERT_EQ(copy.Apply(colours.data(), out.data(), 50, false), 0);
  EXPECT_TRUE(SameGrid(out, expected));
}

TEST(OrvZColor3DMappingApplyTest, TheSameWidthBuildsTheTablesOnce) {
  OrvZColor3DMapping map = NewMap(5, 2.2);
  ASSERT_EQ(map.SetSmoothing(0.6), 0);
  {
    orvtest::FailingAllocator refuse(-1);
    EXPECT_EQ(map.SetSmoothing(0.6), 0);
    EXPECT_EQ(refuse.Attempts(), 0);
  }
  // Width 0 switches smoothing off and keeps the tables; the width it had builds nothing again.
  ASSERT_EQ(map.SetSmoothing(0.0), 0);
  EXPECT_FALSE(map.Smoothing);
  EXPECT_NE(map.SmoothWeights.m_pData, nullptr);
  {
    orvtest::FailingAllocator refuse(-1);
    EXPECT_EQ(map.SetSmoothing(0.7), -1);  // another width must build, and cannot
    EXPECT_FALSE(map.Smoothing);
  }

  // The shared table of the linear path is built once for its width as well.
  QualitySwitch on(true);
  OrvZColor3DMapping linear = NewMap(5);
  _ORVZPIXEL48 p{100, 200, 300};
  ASSERT_EQ(linear.Apply(&p, &p, 1, false), 0);
  OrvZColor3DMapping another = NewMap(5);  // its black offset is new, the table is not
  orvtest::FailingAllocator refuse(-1);
  EXPECT_EQ(linear.Apply(&p, &p, 1, false), 0);
  EXPECT_EQ(another.Apply(&p, &p, 1, false), 0);
}

TEST(OrvZColor3DMappingApplyTest, SmoothedNormaliserOfZeroGivesTheNearestGridValue) {
  // At a width this small every weight but that of distance 0 rounds to 0; a position in the middle
  // of a cell has no neighbour at distance 0.
  QualitySwitch on(true);
  const int n = 5;
  OrvZColor3DMapping map = NewMap(n, 2.0);
  SetGrid(map, RandomGrid(n, 12, 20000));
  ASSERT_EQ(map.SetSmoothing(0.001), 0);
  for (uint16_t v : {uint16_t{600}, uint16_t{1500}, uint16_t{3000}}) {
    _ORVZPIXEL48 p{v, v, v};
    ASSERT_EQ(map.Apply(&p, &p, 1, false), 0);
    const uint32_t c = map.ForwardGamma.m_pData[v];
    const int at = static_cast<int>((c >> 8) + ((c & 255) >= 128 ? 1 : 0));
    const _ORVZPIXEL48 nearest = map.GetLut()->GridPoints.m_pData[at + n * (at + n * at)];
    EXPECT_EQ(p.b, map.InverseGamma.m_pData[nearest.b]) << v;
    EXPECT_EQ(p.r, map.InverseGamma.m_pData[nearest.r]) << v;
  }
}

TEST(OrvZColor3DMappingApplyTest, InputMaxOfZeroIsRefused) {
  OrvZColor3DMapping map = NewMap(5, 2.2);
  EXPECT_EQ(map.SetInputMax(0), -1);
  EXPECT_EQ(map.InputMax, 4095);
  EXPECT_EQ(map.ForwardGamma.m_lCount, 4096);
  ASSERT_EQ(map.SetInputMax(1023), 0);
  EXPECT_EQ(map.ForwardGamma.m_lCount, 1024);
  EXPECT_EQ(map.ForwardGamma.m_pData[1023], 3u * 256);
  EXPECT_EQ(map.InverseGamma.m_pData[20000], 1023);
}

TEST(OrvZColor3DMappingApplyTest, TrilinearGammaPathNeedsItsTables) {
  QualitySwitch on(true);
  OrvZColor3DMapping map = NewMap(5, 2.2);
  map.InverseGamma.Alloc(0, true);
  _ORVZPIXEL48 p{1, 2, 3};
  EXPECT_EQ(map.Apply(&p, &p, 1, false), -1);
  EXPECT_EQ(p.b, 1);
}

}  // namespace
