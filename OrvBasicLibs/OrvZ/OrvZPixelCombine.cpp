#include "OrvBasicLibs/OrvZ/OrvZPixelCombine.h"

#include "OrvBasicLibs/OrvZ/OrvZDivisor.h"

#include <cstring>

namespace {

bool SameColour(const uint8_t* a, const uint8_t* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

// Codes 1 and 16: copy the chosen bytes from the first pixel that differs in them.
bool CopyBytesFromFirstDifference(uint8_t* d, const uint8_t* s, int32_t count, bool colour) {
  int32_t i = 0;
  for (; i < count; ++i) {
    const uint8_t* sp = s + 4 * i;
    const uint8_t* dp = d + 4 * i;
    if (colour ? !SameColour(sp, dp) : sp[3] != dp[3]) break;
  }
  if (i == count) return false;
  for (; i < count; ++i) {
    if (colour)
      std::memcpy(d + 4 * i, s + 4 * i, 3);
    else
      d[4 * i + 3] = s[4 * i + 3];
  }
  return true;
}

// The plain copy: 4-byte pixels are compared a pixel at a time, other sizes a byte at a time; the
// copy runs from the first difference to the end.
bool CopyFromFirstDifference(uint8_t* d, const uint8_t* s, int32_t count, int32_t bytesPerPixel) {
  const size_t total = static_cast<size_t>(count) * static_cast<size_t>(bytesPerPixel);
  size_t first = 0;
  if (bytesPerPixel == 4) {
    while (first < total && std::memcmp(d + first, s + first, 4) == 0) first += 4;
  } else {
    while (first < total && d[first] == s[first]) ++first;
  }
  if (first >= total) return false;
  std::memmove(d + first, s + first, total - first);
  return true;
}

}  // namespace

bool OrvZTccbCombinePixels(void* destination, const void* source, int32_t count, int32_t code, int32_t bytesPerPixel,
                           const uint8_t* constant, OrvZPixelCombineObject* object) {
  if (destination == nullptr || count <= 0 || bytesPerPixel <= 0) return false;
  uint8_t* d = static_cast<uint8_t*>(destination);
  const uint8_t* s = static_cast<const uint8_t*>(source);
  static const uint8_t kZero[4] = {0, 0, 0, 0};
  const uint8_t* k = constant != nullptr ? constant : kZero;
  const bool fourBytes = bytesPerPixel == 4;
  switch (code) {
    case kOrvZCombineColour:
      return fourBytes && s != nullptr && CopyBytesFromFirstDifference(d, s, count, true);
    case kOrvZCombineConstantColour:
      if (!fourBytes) return false;
      for (int32_t i = 0; i < count; ++i) std::memcpy(d + 4 * i, k, 3);
      return true;
    case kOrvZCombineAlpha:
      return fourBytes && s != nullptr && CopyBytesFromFirstDifference(d, s, count, false);
    case kOrvZCombineOver:
      if (!fourBytes || s == nullptr) return false;
      OrvZBlendPixelsOver(s, d, count);
      return true;
    case kOrvZCombineConstantAlpha:
      if (!fourBytes) return false;
      for (int32_t i = 0; i < count; ++i) d[4 * i + 3] = k[3];
      return true;
    case kOrvZCombineConstant:
      if (!fourBytes) return false;
      for (int32_t i = 0; i < count; ++i) std::memcpy(d + 4 * i, k, 4);
      return true;
    case kOrvZCombineObject:
      // Without an object there is no operation to run: nothing changes.
      if (!fourBytes || object == nullptr) return false;
      object->Combine(s, d, count);
      return true;
    case kOrvZCombineMultiplyAlpha: {
      if (!fourBytes || s == nullptr) return false;
      bool changed = false;
      for (int32_t i = 0; i < count; ++i) {
        const uint32_t sa = s[4 * i + 3];
        if (sa == 255) continue;
        const uint8_t a = static_cast<uint8_t>(sa * d[4 * i + 3] / 255);
        if (a != d[4 * i + 3]) changed = true;
        d[4 * i + 3] = a;
      }
      return changed;
    }
    default:
      return s != nullptr && CopyFromFirstDifference(d, s, count, bytesPerPixel);
  }
}

void OrvZBlendPixelsOver(const void* source, void* destination, int32_t count) {
  if (source == nullptr || destination == nullptr) return;
  const uint8_t* s = static_cast<const uint8_t*>(source);
  uint8_t* d = static_cast<uint8_t*>(destination);
  // Neighbouring pixels mostly share their alphas, so the record is rarely prepared again.
  OrvZDivisor divisor{0, 0, 0, 0};
  for (int32_t i = 0; i < count; ++i, s += 4, d += 4) {
    const uint32_t sa = s[3];
    const uint32_t da = d[3];
    if (sa == 0) continue;
    if (sa == 255 || da == 0) {
      std::memcpy(d, s, 4);
      continue;
    }
    if (da == 255) {
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((d[c] * (255 - sa) + s[c] * sa) / 255);
      continue;
    }
    const uint32_t sourceWeight = 255 * sa;
    const uint32_t destWeight = (255 - sa) * da;
    const uint32_t e = sourceWeight + destWeight;  // at most 65025: every sum below fits 32 bits
    OrvZSetDivisor(&divisor, static_cast<int32_t>(e));
    for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(divisor.Divide(s[c] * sourceWeight + d[c] * destWeight));
    d[3] = static_cast<uint8_t>(e / 255);
  }
}

bool OrvZPixelsAllOpaque(int32_t width, int32_t height, const void* pixels) {
  if (width <= 0 || height <= 0) return true;
  if (pixels == nullptr) return false;
  const uint8_t* p = static_cast<const uint8_t*>(pixels);
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  for (size_t i = 0; i < count; ++i)
    if (p[4 * i + 3] != 255) return false;
  return true;
}

bool OrvZPixelsAllTransparent(int32_t width, int32_t height, const void* pixels) {
  if (width <= 0 || height <= 0) return true;
  if (pixels == nullptr) return false;
  const uint8_t* p = static_cast<const uint8_t*>(pixels);
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  for (size_t i = 0; i < count; ++i)
    if (p[4 * i + 3] != 0) return false;
  return true;
}
