#include "OrvBasicLibs/OrvZ/OrvZColor3DMapping.h"

#include "OrvBasicLibs/OrvZ/OrvZByteOrder.h"
#include "OrvBasicLibs/OrvZ/OrvZHuffmanChunk.h"
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemoryWrite.h"

#include <cmath>
#include <cstring>
#include <new>

bool OrvZColor3DMappingHighQuality = false;

namespace {

constexpr int32_t kV1HeaderSize = 20;
constexpr int32_t kV2HeaderSize = 104;
constexpr char kV1Magic[] = "ORV_3DMAP";
constexpr char kV2Magic[] = "ORV_3DMAP_V2";

bool NearlyEqual(double a, double b) {
  if (a == b) return true;
  const double scale = std::fabs(a) > std::fabs(b) ? std::fabs(a) : std::fabs(b);
  return std::fabs(a - b) <= 1e-10 * scale;
}

uint16_t Get16(const uint8_t* bytes, bool bigEndian) {
  return bigEndian ? static_cast<uint16_t>((bytes[0] << 8) | bytes[1])
                   : static_cast<uint16_t>((bytes[1] << 8) | bytes[0]);
}

int32_t Get32(const uint8_t* bytes, bool bigEndian) {
  const uint32_t v = static_cast<uint32_t>(OrvZGetInt32LE(bytes));
  return static_cast<int32_t>(bigEndian ? OrvZSwap32(v) : v);
}

// floor(v + 0.5) limited to lo..hi; NaN gives lo.
double RoundClamped(double v, double lo, double hi) {
  const double r = std::floor(v + 0.5);
  if (!(r >= lo)) return lo;
  return r > hi ? hi : r;
}

// The known map IDs as inclusive ranges.
constexpr int32_t kKnownIds[][2] = {
    {0, 0},         {10, 10},       {20, 21},       {30, 34},       {110, 110},     {120, 121},     {130, 134},
    {210, 210},     {220, 221},     {230, 234},     {1000, 1001},   {1010, 1011},   {1020, 1021},   {1030, 1031},
    {1100, 1101},   {1110, 1111},   {1120, 1121},   {1130, 1131},   {1140, 1141},   {1150, 1151},   {1160, 1161},
    {2000, 2001},   {10000, 10010}, {10100, 10110}, {10200, 10210}, {10300, 10309}, {10400, 10410}, {10500, 10509},
    {10600, 10602}, {10605, 10610}, {10700, 10702}, {10705, 10705}, {10709, 10710}, {10800, 10809}, {10900, 10902},
    {10905, 10905}, {10909, 10909}, {11000, 11009}, {11100, 11102}, {11105, 11109}, {11200, 11202}, {11205, 11209},
    {11300, 11302}, {11305, 11309}, {11400, 11402}, {11405, 11409}, {12000, 12014}, {12100, 12115}, {12200, 12210},
    {12300, 12310}, {12400, 12417}, {12500, 12518}, {13000, 13010}, {14000, 14014}, {15000, 15018}, {20000, 20004},
};

}  // namespace

OrvZColor3DMapping::OrvZColor3DMapping(uint16_t inputMax, uint32_t gridPoints, double gamma, int16_t inputGain,
                                       const OrvZMatrix3& matrix)
    : InputMax(inputMax), Gamma(gamma), InputGain(inputGain), Matrix(matrix) {
  OrvZColor3DLut* lut = new (std::nothrow) OrvZColor3DLut();
  if (lut == nullptr) return;
  if (gridPoints <= static_cast<uint32_t>(MAX_GRID_POINTS)) lut->Allocate(static_cast<int32_t>(gridPoints));
  Lut.SetContents(lut, sizeof(OrvZColor3DLut));
  MakeGammaTables();
}

OrvZColor3DMapping::OrvZColor3DMapping(const OrvZColor3DMapping& other)
    : OrvZObjContents(other),
      OrvZColor3DTypeDefine(other),
      Lut(other.Lut),
      InputMax(other.InputMax),
      Gamma(other.Gamma),
      InputGain(other.InputGain),
      Matrix(other.Matrix),
      OuterLayer(other.OuterLayer),
      Smoothing(other.Smoothing),
      Sigma(other.Sigma) {
  MakeGammaTables();
}

OrvZColor3DMapping::~OrvZColor3DMapping() { m_lLifeMarker = MARK_DELETING; }

OrvZColor3DLut* OrvZColor3DMapping::GetLut() const {
  return static_cast<OrvZColor3DLut*>(Lut.m_pContents.load(std::memory_order_acquire));
}

