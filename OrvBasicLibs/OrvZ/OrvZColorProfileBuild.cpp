// Building the conversion tables of a colour profile: the cache key, the lookup in the profile
// table cache, the direct tables sampled at every code value, the 1024-scale matrices and, with
// oversampling, the finer encode tables, the ordered-dither offsets and the output table.
#include "OrvBasicLibs/OrvZ/OrvZColorProfile.h"

#include "OrvBasicLibs/OrvZ/OrvZColorProfileCacheElement.h"
#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "OrvBasicLibs/OrvZ/OrvZObjAccessor.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"
#include "OrvBasicLibs/OrvZ/OrvZProgress.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXRecursiveLocker.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

constexpr const char* kSourceFile = "OrvBasicLibs/OrvZ/OrvZColorProfileBuild";

// The 4x4 ordered-dither matrix, the same for all three components.
constexpr int32_t kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// The cancel query is asked every this many entries.
constexpr int32_t kCancelStep = 2048;

// A table entry: floor(x + 0.5) clamped to 0..65535 (not a number gives 0).
uint16_t Entry(double x) {
  if (!(x > 0.0)) return 0;
  if (x >= 65535.0) return 65535;
  return static_cast<uint16_t>(std::floor(x + 0.5));
}

// floor(x + 0.5), saturated to the 32-bit range.
int32_t Round32(double x) {
  const double r = std::floor(x + 0.5);
  if (!(r > INT32_MIN)) return std::isnan(r) ? 0 : INT32_MIN;
  if (r >= static_cast<double>(INT32_MAX)) return INT32_MAX;
  return static_cast<int32_t>(r);
}

// A curve of fewer than two points leaves the value unchanged.
double Through(const OrvZCnvPolyLine& curve, double x) { return curve.PointCount >= 2 ? curve.GetLinear(x, false) : x; }

bool Cancelled(OrvZProgress* progress, int32_t i) {
  return progress != nullptr && i % kCancelStep == 0 && progress->IsCancel();
}

// Deep copy; false when memory ran out (the target is then empty).
bool CopyTable(OrvZBufferINT16U& target, const OrvZBufferINT16U& source) {
  target = source;
  return source.UsedOrCount() <= 0 || target.m_pData != nullptr;
}

// K: the last code value of the direct tables.
int32_t LastCode(double maxValue) {
  const double k = std::ceil(maxValue - 1e-10);
  if (!(k > 0.0)) return 0;
  return k >= 65535.0 ? 65535 : static_cast<int32_t>(k);
}

}  // namespace

void OrvZColorProfile::MakeFixedMatrix(int32_t out[9], const double in[3][3]) {
  for (int i = 0; i < 3; ++i) {
    out[3 * i] = Round32(1024.0 * in[0][i]);
    out[3 * i + 2] = Round32(1024.0 * in[2][i]);
    const int64_t middle =
        static_cast<int64_t>(Round32(1024.0 * (in[1][i] + in[0][i] + in[2][i]))) - out[3 * i] - out[3 * i + 2];
    out[3 * i + 1] = static_cast<int32_t>(std::clamp<int64_t>(middle, INT32_MIN, INT32_MAX));
  }
}

