#include "OrvBasicLibs/OrvZ/OrvZColorModel.h"

#include "OrvBasicLibs/OrvZ/OrvZFastMathTables.h"
#include "OrvBasicLibs/OrvZ/OrvZFilterTables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

int Case(int b, int g, int r) { return 4 * (g < b) + 2 * (r < g) + (r > b); }

void EnsureTables() {
  OrvZInitFastMathTables();
  OrvZInitFilterTables();
}

uint16_t Get16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
void Put16(uint8_t* p, uint32_t v) {
  const uint16_t w = static_cast<uint16_t>(v);
  std::memcpy(p, &w, 2);
}

// The colour-selection table: plane 0 weighs how colourful a cell is (saturation and value, the
// same for every hue); plane 1 is the membership of the red range by hue (full at the first hue
// cells, none from cell 7 to 26, rising again towards the end of the circle), weighed the same way.
// Cells of low saturation or value carry less, since their hue means little.
constexpr std::array<uint8_t, 16384> MakeColourTable() {
  constexpr uint8_t hue[32] = {128, 255, 255, 204, 153, 102, 51, 0, 0, 0, 0, 0,  0,  0,  0,   0,
                               0,   0,   0,   0,   0,   0,   0,  0, 0, 0, 0, 26, 51, 77, 102, 128};
  std::array<uint8_t, 16384> table{};
  for (int i3 = 0; i3 < 16; ++i3) {
    for (int i2 = 0; i2 < 16; ++i2) {
      const int weight = std::min(i2, 4) * std::min(i3, 4);  // 0 .. 16
      for (int i1 = 0; i1 < 32; ++i1) {
        const int index = i1 + 32 * i2 + 512 * i3;
        table[index] = static_cast<uint8_t>(255 * weight / 16);
        table[8192 + index] = static_cast<uint8_t>(hue[i1] * weight / 16);
      }
    }
  }
  return table;
}

constexpr std::array<uint8_t, 16384> kColourTable = MakeColourTable();

}  // namespace

void OrvZRGBToHSVDouble(double b, double g, double r, double* hue, double* saturation, double* value) {
  const double mx = std::max({b, g, r});
  const double mn = std::min({b, g, r});
  double h = 0.0;
  switch (4 * (g < b) + 2 * (r < g) + (r > b)) {
    case 1:
      h = (g - b) / (r - b) / 6.0;
      break;
    case 2:
      h = (b - r) / (g - r) / 6.0 + 1.0 / 3.0;
      break;
    case 3:
      h = 1.0 / 3.0 - (r - b) / (g - b) / 6.0;
      break;
    case 4:
      h = (r - g) / (b - g) / 6.0 + 2.0 / 3.0;
      break;
    case 5:
      h = 1.0 - (b - g) / (r - g) / 6.0;
      break;
    case 6:
      h = 2.0 / 3.0 - (g - r) / (b - r) / 6.0;
      break;
    default:
      *hue = 0.0;
      *saturation = 0.0;
      *value = r;
      return;
  }
  *hue = h;
  *saturation = (mx - mn) / mx;
  *value = mx;
}

void OrvZHSVToRGBDouble(double hue, double saturation, double value, double* b, double* g, double* r) {
  if (saturation == 0.0) {
    *b = *g = *r = value;
    return;
  }
  const double c = saturation * value;
  const double m = value - c;
  if (hue <= 1.0 / 6.0) {
    *r = value, *b = m, *g = m + 6.0 * c * hue;
  } else if (hue < 1.0 / 3.0) {
    *g = value, *b = m, *r = m + 6.0 * c * (1.0 / 3.0 - hue);
  } else if (hue <= 0.5) {
    *g = value, *r = m, *b = m + 6.0 * c * (hue - 1.0 / 3.0);
  } else if (hue < 2.0 / 3.0) {
    *b = value, *r = m, *g = m + 6.0 * c * (2.0 / 3.0 - hue);
  } else if (hue <= 5.0 / 6.0) {
    *b = value, *g = m, *r = m + 6.0 * c * (hue - 2.0 / 3.0);
  } else {
    *r = value, *g = m, *b = m + 6.0 * c * (1.0 - hue);
  }
}

