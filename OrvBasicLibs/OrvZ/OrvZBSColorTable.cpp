#include "OrvBasicLibs/OrvZ/OrvZBSColorTable.h"

#include "OrvBasicLibs/OrvZ/OrvZColorModel.h"
#include "OrvBasicLibs/OrvZ/OrvZDIB.h"
#include "OrvBasicLibs/OrvZ/OrvZDivisor.h"
#include "OrvF/OrvFBlend.h"
#include "platform/CrtRand.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kTableBytes = 256 * 256;

uint8_t* Bytes(uint32_t* p) { return reinterpret_cast<uint8_t*>(p); }
const uint8_t* Bytes(const uint32_t* p) { return reinterpret_cast<const uint8_t*>(p); }

void InvertChannels(uint8_t* d, bool c0, bool c1, bool c2) {
  if (c0) d[0] = static_cast<uint8_t>(255 - d[0]);
  if (c1) d[1] = static_cast<uint8_t>(255 - d[1]);
  if (c2) d[2] = static_cast<uint8_t>(255 - d[2]);
}

}  // namespace

bool OrvZBSColorTable::SetMode(uint32_t mode) {
  if (mode != MODE_NO_TABLES) {
    OrvZLookUpTable& a = m_Tables[TABLE_A];
    if (!(a.m_bOwner && a.m_pData != nullptr && a.m_lSize == kTableBytes) && !a.Allocate(kTableBytes)) return false;
    m_Tables[TABLE_B].Share(a);
    m_Tables[TABLE_C].Share(a);
    if (!m_bAlphaWeights) {
      for (uint32_t i = 0; i < 256; ++i) m_AlphaWeights[i] = i * 32897u;
      m_bAlphaWeights = true;
    }
  }
  m_dwMode = mode;
  return true;
}

bool OrvZBSColorTable::IsOverlayMode() const {
  const uint32_t op = m_dwMode & MODE_OPERATOR;
  return (m_dwMode & MODE_COLORIZE) == 0 && (m_dwMode & 0xC000) == 0x8000 && op != 0xB000;
}

bool OrvZBSColorTable::RegionActive() const {
  return (m_dwMode & MODE_REGION) != 0 && m_Right > m_Left && m_Bottom > m_Top;
}

uint32_t OrvZBSColorTable::Weight(uint8_t alpha) const {
  return m_bAlphaWeights ? m_AlphaWeights[alpha] : alpha * 32897u;
}

void OrvZBSColorTable::Compose(uint8_t* d, const uint8_t* s, bool single) const {
  const uint64_t w = Weight(s[3]);
  const uint64_t rest = FULL_WEIGHT - std::min<uint64_t>(w, FULL_WEIGHT);
  const uint8_t* t[3] = {m_Tables[TABLE_A].m_pData, m_Tables[TABLE_B].m_pData, m_Tables[TABLE_C].m_pData};

  if (m_dwMode == MODE_ALPHA || m_dwMode == MODE_ALPHA2) {
    const uint32_t a = d[3];
    const uint32_t e = static_cast<uint32_t>((w * 255) >> 23);
    const uint32_t b = 255 * a + 255 * e - a * e;
    if (b == 0) return;
    if (e != 0) {
      OrvZDivisor divisor{};
      OrvZSetDivisor(&divisor, static_cast<int32_t>(b));
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(divisor.Divide((255 - e) * a * d[c] + 255 * e * s[c]));
    }
    d[3] = static_cast<uint8_t>(std::min<uint32_t>((b + 254) / 255, 255));
    return;
  }

  switch (m_dwMode & MODE_OPERATOR) {
    case 0x7000: {
      bool keyed = false;
      uint32_t key = 0;
      if (m_bKeyTest1) {
        if (!m_bKeyInvert1) {
          if (s[0] >= m_Threshold[0] && s[1] >= m_Threshold[1] && s[2] >= m_Threshold[2]) {
            keyed = true, key = m_Key1;
          } else if (m_bKeyRange2 && (s[0] >= m_KeyLow[0] || s[1] >= m_KeyLow[1] || s[2] >= m_KeyLow[2]) &&
                     (s[0] < m_KeyHigh[0] || s[1] < m_KeyHigh[1] || s[2] < m_KeyHigh[2])) {
            keyed = true, key = m_Key3;
          }
        } else if (s[0] > m_Threshold[0] || s[1] > m_Threshold[1] || s[2] > m_Threshold[2]) {
          keyed = true, key = m_Key1;
        }
      }
      if (m_bKeyTest2) {
        const bool atMost = m_Level >= s[0] && m_Level >= s[1] && m_Level >= s[2];
        const bool anyBelow = s[0] < m_Level || s[1] < m_Level || s[2] < m_Level;
        if (m_bKeyInvert2 ? anyBelow : atMost) keyed = true, key = m_Key2;
      }
      if (keyed) {
        std::memcpy(d, &key, 4);
        return;
      }
      [[fallthrough]];
    }
    case 0x1000:
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((d[c] * rest + w * t[c][d[c] * 256 + s[c]]) >> 23);
      return;
    case 0x2000:
      for (int c = 0; c < 3; ++c) d[c] = t[c][d[c] * 256 + static_cast<uint32_t>((w * s[c]) >> 23)];
      return;
    case 0x3000:
      for (int c = 0; c < 3; ++c) d[c] = t[c][d[c] * 256 + static_cast<uint32_t>(((255 - s[c]) * w) >> 23)];
      return;
    case 0x4000:
      for (int c = 0; c < 3; ++c) d[c] = t[c][d[c] * 256 + s[c] + static_cast<uint32_t>(((255 - s[c]) * rest) >> 23)];
      return;
    case 0x5000: {
      const int64_t r = static_cast<int64_t>(platform::CrtRand()) * 255 / 32767;
      if (r < static_cast<int64_t>((w * 255) >> 23))
        for (int c = 0; c < 3; ++c) d[c] = single ? s[c] : t[c][s[c]];
      return;
    }
    case 0x6000:
      if (s[0] < m_Level && s[1] < m_Level && s[2] < m_Level) {
        for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(255 - s[c]);
      } else {
        for (int c = 0; c < 3; ++c) {
          const uint8_t index = s[c] > m_Threshold[c] ? static_cast<uint8_t>(255 - s[c]) : s[c];
          d[c] = static_cast<uint8_t>((d[c] * rest + t[c][d[c] * 256 + index] * w) >> 23);
        }
      }
      return;
    default:
      return;
  }
}

