// Line conversions through the direct tables of a colour profile, and the profile's cache key.
// Once the tables are valid a line is converted with table look-ups and integer multiply-adds only:
// no lock, no allocation and nothing written but the pixels, so any number of threads can convert
// through one profile at once.
#include "OrvBasicLibs/OrvZ/OrvZColorProfile.h"

#include "OrvBasicLibs/OrvZ/OrvZPixelRecords.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXRecursiveLocker.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr const char* kSourceFile = "OrvBasicLibs/OrvZ/OrvZColorProfileConvert";

// Debug builds count the conversions running through a profile, so that a setting changed under
// them can be reported (see ClearConvertCache).
class ConversionScope {
 public:
#ifndef NDEBUG
  explicit ConversionScope(std::atomic<int32_t>& count) : m_count(count) { m_count.fetch_add(1); }
  ~ConversionScope() { m_count.fetch_sub(1); }

 private:
  std::atomic<int32_t>& m_count;
#else
  explicit ConversionScope(std::atomic<int32_t>& /*count*/) {}
#endif
};

// The table pointers and last indexes of one line, read once per line.
struct LineTables {
  const uint16_t* decode;
  int32_t decodeLast;
  const uint16_t* output[3];
  int32_t outputLast[3];
  const int32_t* matrix;
};

inline int32_t LastIndex(const OrvZBufferINT16U& table) { return table.UsedOrCount() - 1; }

// One pixel: decode, matrix (clamped to the decode table), output table.
inline void ConvertPixel(const LineTables& t, uint32_t in0, uint32_t in1, uint32_t in2, bool matrix, bool output,
                         uint32_t out[3]) {
  const int32_t last = t.decodeLast;
  const int64_t y[3] = {t.decode[std::min<uint32_t>(in0, last)], t.decode[std::min<uint32_t>(in1, last)],
                        t.decode[std::min<uint32_t>(in2, last)]};
  int32_t o[3];
  for (int i = 0; i < 3; ++i) {
    if (matrix) {
      const int32_t* f = t.matrix + 3 * i;
      const int64_t v = (f[0] * y[0] + f[1] * y[1] + f[2] * y[2]) / 1024;
      o[i] = v < 0 ? 0 : v > last ? last : static_cast<int32_t>(v);
    } else {
      o[i] = static_cast<int32_t>(y[i]);
    }
    out[i] = output ? t.output[i][std::min(o[i], t.outputLast[i])] : static_cast<uint32_t>(o[i]);
  }
}

}  // namespace

int16_t OrvZColorProfile::EnsureTables() {
  if (m_bTablesValid.load(std::memory_order_acquire)) return 0;
  const int16_t status = MakeUpConvertCacheInternal(nullptr, false);
  if (status != 0) return status;
  return m_bTablesValid.load(std::memory_order_acquire) ? 0 : -1;
}

namespace {

// Runs `each` for every pixel with the line's tables, once they are valid; the pixels stay as they
// are otherwise.
template <class Each>
int16_t ConvertLine(OrvZColorProfile& profile, int16_t ready, bool output, Each each) {
  if (ready != 0) return ready;
  LineTables t{};
  t.decode = profile.m_DecodeTable.m_pData;
  t.decodeLast = LastIndex(profile.m_DecodeTable);
  for (int c = 0; c < 3; ++c) {
    t.output[c] = profile.m_Nonlinear1Table[c].m_pData;
    t.outputLast[c] = LastIndex(profile.m_Nonlinear1Table[c]);
    // A valid build fills every table; an empty one is never read.
    if (output && (t.output[c] == nullptr || t.outputLast[c] < 0)) return -1;
  }
  t.matrix = profile.m_lConvMatrixFixed;
  if (t.decode == nullptr || t.decodeLast < 0) return -1;
  each(t);
  return 0;
}

}  // namespace

int16_t OrvZColorProfile::ConvertSwitched(uint16_t* pixels, int32_t count, bool matrix, bool output) {
  ConversionScope scope(m_lConversionsInProgress);
  return ConvertLine(*this, EnsureTables(), output, [=](const LineTables& t) {
    uint32_t out[3];
    for (int32_t n = 0; n < count; ++n) {
      uint16_t* p = pixels + 3 * n;
      ConvertPixel(t, p[0], p[1], p[2], matrix, output, out);
      p[0] = static_cast<uint16_t>(out[0]);
      p[1] = static_cast<uint16_t>(out[1]);
      p[2] = static_cast<uint16_t>(out[2]);
    }
  });
}

int16_t OrvZColorProfile::Convert(uint16_t* pixels, int32_t count) {
  if (m_bConvMatrixUsed) return ConvertSwitched(pixels, count, true, m_bNonlinear1Used);
  return ConvertSwitched(pixels, count, false, m_bNonlinear1Used);
}

int16_t OrvZColorProfile::ConvertLine48(uint16_t* pixels, int32_t count, bool matrix, bool output) {
  return ConvertSwitched(pixels, count, matrix, output);
}

int16_t OrvZColorProfile::ConvertPixels48(_ORVZPIXEL48* pixels, int32_t count, bool matrix, bool output) {
  ConversionScope scope(m_lConversionsInProgress);
  return ConvertLine(*this, EnsureTables(), output, [=](const LineTables& t) {
    uint32_t out[3];
    for (int32_t n = 0; n < count; ++n) {
      _ORVZPIXEL48& p = pixels[n];
      ConvertPixel(t, p.b, p.g, p.r, matrix, output, out);
      p.b = static_cast<uint16_t>(out[0]);
      p.g = static_cast<uint16_t>(out[1]);
      p.r = static_cast<uint16_t>(out[2]);
    }
  });
}

int16_t OrvZColorProfile::ConvertPixels32(uint8_t* pixels, int32_t count, bool matrix, bool output) {
  ConversionScope scope(m_lConversionsInProgress);
  return ConvertLine(*this, EnsureTables(), output, [=](const LineTables& t) {
    uint32_t out[3];
    for (int32_t n = 0; n < count; ++n) {
      uint8_t* p = pixels + 4 * n;
      ConvertPixel(t, p[0], p[1], p[2], matrix, output, out);
      p[0] = static_cast<uint8_t>(out[0]);
      p[1] = static_cast<uint8_t>(out[1]);
      p[2] = static_cast<uint8_t>(out[2]);
    }
  });
}

int16_t OrvZColorProfile::GetCacheManKey(OrvZCacheManKey& key, bool withOptions) {
  const int16_t status = MakeUpConvertCacheInternal(nullptr, true);
  {
    OrvZSemaphoreXRecursiveLocker lock(&m_lock, __LINE__, kSourceFile);
    key = m_CacheKey;
  }
  if (withOptions) {
    key.AddBool(m_bLinearToe);
    key.Add(static_cast<uint32_t>(m_lOversampling));
    key.Add(static_cast<uint32_t>(m_lOutputMax));
    key.AddBool(m_bDither);
  }
  return status;
}