void OrvZRGBToHSV16(uint16_t b, uint16_t g, uint16_t r, uint16_t* hue, uint16_t* saturation, uint16_t* value) {
  const uint32_t B = b, G = g, R = r;
  const uint32_t mx = std::max({B, G, R});
  const uint32_t mn = std::min({B, G, R});
  uint32_t h = 0;
  switch (Case(b, g, r)) {
    case 1:
      h = (G - B) * 10923u / (R - B);
      break;
    case 2:
      h = (B - R) * 10923u / (G - R) + 21845u;
      break;
    case 3:
      h = 21845u - (R - B) * 10922u / (G - B);
      break;
    case 4:
      h = (R - G) * 10923u / (B - G) + 43690u;
      break;
    case 5:
      h = 65535u - (B - G) * 10922u / (R - G);
      break;
    case 6:
      h = 43690u - (G - R) * 10922u / (B - R);
      break;
    default:
      *hue = 0;
      *saturation = 0;
      *value = r;
      return;
  }
  *hue = static_cast<uint16_t>(h);
  *saturation = static_cast<uint16_t>((mx - mn) * 65535u / mx);
  *value = static_cast<uint16_t>(mx);
}

void OrvZHSVToRGB16(uint16_t hue, uint16_t saturation, uint16_t value, uint16_t* b, uint16_t* g, uint16_t* r) {
  const uint64_t h = hue, s = saturation, v = value;
  if (s == 0) {
    *b = *g = *r = value;
    return;
  }
  const uint64_t c = (s * v + 65534) / 65535;
  const uint64_t m = v - c;
  uint64_t B, G, R;
  if (h <= 10923) {
    R = v, B = m, G = m + (h * c + 10922) / 10923;
  } else if (h < 21845) {
    G = v, B = m, R = m + ((21845 - h) * c + 10921) / 10922;
  } else if (h <= 32768) {
    G = v, R = m, B = m + ((h - 21845) * c + 10922) / 10923;
  } else if (h < 43690) {
    B = v, R = m, G = m + ((43690 - h) * c + 10921) / 10922;
  } else if (h > 54613) {
    R = v, G = m, B = m + ((65535 - h) * c + 10921) / 10922;
  } else {
    B = v, G = m, R = m + ((h - 43690) * c + 10922) / 10923;
  }
  *b = static_cast<uint16_t>(B);
  *g = static_cast<uint16_t>(G);
  *r = static_cast<uint16_t>(R);
}

int32_t OrvZRGBToHSV8Line(const uint8_t* source, uint8_t* destination, int32_t count, int32_t pixelSize) {
  if (pixelSize != 3 && pixelSize != 4) return ORVZ_COLOR_BAD_PIXEL_SIZE;
  EnsureTables();
  for (int32_t i = 0; i < count; ++i, source += pixelSize, destination += pixelSize) {
    const int B = source[0], G = source[1], R = source[2];
    const int mx = std::max({B, G, R});
    const int mn = std::min({B, G, R});
    int h;
    switch (Case(B, G, R)) {
      case 1:
        h = OrvZFastMulTable[43 * 256 + (G - B)] / (R - B);
        break;
      case 2:
        h = OrvZFastMulTable[43 * 256 + (B - R)] / (G - R) + 85;
        break;
      case 3:
        h = 85 - OrvZFastMulTable[42 * 256 + (R - B)] / (G - B);
        break;
      case 4:
        h = OrvZFastMulTable[43 * 256 + (R - G)] / (B - G) + 170;
        break;
      case 5:
        h = 255 - OrvZFastMulTable[42 * 256 + (B - G)] / (R - G);
        break;
      case 6:
        h = 170 - OrvZFastMulTable[42 * 256 + (G - R)] / (B - R);
        break;
      default:
        destination[0] = 0;
        destination[1] = 0;
        destination[2] = static_cast<uint8_t>(R);
        if (pixelSize == 4) destination[3] = source[3];
        continue;
    }
    destination[0] = static_cast<uint8_t>(h);
    destination[1] = static_cast<uint8_t>(OrvZFastMulTable[255 * 256 + (mx - mn)] / mx);
    destination[2] = static_cast<uint8_t>(mx);
    if (pixelSize == 4) destination[3] = source[3];
  }
  return 0;
}

