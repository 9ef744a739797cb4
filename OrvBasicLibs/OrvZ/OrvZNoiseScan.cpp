#include "OrvBasicLibs/OrvZ/OrvZNoiseScan.h"

#include "OrvBasicLibs/OrvZ/OrvZColorLCC.h"
#include "OrvBasicLibs/OrvZ/OrvZPixelRecords.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr int16_t kFailed = static_cast<int16_t>(0xFFFF);

enum Colour { kRed = 0, kGreenRed = 1, kGreenBlue = 2, kBlue = 3 };

// The colour of column i on a line of the given phase.
Colour ColourAt(int32_t phase, int32_t i) {
  const bool even = (i & 1) == 0;
  switch (phase) {
    case 0:
      return even ? kRed : kGreenRed;
    case 1:
      return even ? kGreenRed : kRed;
    case 2:
      return even ? kGreenBlue : kBlue;
    default:
      return even ? kBlue : kGreenBlue;
  }
}

struct Group {
  int32_t low = 65536;
  int32_t high = -1;
  int32_t sum = 0;
  void Add(int32_t v) {
    low = std::min(low, v);
    high = std::max(high, v);
    sum += v;
  }
  int32_t Range() const { return high - low; }
  bool Passes(int32_t limit, int32_t clip) const { return Range() < limit && high < clip; }
};

void AddCell(OrvZNoiseScanElement& into, const OrvZNoiseScanElement& cell) {
  into.sum1 += cell.sum1;
  into.sum2 += cell.sum2;
  into.sum3 += cell.sum3;
  into.count += cell.count;
}

void Empty(OrvZNoiseScan::Accumulator& a) {
  a.m_rows.DeleteFunc();
  a.m_lWidth = 0;
  a.m_lHeight = 0;
}

// 128 level bins of 16 zeroed cells.
bool MakeCells(OrvZNoiseScan::Accumulator& a) {
  if (a.Create(OrvZNoiseScan::CLASSES, OrvZNoiseScan::LEVEL_BINS) != 0) return false;
  for (int32_t bin = 0; bin < OrvZNoiseScan::LEVEL_BINS; ++bin) {
    for (int32_t cls = 0; cls < OrvZNoiseScan::CLASSES; ++cls)
      a.m_rows.m_pData[bin].m_pData[cls] = OrvZNoiseScanElement();
  }
  return true;
}

bool HasCells(const OrvZNoiseScan::Accumulator& a) {
  return a.m_lHeight == OrvZNoiseScan::LEVEL_BINS && a.m_lWidth == OrvZNoiseScan::CLASSES;
}

}  // namespace

OrvZNoiseScan::OrvZNoiseScan() = default;
OrvZNoiseScan::~OrvZNoiseScan() = default;

const uint16_t* OrvZNoiseScan::WindowLine(int32_t age) const {
  return m_window.m_pData + static_cast<size_t>((m_lOldest + age) % WINDOW) * m_lSamplesPerLine;
}

int16_t OrvZNoiseScan::Setup(OrvZNoiseScan* scan, int32_t samplesPerLine, int32_t bytesPerSample,
                             const uint16_t white[3], int32_t blackRed, int32_t blackGreenRed, int32_t blackGreenBlue,
                             int32_t blackBlue, int32_t tag, const OrvZColorLCC* converter, int32_t pattern) {
  if (scan == nullptr || white == nullptr || samplesPerLine <= 0) return kFailed;
  int32_t top = 0;
  int32_t clip = 0;
  if (converter == nullptr) {
    top = std::min({white[0], white[1], white[2]});
    clip = 9 * top / 10;
  } else {
    const int64_t w1 = converter->m_ulWeight1, w2 = converter->m_ulWeight2, w3 = converter->m_ulWeight3;
    top = static_cast<int32_t>((w1 * white[0] + w2 * white[1] + w3 * white[2] + 8192) >> 14);
    clip = static_cast<int32_t>(((w1 + w3) * (white[1] >> 3) + w2 * white[1] + 8192) >> 14);
    bytesPerSample = 2;  // the lines of luminance are 16-bit whatever the image had
  }
  for (Accumulator& a : scan->m_accumulators) Empty(a);
  Empty(scan->m_luminance);
  scan->m_converter.reset();

  if (scan->m_window.Alloc(WINDOW * samplesPerLine, true) == nullptr) return kFailed;
  std::memset(scan->m_window.m_pData, 0, sizeof(uint16_t) * static_cast<size_t>(WINDOW) * samplesPerLine);
  const int32_t step = (top + 511) / 512;
  if (step > 0) {
    if (scan->m_classTable.Alloc(CLASSES * step, true) == nullptr) return kFailed;
    for (int32_t j = 0; j < CLASSES * step; ++j) scan->m_classTable.m_pData[j] = static_cast<uint8_t>(j / step);
  } else {
    scan->m_classTable.Alloc(0, true);
  }
  if (scan->m_levelTable.Alloc(top + 1, true) == nullptr) return kFailed;
  const double g = top + 1.0;
  const double k = 0.003 * g;
  const double scale = 128.0 / (g * (std::sqrt(0.000909) - 0.003));
  for (int32_t level = 0; level <= top; ++level) {
    const double bin = std::trunc((std::sqrt(0.0009 * g * level + k * k) - k) * scale);
    scan->m_levelTable.m_pData[level] = static_cast<uint16_t>(std::clamp(bin, 0.0, LEVEL_BINS - 1.0));
  }
  if (converter == nullptr) {
    for (Accumulator& a : scan->m_accumulators) {
      if (!MakeCells(a)) return kFailed;
    }
  } else {
    if (!MakeCells(scan->m_luminance)) return kFailed;
    scan->m_converter.reset(new (std::nothrow) OrvZColorLCC(*converter));
    if (scan->m_converter == nullptr) return kFailed;
  }
  scan->m_lSamplesPerLine = samplesPerLine;
  scan->m_lBytesPerSample = bytesPerSample;
  scan->m_lTopLevel = top;
  scan->m_lClipLevel = clip;
  scan->m_lBlack[kRed] = blackRed;
  scan->m_lBlack[kGreenRed] = blackGreenRed;
  scan->m_lBlack[kGreenBlue] = blackGreenBlue;
  scan->m_lBlack[kBlue] = blackBlue;
  scan->m_lPattern = pattern;
  scan->m_lTag = tag;
  scan->m_lLines = 0;
  scan->m_lOldest = 0;
  return 0;
}

