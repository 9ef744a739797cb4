// Anti-aliased discs and rings on 32-bit tiled images. Each pixel's coverage is estimated from
// where the circle crosses the pixel's edges (the half extents of the circle on every column edge
// and row edge), one row at a time; a ring is the outer disc minus the inner one.
#include "OrvBasicLibs/OrvZ/OrvZPixelOver.h"
#include "OrvBasicLibs/OrvZ/OrvZTccb.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbCircleStyle.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbPixelsIO.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

const double kEpsilon = 1e-10;
const double kNone = 1000000.0;  // no crossing
const double kTwoPi = 6.283185307179586;

int32_t Clamp32(double v) {
  if (!(v > -2147483648.0)) return INT32_MIN;
  if (v > 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(v);
}

int32_t RoundHalf(double v) { return Clamp32(std::floor(v + 0.5 + kEpsilon)); }

// Half extent of a circle of radius r at distance d from its centre, or kNone beyond it.
double HalfExtent(double r, double d) { return std::fabs(d) <= r ? std::sqrt(r * r - d * d) : kNone; }

// One circle of the drawing in box coordinates, with its column table (columns -1 .. width).
struct Circle {
  Circle(double radius, double x0, double y0, int32_t width) : r(radius), y0(y0), col(static_cast<size_t>(width) + 2) {
    for (int32_t c = -1; c <= width; ++c) col[static_cast<size_t>(c + 1)] = HalfExtent(r, c + 0.5 - x0);
    previous = RowExtent(-1);
  }
  double RowExtent(int32_t k) const { return HalfExtent(r, k + 0.5 - y0); }
  // Columns beyond the table (an edge rounded past the box) read as the nearest table entry.
  double Col(int32_t c) const {
    const int32_t last = static_cast<int32_t>(col.size()) - 2;
    return col[static_cast<size_t>(std::clamp(c, -1, last) + 1)];
  }
  double Top(int32_t c) const { return y0 - Col(c); }
  double Bot(int32_t c) const { return y0 + Col(c); }

  double r;
  double y0;
  std::vector<double> col;
  double previous = kNone;
};

// The contributions of one circle to one row: per column (NaN where none), its first and last edge
// column, and the range strictly inside its two edges (both edges crossed only).
struct RowEdges {
  explicit RowEdges(int32_t width) : contribution(static_cast<size_t>(width)) {}
  void Reset() {
    std::fill(contribution.begin(), contribution.end(), std::nan(""));
    reached = false;
    bothEdges = false;
  }
  void Set(int32_t c, double v) {
    if (c >= 0 && c < static_cast<int32_t>(contribution.size())) contribution[static_cast<size_t>(c)] = v;
  }
  std::vector<double> contribution;
  bool reached = false;
  bool bothEdges = false;
  int32_t first = 0, last = 0;
  int32_t innerFrom = 0, innerTo = 0;  // exclusive bounds
};

// The edge coverage of circle `circle` in row k, given its half widths g (row's bottom edge) and p
// (top edge).
void EdgeCoverage(const Circle& circle, double x0, int32_t k, double g, double p, int32_t width, RowEdges* out) {
  out->Reset();
  const double yb = k + 0.5, yt = k - 0.5;
  const double xl = x0 - g, xr = x0 + g, pl = x0 - p, pr = x0 + p;
  auto between = [&](int32_t a, int32_t b, auto value) {
    for (int32_t c = std::max(a + 1, 0); c < std::min(b, width); ++c) out->Set(c, value(c));
  };
  auto upper = [&](int32_t c) { return ((yb - circle.Top(c)) + (yb - circle.Top(c - 1))) / 2; };
  auto lower = [&](int32_t c) { return ((circle.Bot(c) - yt) + (circle.Bot(c - 1) - yt)) / 2; };
  if (g != kNone && p != kNone) {
    const int32_t e3 = RoundHalf(xl), e2 = RoundHalf(pl);
    if (e3 < e2) {
      out->Set(e3, (yb - circle.Top(e3)) * (e3 + 0.5 - xl) / 2);
      out->Set(e2, 1 - (pl - (e2 - 0.5)) * (circle.Top(e2 - 1) - yt) / 2);
      between(e3, e2, upper);
    } else if (e3 > e2) {
      out->Set(e2, (e2 + 0.5 - pl) * (circle.Bot(e2) - yt) / 2);
      out->Set(e3, 1 - (xl - (e3 - 0.5)) * (yb - circle.Bot(e3 - 1)) / 2);
      between(e2, e3, lower);
    } else {
      out->Set(e3, ((e3 + 0.5 - pl) + (e3 + 0.5 - xl)) / 2);
    }
    const int32_t e = RoundHalf(xr), s = RoundHalf(pr);
    if (s < e) {
      out->Set(s, 1 - (s + 0.5 - pr) * (circle.Top(s) - yt) / 2);
      out->Set(e, (xr - (e - 0.5)) * (yb - circle.Top(e - 1)) / 2);
      between(s, e, upper);
    } else if (e < s) {
      out->Set(e, 1 - (yb - circle.Bot(e)) * (e + 0.5 - xr) / 2);
      out->Set(s, (pr - (s - 0.5)) * (circle.Bot(s - 1) - yt) / 2);
      between(e, s, lower);
    } else {
      out->Set(e, ((pr - (e - 0.5)) + (xr - (e - 0.5))) / 2);
    }
    out->reached = true;
    out->bothEdges = true;
    out->first = std::min(e3, e2);
    out->last = std::max(e, s);
    out->innerFrom = std::max(e3, e2);
    out->innerTo = std::min(e, s);
    return;
  }
  if (g != kNone) {  // top cap: only the row's bottom edge crosses
    const int32_t e3 = RoundHalf(xl), e = RoundHalf(xr);
    out->reached = true;
    out->first = e3;
    out->last = e;
    if (circle.y0 > k && circle.r + 1 > -(k + 0.5 - circle.y0) && e3 < e) {
      out->Set(e3, (yb - circle.Top(e3)) * (e3 + 0.5 - xl) / 2);
      out->Set(e, (yb - circle.Top(e - 1)) * (xr - (e - 0.5)) / 2);
      between(e3, e, upper);
    }
    return;
  }
  if (p != kNone && circle.y0 < k && (k + 0.5 - circle.y0) < circle.r + 1) {  // bottom cap
    const int32_t a = RoundHalf(pl), b = RoundHalf(pr);
    out->reached = true;
    out->first = a;
    out->last = b;
    if (a < b) {
      out->Set(a, (circle.Bot(a) - yt) * (a + 0.5 - pl) / 2);
      out->Set(b, (circle.Bot(b - 1) - yt) * (pr - (b - 0.5)) / 2);
      between(a, b, lower);
    }
  }
}

}  // namespace