int32_t OrvZHSVToRGB8Line(const uint8_t* source, uint8_t* destination, int32_t count, int32_t pixelSize) {
  if (pixelSize != 3 && pixelSize != 4) return ORVZ_COLOR_BAD_PIXEL_SIZE;
  EnsureTables();
  for (int32_t i = 0; i < count; ++i, source += pixelSize, destination += pixelSize) {
    const int H = source[0], S = source[1], V = source[2];
    const uint8_t fourth = pixelSize == 4 ? source[3] : 0;
    int B, G, R;
    if (S == 0) {
      B = G = R = V;
    } else {
      const int c = OrvZFastDiv255Table[OrvZFastMulTable[S * 256 + V]];
      const int m = static_cast<uint8_t>(V - c);
      if (H <= 43) {
        R = V, B = m, G = m + (OrvZFastMulTable[H * 256 + c] + 42) / 43;
      } else if (H < 85) {
        G = V, B = m, R = m + (OrvZFastMulTable[(85 - H) * 256 + c] + 41) / 42;
      } else if (H <= 128) {
        G = V, R = m, B = m + (OrvZFastMulTable[(H - 85) * 256 + c] + 42) / 43;
      } else if (H < 170) {
        B = V, R = m, G = m + (OrvZFastMulTable[(170 - H) * 256 + c] + 41) / 42;
      } else if (H <= 213) {
        B = V, G = m, R = m + (OrvZFastMulTable[(H - 170) * 256 + c] + 42) / 43;
      } else {
        R = V, G = m, B = m + (OrvZFastMulTable[(255 - H) * 256 + c] + 41) / 42;
      }
    }
    destination[0] = static_cast<uint8_t>(B);
    destination[1] = static_cast<uint8_t>(G);
    destination[2] = static_cast<uint8_t>(R);
    if (pixelSize == 4) destination[3] = fourth;
  }
  return 0;
}

void RGBToHSV8(uint8_t c0, uint8_t c1, uint8_t c2, uint8_t* hue, uint8_t* saturation, uint8_t* value) {
  const uint8_t in[3] = {c0, c1, c2};
  uint8_t out[3];
  OrvZRGBToHSV8Line(in, out, 1, 3);
  *hue = out[0];
  *saturation = out[1];
  *value = out[2];
}

void HSV8ToRGB(uint8_t hue, uint8_t saturation, uint8_t value, uint8_t* c0, uint8_t* c1, uint8_t* c2) {
  const uint8_t in[3] = {hue, saturation, value};
  uint8_t out[3];
  OrvZHSVToRGB8Line(in, out, 1, 3);
  *c0 = out[0];
  *c1 = out[1];
  *c2 = out[2];
}

void OrvZHLSToRGB8(int32_t hue, int32_t saturation, int32_t lightness, uint8_t* b, uint8_t* g, uint8_t* r) {
  static constexpr int kBounds[7] = {0, 43, 85, 128, 171, 213, 256};
  const int H = std::clamp(hue, 0, 255), S = saturation, L = lightness;
  int k = 0;
  while (k < 5 && H >= kBounds[k + 1]) ++k;
  const int w = kBounds[k + 1] - kBounds[k];
  const int rest = H - kBounds[k];
  const int up = rest * 255 / w;
  const int down = (w - rest) * 255 / w;
  int pure[3];  // R, G, B
  switch (k) {
    case 0:
      pure[0] = 255, pure[1] = up, pure[2] = 0;
      break;
    case 1:
      pure[0] = down, pure[1] = 255, pure[2] = 0;
      break;
    case 2:
      pure[0] = 0, pure[1] = 255, pure[2] = up;
      break;
    case 3:
      pure[0] = 0, pure[1] = down, pure[2] = 255;
      break;
    case 4:
      pure[0] = up, pure[1] = 0, pure[2] = 255;
      break;
    default:
      pure[0] = 255, pure[1] = 0, pure[2] = down;
      break;
  }
  uint8_t out[3];
  for (int i = 0; i < 3; ++i) {
    const int P = pure[i];
    int64_t X = 510 * P + static_cast<int64_t>(255 - (510 * P) / 255) * (255 - S);
    if (L < 128) {
      X = (2 * static_cast<int64_t>(L) * X) / 255;
    } else {
      X = X + ((130050 - X) * (2 * static_cast<int64_t>(L) - 256)) / 255;
    }
    out[i] = static_cast<uint8_t>(std::clamp<int64_t>((X + 255) / 510, 0, 255));
  }
  *r = out[0];
  *g = out[1];
  *b = out[2];
}

