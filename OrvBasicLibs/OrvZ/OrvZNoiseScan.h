// Measures the noise of a sensor while a RAW image is read line by line: in flat places of the
// Bayer mosaic it collects, per colour, how far values scatter around their local level, grouped by
// level (128 bins that grow like the square root of the level, as shot noise does) and by how flat
// the neighbourhood is (16 classes). Finish turns the sums into noise curves (deviation against
// level), from which OrvZNoiseCalc fits the noise model of the noise reduction.
//
// Why it is shaped as it is:
// - Five lines are kept, because a red or blue sample is judged by its same-colour neighbours two
//   lines up and down; the line in the middle of the window is the one scanned.
// - Only flat neighbourhoods below the clip level count, so that image detail and clipped
//   highlights do not pass for noise. Flatter classes are used first when a curve point is made.
// - A curve point needs 1024 samples; bins and classes are pooled until it has them.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZBuffer2D.h"
#include "OrvBasicLibs/OrvZ/OrvZBufferINT16U.h"
#include "OrvBasicLibs/OrvZ/OrvZCnvPolyLine.h"

#include <cstdint>
#include <memory>

class OrvZColorLCC;

// One accumulator cell.
struct OrvZNoiseScanElement {
  int64_t sum1 = 0;   // sum of (value - black level)
  int64_t sum2 = 0;   // sum of (value - local level)
  int64_t sum3 = 0;   // sum of (value - local level)^2
  int32_t count = 0;  // samples
};

// What a scan gives back: the caller's tag, the top level and the four noise curves.
struct OrvZNoiseScanResult {
  int32_t tag = 0;
  int32_t topLevel = 0;
  OrvZCnvPolyLine red;
  OrvZCnvPolyLine green;
  OrvZCnvPolyLine blue;
  OrvZCnvPolyLine luminance;
};

class OrvZNoiseScan {
 public:
  static constexpr int32_t LEVEL_BINS = 128;
  static constexpr int32_t CLASSES = 16;
  static constexpr int32_t WINDOW = 5;
  static constexpr int32_t MIN_SAMPLES = 1024;
  using Accumulator = OrvZBuffer2D<OrvZNoiseScanElement>;

  OrvZNoiseScan();
  ~OrvZNoiseScan();
  OrvZNoiseScan(const OrvZNoiseScan&) = delete;
  OrvZNoiseScan& operator=(const OrvZNoiseScan&) = delete;

  // Starts a scan of lines of `samplesPerLine` samples. `white` gives the top level (the smallest of
  // its channels, or with a converter its luminance); the black levels are those of red, green on
  // red rows, green on blue rows and blue; `pattern` (0..3) the colour of the first line's first
  // two samples: 0 red, green; 1 green, red; 2 green, blue; 3 blue, green. With a converter the
  // scan keeps a copy and one luminance accumulator. 0, or 0xFFFF when a buffer cannot be had.
  static int16_t Setup(OrvZNoiseScan* scan, int32_t samplesPerLine, int32_t bytesPerSample, const uint16_t white[3],
                       int32_t blackRed, int32_t blackGreenRed, int32_t blackGreenBlue, int32_t blackBlue, int32_t tag,
                       const OrvZColorLCC* converter, int32_t pattern);
  // Takes the next image line (samplesPerLine 16-bit samples) and, from the fifth line on, adds
  // the statistics of the window's middle line. 0; 0xFFFF for no line or scan, samples other than
  // 2 bytes, missing tables or colour accumulators, or a pattern other than the four 2 x 2 phases
  // (such lines are still counted).
  static int16_t ScanLineBayer(OrvZNoiseScan* scan, const uint16_t* line);
  // Turns the accumulators into the noise curves of the result and empties them. 0, or the first
  // failure (0xFFFF for missing accumulators, -1 for a curve without points).
  static int16_t Finish(OrvZNoiseScan* scan);
  // Copies the tag, the top level and the four curves into `result`. 0 (also without a result);
  // -1 when no curve has two points.
  static int16_t GetResult(const OrvZNoiseScan* scan, OrvZNoiseScanResult* result);
  // The curve (mean level, deviation) of one accumulator: per level bin the flattest class alone
  // when it has `minimum` samples, else classes and following bins pooled in rounds until it has.
  // 0, or -1 when no point was made (the curve is then empty).
  static int16_t MakeUpNoiseCurve(OrvZCnvPolyLine* curve, const Accumulator& accumulator, int32_t minimum);

  int32_t m_lSamplesPerLine = 0;
  int32_t m_lBytesPerSample = 0;
  int32_t m_lTopLevel = 0;
  int32_t m_lClipLevel = 0;
  int32_t m_lBlack[4] = {0, 0, 0, 0};  // red, green on red rows, green on blue rows, blue
  int32_t m_lPattern = 0;
  int32_t m_lTag = 0;
  int32_t m_lLines = 0;
  OrvZBuffer<uint16_t> m_window;  // WINDOW lines, oldest first from m_lOldest
  int32_t m_lOldest = 0;
  OrvZBuffer<uint8_t> m_classTable;  // its length is the flatness limit
  OrvZBufferINT16U m_levelTable;     // level to level bin
  Accumulator m_accumulators[3];     // red, green, blue
  Accumulator m_luminance;           // luminance mode only
  std::unique_ptr<OrvZColorLCC> m_converter;
  OrvZNoiseScanResult m_result;

 private:
  const uint16_t* WindowLine(int32_t age) const;  // 0 the oldest .. 4 the newest
};