int16_t OrvZTccb::DrawCircleEx(OrvZTccb* image, double cx, double cy, double r, uint32_t colour, uint32_t flags,
                               const OrvZTccbCircleStyle* style, const _ORVZRECT* clip) {
  const uint32_t mode = flags & 7;
  const bool dashed = mode == 2 || mode == 6;
  double width = 1.0;
  if (dashed) {
    if (style == nullptr) return -2;
    width = style->width > 0.0 ? style->width : 1.0;
  } else if (mode == 0 && style != nullptr) {
    width = style->width;
  }
  if (image == nullptr || !(r > 0.0)) return ORVZ_TCCB_FAILED;
  if (image->GetBytesPerPixel() != 4) return ORVZ_TCCB_BAD_PIXEL_SIZE;
  double h = 0.0;
  if (mode != 1) {
    if (!(width > 0.0)) return ORVZ_TCCB_FAILED;
    h = width / 2;
  }
  // A ring whose inner radius is not above 0 is the disc of its outer radius.
  const bool ring = mode != 1 && r - h > 0.0;

  double period = 0.0, dashPart = 0.0;
  const double halfPixel = 0.5 / r;
  if (dashed) {
    const double units = static_cast<double>(style->dash) + style->gap;
    period = units * style->angleUnit;
    if (!(period > 0.0)) return ORVZ_TCCB_FAILED;
    const double rest = std::fmod(kTwoPi, period);
    if ((flags & 8) == 0 && rest > 0.05 * period) period += rest / std::floor(kTwoPi / period);
    dashPart = style->dash * period / units;
  }

  const _ORVZRECT box{Clamp32(std::floor(cx - r - h + 0.5 + kEpsilon)),
                      Clamp32(std::floor(cy - r - h + 0.5 + kEpsilon)), Clamp32(std::ceil(cx + r + h + 0.5 - kEpsilon)),
                      Clamp32(std::ceil(cy + r + h + 0.5 - kEpsilon))};
  if (OrvZRectIsEmpty(box)) return 0;
  if (clip != nullptr) {
    _ORVZRECT common;
    if (!OrvZRectGetOverlap(&common, box, *clip) || OrvZRectIsEmpty(common)) return 0;
    if (ring) {
      const double hole = r - h - 1;
      auto near = [&](int32_t x, int32_t y) { return std::hypot(x - cx, y - cy) < hole; };
      if (near(clip->left, clip->top) && near(clip->right, clip->top) && near(clip->right, clip->bottom) &&
          near(clip->left, clip->bottom))
        return 0;
    }
  }

  OrvZTccbPixelsIO reader, writer;
  if (reader.Open(image, 1, false, &box, true) != 0) return ORVZ_TCCB_FAILED;
  if (writer.Open(image, 1, true, &box, true) != 0) {
    reader.Close(nullptr);
    return ORVZ_TCCB_FAILED;
  }
  const int32_t w = OrvZRectWidth(box);
  const double x0 = cx - box.left, y0 = cy - box.top;
  std::vector<Circle> circles;
  circles.emplace_back(mode == 1 ? r : r + h, x0, y0, w);
  if (ring) circles.emplace_back(r - h, x0, y0, w);
  std::vector<_ORVZPIXEL32> line(static_cast<size_t>(w));
  std::vector<double> coverage(static_cast<size_t>(w), 1.0);
  RowEdges edges(w);
  _ORVZPIXEL32 main;
  std::memcpy(&main, &colour, 4);
  _ORVZPIXEL32 gap{};
  if (style != nullptr) std::memcpy(&gap, style->gapColour, 4);

  int16_t status = 0;
  for (int32_t k = 0; k < OrvZRectHeight(box) && status == 0; ++k) {
    status = reader.ReadLine(line.data());
    if (status != 0) break;
    for (size_t i = 0; i < circles.size(); ++i) {
      Circle& circle = circles[i];
      const double g = circle.RowExtent(k);
      EdgeCoverage(circle, x0, k, g, circle.previous, w, &edges);
      circle.previous = g;
      if (i == 0) {
        if (!edges.reached) {
          std::fill(coverage.begin(), coverage.end(), 0.0);
          continue;
        }
        for (int32_t c = 0; c < w; ++c) {
          const double v = edges.contribution[static_cast<size_t>(c)];
          if (c < edges.first || c > edges.last)
            coverage[static_cast<size_t>(c)] = 0.0;
          else if (!std::isnan(v))
            coverage[static_cast<size_t>(c)] = v;
        }
      } else {
        for (int32_t c = 0; c < w; ++c) {
          const double v = edges.contribution[static_cast<size_t>(c)];
          double& cov = coverage[static_cast<size_t>(c)];
          if (std::isnan(v)) continue;
          if (cov == 1.0)
            cov = 1.0 - v;
          else if (v < 1.0)
            cov = std::max(0.0, cov - v);
        }
        if (edges.bothEdges)
          for (int32_t c = std::max(edges.innerFrom + 1, 0); c < std::min(edges.innerTo, w); ++c)
            coverage[static_cast<size_t>(c)] = 0.0;
      }
    }
    for (int32_t c = 0; c < w; ++c) {
      double cov = coverage[static_cast<size_t>(c)];
      coverage[static_cast<size_t>(c)] = 1.0;
      if (!(cov > 0.0)) continue;
      _ORVZPIXEL32 ink = main;
      if (dashed) {
        const double dx = (box.left + c) - cx, dy = (box.top + k) - cy;
        double t = (dx == 0.0 && dy == 0.0 ? 0.0 : std::atan2(-dy, dx)) + halfPixel;
        if (t < 0.0) t += kTwoPi;
        const double u = std::fmod(t, period);
        double f = -1.0;
        if (u < halfPixel)
          f = (halfPixel - u) / halfPixel;
        else if (u > period - halfPixel)
          f = (period - u + halfPixel) / halfPixel;
        else if (std::fabs(u - dashPart) < halfPixel)
          f = (u - dashPart + halfPixel) / halfPixel;
        if (f >= 0.0) {
          if (mode == 2) {
            cov *= f;
          } else if ((flags & 16) != 0) {
            if (f > 0.5) ink = gap;
          } else {
            const double mix = f * gap.a / 255.0;
            auto channel = [mix](uint8_t g2, uint8_t m) {
              return static_cast<uint8_t>(std::clamp(std::trunc(g2 * mix + m * (1.0 - mix)), 0.0, 255.0));
            };
            ink = {channel(gap.b, main.b), channel(gap.g, main.g), channel(gap.r, main.r), main.a};
          }
        } else if (u > dashPart) {
          if (mode == 2) continue;
          ink = gap;
        }
      }
      // Coverage estimates and dash windows can pass 1: the drawing alpha stops at full.
      const double a = std::clamp(std::trunc(ink.a * cov), 0.0, 255.0);
      if (a <= 0.0) continue;
      ink.a = static_cast<uint8_t>(a);
      line[static_cast<size_t>(c)] = OrvZPixelOver32(line[static_cast<size_t>(c)], ink);
    }
    status = writer.WriteLine(line.data());
  }
  reader.Close(nullptr);
  const int16_t closed = writer.Close(nullptr);
  return status != 0 ? status : closed;
}

int16_t OrvZTccb::DrawCircle(OrvZTccb* image, double cx, double cy, double r, uint32_t colour, uint8_t filled,
                             double width) {
  if (filled != 0) return DrawCircleEx(image, cx, cy, r, colour, 1, nullptr, nullptr);
  OrvZTccbCircleStyle style;
  style.width = width;
  return DrawCircleEx(image, cx, cy, r, colour, 0, &style, nullptr);
}
