#include "OrvBasicLibs/OrvZ/OrvZPixelOver.h"

#include <cstdint>

namespace {

// One operator for both channel widths; 64-bit products hold the 16-bit case.
template <class Pixel, uint64_t M>
Pixel Over(const Pixel& bottom, const Pixel& top) {
  const uint64_t a = top.a;
  const uint64_t b = bottom.a;
  if (a == M || b == 0) return top;
  if (a == 0) return bottom;
  using Channel = decltype(top.b);
  Pixel out{};
  if (b == M) {
    out.b = static_cast<Channel>((top.b * a + bottom.b * (M - a)) / M);
    out.g = static_cast<Channel>((top.g * a + bottom.g * (M - a)) / M);
    out.r = static_cast<Channel>((top.r * a + bottom.r * (M - a)) / M);
    out.a = static_cast<Channel>(M);
    return out;
  }
  const uint64_t ta = a * M;
  const uint64_t bb = (M - a) * b;
  const uint64_t sum = ta + bb;
  out.b = static_cast<Channel>((bottom.b * bb + top.b * ta) / sum);
  out.g = static_cast<Channel>((bottom.g * bb + top.g * ta) / sum);
  out.r = static_cast<Channel>((bottom.r * bb + top.r * ta) / sum);
  out.a = static_cast<Channel>(sum / M);
  return out;
}

}  // namespace

_ORVZPIXEL32 OrvZPixelOver32(const _ORVZPIXEL32& bottom, const _ORVZPIXEL32& top) {
  return Over<_ORVZPIXEL32, 255>(bottom, top);
}

_ORVZPIXEL64 OrvZPixelOver64(const _ORVZPIXEL64& bottom, const _ORVZPIXEL64& top) {
  return Over<_ORVZPIXEL64, 65535>(bottom, top);
}
