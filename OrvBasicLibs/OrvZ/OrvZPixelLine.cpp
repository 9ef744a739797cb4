#include "OrvBasicLibs/OrvZ/OrvZPixelLine.h"

#include <cstring>

bool OrvZMixPixelsByMask(const void* source, void* destination, const void* mask, int32_t count, int32_t selector) {
  if (count < 1 || source == nullptr || destination == nullptr || mask == nullptr) return false;
  const uint8_t* s = static_cast<const uint8_t*>(source);
  uint8_t* d = static_cast<uint8_t*>(destination);
  const uint8_t* k = static_cast<const uint8_t*>(mask);
  const uint32_t select = static_cast<uint32_t>(selector);
  const bool channel[3] = {(select & 0xFFu) != 0, (select & 0xFF00u) != 0, (select & 0xFF0000u) != 0};
  const bool alpha = select >= 0x1000000u;
  for (int32_t i = 0; i < count; ++i, s += 4, d += 4, k += 4) {
    const uint32_t m = k[3];
    for (int c = 0; c < 3; ++c) {
      if (!channel[c]) continue;
      const uint32_t g = m * k[c] / 255;
      d[c] = static_cast<uint8_t>(((255 - g) * d[c] + g * s[c]) / 255);
    }
    if (alpha) d[3] = static_cast<uint8_t>((d[3] * (255 - m) + s[3] * m) / 255);
  }
  return true;
}

uint32_t OrvZBlendPixelMasked(uint32_t source, uint32_t destination, uint32_t coverage, int32_t channelMask) {
  OrvZMixPixelsByMask(&source, &destination, &coverage, 1, channelMask);
  return destination;
}

void OrvZMixLineByMask(void* line, const void* filtered, const void* mask, int32_t count) {
  OrvZMixPixelsByMask(filtered, line, mask, count, -1);
}

void OrvZRestoreMaskedChannels(void* target, const void* unfiltered, const void* mask, int32_t count) {
  if (target == nullptr || unfiltered == nullptr || mask == nullptr || count < 1) return;
  uint8_t* t = static_cast<uint8_t*>(target);
  const uint8_t* u = static_cast<const uint8_t*>(unfiltered);
  const uint8_t* k = static_cast<const uint8_t*>(mask);
  for (int64_t i = 0; i < 4 * static_cast<int64_t>(count); ++i)
    if (k[i] == 0) t[i] = u[i];
}

void OrvZCopyPixelRanges(void* target, const void* source, int32_t count, int32_t from, int32_t to) {
  if (target == nullptr || source == nullptr) return;
  uint8_t* t = static_cast<uint8_t*>(target);
  const uint8_t* s = static_cast<const uint8_t*>(source);
  if (count > 0) std::memcpy(t, s, static_cast<size_t>(count) * 4);
  if (from >= 0 && to > from)
    std::memcpy(t + static_cast<size_t>(from) * 4, s + static_cast<size_t>(from) * 4,
                static_cast<size_t>(to - from) * 4);
}

void OrvZPixel24To32(void* target, const void* source, int32_t count, const uint8_t* alpha, int32_t alphaStep) {
  if (target == nullptr || source == nullptr) return;
  uint8_t* t = static_cast<uint8_t*>(target);
  const uint8_t* s = static_cast<const uint8_t*>(source);
  for (int32_t i = 0; i < count; ++i, t += 4, s += 3) {
    t[0] = s[0];
    t[1] = s[1];
    t[2] = s[2];
    if (alpha != nullptr) {
      t[3] = *alpha;
      alpha += alphaStep;
    }
  }
}

void OrvZPixel32To24(void* target, const void* source, int32_t count) {
  if (target == nullptr || source == nullptr) return;
  uint8_t* t = static_cast<uint8_t*>(target);
  const uint8_t* s = static_cast<const uint8_t*>(source);
  for (int32_t i = 0; i < count; ++i, t += 3, s += 4) {
    t[0] = s[0];
    t[1] = s[1];
    t[2] = s[2];
  }
}