int16_t OrvZColor3DMapping::MakeGammaTables() {
  const OrvZColor3DLut* lut = GetLut();
  if (lut == nullptr) return 0;
  if (NearlyEqual(Gamma, 1.0)) return 0;
  if (InputMax == 0) return -1;
  const double m = InputMax;
  const double g = lut->GridMax;
  if (ForwardGamma.Alloc(InputMax + 1, true) == nullptr) return -1;
  for (int32_t i = 0; i <= InputMax; ++i) {
    ForwardGamma.m_pData[i] =
        static_cast<uint32_t>(RoundClamped(std::pow(i / m, 1.0 / Gamma) * g * 256.0, 0.0, 4294967295.0));
  }
  if (InverseGamma.Alloc(INVERSE_GAMMA_COUNT, true) == nullptr) return -1;
  for (int32_t j = 0; j < INVERSE_GAMMA_COUNT; ++j) {
    InverseGamma.m_pData[j] = static_cast<uint16_t>(
        RoundClamped(std::pow(j / static_cast<double>(GRID_FULL_SCALE), Gamma) * m, 0.0, 65535.0));
  }
  return 0;
}

int16_t OrvZColor3DMapping::SetInputMax(uint16_t value) {
  if (value == 0) return -1;
  InputMax = value;
  return MakeGammaTables();
}

int16_t OrvZColor3DMapping::GetCacheManKey(OrvZCacheManKey* out) const {
  if (out == nullptr) return -1;
  if (!(CacheKey == OrvZCacheManKey())) {
    *out = CacheKey;
    return 0;
  }
  *out = OrvZCacheManKey();
  const OrvZColor3DLut* lut = GetLut();
  out->Add(lut != nullptr ? lut->RecordID : 0);
  return 0;
}

bool OrvZColor3DMapping::IsKnownID(int32_t id) {
  for (const auto& range : kKnownIds) {
    if (id >= range[0] && id <= range[1]) return true;
  }
  return false;
}

int32_t OrvZColor3DMapping::Read(OrvZStorage* storage) {
  OrvZColor3DLut* lut = GetLut();
  if (storage == nullptr || lut == nullptr) return -1;

  bool headerRead = false;
  const int32_t v2Start = storage->GetPosition();
  uint8_t v2[kV2HeaderSize];
  if (storage->ReadExact(v2, kV2HeaderSize) == 0 && std::memcmp(v2, kV2Magic, sizeof kV2Magic - 1) == 0) {
    const bool bigEndian = v2[12] != 0;
    const int32_t n = Get16(v2 + 14, bigEndian);
    if (!lut->Allocate(n)) return STATUS_NO_GRID_V2;
    Gamma = Get32(v2 + 20, bigEndian) / 1024.0;
    InputGain = static_cast<int16_t>(Get32(v2 + 24, bigEndian) & 0xFFFF);
    for (int32_t k = 0; k < 9; ++k) {
      // Stored column by column.
      Matrix.m[(k % 3) * 3 + k / 3] = Get32(v2 + 28 + 4 * k, bigEndian) / 1024.0;
    }
    headerRead = true;
  } else {
    // Not a version-2 header, or too short to be one: the same bytes are looked at again.
    storage->Seek(v2Start, OrvZStorage::ORIGIN_START);
  }

  if (!headerRead) {
    const int32_t v1Start = storage->GetPosition();
    uint8_t v1[kV1HeaderSize];
    if (storage->ReadExact(v1, kV1HeaderSize) != 0) return -1;
    if (std::memcmp(v1, kV1Magic, sizeof kV1Magic - 1) == 0) {
      const bool bigEndian = v1[9] != 0;
      if (!lut->Allocate(Get16(v1 + 10, bigEndian))) return -1;
      Gamma = static_cast<int16_t>(Get16(v1 + 16, bigEndian)) / 100.0;
      InputGain = static_cast<int16_t>(Get16(v1 + 18, bigEndian));
    } else {
      storage->Seek(v1Start, OrvZStorage::ORIGIN_START);
    }
  }

  if (MakeGammaTables() != 0) return -1;

  OrvZStorageMemoryWrite record;
  uint8_t byteOrder = 0;
  int32_t recordId = 0;
  int32_t mode = MODE_PLANES;
  int32_t status = OrvZReadTaggedRecord(storage, &record, TAG_PLANES, -1, &byteOrder, &recordId, true);
  if (status != 0) {
    record.SetSize(0);
    record.Seek(0, OrvZStorage::ORIGIN_START);
    mode = MODE_POLYNOMIAL;
    status = OrvZReadTaggedRecord(storage, &record, TAG_POLYNOMIAL, -1, &byteOrder, &recordId, true);
  }
  if (status != 0) {
    record.SetSize(0);
    record.Seek(0, OrvZStorage::ORIGIN_START);
    mode = MODE_PREDICTED;
    status = OrvZReadTaggedRecord(storage, &record, TAG_PREDICTED, -1, &byteOrder, &recordId, true);
    if (status != 0) return status;
  }
  record.Seek(0, OrvZStorage::ORIGIN_START);
  status = lut->ReadEntries(&record, mode, byteOrder != 0);
  if (status != 0) return status;
  lut->RecordID = static_cast<uint32_t>(recordId);
  return 0;
}
