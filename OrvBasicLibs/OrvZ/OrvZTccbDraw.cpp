// Raster drawing straight into a tiled image: rectangles, bars, frames, lines, runs and tiny text.
#include "OrvBasicLibs/OrvZ/OrvZLineSegment.h"
#include "OrvBasicLibs/OrvZ/OrvZRectSubtract.h"
#include "OrvBasicLibs/OrvZ/OrvZTccb.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbSequential.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Glyphs of the tiny font from space (0x20) to 'Z' (0x5A): five rows, top first, in the low four
// bits of each byte, 8 the leftmost column.
const uint8_t kTinyFont[][5] = {
    {0x0, 0x0, 0x0, 0x0, 0x0}, {0x2, 0x2, 0x2, 0x0, 0x2}, {0x5, 0x5, 0x0, 0x0, 0x0}, {0x5, 0xF, 0x5, 0xF, 0xA},
    {0x7, 0x6, 0x3, 0x7, 0x2}, {0x0, 0x9, 0x2, 0x4, 0x9}, {0x0, 0xE, 0xA, 0x7, 0x9}, {0x6, 0x2, 0x0, 0x0, 0x0},
    {0x2, 0x4, 0x4, 0x4, 0x2}, {0x4, 0x2, 0x2, 0x2, 0x4}, {0x9, 0x6, 0xF, 0x6, 0x9}, {0x2, 0x2, 0x7, 0x2, 0x2},
    {0x0, 0x0, 0x0, 0x6, 0x2}, {0x0, 0x0, 0xF, 0x0, 0x0}, {0x0, 0x0, 0x0, 0x2, 0x2}, {0x0, 0x1, 0x2, 0x4, 0x8},
    {0xF, 0x9, 0x9, 0x9, 0xF}, {0x2, 0x2, 0x2, 0x2, 0x2}, {0xF, 0x1, 0xF, 0x8, 0xF}, {0xF, 0x1, 0xF, 0x1, 0xF},
    {0x9, 0x9, 0xF, 0x1, 0x1}, {0xF, 0x8, 0xF, 0x1, 0xF}, {0x8, 0x8, 0xF, 0x9, 0xF}, {0xF, 0x1, 0x1, 0x1, 0x1},
    {0xF, 0x9, 0xF, 0x9, 0xF}, {0xF, 0x9, 0xF, 0x1, 0x1}, {0x0, 0x2, 0x0, 0x2, 0x0}, {0x0, 0x2, 0x0, 0x2, 0x4},
    {0x1, 0x2, 0x4, 0x2, 0x1}, {0x0, 0xF, 0x0, 0xF, 0x0}, {0x8, 0x4, 0x2, 0x4, 0x8}, {0x6, 0x9, 0x2, 0x0, 0x2},
    {0x6, 0xD, 0xB, 0xD, 0x6}, {0x6, 0x6, 0x9, 0xF, 0x9}, {0xE, 0x9, 0xE, 0x9, 0xE}, {0x7, 0x8, 0x8, 0x8, 0x7},
    {0xC, 0xA, 0x9, 0xA, 0xC}, {0xF, 0x8, 0xE, 0x8, 0xF}, {0xF, 0x8, 0xE, 0x8, 0x8}, {0x7, 0x8, 0xB, 0x9, 0x6},
    {0x9, 0x9, 0xF, 0x9, 0x9}, {0x7, 0x2, 0x2, 0x2, 0x7}, {0x7, 0x2, 0x2, 0xA, 0x4}, {0x9, 0xA, 0xC, 0xA, 0x9},
    {0x8, 0x8, 0x8, 0x8, 0xE}, {0x9, 0xF, 0x9, 0x9, 0x9}, {0x9, 0xD, 0xD, 0xB, 0xB}, {0x6, 0x9, 0x9, 0x9, 0x6},
    {0x6, 0x9, 0xE, 0x8, 0x8}, {0x6, 0x9, 0x9, 0xB, 0x7}, {0xE, 0x9, 0xE, 0xA, 0x9}, {0x7, 0x8, 0x6, 0x1, 0xE},
    {0xF, 0x4, 0x4, 0x4, 0x4}, {0x9, 0x9, 0x9, 0x9, 0x6}, {0x9, 0x9, 0x9, 0x6, 0x6}, {0x9, 0x9, 0x9, 0xF, 0x9},
    {0x9, 0x6, 0x6, 0x6, 0x9}, {0x9, 0x6, 0x4, 0x4, 0x4}, {0xF, 0x2, 0x2, 0x4, 0xF},
};
static_assert(sizeof(kTinyFont) / sizeof(kTinyFont[0]) == 0x5A - 0x20 + 1);

