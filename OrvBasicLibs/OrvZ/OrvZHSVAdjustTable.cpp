#include "OrvBasicLibs/OrvZ/OrvZHSVAdjustTable.h"

#include "OrvBasicLibs/OrvZ/OrvZColorModel.h"
#include "OrvBasicLibs/OrvZ/OrvZDIB.h"
#include "OrvBasicLibs/OrvZ/OrvZFileFormat.h"

#include <locale.h>
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Exponents merge toward the stronger adjustment: of two brightening (or two darkening) values the
// more extreme one wins; values on opposite sides of 1 take the newer one.
double MergeExponent(double current, double incoming) {
  if (current <= 1.0 && incoming <= 1.0) return std::min(current, incoming);
  if (current >= 1.0 && incoming >= 1.0) return std::max(current, incoming);
  return incoming;
}

// Record numbers are read without the program's locale, so a decimal-comma locale cannot cut
// "1.5" short.
locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// (255 - fb) * ((255 - fa) * A + fa * B) + fb * ((255 - fa) * C + fa * D), over 255 * 255.
uint8_t Blend(uint8_t c, const OrvZHSVAdjustCell& ab, const OrvZHSVAdjustCell& a1b, const OrvZHSVAdjustCell& ab1,
              const OrvZHSVAdjustCell& a1b1, int fa, int fb) {
  const int A = ab.Map(c), B = a1b.Map(c), C = ab1.Map(c), D = a1b1.Map(c);
  return static_cast<uint8_t>(((255 - fb) * ((255 - fa) * A + fa * B) + fb * ((255 - fa) * C + fa * D)) / 65025);
}

}  // namespace

int16_t OrvZHSVAdjustTable::SetRows(int32_t grid, int32_t first, int32_t last, double gamma0, double gamma15,
                                    double contrast0, double contrast15, int32_t pivot0, int32_t pivot15,
                                    uint16_t strength) {
  if (strength == 0 || last < first) return 0;
  const int32_t rows = grid == HUE_GRID ? 16 : 32;
  first = std::max(first, 0);
  last = std::min(last, rows - 1);
  const double power = strength / 255.0;
  bool memoryShort = false;
  for (int32_t r = first; r <= last; ++r) {
    for (int j = 0; j < 16; ++j) {
      OrvZHSVAdjustCell& cell = m_cells[grid + r * 16 + j];
      const double gamma = std::pow(((15 - j) * gamma0 + j * gamma15) / 15.0, power);
      const double contrast = std::pow(((15 - j) * contrast0 + j * contrast15) / 15.0, power);
      const int64_t pivotSum = static_cast<int64_t>(15 - j) * pivot0 + static_cast<int64_t>(j) * pivot15;
      const uint8_t pivot = static_cast<uint8_t>(pivotSum / 15);
      if (!cell.Set(MergeExponent(cell.Gamma(), gamma), MergeExponent(cell.Contrast(), contrast),
                    std::min(cell.Pivot(), pivot))) {
        memoryShort = true;
      }
      if (!cell.IsIdentity()) {
        if (grid == HUE_GRID) m_hueIdentity = 0;
        if (grid == SATURATION_GRID) m_saturationIdentity = 0;
        if (grid == VALUE_GRID) m_valueIdentity = 0;
      }
    }
  }
  return memoryShort ? -1 : 0;
}

int16_t OrvZHSVAdjustTable::SetHueRows(int32_t first, int32_t last, double gamma0, double gamma15, double contrast0,
                                       double contrast15, int32_t pivot0, int32_t pivot15, uint16_t strength) {
  return SetRows(HUE_GRID, first, last, gamma0, gamma15, contrast0, contrast15, pivot0, pivot15, strength);
}

int16_t OrvZHSVAdjustTable::SetSaturationRows(int32_t first, int32_t last, double gamma0, double gamma15,
                                              double contrast0, double contrast15, int32_t pivot0, int32_t pivot15,
                                              uint16_t strength) {
  return SetRows(SATURATION_GRID, first, last, gamma0, gamma15, contrast0, contrast15, pivot0, pivot15, strength);
}

int16_t OrvZHSVAdjustTable::SetValueRows(int32_t first, int32_t last, double gamma0, double gamma15, double contrast0,
                                         double contrast15, int32_t pivot0, int32_t pivot15, uint16_t strength) {
  return SetRows(VALUE_GRID, first, last, gamma0, gamma15, contrast0, contrast15, pivot0, pivot15, strength);
}

int16_t OrvZHSVAdjustTable::ReadTableFile(const char* path, uint16_t strength) {
  if (strength == 0) return 0;
  std::unique_ptr<std::FILE, FileCloser> file(path != nullptr ? OrvZOpenCFile(path, 1) : nullptr);
  if (!file) return ORVZ_HSVTABLE_OPEN_FAILED;
  return ReadTable(file.get(), strength);
}