int16_t OrvZColorProfile::MakeUpConvertCacheInternal(OrvZProgress* progress, bool quiet) {
  OrvZSemaphoreXRecursiveLocker lock(&m_lock, __LINE__, kSourceFile);
  if (m_bTablesValid.load(std::memory_order_relaxed)) return 0;

  // Everything that shapes the tables, in a fixed order (stored keys of the profile's users depend
  // on it).
  OrvZCacheManKey key;
  for (const auto& row : m_dMatrix) {
    for (double v : row) key.AddDouble(v);
  }
  for (double v : m_dWhitePoint) key.AddDouble(v);
  if (m_bNonlinear1Used) key.AddColorNonlinear(m_Nonlinear1);
  if (m_bNonlinear2Used) key.AddColorNonlinear(m_Nonlinear2);
  if (m_bNonlinear3Used) key.AddColorNonlinear(m_Nonlinear3);
  if (m_bExponentUsed) key.AddDouble(m_dExponent);
  if (m_bNonlinear4Used) key.AddColorNonlinear(m_Nonlinear4);
  if (m_bAvgToneCurveUsed) key.AddCnvPolyLine(m_AvgToneCurve);
  key.AddDouble(m_dMaxValue);
  key.AddDouble(m_dGamma);
  key.Add(static_cast<uint32_t>(m_lClipParam1));
  key.Add(static_cast<uint32_t>(m_lClipParam2));
  key.Add(static_cast<uint32_t>(m_lClipLimit));
  key.AddBool(m_bClipUsed);
  if (m_bClipUsed) {
    key.Add(static_cast<uint32_t>(m_lClipWeight1));
    key.Add(static_cast<uint32_t>(m_lClipWeight2));
  }
  key.AddCnvPolyLine(m_ToneResponse);
  if (m_bConvMatrixUsed) {
    for (const auto& row : m_dConvMatrix) {
      for (double v : row) key.AddDouble(v);
    }
  }
  if (m_bInvConvMatrixUsed) {
    for (const auto& row : m_dInvConvMatrix) {
      for (double v : row) key.AddDouble(v);
    }
  }
  m_CacheKey = key;
  key.AddBool(m_bLinearToe);
  key.Add(static_cast<uint32_t>(m_lOversampling));
  key.Add(static_cast<uint32_t>(m_lOutputMax));
  key.AddBool(m_bDither);
  return BuildTables(progress, quiet, key);
}