// The integer points of a line from `from` to `to`, both excluded, in the order they are walked:
// along the longer axis, the other coordinate by truncating division. The walk starts with the
// start point itself (i = 0).
template <class Visit>
void WalkLine(const _ORVZPOINT& from, const _ORVZPOINT& to, Visit visit) {
  const int64_t dx = static_cast<int64_t>(to.x) - from.x;
  const int64_t dy = static_cast<int64_t>(to.y) - from.y;
  if (std::llabs(dy) < std::llabs(dx)) {
    const int64_t step = dx > 0 ? 1 : -1;
    for (int64_t i = 0; i != dx; i += step)
      visit(_ORVZPOINT{static_cast<int32_t>(from.x + i), static_cast<int32_t>(from.y + dy * i / dx)});
  } else if (dy != 0) {
    const int64_t step = dy > 0 ? 1 : -1;
    for (int64_t i = 0; i != dy; i += step)
      visit(_ORVZPOINT{static_cast<int32_t>(from.x + dx * i / dy), static_cast<int32_t>(from.y + i)});
  }
}

}  // namespace

int16_t OrvZTccb::FillRect(OrvZTccb* image, const _ORVZRECT& rect, const void* colour) {
  if (image == nullptr || colour == nullptr) return ORVZ_TCCB_FAILED;
  if (OrvZRectIsEmpty(rect)) return 0;
  const int32_t bpp = image->GetBytesPerPixel();
  const int32_t width = OrvZRectWidth(rect);
  std::vector<uint8_t> line(static_cast<size_t>(width) * bpp);
  for (int32_t x = 0; x < width; ++x) std::memcpy(line.data() + static_cast<size_t>(x) * bpp, colour, bpp);
  OrvZTccbSequential* writer = CreateSequential(image, rect, true, 1, false, 17, nullptr, nullptr);
  if (writer == nullptr) return ORVZ_TCCB_FAILED;
  int16_t status = 0;
  for (int32_t y = rect.top; y < rect.bottom && status == 0; ++y) status = writer->SetWriteLine(line.data());
  // The last band is stored on deletion; a failure there is a failed fill too.
  const int16_t finished = DeleteSequential(writer);
  return status != 0 ? status : finished;
}

void OrvZTccb::DrawHorzLine(OrvZTccb* image, const _ORVZPOINT& start, int32_t length, const void* colour,
                            int32_t thickness) {
  if (image == nullptr) return;
  FillRect(image, {start.x, start.y, start.x + length, start.y + thickness}, colour);
}

void OrvZTccb::DrawVertLine(OrvZTccb* image, const _ORVZPOINT& start, int32_t length, const void* colour,
                            int32_t thickness) {
  if (image == nullptr) return;
  FillRect(image, {start.x, start.y, start.x + thickness, start.y + length}, colour);
}

void OrvZTccb::DrawRectFrame(OrvZTccb* image, const _ORVZRECT& rect, const void* colour, int32_t thickness) {
  if (image == nullptr || thickness <= 0) return;
  if (thickness == 1) {
    FillRect(image, {rect.left, rect.top, rect.right, rect.top + 1}, colour);
    FillRect(image, {rect.left, rect.bottom - 1, rect.right, rect.bottom}, colour);
    FillRect(image, {rect.left, rect.top, rect.left + 1, rect.bottom}, colour);
    FillRect(image, {rect.right - 1, rect.top, rect.right, rect.bottom}, colour);
    return;
  }
  const int32_t grow = static_cast<int32_t>(thickness * 0.5 + 0.5) - 1;
  const int32_t shrink = thickness / 2 + 1;
  const _ORVZRECT outer{rect.left - grow, rect.top - grow, rect.right + grow, rect.bottom + grow};
  const _ORVZRECT inner{rect.left + shrink, rect.top + shrink, rect.right - shrink, rect.bottom - shrink};
  _ORVZRECT pieces[4];
  const int32_t count = OrvZRectSubtract(pieces, outer, inner);
  for (int32_t i = 0; i < count; ++i) FillRect(image, pieces[i], colour);
}

void OrvZTccb::DrawBevelFrame(OrvZTccb* image, const _ORVZRECT& rect, const void* topLeft, const void* bottomRight,
                              int32_t thickness) {
  if (image == nullptr || thickness <= 0) return;
  FillRect(image, {rect.left, rect.bottom - thickness, rect.right, rect.bottom}, bottomRight);
  FillRect(image, {rect.right - thickness, rect.top, rect.right, rect.bottom}, bottomRight);
  FillRect(image, {rect.left, rect.top, rect.right, rect.top + thickness}, topLeft);
  FillRect(image, {rect.left, rect.top, rect.left + thickness, rect.bottom}, topLeft);
}