uint32_t* OrvZBSColorTable::ApplyPixel(uint32_t* out, uint32_t source, uint32_t destination) const {
  *out = destination;
  uint8_t* d = Bytes(out);
  const uint8_t* s = Bytes(&source);
  if ((m_dwMode & MODE_COLORIZE) != 0 && (m_dwMode & 0xFF) == 1) {
    if (m_dwColorizeEnable == 0) return out;
    uint8_t h, sat, v;
    RGBToHSV8(d[0], d[1], d[2], &h, &sat, &v);
    int32_t index = 0;
    OrvZDIB::LookUpHSVSelection(h, sat, v, nullptr, &index);
    if (index <= 0) return out;
    const uint32_t f =
        static_cast<uint32_t>((static_cast<uint64_t>(Weight(static_cast<uint8_t>(std::min(index, 255)))) * 255) >> 23);
    if (f == 0) return out;
    uint8_t c0, c1, c2;
    HSV8ToRGB(h, static_cast<uint8_t>(m_ColorizeSaturation[sat]), static_cast<uint8_t>(m_ColorizeValue[v]), &c0, &c1,
              &c2);
    if (f >= 255) {
      d[0] = c0, d[1] = c1, d[2] = c2;
    } else {
      OrvFBlendByTable(c0, c1, c2, d, OrvFGetProductRow(static_cast<int32_t>(f)));
    }
    return out;
  }
  const uint32_t op = m_dwMode & MODE_OPERATOR;
  const bool alpha = m_dwMode == MODE_ALPHA || m_dwMode == MODE_ALPHA2;
  if (!alpha && op >= 0x8000 && op <= 0xA000) {
    // The overlay operators of a single pixel: no region, and the copy only for a visible source.
    if (op == 0x9000 && s[3] == 0) return out;
    if (op == 0x9000) {
      d[0] = s[0], d[1] = s[1], d[2] = s[2];
      return out;
    }
    Overlay(&source, out, 1, 1, 1, 0, 0, 0, false);
    return out;
  }
  if (!alpha && (m_Tables[TABLE_A].m_lSize < kTableBytes || m_Tables[TABLE_B].m_lSize < kTableBytes ||
                 m_Tables[TABLE_C].m_lSize < kTableBytes))
    return out;
  Compose(d, s, true);
  return out;
}