int16_t OrvZNoiseScan::ScanLineBayer(OrvZNoiseScan* scan, const uint16_t* line) {
  if (scan == nullptr || line == nullptr) return kFailed;
  if (scan->m_lBytesPerSample != 2 || scan->m_window.m_pData == nullptr) return kFailed;
  if (scan->m_classTable.m_pData == nullptr || scan->m_levelTable.m_pData == nullptr) return kFailed;
  const int32_t width = scan->m_lSamplesPerLine;
  uint16_t* slot = scan->m_window.m_pData + static_cast<size_t>(scan->m_lOldest) * width;
  std::memcpy(slot, line, sizeof(uint16_t) * static_cast<size_t>(width));
  scan->m_lOldest = (scan->m_lOldest + 1) % WINDOW;
  ++scan->m_lLines;
  if (scan->m_lPattern < 0 || scan->m_lPattern > 3) return kFailed;
  for (const Accumulator& a : scan->m_accumulators) {
    if (!HasCells(a)) return kFailed;
  }
  if (scan->m_lLines < WINDOW) return 0;

  const int32_t centre = scan->m_lLines - 3;  // index of the middle line in the image
  const int32_t phase = (centre & 1) != 0 ? scan->m_lPattern ^ 2 : scan->m_lPattern;
  const uint16_t* up2 = scan->WindowLine(0);
  const uint16_t* up1 = scan->WindowLine(1);
  const uint16_t* row = scan->WindowLine(2);
  const uint16_t* down1 = scan->WindowLine(3);
  const uint16_t* down2 = scan->WindowLine(4);
  const int32_t limit = scan->m_classTable.m_lCount;
  const int32_t clip = scan->m_lClipLevel;
  const int32_t levels = scan->m_levelTable.m_lCount;

  for (int32_t i = 0; i < width; ++i) {
    const Colour colour = ColourAt(phase, i);
    const bool green = colour == kGreenRed || colour == kGreenBlue;
    Group same, a, b;  // same: the level's group; a, b: the other two
    if (green) {
      if (i < 1 || i + 1 >= width) continue;
      same.Add(up1[i - 1]);
      same.Add(up1[i + 1]);
      same.Add(down1[i - 1]);
      same.Add(down1[i + 1]);
      a.Add(up1[i]);
      a.Add(down1[i]);
      b.Add(row[i - 1]);
      b.Add(row[i + 1]);
    } else {
      if (i < 2 || i + 2 >= width) continue;
      same.Add(row[i - 2]);
      same.Add(row[i + 2]);
      same.Add(up2[i]);
      same.Add(down2[i]);
      a.Add(up1[i - 1]);
      a.Add(up1[i + 1]);
      a.Add(down1[i - 1]);
      a.Add(down1[i + 1]);
      b.Add(row[i - 1]);
      b.Add(row[i + 1]);
      b.Add(up1[i]);
      b.Add(down1[i]);
    }
    if (!same.Passes(limit, clip) || !a.Passes(limit, clip) || !b.Passes(limit, clip)) continue;
    const int32_t level = same.sum >> 2;
    if (level >= levels) continue;
    const int32_t cls = scan->m_classTable.m_pData[(2 * same.Range() + a.Range() + b.Range()) / 4];
    const int32_t bin = scan->m_levelTable.m_pData[level];
    Accumulator& acc = scan->m_accumulators[green ? 1 : (colour == kRed ? 0 : 2)];
    OrvZNoiseScanElement& cell = acc.m_rows.m_pData[bin].m_pData[cls];
    const int64_t value = row[i];
    cell.sum1 += value - scan->m_lBlack[colour];
    cell.sum2 += value - level;
    cell.sum3 += (value - level) * (value - level);
    cell.count += 1;
  }
  return 0;
}