int16_t OrvZHSVAdjustTable::ReadTable(std::FILE* file, uint16_t strength) {
  if (strength == 0) return 0;
  if (file == nullptr) return ORVZ_HSVTABLE_OPEN_FAILED;
  int16_t result = 0;
  int32_t section = -1;
  char line[512];
  const locale_t previous = uselocale(CLocale());
  while (std::fgets(line, sizeof line, file) != nullptr) {
    const size_t length = std::strlen(line);
    if (length >= 2 && line[length - 2] == '\r' && line[length - 1] == '\n') {
      line[length - 2] = '\n';
      line[length - 1] = '\0';
    }
    if (line[0] == ';' || line[0] == '\n' || line[0] == '\0') continue;
    if (section < 0) {
      if (strncasecmp(line, "[HTBL]", 6) == 0) section = HUE_GRID;
      if (strncasecmp(line, "[STBL]", 6) == 0) section = SATURATION_GRID;
      if (strncasecmp(line, "[VTBL]", 6) == 0) section = VALUE_GRID;
      continue;
    }
    if (strncasecmp(line, "[END]", 5) == 0) {
      section = -1;
      continue;
    }
    int first = 0, last = 0, pivot0 = 0, pivot15 = 0;
    double gamma0 = 0, gamma15 = 0, contrast0 = 0, contrast15 = 0;
    if (std::sscanf(line, "%d %d %lf %lf %lf %lf %d %d", &first, &last, &gamma0, &gamma15, &contrast0, &contrast15,
                    &pivot0, &pivot15) != 8) {
      result = ORVZ_HSVTABLE_BAD_ROW;
      continue;
    }
    if (SetRows(section, first, last, gamma0, gamma15, contrast0, contrast15, pivot0, pivot15, strength) != 0) {
      result = -1;
    }
  }
  uselocale(previous);
  return result;
}

uint8_t OrvZHSVAdjustTable::AdjustHue(int h, int s, int v) const {
  const int a = s >> 4, fa = (s & 15) * 16, a1 = std::min(a + 1, 15);
  const int b = v >> 4, fb = (v & 15) * 16, b1 = std::min(b + 1, 15);
  const OrvZHSVAdjustCell* g = m_cells + HUE_GRID;
  return Blend(static_cast<uint8_t>(h), g[a * 16 + b], g[a1 * 16 + b], g[a * 16 + b1], g[a1 * 16 + b1], fa, fb);
}

uint8_t OrvZHSVAdjustTable::AdjustSaturation(int h, int s, int v) const {
  const int a = h >> 3, fa = (h & 7) * 32, a1 = (a + 1) & 31;
  const int b = v >> 4, fb = (v & 15) * 16, b1 = std::min(b + 1, 15);
  const OrvZHSVAdjustCell* g = m_cells + SATURATION_GRID;
  return Blend(static_cast<uint8_t>(s), g[a * 16 + b], g[a1 * 16 + b], g[a * 16 + b1], g[a1 * 16 + b1], fa, fb);
}

uint8_t OrvZHSVAdjustTable::AdjustValue(int h, int s, int v) const {
  const int a = h >> 3, fa = (h & 7) * 32, a1 = (a + 1) & 31;
  const int b = s >> 4, fb = (s & 15) * 16, b1 = std::min(b + 1, 15);
  const OrvZHSVAdjustCell* g = m_cells + VALUE_GRID;
  return Blend(static_cast<uint8_t>(v), g[a * 16 + b], g[a1 * 16 + b], g[a * 16 + b1], g[a1 * 16 + b1], fa, fb);
}

void OrvZHSVAdjustTable::ApplyLine(uint32_t* pixels, int32_t count, const uint8_t* mask) const {
  if (pixels == nullptr || count <= 0) return;
  if (m_hueIdentity && m_saturationIdentity && m_valueIdentity) return;
  uint8_t* bytes = reinterpret_cast<uint8_t*>(pixels);
  if (m_hueIdentity && mask == nullptr) {
    // Every pixel makes the round trip through HSV, changed or not.
    OrvZDIB::LineRGBToHSV(bytes, bytes, count, 4);
    for (int32_t i = 0; i < count; ++i) {
      uint8_t* p = bytes + 4 * i;
      const int h = p[0], s = p[1], v = p[2];
      p[1] = AdjustSaturation(h, s, v);
      p[2] = AdjustValue(h, s, v);
    }
    OrvZDIB::LineHSVToRGB(bytes, bytes, count, 4);
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    if (mask != nullptr && mask[4 * i] == 0) continue;
    uint8_t* p = bytes + 4 * i;
    uint8_t hsv[4];
    OrvZRGBToHSV8Line(p, hsv, 1, 4);
    const int h = hsv[0], s = hsv[1], v = hsv[2];
    const uint8_t h2 = m_hueIdentity ? hsv[0] : AdjustHue(h, s, v);
    const uint8_t s2 = m_saturationIdentity ? hsv[1] : AdjustSaturation(h, s, v);
    const uint8_t v2 = m_valueIdentity ? hsv[2] : AdjustValue(h, s, v);
    if (h2 == h && s2 == s && v2 == v) continue;
    hsv[0] = h2;
    hsv[1] = s2;
    hsv[2] = v2;
    OrvZHSVToRGB8Line(hsv, p, 1, 4);
  }
}
