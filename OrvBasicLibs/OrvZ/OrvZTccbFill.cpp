// Scan-line filling of areas and polygons on 32-bit tiled images.
#include "OrvBasicLibs/OrvZ/OrvZArea.h"
#include "OrvBasicLibs/OrvZ/OrvZDispTransform.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"
#include "OrvBasicLibs/OrvZ/OrvZPixelOver.h"
#include "OrvBasicLibs/OrvZ/OrvZPolygon2.h"
#include "OrvBasicLibs/OrvZ/OrvZProgress.h"
#include "OrvBasicLibs/OrvZ/OrvZTccb.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbSequential.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <vector>

namespace {

const double kEpsilon = 1e-10;
const int16_t kNoLineAccess = -10409;
const int32_t kAreaCapacity = 1024;
const int32_t kPolygonCapacity = 64;

// A double pixel position to the 32-bit range (NaN counts as the lowest value).
int32_t Clamp32(double v) {
  if (!(v > -2147483648.0)) return INT32_MIN;
  if (v > 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(v);
}

// Sets [from, to) of a 4-byte line to the given colour and/or alpha.
void SetRun(uint8_t* line, int32_t from, int32_t to, const uint8_t* colour, const uint8_t* alpha) {
  for (int32_t x = from; x < to; ++x) {
    uint8_t* p = line + static_cast<int64_t>(x) * 4;
    if (colour != nullptr) std::memcpy(p, colour, 3);
    if (alpha != nullptr) p[3] = *alpha;
  }
}

struct AreaAccess {
  OrvZTccbSequential* reader = nullptr;
  OrvZTccbSequential* writer = nullptr;
  ~AreaAccess() {
    OrvZTccb::DeleteSequential(reader);
    OrvZTccb::DeleteSequential(writer);
  }
  // Stores the writer's last band; its failure is the result when the rows succeeded.
  int16_t Finish(int16_t status) {
    const int16_t stored = OrvZTccb::DeleteSequential(writer);
    writer = nullptr;
    return status != 0 ? status : stored;
  }
};

// Reports the row's progress; true when the caller asked to stop.
bool Cancelled(OrvZProgress* progress, int32_t y, const _ORVZRECT& region) {
  if (progress == nullptr) return false;
  progress->Report(static_cast<int>(static_cast<int64_t>(y - region.top) * 100 / OrvZRectHeight(region)));
  return progress->IsCancel();
}

// Pixel p mixed with colour c at coverage `cover` (1/256 units).
_ORVZPIXEL32 Blend(const _ORVZPIXEL32& p, const _ORVZPIXEL32& c, int32_t cover, bool over) {
  if (!over) {
    auto mix = [cover](uint8_t colour, uint8_t pixel) {
      return static_cast<uint8_t>((cover * colour + (256 - cover) * pixel) >> 8);
    };
    return {mix(c.b, p.b), mix(c.g, p.g), mix(c.r, p.r), mix(c.a, p.a)};
  }
  const int32_t scaled = std::min(cover * c.a / 256, 255);
  if (scaled == 0) return p;
  _ORVZPIXEL32 top = c;
  top.a = static_cast<uint8_t>(scaled);
  return OrvZPixelOver32(p, top);
}

}  // namespace

int16_t OrvZTccb::FillArea(OrvZTccb* image, const OrvZArea* area, const OrvZDispTransform* transform,
                           const uint8_t* colour, const uint8_t* alpha, const _ORVZRECT* clip, uint8_t inside,
                           OrvZProgress* progress, uint8_t flushMode) {
  if (image == nullptr || area == nullptr) return ORVZ_TCCB_FAILED;
  const OrvZDispTransform identity;
  const OrvZDispTransform& t = transform != nullptr ? *transform : identity;
  const double zoom = t.zoomX;
  const _ORVZRECTW bound = area->GetBoundRect();
  const _ORVZRECT mapped{Clamp32(std::floor((bound.left - t.offsetX) / zoom + kEpsilon)),
                         Clamp32(std::floor((bound.top - t.offsetY) / zoom + kEpsilon)),
                         Clamp32(std::ceil((bound.right - t.offsetX) / zoom - kEpsilon)),
                         Clamp32(std::ceil((bound.bottom - t.offsetY) / zoom - kEpsilon))};
  _ORVZRECT region;
  if (inside != 0) {
    region = mapped;
    if (clip != nullptr && !OrvZRectGetOverlap(&region, mapped, *clip)) region = {0, 0, 0, 0};
  } else if (clip != nullptr) {
    region = *clip;
  } else {
    image->GetValidRect(&region);
  }
  if (OrvZRectIsEmpty(region)) return 0;
  if (image->GetBytesPerPixel() != 4) return ORVZ_TCCB_BAD_PIXEL_SIZE;
  if (colour == nullptr && alpha == nullptr) return 0;  // nothing to set
  const int32_t width = OrvZRectWidth(region);

  if (!area->HasOutline() && inside != 0) {
    const int32_t combine = colour != nullptr && alpha != nullptr ? 68 : (colour != nullptr ? 4 : 64);
    uint8_t constant[4] = {0, 0, 0, 0};
    if (colour != nullptr) std::memcpy(constant, colour, 3);
    if (alpha != nullptr) constant[3] = *alpha;
    AreaAccess access;
    access.writer = CreateSequential(image, region, true, flushMode, true, combine, constant, nullptr);
    if (access.writer == nullptr) return kNoLineAccess;
    int16_t status = 0;
    for (int32_t y = region.top; y < region.bottom && status == 0; ++y) {
      if (Cancelled(progress, y, region)) break;
      status = access.writer->SetWriteLine(nullptr);
    }
    return access.Finish(status);
  }

  AreaAccess access;
  access.reader = CreateSequential(image, region, false, 0, false, 17, nullptr, nullptr);
  access.writer = CreateSequential(image, region, true, 1, true, 17, nullptr, nullptr);
  if (access.reader == nullptr || access.writer == nullptr) return kNoLineAccess;
  std::vector<double> cross(kAreaCapacity);
  int16_t status = 0;
  for (int32_t y = region.top; y < region.bottom && status == 0; ++y) {
    if (Cancelled(progress, y, region)) break;
    uint8_t* line = access.reader->GetReadLine();
    if (line == nullptr) {
      status = kNoLineAccess;
      break;
    }
    if (area->HasOutline()) {
      const int32_t count = area->GetCrossPoints(y * zoom + t.offsetY, cross.data(), kAreaCapacity);
      if (count < 0) {
        status = static_cast<int16_t>(count);
        break;
      }
      const int32_t pairs = count / 2;
      auto column = [&](double x) {
        const int64_t c = static_cast<int64_t>(Clamp32(std::floor((x - t.offsetX) / zoom + 0.5))) - region.left;
        return static_cast<int32_t>(std::clamp<int64_t>(c, 0, width));
      };
      if (inside != 0) {
        for (int32_t i = 0; i < pairs; ++i) SetRun(line, column(cross[2 * i]), column(cross[2 * i + 1]), colour, alpha);
      } else if (count < 2) {
        SetRun(line, 0, width, colour, alpha);
      } else {
        int32_t from = 0;
        for (int32_t i = 0; i < pairs; ++i) {
          SetRun(line, from, column(cross[2 * i]), colour, alpha);
          from = column(cross[2 * i + 1]);
        }
        SetRun(line, from, width, colour, alpha);
      }
    } else if (y < mapped.top || y >= mapped.bottom) {
      SetRun(line, 0, width, colour, alpha);
    } else {
      const int64_t left = static_cast<int64_t>(mapped.left) - region.left;
      const int64_t right = static_cast<int64_t>(mapped.right) - region.left;
      SetRun(line, 0, static_cast<int32_t>(std::clamp<int64_t>(left, 0, width)), colour, alpha);
      SetRun(line, static_cast<int32_t>(std::clamp<int64_t>(right, 0, width)), width, colour, alpha);
    }
    status = access.writer->SetWriteLine(line);
  }
  return access.Finish(status);
}

int16_t OrvZTccb::FillPolygon(OrvZTccb* image, OrvZPolygon2* polygon, const void* colour, uint8_t antiAlias,
                              uint8_t over) {
  if (image == nullptr || polygon == nullptr || colour == nullptr || polygon->GetPointCount() < 3)
    return ORVZ_TCCB_FAILED;
  if (image->GetBytesPerPixel() != 4) return ORVZ_TCCB_BAD_PIXEL_SIZE;
  _ORVZPIXEL32 c;
  std::memcpy(&c, colour, 4);
  // The pixels as they were before the fill, which the column pass mixes from.
  OrvZObjContainer<OrvZTccb> hold;
  OrvZTccb* before = nullptr;
  if (antiAlias != 0) {
    before = image->DupWithManager(-1, __LINE__, "OrvBasicLibs/OrvZ/OrvZTccbFill.cpp");
    if (before == nullptr) return ORVZ_TCCB_FAILED;
    hold.SetContents(before, 0);
  }
  _ORVZRECT bound;
  if (polygon->GetBoundRect(&bound, false) != 0) return ORVZ_TCCB_FAILED;
  double cross[kPolygonCapacity];
  auto blendAt = [&](int32_t x, int32_t y, int32_t cover) -> int16_t {
    _ORVZPIXEL32 p;
    int16_t status = image->GetPixel(x, y, &p);
    if (status != 0) return status;
    const _ORVZPIXEL32 mixed = Blend(p, c, cover, over != 0);
    return image->SetPixel(x, y, &mixed);
  };
  for (int32_t y = bound.top; y < bound.bottom; ++y) {
    const int32_t count = polygon->GetCrossX(y, cross, kPolygonCapacity);
    for (int32_t i = 0; i + 1 < count; i += 2) {
      const double x0 = cross[i], x1 = cross[i + 1];
      const int32_t d = Clamp32(std::ceil(x0 - kEpsilon));
      const int32_t e = Clamp32(std::floor(x1 + kEpsilon));
      int16_t status = 0;
      if (e >= d) {
        const int64_t run = static_cast<int64_t>(e) - d + 1;
        status = FillSpan(image, {d, y}, static_cast<int32_t>(std::min<int64_t>(run, INT32_MAX)), &c);
        if (status != 0) return status;
      }
      if (antiAlias == 0) continue;
      const int32_t g = static_cast<int32_t>(std::floor((d - x0) * 256 + 0.5));
      if (g >= 1 && d > INT32_MIN && (status = blendAt(d - 1, y, g)) != 0) return status;
      const int32_t h = std::clamp(static_cast<int32_t>(std::floor((x1 - e) * 256 + 0.5)), 0, 255);
      if (h >= 1 && e < INT32_MAX && (status = blendAt(e + 1, y, h)) != 0) return status;
    }
  }
  if (antiAlias == 0) return 0;
  // Top and bottom edge pixels: mixed from the old pixel, written only where that brings the
  // pixel nearer the colour than the row pass left it (by the blue byte).
  auto edgeAt = [&](int32_t x, int32_t y, int32_t cover) -> int16_t {
    _ORVZPIXEL32 old, now;
    int16_t status = before->GetPixel(x, y, &old);
    if (status == 0) status = image->GetPixel(x, y, &now);
    if (status != 0) return status;
    const _ORVZPIXEL32 mixed = Blend(old, c, cover, over != 0);
    if (std::abs(mixed.b - c.b) < std::abs(now.b - c.b)) status = image->SetPixel(x, y, &mixed);
    return status;
  };
  for (int32_t x = bound.left; x < bound.right; ++x) {
    const int32_t count = polygon->GetCrossY(x, cross, kPolygonCapacity);
    for (int32_t i = 0; i + 1 < count; i += 2) {
      const double y0 = cross[i], y1 = cross[i + 1];
      const int32_t f = Clamp32(std::ceil(y0 - kEpsilon));
      const int32_t g = Clamp32(std::floor(y1 + kEpsilon));
      int16_t status = 0;
      const int32_t top = static_cast<int32_t>(std::floor((f - y0) * 256 + 0.5));
      if (top >= 1 && f > INT32_MIN && (status = edgeAt(x, f - 1, top)) != 0) return status;
      const int32_t bottom = std::clamp(static_cast<int32_t>(std::floor((y1 - g) * 256 + 0.5)), 0, 255);
      if (bottom >= 1 && g < INT32_MAX && (status = edgeAt(x, g + 1, bottom)) != 0) return status;
    }
  }
  return 0;
}