void OrvZRGBToHLS8(uint8_t b, uint8_t g, uint8_t r, uint8_t* hue, uint8_t* saturation, uint8_t* lightness) {
  const int mx = std::max({b, g, r});
  const int mn = std::min({b, g, r});
  const int s = mx + mn;
  if (s == 0 || s == 510) {
    *hue = 0;
    *saturation = 0;
    *lightness = static_cast<uint8_t>(s / 2);
    return;
  }
  auto normalise = [s](int x) { return s < 255 ? x * 255 / s : (x - s + 255) * 255 / (510 - s); };
  const int nr = normalise(r), ng = normalise(g), nb = normalise(b);
  const int M = std::max({nr, ng, nb});
  const int N = std::min({nr, ng, nb});
  int t;
  int sat;
  if (M == N || M == 128 || N == 128) {
    t = 512;
    sat = 0;
  } else {
    const int D = 2 * (M - N);
    sat = M - N;
    const int tR = (nr - 128) * 1020 / D + 256;
    const int tG = (ng - 128) * 1020 / D + 256;
    const int tB = (nb - 128) * 1020 / D + 256;
    if (tG <= tR) {
      if (tR < tB) {
        t = 342 + 42 * tR / 255;
      } else if (tB < tG) {
        t = 43 * tG / 255;
      } else {
        t = 512 - 43 * tB / 255;
      }
    } else if (tB <= tG) {
      t = tB < tR ? 170 - 42 * tR / 255 : 170 + 43 * tB / 255;
    } else {
      t = 342 - 43 * tG / 255;
    }
  }
  int h = (t + 1) / 2;
  if (h > 255) h &= 0xFF;
  if (h < 0) h = 0;
  *hue = static_cast<uint8_t>(h);
  *saturation = static_cast<uint8_t>(std::clamp(sat, 0, 255));
  *lightness = static_cast<uint8_t>((s + 1) / 2);
}

namespace {

template <typename Grey8>
int32_t EachPixel8(uint8_t* pixels, int32_t count, int32_t step, Grey8 grey) {
  for (int32_t i = 0; i < count; ++i, pixels += step) {
    const uint8_t v = grey(pixels[0], pixels[1], pixels[2]);
    pixels[0] = pixels[1] = pixels[2] = v;
  }
  return 0;
}

template <typename Grey16>
int32_t EachPixel16(uint8_t* pixels, int32_t count, int32_t step, Grey16 grey) {
  for (int32_t i = 0; i < count; ++i, pixels += step) {
    const uint32_t v = grey(Get16(pixels), Get16(pixels + 2), Get16(pixels + 4));
    Put16(pixels, v);
    Put16(pixels + 2, v);
    Put16(pixels + 4, v);
  }
  return 0;
}

}  // namespace

int32_t OrvZGreyLuminance16(uint8_t* pixels, int32_t count, int32_t step) {
  return EachPixel16(pixels, count, step, [](uint32_t b, uint32_t g, uint32_t r) { return (6 * g + 3 * r + b) / 10; });
}
int32_t OrvZGreyLuminance8(uint8_t* pixels, int32_t count, int32_t step) {
  OrvZInitFilterTables();
  return EachPixel8(pixels, count, step,
                    [](uint8_t b, uint8_t g, uint8_t r) { return OrvZFilterGreyTable[6 * g + 3 * r + b]; });
}
int32_t OrvZGreyAverage16(uint8_t* pixels, int32_t count, int32_t step) {
  return EachPixel16(pixels, count, step, [](uint32_t b, uint32_t g, uint32_t r) { return (b + g + r) / 3; });
}
int32_t OrvZGreyAverage8(uint8_t* pixels, int32_t count, int32_t step) {
  return EachPixel8(pixels, count, step,
                    [](uint8_t b, uint8_t g, uint8_t r) { return static_cast<uint8_t>((b + g + r) / 3); });
}
int32_t OrvZGreyMax16(uint8_t* pixels, int32_t count, int32_t step) {
  return EachPixel16(pixels, count, step, [](uint32_t b, uint32_t g, uint32_t r) { return std::max({b, g, r}); });
}
int32_t OrvZGreyMax8(uint8_t* pixels, int32_t count, int32_t step) {
  return EachPixel8(pixels, count, step, [](uint8_t b, uint8_t g, uint8_t r) { return std::max({b, g, r}); });
}