int16_t OrvZTccb::FillSpan(OrvZTccb* image, const _ORVZPOINT& start, int32_t count, const void* colour) {
  if (image == nullptr || colour == nullptr) return ORVZ_TCCB_FAILED;
  if (image->GetBytesPerPixel() != 4) return ORVZ_TCCB_BAD_PIXEL_SIZE;
  if (count <= 0) return 0;
  const int32_t bw = image->GetBlockWidth();
  const int32_t bh = image->GetBlockHeight();
  const int64_t end = static_cast<int64_t>(start.x) + count;  // one past the run
  if (end > INT32_MAX) return ORVZ_TCCB_FAILED;
  uint32_t pixel;
  std::memcpy(&pixel, colour, 4);
  const int32_t row = image->PixelToBlockY(start.y);
  const int32_t first = image->PixelToBlockX(start.x);
  const int32_t last = image->PixelToBlockX(static_cast<int32_t>(end - 1));
  const int32_t lineInBlock = start.y - row * bh;
  for (int32_t column = first; column <= last; ++column) {
    OrvZTccbPixelBlock block;
    int16_t status = image->GetBlockForWrite(&block, column, row, false);
    if (status != 0) {
      if (block.handle != -1) image->ReleaseBlock(&block, false);
      return status;
    }
    if (block.data == nullptr) {
      image->ReleaseBlock(&block, false);
      return ORVZ_TCCB_NO_DATA;
    }
    const int64_t origin = static_cast<int64_t>(column) * bw;
    const int32_t from = column == first ? static_cast<int32_t>(start.x - origin) : 0;
    const int32_t to = column == last ? static_cast<int32_t>(end - origin) : bw;
    uint8_t* line = block.data + static_cast<int64_t>(lineInBlock) * bw * 4;
    for (int32_t x = from; x < to; ++x) std::memcpy(line + static_cast<int64_t>(x) * 4, &pixel, 4);
    status = image->ReleaseBlock(&block, true);
    if (status != 0) return status;
  }
  image->AddUpdateRect(start.x, start.y, static_cast<int32_t>(end), start.y + 1);
  return 0;
}

void OrvZTccb::DrawLine(OrvZTccb* image, const _ORVZPOINT& from, const _ORVZPOINT& to, const uint8_t colour[4]) {
  if (image == nullptr || colour == nullptr) return;
  const int32_t bpp = image->GetBytesPerPixel();
  std::vector<uint8_t> pixel(static_cast<size_t>(bpp), 0);
  if (bpp == 8 || bpp == 6) {
    for (int32_t i = 0; i < bpp / 2; ++i) {
      const uint16_t wide = static_cast<uint16_t>(colour[i] * 256);
      std::memcpy(pixel.data() + i * 2, &wide, 2);
    }
  } else {
    std::memcpy(pixel.data(), colour, static_cast<size_t>(std::min(bpp, 4)));
  }
  image->SetPixel(from.x, from.y, pixel.data());
  WalkLine(from, to, [&](const _ORVZPOINT& p) { image->SetPixel(p.x, p.y, pixel.data()); });
  image->SetPixel(to.x, to.y, pixel.data());
}

void OrvZTccb::DrawWideLine(OrvZTccb* image, const _ORVZVECTOR2& from, const _ORVZVECTOR2& to, uint32_t colour,
                            double width) {
  if (image == nullptr) return;
  OrvZLineSegment pen{from.x, from.y, to.x, to.y, OrvZLineSegment::kEndsMatter, 0.0, 0.0, 0.0, 0.0};
  if (from.x != to.x) {
    pen.slope = (from.y - to.y) / (from.x - to.x);
    pen.intercept = from.y - pen.slope * from.x;
  }
  const _ORVZPOINT start{static_cast<int32_t>(from.x), static_cast<int32_t>(from.y)};
  const _ORVZPOINT end{static_cast<int32_t>(to.x), static_cast<int32_t>(to.y)};
  image->DrawPenPoint(start, &pen, colour, width, nullptr);
  // The walk begins on the start point again; its previous stamp is the start stamp, so it adds
  // nothing there instead of painting the start pixels twice.
  _ORVZPOINT previous = start;
  WalkLine(start, end, [&](const _ORVZPOINT& p) {
    image->DrawPenPoint(p, &pen, colour, width, &previous);
    previous = p;
  });
  image->DrawPenPoint(end, &pen, colour, width, &previous);
}

void OrvZTccb::DrawWideLine(OrvZTccb* image, const _ORVZPOINT& from, const _ORVZPOINT& to, uint32_t colour,
                            double width) {
  DrawWideLine(image, _ORVZVECTOR2{static_cast<double>(from.x), static_cast<double>(from.y)},
               _ORVZVECTOR2{static_cast<double>(to.x), static_cast<double>(to.y)}, colour, width);
}

int16_t OrvZTccb::DrawTinyText(OrvZTccb* image, int32_t x, int32_t y, const char* text, const void* colour) {
  if (image == nullptr || text == nullptr || colour == nullptr) return ORVZ_TCCB_FAILED;
  int32_t column = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    const auto code = static_cast<uint8_t>(*p);
    if (code == 0x0A) {
      y += 6;
      column = 0;
      continue;
    }
    if (code == 0x0D) {
      column = 0;
      continue;
    }
    if (code >= 0x20 && code <= 0x5A) {
      const uint8_t* glyph = kTinyFont[code - 0x20];
      for (int32_t r = 0; r < 5; ++r)
        for (int32_t k = 0; k < 4; ++k)
          if ((glyph[r] & (8 >> k)) != 0) {
            const int16_t status = image->SetPixel(x + column + k, y + r, colour);
            if (status != 0) return status;
          }
    }
    column += 5;
  }
  return 0;
}