bool OrvZBSColorTable::Overlay(const uint32_t* source, uint32_t* destination, int32_t count, int64_t numerator,
                               int64_t denominator, int64_t start, int32_t x, int32_t y, bool useRegion) const {
  const uint32_t op = m_dwMode & MODE_OPERATOR;
  const bool region = useRegion && RegionActive() && count > 0 && !(op == 0xA000 && !m_bInvertFlagBit1);
  const uint8_t* level = m_Tables[TABLE_LEVEL].m_lSize >= 256 ? m_Tables[TABLE_LEVEL].m_pData : nullptr;
  const bool thresholdsOff = m_Threshold[0] == 255 && m_Threshold[1] == 255 && m_Threshold[2] == 255;
  auto pick = [&](int32_t k) -> const uint8_t* { return Bytes(source + (numerator * (start + k)) / denominator); };
  auto applyLevel = [&](uint8_t* d, const uint8_t* s) {
    if (level == nullptr) return;  // without a level table the outside stays as it is
    d[0] = level[s[0]], d[1] = level[s[1]], d[2] = level[s[2]];
  };
  auto inRegion = [&](int32_t k) {
    const int64_t column = static_cast<int64_t>(x) + k;
    return y >= m_Top && y < m_Bottom && column >= m_Left && column < m_Right;
  };

  if (op == 0x8000 && region && y >= m_Top && y < m_Bottom && m_Level == 0 && thresholdsOff) {
    for (int32_t k = 0; k < count; ++k) applyLevel(Bytes(destination + k), pick(k));
    return false;
  }
  for (int32_t k = 0; k < count; ++k) {
    uint8_t* d = Bytes(destination + k);
    const uint8_t* s = pick(k);
    if (region && !inRegion(k)) {
      applyLevel(d, s);
      continue;
    }
    const uint8_t sa = s[3];
    if (op == 0x9000) {
      d[0] = s[0], d[1] = s[1], d[2] = s[2];
    } else if (op == 0xA000) {
      if (region && sa == 0) continue;
      std::memcpy(d, s, 4);
      if (m_bInvertFlagBit1 && (sa & 0x02) != 0) InvertChannels(d, true, true, true);
    } else if (!region) {
      const bool e = m_Level != 0, p = !thresholdsOff, q = m_bInvertFlagBits;
      std::memcpy(d, s, 4);
      InvertChannels(d, (e && (sa & 0x80)) || (p && (sa & 0x40)) || (q && (sa & 0x08)),
                     (e && (sa & 0x80)) || (p && (sa & 0x20)) || (q && (sa & 0x04)),
                     (e && (sa & 0x80)) || (p && (sa & 0x10)) || (q && (sa & 0x02)));
    } else {
      if (sa == 0) continue;
      std::memcpy(d, s, 4);
      if (m_Level != 0 && (sa & 0x80) != 0)
        InvertChannels(d, true, true, true);
      else if (!thresholdsOff)
        InvertChannels(d, (sa & 0x40) != 0, (sa & 0x20) != 0, (sa & 0x10) != 0);
    }
  }
  return true;
}

bool OrvZBSColorTable::ApplyLine(const uint32_t* source, uint32_t* destination, int32_t count, int32_t x,
                                 int32_t y) const {
  if (source == nullptr || destination == nullptr) return false;
  const uint32_t op = m_dwMode & MODE_OPERATOR;
  const bool alpha = m_dwMode == MODE_ALPHA || m_dwMode == MODE_ALPHA2;
  if (!alpha && (op < 0x1000 || op > 0xA000)) return false;
  if (!alpha && op >= 0x8000) return Overlay(source, destination, count, 1, 1, 0, x, y, true);
  if (!alpha && (m_Tables[TABLE_A].m_lSize < kTableBytes || m_Tables[TABLE_B].m_lSize < kTableBytes ||
                 m_Tables[TABLE_C].m_lSize < kTableBytes))
    return false;
  for (int32_t k = 0; k < count; ++k) Compose(Bytes(destination + k), Bytes(source + k), false);
  return true;
}

bool OrvZBSColorTable::ApplyLineBlend(const uint32_t* source, uint32_t* destination, int32_t count) const {
  if (source == nullptr || destination == nullptr) return false;
  if (m_dwMode == MODE_ALPHA || m_dwMode == MODE_ALPHA2) {
    for (int32_t k = 0; k < count; ++k) Compose(Bytes(destination + k), Bytes(source + k), false);
    return true;
  }
  return ApplyLine(source, destination, count, 0, 0);
}

int32_t OrvZBSColorTable::ApplyLineStretched(const uint32_t* source, uint32_t* destination, int32_t count,
                                             int32_t numerator, int32_t denominator, int32_t start, int32_t x,
                                             int32_t y) const {
  if (source == nullptr || destination == nullptr || denominator <= 0 || numerator < 0 || start < 0) return 0;
  const uint32_t op = m_dwMode & MODE_OPERATOR;
  if ((m_dwMode & MODE_COLORIZE) != 0 || m_dwMode == MODE_ALPHA || m_dwMode == MODE_ALPHA2 ||
      (op != 0x8000 && op != 0x9000 && op != 0xA000))
    return 0;
  // The flag-and-copy operator has no region path along a stretched line.
  const bool status = Overlay(source, destination, count, numerator, denominator, start, x, y, op != 0xA000);
  if (op == 0xA000) return 0;
  return status ? 1 : 0;
}