int16_t OrvZColorProfile::BuildTables(OrvZProgress* progress, bool quiet, const OrvZCacheManKey& lookupKey) {
  OrvZSemaphoreXRecursiveLocker lock(&m_lock, __LINE__, kSourceFile);
  if (m_bTablesValid.load(std::memory_order_relaxed)) return 0;
  const int32_t last = LastCode(m_dMaxValue);
  const int32_t length = last + 1;

  OrvZCnvPolyLine inverseAvg;
  if (m_bAvgToneCurveUsed) {
    if (!quiet && m_lOversampling <= 1) {
      OrvZDebug::Assert(0, kSourceFile, __LINE__,
                        "OrvZColorProfile::MakeUpConvertCacheInternal() : "
                        "平均輝度参照型トーン調整を使用するには、オーバーサンプリングを行わなければなりません。",
                        true, 0, nullptr, "OrvZColorProfile::MakeUpConvertCacheInternal");
    }
    const int16_t inverted = inverseAvg.SetInverse(m_AvgToneCurve);
    if (inverted != 0) return inverted;
  }

  // The element is held locked until the end of the build: a profile with the same key waits for it
  // and then copies what this build filled in.
  OrvZObjContainer<OrvZColorProfileCacheElement> container;
  OrvZObjAccessor accessor;
  OrvZColorProfileCacheElement* element = nullptr;
  if ((lookupKey.m_key1.m_ulKey != 0 || lookupKey.m_key2.m_ulKey != 0) && ORVZ_COLOR_PROFILE_CACHE_SIZE > 0) {
    OrvZCacheMan<OrvZColorProfileCacheElement>& cache = ColorProfileCache();
    cache.SetMaxCount(ORVZ_COLOR_PROFILE_CACHE_SIZE);
    const int16_t found = cache.SearchOrAdd(lookupKey, container, &accessor, false, true);
    if (found == 0 || found == ORVZ_CACHEMAN_CREATED) {
      // A lookup can end with the object shared but not locked (another thread took it between the
      // two steps of the lookup): wait for it here, holding no lock of the cache.
      if (accessor.GetContents() == nullptr && container.m_pContents.load(std::memory_order_relaxed) != nullptr) {
        accessor.Attach(&container, false);
      }
      element = accessor.Get<OrvZColorProfileCacheElement>();
    }
  }

  OrvZBufferINT16U* const tables[10] = {
      &m_DecodeTable,        &m_Nonlinear1Table[0], &m_Nonlinear1Table[1], &m_Nonlinear1Table[2], &m_Nonlinear2Table[0],
      &m_Nonlinear2Table[1], &m_Nonlinear2Table[2], &m_EncodeTable[0],     &m_EncodeTable[1],     &m_EncodeTable[2]};
  const auto freeAll = [&tables]() {
    for (OrvZBufferINT16U* table : tables) table->Alloc(0, true);
  };

  if (element != nullptr && element->m_bDirectTablesDone) {
    const OrvZBufferINT16U* const cached[10] = {&element->m_DecodeTable,        &element->m_Nonlinear1Table[0],
                                                &element->m_Nonlinear1Table[1], &element->m_Nonlinear1Table[2],
                                                &element->m_Nonlinear2Table[0], &element->m_Nonlinear2Table[1],
                                                &element->m_Nonlinear2Table[2], &element->m_EncodeTable[0],
                                                &element->m_EncodeTable[1],     &element->m_EncodeTable[2]};
    for (int t = 0; t < 10; ++t) {
      if (!CopyTable(*tables[t], *cached[t])) {
        freeAll();
        return -1;
      }
    }
  } else {
    for (OrvZBufferINT16U* table : tables) {
      if (table->Alloc(length, true) == nullptr) {
        freeAll();
        return -1;
      }
    }
    for (int32_t i = 0; i <= last; ++i) {
      const double v[3] = {static_cast<double>(i), static_cast<double>(i), static_cast<double>(i)};
      double out[3];
      DecodeValue(out, v);
      m_DecodeTable.m_pData[i] = Entry(out[0]);
      m_Nonlinear1.Convert(out, v);
      for (int c = 0; c < 3; ++c) m_Nonlinear1Table[c].m_pData[i] = Entry(out[c]);
      m_Nonlinear2.Convert(out, v);
      for (int c = 0; c < 3; ++c) m_Nonlinear2Table[c].m_pData[i] = Entry(out[c]);
      EncodeValue(out, v);
      for (int c = 0; c < 3; ++c) {
        double e = out[c];
        if (m_bAvgToneCurveUsed) e = m_dMaxValue * Through(inverseAvg, e * m_dInvMaxValue);
        m_EncodeTable[c].m_pData[i] = Entry(e);
      }
      if (Cancelled(progress, i)) return 1;
    }
    if (element != nullptr) {
      OrvZBufferINT16U* const cached[10] = {&element->m_DecodeTable,        &element->m_Nonlinear1Table[0],
                                            &element->m_Nonlinear1Table[1], &element->m_Nonlinear1Table[2],
                                            &element->m_Nonlinear2Table[0], &element->m_Nonlinear2Table[1],
                                            &element->m_Nonlinear2Table[2], &element->m_EncodeTable[0],
                                            &element->m_EncodeTable[1],     &element->m_EncodeTable[2]};
      bool copied = true;
      for (int t = 0; t < 10; ++t) copied = CopyTable(*cached[t], *tables[t]) && copied;
      element->m_bDirectTablesDone = copied;
    }
  }

  MakeFixedMatrix(m_lConvMatrixFixed, m_dConvMatrix);
  MakeFixedMatrix(m_lInvConvMatrixFixed, m_dInvConvMatrix);
  MakeFixedMatrix(m_lWhiteMatrixFixed, m_dWhiteMatrix);

  if (m_lOversampling == 1) {
    m_lTableStep = 1;
    m_lTableSubSteps = 1;
  } else if (m_lOversampling == 16) {
    const int16_t status = BuildOversampled(progress, inverseAvg, element);
    if (status != 0) return status;
    m_lTableStep = length > 8192 ? 1 : length > 4096 ? 2 : length > 2048 ? 4 : length > 1024 ? 8 : 16;
    m_lTableSubSteps = m_lOversampling / m_lTableStep;
  } else {
    return -1;
  }
  m_bTablesValid.store(true, std::memory_order_release);
  return 0;
}

