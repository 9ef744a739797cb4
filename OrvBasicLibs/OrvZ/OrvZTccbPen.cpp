// The anti-aliased round pen of the wide-line drawing, stamped once per integer point of a line.
#include "OrvBasicLibs/OrvZ/OrvZLineSegment.h"
#include "OrvBasicLibs/OrvZ/OrvZTccb.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

int32_t FloorDiv(int32_t value, int32_t divisor) {
  const int32_t q = value / divisor;
  return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? q - 1 : q;
}

// The share of a disc of diameter 1 around a pixel centre that lies inside a pen edge at signed
// distance s (positive: the centre lies outside the pen).
double EdgeCoverage(double s) {
  if (s < -0.5) return 1.0;
  const double t = std::fabs(s);
  const double g = std::sqrt(0.25 - t * t);
  const double a = t == 0.0 ? std::numbers::pi : 2.0 * std::atan(g / t);
  const double c = (a * 0.125 - t * g) / (std::numbers::pi / 4.0);
  return s < 0.0 ? 1.0 - c : c;
}

// The 8-bit colour channels widened to 16 bits so that 255 stays full scale (x 257).
uint32_t Widen(uint32_t colour, int k) { return ((colour >> (8 * k)) & 0xFF) * 257u; }

void Paint4(uint8_t* d, uint32_t colour, double coverage) {
  const uint32_t p = static_cast<uint32_t>(((colour >> 24) & 0xFF) * coverage);
  if (d[3] != 0) {
    for (int k = 0; k < 3; ++k)
      d[k] = static_cast<uint8_t>((d[k] * (255 - p) + p * ((colour >> (8 * k)) & 0xFF)) / 255);
    d[3] = static_cast<uint8_t>(std::max<uint32_t>(p, d[3]));
  } else {
    for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>(colour >> (8 * k));
    d[3] = static_cast<uint8_t>(p);
  }
}

void Paint8(uint16_t* d, uint32_t colour, double coverage) {
  const uint64_t p = static_cast<uint64_t>(Widen(colour, 3) * coverage);
  if (d[3] != 0) {
    for (int k = 0; k < 3; ++k) d[k] = static_cast<uint16_t>((d[k] * (65535 - p) + p * Widen(colour, k)) / 65535);
    d[3] = static_cast<uint16_t>(std::max<uint64_t>(p, d[3]));
  } else {
    for (int k = 0; k < 3; ++k) d[k] = static_cast<uint16_t>(Widen(colour, k));
    d[3] = static_cast<uint16_t>(p);
  }
}

void Paint6(uint16_t* d, uint32_t colour, double coverage) {
  const uint64_t o = static_cast<uint64_t>(coverage * 65535.0);
  for (int k = 0; k < 3; ++k) d[k] = static_cast<uint16_t>((o * Widen(colour, k) + d[k] * (65535 - o)) / 65535);
}

}  // namespace

int16_t OrvZTccb::DrawPenPoint(const _ORVZPOINT& point, OrvZLineSegment* pen, uint32_t colour, double width,
                               const _ORVZPOINT* previous) {
  const double m = width / 2.0;
  const int32_t r = std::max<int32_t>(1, static_cast<int32_t>(m + 0.5));
  const int32_t bpp = m_lBytesPerPixel;
  if (!(width >= 1.0) || pen == nullptr || (bpp != 4 && bpp != 6 && bpp != 8)) return 0;

  OrvZTccbPixelBlock block;
  bool locked = false;
  bool painted = false;  // in the block now locked
  int16_t status = 0;
  _ORVZRECT touched{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  const int64_t lineBytes = static_cast<int64_t>(m_lBlockWidth) * bpp;

  for (int64_t y = static_cast<int64_t>(point.y) - r; y <= static_cast<int64_t>(point.y) + r && status == 0; ++y) {
    for (int64_t x = static_cast<int64_t>(point.x) - r; x <= static_cast<int64_t>(point.x) + r; ++x) {
      if (x < INT32_MIN || x >= INT32_MAX || y < INT32_MIN || y >= INT32_MAX) continue;
      // The previous stamp already painted the pixels within its own reach.
      if (previous != nullptr && std::llabs(x - previous->x) <= r && std::llabs(y - previous->y) <= r) continue;
      double overshoot = 0.0;
      // The integer point is the pixel's centre.
      const double d = pen->GetDistance(static_cast<double>(x), static_cast<double>(y), nullptr, &overshoot);
      const double s = d - m;
      if (!(s < 0.5)) continue;
      double coverage = EdgeCoverage(s);
      if (overshoot != 0.0) {
        const double k = 1.0 - (m + 0.5 - overshoot);
        if (k >= 1.0) continue;
        if (k > 0.0) coverage *= 1.0 - k;
      }

      const int32_t px = static_cast<int32_t>(x);
      const int32_t py = static_cast<int32_t>(y);
      const int32_t column = FloorDiv(px, m_lBlockWidth);
      const int32_t row = FloorDiv(py, m_lBlockHeight);
      if (locked && (block.column != column || block.row != row)) {
        locked = false;
        status = ReleaseBlock(&block, painted);
        if (status != 0) break;
      }
      if (!locked) {
        block = OrvZTccbPixelBlock{};
        status = GetBlockForWrite(&block, column, row, false);
        if (status == 0 && block.data == nullptr) status = ORVZ_TCCB_NOT_LOCKED;
        if (status != 0) {
          if (block.handle != -1) ReleaseBlock(&block, false);
          break;
        }
        locked = true;
        painted = false;
      }
      uint8_t* pixel = block.data + (py - row * m_lBlockHeight) * lineBytes +
                       static_cast<int64_t>(px - column * m_lBlockWidth) * bpp;
      if (bpp == 4)
        Paint4(pixel, colour, coverage);
      else if (bpp == 8)
        Paint8(reinterpret_cast<uint16_t*>(pixel), colour, coverage);
      else
        Paint6(reinterpret_cast<uint16_t*>(pixel), colour, coverage);
      painted = true;
      touched = {std::min(touched.left, px), std::min(touched.top, py), std::max(touched.right, px + 1),
                 std::max(touched.bottom, py + 1)};
    }
  }
  if (locked) {
    const int16_t released = ReleaseBlock(&block, painted);
    if (status == 0) status = released;
  }
  if (touched.left < touched.right) AddUpdateRect(touched);
  return status;
}
