#include "OrvBasicLibs/OrvZ/OrvZColorNonlinear.h"

#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "OrvBasicLibs/OrvZ/OrvZIniFileIOSection.h"
#include "platform/Memory.h"

#include <cstdio>

namespace {

constexpr int16_t kFailed = static_cast<int16_t>(0xFFFF);
constexpr double kDefaultEnv[5] = {100.0, 65535.0, 1.0, 1.0, 1.0};
constexpr char kChannelName[3] = {'B', 'G', 'R'};

// The curve takes the source's points as they stand and its two keys.
void TakeCurve(OrvZCnvPolyLine& target, const OrvZCnvPolyLine& source) {
  target.SetPoints(source.Points, source.PointCount, false);
  target.PointsKey = source.PointsKey;
  target.ContentKey = source.ContentKey;
}

struct CurveKeys {
  char count[160];
  char points[160];
};

CurveKeys KeysOf(const char* prefix, int channel) {
  CurveKeys keys{};
  std::snprintf(keys.count, sizeof(keys.count), "%s_Cnv%c", prefix, kChannelName[channel]);
  std::snprintf(keys.points, sizeof(keys.points), "%s_Num%c", prefix, kChannelName[channel]);
  return keys;
}

}  // namespace

OrvZColorNonlinear::OrvZColorNonlinear() {
  for (int i = 0; i < 5; ++i) m_dEnv[i] = kDefaultEnv[i];
}

OrvZColorNonlinear::OrvZColorNonlinear(const OrvZColorNonlinear& other)
    : m_Curve{other.m_Curve[0], other.m_Curve[1], other.m_Curve[2]} {
  for (int i = 0; i < 5; ++i) m_dEnv[i] = other.m_dEnv[i];
}

OrvZColorNonlinear& OrvZColorNonlinear::operator=(const OrvZColorNonlinear& other) {
  if (this == &other) return *this;
  for (int c = 0; c < 3; ++c) TakeCurve(m_Curve[c], other.m_Curve[c]);
  for (int i = 0; i < 5; ++i) m_dEnv[i] = other.m_dEnv[i];
  return *this;
}

OrvZColorNonlinear::~OrvZColorNonlinear() = default;

bool OrvZColorNonlinear::operator==(const OrvZColorNonlinear& other) const {
  for (int c = 0; c < 3; ++c) {
    if (!m_Curve[c].IsEqual(other.m_Curve[c])) return false;
  }
  for (int i = 0; i < 5; ++i) {
    if (!(m_dEnv[i] == other.m_dEnv[i])) return false;
  }
  return true;
}

void OrvZColorNonlinear::Convert(double out[3], const double in[3]) const {
  const double s = m_dEnv[0] * 0.01 * m_dEnv[4] * m_dEnv[1];
  const double scale[3] = {s * m_dEnv[3], s, s * m_dEnv[2]};
  double result[3];
  for (int c = 2; c >= 0; --c) {
    double v = in[c] / scale[c];
    if (m_Curve[c].PointCount >= 2) v = m_Curve[c].GetLinear(v, false);
    result[c] = v * scale[c];
  }
  for (int c = 0; c < 3; ++c) out[c] = result[c];
}

int16_t OrvZColorNonlinear::SetCurves(const _ORVZVECTOR2* points0, int32_t count0, const _ORVZVECTOR2* points1,
                                      int32_t count1, const _ORVZVECTOR2* points2, int32_t count2) {
  const _ORVZVECTOR2* lists[3] = {points0, points1, points2};
  const int32_t counts[3] = {count0, count1, count2};
  const double gains[3] = {m_dEnv[3], 1.0, m_dEnv[2]};
  _ORVZVECTOR2* work[3] = {nullptr, nullptr, nullptr};
  int16_t status = 0;
  for (int c = 0; c < 3 && status == 0; ++c) {
    if (counts[c] < 1 || lists[c] == nullptr) {
      status = kFailed;
      break;
    }
    work[c] = static_cast<_ORVZVECTOR2*>(platform::HeapAllocate(sizeof(_ORVZVECTOR2) * static_cast<size_t>(counts[c])));
    if (work[c] == nullptr) status = kFailed;
  }
  if (status == 0) {
    const double full = m_dEnv[1];
    for (int c = 0; c < 3; ++c) {
      const _ORVZVECTOR2* in = lists[c];
      int32_t largest = 0;
      for (int32_t i = 1; i < counts[c]; ++i) {
        if (in[i].x > in[largest].x) largest = i;
      }
      const double factor = 100.0 / m_dEnv[0] / gains[c] / m_dEnv[4];
      const double outputScale = in[largest].x / in[largest].y;
      for (int32_t i = 0; i < counts[c]; ++i) {
        work[c][i].x = in[i].x * factor / full;
        work[c][i].y = in[i].y * outputScale * factor / full;
      }
    }
    for (int c = 0; c < 3 && status == 0; ++c) status = m_Curve[c].SetPoints(work[c], counts[c], true);
  }
  for (int c = 0; c < 3; ++c) platform::HeapFree(work[c]);
  return status;
}

int16_t OrvZColorNonlinear::Read(const OrvZIniFileIOSection* section, const char* prefix) {
  if (section == nullptr || prefix == nullptr) return kFailed;
  char envKey[160];
  std::snprintf(envKey, sizeof(envKey), "%s_Env", prefix);
  double env[5] = {};
  if (section->GetDouble(envKey, env, 5) != 5) return kFailed;
  OrvZCnvPolyLine read[3];
  for (int c = 0; c < 3; ++c) {
    const CurveKeys keys = KeysOf(prefix, c);
    const int16_t status = OrvZCnvPolyLine::ReadIniSection(&read[c], section, keys.count, keys.points);
    if (status != 0) {
      OrvZDebug::Assert(0, __FILE__, __LINE__, "curve not read", true, 0, nullptr, "OrvZColorNonlinear::Read");
      return status;
    }
  }
  for (int c = 0; c < 3; ++c) TakeCurve(m_Curve[c], read[c]);
  for (int i = 0; i < 5; ++i) m_dEnv[i] = env[i];
  return 0;
}

int16_t OrvZColorNonlinear::Write(OrvZIniFileIOSection* section, const char* prefix) const {
  if (section == nullptr || prefix == nullptr) return kFailed;
  char envKey[160];
  std::snprintf(envKey, sizeof(envKey), "%s_Env", prefix);
  int16_t status = static_cast<int16_t>(section->SetDoubles(envKey, m_dEnv, 5));
  for (int c = 0; c < 3 && status == 0; ++c) {
    const CurveKeys keys = KeysOf(prefix, c);
    status = OrvZCnvPolyLine::WriteIniSection(&m_Curve[c], section, keys.count, keys.points);
  }
  if (status != 0) {
    OrvZDebug::Assert(0, __FILE__, __LINE__, "key not written", true, 0, nullptr, "OrvZColorNonlinear::Write");
  }
  return status;
}

OrvZColorNonlinear OrvZColorNonlinear::Compose(const OrvZColorNonlinear& a, const OrvZColorNonlinear& b) {
  OrvZColorNonlinear result;
  for (int i = 0; i < 5; ++i) result.m_dEnv[i] = a.m_dEnv[i];
  for (int c = 0; c < 3; ++c) {
    const OrvZCnvPolyLine composed = a.m_Curve[c].Compose(b.m_Curve[c]);
    TakeCurve(result.m_Curve[c], composed);
  }
  return result;
}