int16_t OrvZColorProfile::BuildOversampled(OrvZProgress* progress, const OrvZCnvPolyLine& inverseAvg,
                                           OrvZColorProfileCacheElement* element) {
  if (element != nullptr && element->m_bOversampledTablesDone) {
    for (int c = 0; c < 3; ++c) {
      if (!CopyTable(m_OversampledEncodeTable[c], element->m_OversampledEncodeTable[c])) return -1;
    }
    std::memcpy(m_lDitherOffsets, element->m_lDitherOffsets, sizeof m_lDitherOffsets);
    return CopyTable(m_OutputTable, element->m_OutputTable) ? 0 : -1;
  }

  const int32_t last = LastCode(m_dMaxValue);
  const int32_t count = (last + 2) * 16;
  const double h = m_lOutputMax >= 1 ? m_lOutputMax * m_dInvMaxValue : 1.0;
  // g: scale of the encode tables; s: scale of the output stage, which maps an oversampled value
  // plus a dither offset onto the output range and puts back the average-luminance curve.
  double g = h;
  double s = 1.0;
  bool outputStage = false;
  if (h < 1.0 && m_bDither) {
    g = 1.0;
    s = h;
    outputStage = true;
  } else if (m_bAvgToneCurveUsed) {
    outputStage = true;
    if (h < 1.0) {
      g = 1.0;
      s = h;
    }
  }

  for (int c = 0; c < 3; ++c) {
    if (m_OversampledEncodeTable[c].Alloc(count, true) == nullptr) return -1;
  }
  for (int32_t i = 0; i < count; ++i) {
    const double u = static_cast<double>(i) * last / (count - 1);
    const double v[3] = {u, u, u};
    double e[3];
    EncodeValue(e, v);
    for (int c = 0; c < 3; ++c) {
      const double x = m_bAvgToneCurveUsed ? m_dMaxValue * g * Through(inverseAvg, e[c] * m_dInvMaxValue) : g * e[c];
      m_OversampledEncodeTable[c].m_pData[i] = Entry(x);
    }
    if (Cancelled(progress, i)) return 1;
  }

  if (!outputStage) {
    m_OutputTable.Alloc(0, true);
  } else {
    int32_t largestOffset = 0;
    for (auto& channel : m_lDitherOffsets) {
      for (int r = 0; r < 4; ++r) {
        for (int k = 0; k < 4; ++k) {
          channel[r][k] = Round32(kBayer[r][k] / (16.0 * s));
          largestOffset = std::max(largestOffset, channel[r][k]);
        }
      }
    }
    int32_t largest = 0;
    for (int c = 0; c < 3; ++c) largest = std::max<int32_t>(largest, m_OversampledEncodeTable[c].m_pData[count - 1]);
    const int32_t top = largest + largestOffset;
    if (m_OutputTable.Alloc(top + 1, true) == nullptr) return -1;
    for (int32_t i = 0; i <= top; ++i) {
      double x;
      if (m_bAvgToneCurveUsed) {
        const double t = top > 0 ? static_cast<double>(i) / top : 0.0;
        x = std::floor(Through(m_AvgToneCurve, t) * top * s + 1e-10);
      } else {
        x = std::floor(i * s + 1e-10);
      }
      m_OutputTable.m_pData[i] = x > 0.0 ? static_cast<uint16_t>(std::min(x, 65535.0)) : 0;
    }
  }

  if (element != nullptr) {
    bool copied = true;
    for (int c = 0; c < 3; ++c)
      copied = CopyTable(element->m_OversampledEncodeTable[c], m_OversampledEncodeTable[c]) && copied;
    std::memcpy(element->m_lDitherOffsets, m_lDitherOffsets, sizeof m_lDitherOffsets);
    copied = CopyTable(element->m_OutputTable, m_OutputTable) && copied;
    element->m_bOversampledTablesDone = copied;
  }
  return 0;
}