void OrvZRGBToYCbCr8Line(const uint8_t* source, uint8_t* destination, int32_t count, int32_t sourceStep,
                         int32_t destinationStep) {
  OrvZInitFilterTables();
  for (int32_t i = 0; i < count; ++i, source += sourceStep, destination += destinationStep) {
    const OrvZYCbCrTerms& tb = OrvZFilterYCbCrBlue[source[0]];
    const OrvZYCbCrTerms& tg = OrvZFilterYCbCrGreen[source[1]];
    const OrvZYCbCrTerms& tr = OrvZFilterYCbCrRed[source[2]];
    const int y = tr.y + tg.y + tb.y;
    const int cb = tb.cb - tr.cb - tg.cb + 128;
    const int cr = tr.cr - tg.cr - tb.cr + 128;
    destination[0] = static_cast<uint8_t>(y);
    destination[1] = static_cast<uint8_t>(cb);
    destination[2] = static_cast<uint8_t>(cr);
  }
}

void OrvZYCbCrToRGB8(uint8_t y, uint8_t cb, uint8_t cr, uint8_t* b, uint8_t* g, uint8_t* r) {
  OrvZInitFilterTables();
  const OrvZCbTerms& tcb = OrvZFilterCbTable[static_cast<uint8_t>(cb - 128)];
  const OrvZCrTerms& tcr = OrvZFilterCrTable[static_cast<uint8_t>(cr - 128)];
  *b = static_cast<uint8_t>(std::clamp(y + tcb.blue, 0, 255));
  *g = static_cast<uint8_t>(std::clamp(y - tcb.green - tcr.green, 0, 255));
  *r = static_cast<uint8_t>(std::clamp(y + tcr.red, 0, 255));
}

double OrvZSqrtInt(int32_t n) { return std::trunc(std::sqrt(static_cast<double>(n))); }

int32_t OrvZColourTableCell(int32_t plane, int32_t i1, int32_t i2, int32_t i3) {
  if (plane < 0 || plane > 1 || i1 < 0 || i1 > 31 || i2 < 0 || i2 > 15 || i3 < 0 || i3 > 15) return 0;
  return kColourTable[plane * 8192 + i1 + 32 * i2 + 512 * i3];
}

void OrvZInterpolateColourTable(int32_t first, int32_t second, int32_t third, int32_t* out1, int32_t* out2) {
  first = std::clamp(first, 0, 255);
  second = std::clamp(second, 0, 255);
  third = std::clamp(third, 0, 255);
  const int i1 = first / 8, a = first % 8, n1 = first >= 248 ? 31 : i1 + 1;
  const int i2 = second / 16, b = second % 16, n2 = second >= 240 ? 15 : i2 + 1;
  const int i3 = third / 16, c = third % 16, n3 = third >= 240 ? 15 : i3 + 1;
  const int idx1[2] = {i1, n1}, w1[2] = {8 - a, a};
  const int idx2[2] = {i2, n2}, w2[2] = {16 - b, b};
  const int idx3[2] = {i3, n3}, w3[2] = {16 - c, c};
  for (int plane = 0; plane < 2; ++plane) {
    int32_t* out = plane == 0 ? out1 : out2;
    if (out == nullptr) continue;
    int32_t sum = 0;
    for (int p = 0; p < 2; ++p) {
      for (int q = 0; q < 2; ++q) {
        for (int s = 0; s < 2; ++s) {
          sum += kColourTable[plane * 8192 + idx1[p] + 32 * idx2[q] + 512 * idx3[s]] * w1[p] * w2[q] * w3[s];
        }
      }
    }
    *out = sum / 2048;
  }
}