int16_t OrvZNoiseScan::MakeUpNoiseCurve(OrvZCnvPolyLine* curve, const Accumulator& accumulator, int32_t minimum) {
  if (curve == nullptr) return -1;
  if (!HasCells(accumulator)) {
    curve->Clear();
    return -1;
  }
  auto cell = [&](int32_t bin, int32_t cls) -> const OrvZNoiseScanElement& {
    return accumulator.m_rows.m_pData[bin].m_pData[cls];
  };
  std::vector<_ORVZVECTOR2> points;
  int32_t e = 0;
  while (e < LEVEL_BINS) {
    OrvZNoiseScanElement sum = cell(e, 0);
    int32_t k = 0;
    while (sum.count < minimum && k < CLASSES - 1) {
      ++k;
      if (e + k < LEVEL_BINS) {
        for (int32_t cls = 0; cls < k; ++cls) AddCell(sum, cell(e + k, cls));
      }
      for (int32_t bin = e; bin <= e + k && bin < LEVEL_BINS; ++bin) AddCell(sum, cell(bin, k));
    }
    if (sum.count >= minimum && sum.count > 0) {
      const double n = sum.count;
      double deviation = -1.0;
      if (sum.count >= 2) {
        // count * sum3 - sum2^2 exceeds 64 bits for long scans.
        const __int128 spread =
            static_cast<__int128>(sum.count) * sum.sum3 - static_cast<__int128>(sum.sum2) * sum.sum2;
        deviation = std::sqrt(static_cast<double>(spread) / ((n - 1.0) * n));
      }
      points.push_back(_ORVZVECTOR2{static_cast<double>(sum.sum1) / n, deviation});
      e += k + 1;
    } else if (sum.count == 0) {
      e += k + 1;
    } else {
      e += 1;
    }
  }
  if (points.empty()) {
    curve->Clear();
    return -1;
  }
  return curve->SetPoints(points.data(), static_cast<int32_t>(points.size()), true);
}

int16_t OrvZNoiseScan::Finish(OrvZNoiseScan* scan) {
  if (scan == nullptr) return kFailed;
  int16_t status = 0;
  auto make = [&](OrvZCnvPolyLine* target, const Accumulator& accumulator) {
    OrvZCnvPolyLine curve;
    const int16_t made = MakeUpNoiseCurve(&curve, accumulator, MIN_SAMPLES);
    if (made == 0 && status == 0) *target = curve;
    if (status == 0) status = made;
  };
  if (scan->m_converter != nullptr) {
    if (!HasCells(scan->m_luminance)) {
      status = kFailed;
    } else {
      make(&scan->m_result.luminance, scan->m_luminance);
    }
  } else {
    bool all = true;
    for (const Accumulator& a : scan->m_accumulators) all = all && HasCells(a);
    if (!all) {
      status = kFailed;
    } else {
      make(&scan->m_result.red, scan->m_accumulators[0]);
      make(&scan->m_result.green, scan->m_accumulators[1]);
      make(&scan->m_result.blue, scan->m_accumulators[2]);
    }
  }
  scan->m_result.topLevel = scan->m_lTopLevel;
  scan->m_result.tag = scan->m_lTag;
  scan->m_converter.reset();
  for (Accumulator& a : scan->m_accumulators) Empty(a);
  Empty(scan->m_luminance);
  return status;
}

int16_t OrvZNoiseScan::GetResult(const OrvZNoiseScan* scan, OrvZNoiseScanResult* result) {
  if (scan == nullptr) return -1;
  if (result == nullptr) return 0;
  const OrvZNoiseScanResult& own = scan->m_result;
  if (own.red.PointCount < 2 && own.green.PointCount < 2 && own.blue.PointCount < 2 && own.luminance.PointCount < 2) {
    return -1;
  }
  result->tag = scan->m_lTag;
  result->topLevel = own.topLevel;
  result->red = own.red;
  result->green = own.green;
  result->blue = own.blue;
  result->luminance = own.luminance;
  return 0;
}
