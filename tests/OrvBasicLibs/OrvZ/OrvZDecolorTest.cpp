#include "OrvBasicLibs/OrvZ/OrvZDecolor.h"

#include "tests/support/FailingAllocator.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

// The image the callbacks of the object under test read and write (plain function pointers carry
// no context).
struct TestImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<std::array<int32_t, 4>> pixels;  // c0, c1, c2, reader result
  std::vector<int32_t> indices;
  std::vector<std::pair<int32_t, int32_t>> reports;
  int32_t failReadAt = -1;   // pixel number whose read fails
  int32_t failWriteAt = -1;  // pixel number whose write fails
  int32_t abortAtReport = -1;
  int32_t reads = 0;
  int32_t writes = 0;
};

TestImage* g_image = nullptr;

int32_t ReadPixel(int32_t x, int32_t y, int32_t* c0, int32_t* c1, int32_t* c2) {
  const int32_t i = y * g_image->width + x;
  ++g_image->reads;
  if (i == g_image->failReadAt) return -3;
  const auto& p = g_image->pixels[i];
  *c0 = p[0];
  *c1 = p[1];
  *c2 = p[2];
  return p[3];
}

int32_t WritePixel(int32_t x, int32_t y, int32_t index) {
  const int32_t i = y * g_image->width + x;
  ++g_image->writes;
  if (i == g_image->failWriteAt) return 1;
  g_image->indices[i] = index;
  return 0;
}

void Progress(int32_t phase, int32_t percent) { g_image->reports.emplace_back(phase, percent); }

int32_t ProgressAbortable(int32_t phase, int32_t percent) {
  g_image->reports.emplace_back(phase, percent);
  if (static_cast<int32_t>(g_image->reports.size()) - 1 == g_image->abortAtReport) return -7;
  return 0;
}

class ImageScope {
 public:
  ImageScope(int32_t width, int32_t height) {
    m_image.width = width;
    m_image.height = height;
    m_image.pixels.assign(static_cast<size_t>(width) * height, {0, 0, 0, 1});
    m_image.indices.assign(static_cast<size_t>(width) * height, -1);
    g_image = &m_image;
  }
  ~ImageScope() { g_image = nullptr; }
  TestImage& operator*() { return m_image; }
  TestImage* operator->() { return &m_image; }
  void Set(int32_t x, int32_t y, int32_t r, int32_t g, int32_t b, int32_t weight = 1) {
    m_image.pixels[static_cast<size_t>(y) * m_image.width + x] = {r, g, b, weight};
  }

 private:
  TestImage m_image;
};

OrvZPixel32 Rgb(int r, int g, int b) {
  return OrvZPixel32{static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r), 0};
}

std::unique_ptr<OrvZDecolor> Make() {
  auto d = std::make_unique<OrvZDecolor>();
  d->SetFunc2(&ReadPixel, &WritePixel, &ProgressAbortable);
  return d;
}

int32_t Dist(const OrvZDecolor& d, const OrvZDecolor::Entry& e, const std::array<int32_t, 4>& p) {
  int32_t sum = 0;
  for (int k = 0; k < 3; ++k) sum += std::abs(e.Color[k] - d.ForwardTable[k][p[k]]);
  return sum;
}

TEST(OrvZDecolorTest, DefaultsAndParameterClamping) {
  OrvZDecolor d;
  EXPECT_EQ(d.Strength, 90);
  EXPECT_EQ(d.Kernel, 2);
  EXPECT_EQ(d.ErrorMode, 0);
  EXPECT_EQ(d.Threshold, 0);
  EXPECT_EQ(d.TransparentIndex, -1);
  EXPECT_EQ(d.QuotaDone, 0);
  for (const auto& e : d.Palette) EXPECT_EQ(e.Kind, OrvZDecolor::KIND_FREE);

  struct Case {
    int32_t in[4];
    int32_t out[4];  // strength, threshold, error mode, kernel
  };
  const Case cases[] = {{{150, -3, 7, 9}, {100, 0, 0, 2}},
                        {{-1, 60, 3, 0}, {0, 50, 3, 0}},
                        {{40, 25, -1, -1}, {40, 25, 0, 2}},
                        {{100, 50, 1, 1}, {100, 50, 1, 1}}};
  for (const Case& c : cases) {
    EXPECT_EQ(d.SetParam(c.in[0], c.in[1], c.in[2], c.in[3]), 0);
    EXPECT_EQ(d.Strength, c.out[0]);
    EXPECT_EQ(d.Threshold, c.out[1]);
    EXPECT_EQ(d.ErrorMode, c.out[2]);
    EXPECT_EQ(d.Kernel, c.out[3]);
  }
}

TEST(OrvZDecolorTest, GammaTablesAndRangeClamping) {
  OrvZDecolor d;
  EXPECT_EQ(d.SetGamma(1.0, 2.2, 1.5, 100, 10000, 1000), 0);
  EXPECT_EQ(d.Range[0], 256);
  EXPECT_EQ(d.Range[1], 4096);
  EXPECT_EQ(d.Range[2], 1000);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(d.ForwardTable[0][i], i);  // gamma 1 over 256 steps: the identity
    EXPECT_EQ(d.InverseTable[0][i], i);
  }
  // The forward table never goes below the 8-bit value, so dark levels stay apart.
  EXPECT_EQ(d.ForwardTable[1][1], 1);
  EXPECT_EQ(d.ForwardTable[1][255], 4095);
  EXPECT_EQ(d.ForwardTable[2][255], 999);
  EXPECT_EQ(d.ForwardTable[2][128], static_cast<int32_t>(std::pow(128 / 255.0, 1.5) * 999 + 0.5));
  EXPECT_EQ(d.InverseTable[1][4095], 255);
  // Each 8-bit level comes back from its internal value.
  for (int k = 0; k < 3; ++k) {
    for (int i = 0; i < 256; ++i) EXPECT_EQ(d.InverseTable[k][d.ForwardTable[k][i]], i) << k << " " << i;
  }
  // Gammas that are not positive numbers still give tables inside the scale.
  d.SetGamma(-2.0, 0.0, std::nan(""), 4096, 4096, 4096);
  for (int k = 0; k < 3; ++k) {
    for (int i = 0; i < 256; ++i) {
      EXPECT_GE(d.ForwardTable[k][i], 0);
      EXPECT_LE(d.ForwardTable[k][i], 4095);
    }
    for (int j = 0; j < 4096; ++j) EXPECT_LE(d.InverseTable[k][j], 255);
  }
}

TEST(OrvZDecolorTest, SetPaletteRefusesBadIndexAndKind) {
  OrvZDecolor d;
  const OrvZPixel32 red = Rgb(255, 0, 0);
  EXPECT_EQ(d.SetPalette(256, &red, 1), ORVZ_DECOLOR_BAD_INDEX);
  EXPECT_EQ(d.SetPalette(-1, &red, 1), ORVZ_DECOLOR_BAD_INDEX);
  for (uint8_t kind : {3, 4, 6, 255}) EXPECT_EQ(d.SetPalette(0, &red, kind), ORVZ_DECOLOR_BAD_KIND) << int(kind);
  EXPECT_EQ(d.Palette[0].Kind, OrvZDecolor::KIND_FREE);
  EXPECT_EQ(d.SetPalette(255, &red, 1), 0);
  EXPECT_EQ(d.Palette[255].Color[0], 4095);
  EXPECT_EQ(d.Palette[255].Color[2], 0);

  OrvZPixel32 out[256];
  EXPECT_EQ(d.GetPalette(out), 256);
  EXPECT_EQ(out[255].r, 255);
  EXPECT_EQ(out[255].g, 0);
  EXPECT_EQ(out[255].a, 0);
  EXPECT_EQ(out[0].r, 0);
}

TEST(OrvZDecolorTest, NearestBeforePreScanFallsBackToTheSeeds) {
  // The constructor leaves the buckets empty, so the search finds the seeds by the full walk.
  OrvZDecolor d;
  const OrvZPixel32 blue = Rgb(0, 0, 255), grey = Rgb(128, 128, 128);
  d.SetPalette(7, &blue, OrvZDecolor::KIND_SEED);
  d.SetPalette(9, &grey, OrvZDecolor::KIND_SEED);
  EXPECT_EQ(d.GetNearest(0, 0, 4095), 7);
  EXPECT_EQ(d.GetNearest(-50, -9, 99999), 7);  // clamped first
  EXPECT_EQ(d.GetNearest(2000, 2000, 2000), 9);
}

TEST(OrvZDecolorTest, ConstructorEmptiesTheBucketsWhateverTheMemoryHeld) {
  alignas(OrvZDecolor) static unsigned char storage[sizeof(OrvZDecolor)];
  std::memset(storage, 0x5A, sizeof storage);
  OrvZDecolor* d = new (storage) OrvZDecolor;
  for (const auto& b : d->Buckets) {
    EXPECT_EQ(b.Head, -1);
    EXPECT_EQ(b.Count, 0u);
  }
  const OrvZPixel32 green = Rgb(0, 255, 0);
  d->SetPalette(200, &green, OrvZDecolor::KIND_SEED);
  EXPECT_EQ(d->GetNearest(0, 4000, 0), 200);
  d->~OrvZDecolor();
}

TEST(OrvZDecolorTest, EmptyOrUnmatchablePaletteGivesIndexZero) {
  OrvZDecolor d;
  EXPECT_EQ(d.GetNearest(100, 200, 300), 0);
  const OrvZPixel32 c = Rgb(10, 20, 30);
  d.SetPalette(3, &c, OrvZDecolor::KIND_RESERVED);
  d.SetPalette(4, &c, OrvZDecolor::KIND_TRANSPARENT);
  d.PreScan();
  EXPECT_EQ(d.TransparentIndex, 4);
  EXPECT_EQ(d.GetNearest(d.ForwardTable[0][10], d.ForwardTable[1][20], d.ForwardTable[2][30]), 0);
}

TEST(OrvZDecolorTest, SeedsOnlyMapEveryPixelToTheNearestSeed) {
  ImageScope image(16, 4);
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 16; ++x) image.Set(x, y, x * 17, y * 80, 255 - x * 13);
  }
  auto d = Make();
  d->SetParam(0, 0, 0, 2);
  const OrvZPixel32 seeds[] = {Rgb(0, 0, 0),   Rgb(255, 255, 255), Rgb(255, 0, 0),
                               Rgb(0, 255, 0), Rgb(0, 0, 255),     Rgb(128, 128, 0)};
  for (int i = 0; i < 6; ++i) d->SetPalette(10 + i * 20, &seeds[i], OrvZDecolor::KIND_SEED);
  ASSERT_EQ(d->PreScan(), 0);
  ASSERT_EQ(d->Decolor(16, 4), 0);
  for (size_t i = 0; i < image->pixels.size(); ++i) {
    int32_t best = -1, bestDistance = 0;
    for (int s = 0; s < 6; ++s) {
      const int32_t dist = Dist(*d, d->Palette[10 + s * 20], image->pixels[i]);
      if (best < 0 || dist < bestDistance) best = 10 + s * 20, bestDistance = dist;
    }
    EXPECT_EQ(image->indices[i], best) << i;
  }
}

TEST(OrvZDecolorTest, ScanChoosesTheImageColoursExactly) {
  // Four colours in four buckets and 256 free entries: each becomes an entry of its own, and the
  // mapped image gives back every pixel's colour.
  const int32_t colours[4][3] = {{200, 30, 30}, {20, 180, 40}, {40, 50, 220}, {250, 250, 250}};
  ImageScope image(8, 8);
  for (int32_t y = 0; y < 8; ++y) {
    for (int32_t x = 0; x < 8; ++x) {
      const int32_t* c = colours[(x / 2 + y) % 4];
      image.Set(x, y, c[0], c[1], c[2]);
    }
  }
  auto d = Make();
  d->SetParam(0, 0, 0, 2);
  ASSERT_EQ(d->PreScan(), 0);
  ASSERT_EQ(d->ScanHist(8, 8), 0);
  ASSERT_EQ(d->Scan(8, 8), 0);
  EXPECT_EQ(d->QuotaDone, 1);
  EXPECT_EQ(d->FreeCount, 256);
  ASSERT_EQ(d->Decolor(8, 8), 0);
  OrvZPixel32 palette[256];
  ASSERT_EQ(d->GetPalette(palette), 256);
  int32_t chosen = 0;
  for (const auto& e : d->Palette) chosen += e.Kind == OrvZDecolor::KIND_CHOSEN;
  EXPECT_EQ(chosen, 4);
  for (size_t i = 0; i < image->pixels.size(); ++i) {
    const OrvZPixel32& p = palette[image->indices[i]];
    EXPECT_EQ(p.r, image->pixels[i][0]) << i;
    EXPECT_EQ(p.g, image->pixels[i][1]) << i;
    EXPECT_EQ(p.b, image->pixels[i][2]) << i;
  }
}

TEST(OrvZDecolorTest, PaletteDivisionFollowsTheCompressedCounts) {
  struct Case {
    int32_t freeEntries;
    std::vector<int32_t> counts;  // pixels per bucket, one bucket each
    std::vector<int32_t> quotas;
  };
  // 1000, 500, 10, 5, 1 compress to 125, 77, 5, 3, 1 (total 211): two entries by share, the third
  // to the most populated bucket without one. 100, 100 compress to 25, 25: one each by share, and
  // the spare one to the first of the two in storage order (bucket 5 before bucket 7; the last in
  // the order gets none).
  const Case cases[] = {{3, {1000, 500, 10, 5, 1}, {1, 1, 1, 0, 0}}, {3, {100, 100}, {1, 2}}};
  const int32_t levels[5] = {255, 200, 128, 90, 0};  // blue in buckets 7, 5, 2, 1, 0
  for (const Case& c : cases) {
    const int32_t n = static_cast<int32_t>(c.counts.size());
    ImageScope image(n, 1);
    for (int32_t i = 0; i < n; ++i) image.Set(i, 0, 0, 0, levels[i], c.counts[i]);
    auto d = Make();
    const OrvZPixel32 black = Rgb(0, 0, 0);
    for (int32_t i = c.freeEntries; i < 256; ++i) d->SetPalette(i, &black, OrvZDecolor::KIND_RESERVED);
    d->PreScan();
    ASSERT_EQ(d->ScanHist(n, 1), 0);
    ASSERT_EQ(d->Scan(n, 1), 0);
    EXPECT_EQ(d->FreeCount, c.freeEntries);
    for (int32_t i = 0; i < n; ++i) {
      const int32_t bucket = d->ForwardTable[2][levels[i]] * 8 / 4096;
      EXPECT_EQ(d->Buckets[bucket].Quota, c.quotas[i]) << "bucket " << i;
    }
  }
}

TEST(OrvZDecolorTest, OneBucketImageFillsAndCompactsItsQuota) {
  // 1024 distinct dark colours, all in bucket 0 (internal values below 512): the bucket gets every
  // free entry, and once they are used the bucket merges its closest colours to make room.
  ImageScope image(32, 32);
  for (int32_t y = 0; y < 32; ++y) {
    for (int32_t x = 0; x < 32; ++x) image.Set(x, y, x * 2, y * 2, (x + y) % 60);
  }
  auto d = Make();
  d->SetParam(0, 0, 0, 2);
  d->PreScan();
  ASSERT_EQ(d->ScanHist(32, 32), 0);
  ASSERT_EQ(d->Scan(32, 32), 0);
  EXPECT_EQ(d->Buckets[0].Quota, 256);
  EXPECT_GT(d->Buckets[0].Tolerance, 0);
  int32_t linked = 0;
  for (int32_t i = d->Buckets[0].Head; i >= 0 && linked <= 256; i = d->Palette[i].Next) ++linked;
  EXPECT_EQ(linked, 256);
  ASSERT_EQ(d->Decolor(32, 32), 0);
  for (size_t i = 0; i < image->pixels.size(); ++i) {
    const auto& e = d->Palette[image->indices[i]];
    EXPECT_TRUE(e.Kind == OrvZDecolor::KIND_CHOSEN || e.Kind == OrvZDecolor::KIND_RELEASED) << i;
  }
}

TEST(OrvZDecolorTest, WeightZeroCountsNothingButIsMapped) {
  ImageScope image(2, 1);
  image.Set(0, 0, 255, 0, 0, 0);
  image.Set(1, 0, 0, 0, 255, 1);
  auto d = Make();
  d->SetParam(0, 0, 0, 2);
  d->PreScan();
  ASSERT_EQ(d->ScanHist(2, 1), 0);
  EXPECT_EQ(d->Buckets[7 * 64].Count, 0u);
  EXPECT_EQ(d->Buckets[7].Count, 1u);
  ASSERT_EQ(d->Scan(2, 1), 0);
  ASSERT_EQ(d->Decolor(2, 1), 0);
  EXPECT_GE(image->indices[0], 0);
  EXPECT_GE(image->indices[1], 0);
}

TEST(OrvZDecolorTest, TransparentPixelsTakeTheTransparentEntryOrPassNoError) {
  // Seeds black and white on a linear scale; the left pixel (110) maps to black with an error of
  // about 1767 per channel, half of which (kernel 0) lifts the right pixel (100 -> 1606) past the
  // middle to white. A transparent-marked left pixel passes nothing on.
  struct Case {
    int32_t leftWeight;
    bool transparentEntry;
    int32_t left;
    int32_t right;
  };
  const Case cases[] = {
      {1, false, 0, 1}, {OrvZDecolor::TRANSPARENT_WEIGHT, false, 0, 0}, {OrvZDecolor::TRANSPARENT_WEIGHT, true, 5, 0}};
  for (const Case& c : cases) {
    ImageScope image(2, 1);
    image.Set(0, 0, 110, 110, 110, c.leftWeight);
    image.Set(1, 0, 100, 100, 100, 1);
    auto d = Make();
    d->SetGamma(1.0, 1.0, 1.0, 4096, 4096, 4096);
    d->SetParam(100, 0, 0, 0);
    const OrvZPixel32 black = Rgb(0, 0, 0), white = Rgb(255, 255, 255);
    d->SetPalette(0, &black, OrvZDecolor::KIND_SEED);
    d->SetPalette(1, &white, OrvZDecolor::KIND_SEED);
    if (c.transparentEntry) d->SetPalette(5, &black, OrvZDecolor::KIND_TRANSPARENT);
    d->PreScan();
    ASSERT_EQ(d->Decolor(2, 1), 0);
    EXPECT_EQ(image->indices[0], c.left) << c.leftWeight << " " << c.transparentEntry;
    EXPECT_EQ(image->indices[1], c.right) << c.leftWeight << " " << c.transparentEntry;
  }
}

TEST(OrvZDecolorTest, ErrorIsMeasuredAgainstTheChosenDisplayDepth) {
  // Seed grey 31 and white. Grey 31 shown at 12 bits is 16 (error 241 per channel), at 15 bits 24
  // (113), at 16 bits 24, 28, 24 (113, 48, 113); half goes right (kernel 0) onto grey 140 (2248),
  // whose nearest entry then changes from the grey (distance to grey 1750 a channel) to white.
  const int32_t expectedRight[4] = {2, 2, 1, 1};  // by error mode 0..3: 2 grey, 1 white
  for (int32_t mode = 0; mode < 4; ++mode) {
    ImageScope image(2, 1);
    image.Set(0, 0, 31, 31, 31);
    image.Set(1, 0, 140, 140, 140);
    auto d = Make();
    d->SetGamma(1.0, 1.0, 1.0, 4096, 4096, 4096);
    d->SetParam(100, 0, mode, 0);
    const OrvZPixel32 grey = Rgb(31, 31, 31), white = Rgb(255, 255, 255);
    d->SetPalette(2, &grey, OrvZDecolor::KIND_SEED);
    d->SetPalette(1, &white, OrvZDecolor::KIND_SEED);
    d->PreScan();
    ASSERT_EQ(d->Decolor(2, 1), 0);
    EXPECT_EQ(image->indices[0], 2) << mode;
    EXPECT_EQ(image->indices[1], expectedRight[mode]) << mode;
  }
}

TEST(OrvZDecolorTest, DiffusionKeepsTheMeanOfAFlatGrey) {
  for (int32_t kernel = 0; kernel < 3; ++kernel) {
    ImageScope image(32, 32);
    for (int32_t y = 0; y < 32; ++y) {
      for (int32_t x = 0; x < 32; ++x) image.Set(x, y, 64, 64, 64);
    }
    auto d = Make();
    d->SetGamma(1.0, 1.0, 1.0, 4096, 4096, 4096);
    d->SetParam(100, 0, 0, kernel);
    const OrvZPixel32 black = Rgb(0, 0, 0), white = Rgb(255, 255, 255);
    d->SetPalette(0, &black, OrvZDecolor::KIND_SEED);
    d->SetPalette(1, &white, OrvZDecolor::KIND_SEED);
    d->PreScan();
    ASSERT_EQ(d->Decolor(32, 32), 0);
    int32_t whites = 0;
    for (int32_t index : image->indices) whites += index == 1;
    // 64 / 255 of 1024 pixels is 257.
    EXPECT_NEAR(whites, 257, 20) << "kernel " << kernel;

    // Strength 0 maps without dithering whatever the kernel: all black.
    d->SetParam(0, 0, 0, kernel);
    ASSERT_EQ(d->Decolor(32, 32), 0);
    for (int32_t index : image->indices) EXPECT_EQ(index, 0);
  }
}

TEST(OrvZDecolorTest, CallbackFailures) {
  for (int32_t strength : {0, 90}) {
    ImageScope image(4, 3);
    OrvZDecolor bare;
    EXPECT_EQ(bare.ScanHist(4, 3), ORVZ_DECOLOR_NO_CALLBACK);
    EXPECT_EQ(bare.Scan(4, 3), ORVZ_DECOLOR_NO_CALLBACK);
    EXPECT_EQ(bare.Decolor(4, 3), ORVZ_DECOLOR_NO_CALLBACK);
    bare.SetFunc(&ReadPixel, nullptr, nullptr);
    EXPECT_EQ(bare.Decolor(4, 3), ORVZ_DECOLOR_NO_CALLBACK);
    EXPECT_EQ(image->reads, 0);

    auto d = Make();
    d->SetParam(strength, 0, 0, 2);
    d->PreScan();
    image->failReadAt = 6;
    EXPECT_EQ(d->ScanHist(4, 3), ORVZ_DECOLOR_READ_FAILED);
    EXPECT_EQ(d->Scan(4, 3), ORVZ_DECOLOR_READ_FAILED);
    EXPECT_EQ(d->Decolor(4, 3), ORVZ_DECOLOR_READ_FAILED);
    image->failReadAt = -1;
    image->failWriteAt = 5;
    image->writes = 0;
    EXPECT_EQ(d->Decolor(4, 3), ORVZ_DECOLOR_WRITE_FAILED);
    EXPECT_EQ(image->writes, 6);
  }
}

TEST(OrvZDecolorTest, ReaderValuesOutsideAByteAreClamped) {
  ImageScope image(2, 1);
  image.Set(0, 0, 400, -20, 100000);
  image.Set(1, 0, 255, 0, 255);
  auto d = Make();
  d->SetParam(0, 0, 0, 2);
  d->PreScan();
  ASSERT_EQ(d->ScanHist(2, 1), 0);
  EXPECT_EQ(d->Buckets[7 * 64 + 7].Count, 2u);
  ASSERT_EQ(d->Scan(2, 1), 0);
  ASSERT_EQ(d->Decolor(2, 1), 0);
  EXPECT_EQ(image->indices[0], image->indices[1]);
}

TEST(OrvZDecolorTest, ProgressReportsAndAborts) {
  ImageScope image(3, 2);
  auto d = Make();
  d->PreScan();
  ASSERT_EQ(d->ScanHist(3, 2), 0);
  const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 0}, {0, 0}, {0, 50}, {0, 100}};
  EXPECT_EQ(image->reports, expected);

  // An abort at the first row's report of each phase stops after that row; the status is the
  // callback's.
  for (int32_t strength : {0, 90}) {
    d->SetParam(strength, 0, 0, 2);
    image->reports.clear();
    image->abortAtReport = 1;
    image->writes = 0;
    EXPECT_EQ(d->Decolor(3, 2), -7);
    EXPECT_EQ(image->writes, 3);
  }
  image->reports.clear();
  image->reads = 0;
  EXPECT_EQ(d->Scan(3, 2), -7);
  EXPECT_EQ(image->reads, 3);
  EXPECT_EQ(d->QuotaDone, 1);

  // An abort at the opening report reads nothing.
  image->reports.clear();
  image->abortAtReport = 0;
  image->reads = 0;
  EXPECT_EQ(d->ScanHist(3, 2), -7);
  EXPECT_EQ(image->reads, 0);

  // With both callbacks set only the plain one is called, and nothing aborts.
  d->SetFunc(&ReadPixel, &WritePixel, &Progress);
  image->reports.clear();
  EXPECT_EQ(d->Decolor(3, 2), 0);
  EXPECT_EQ(image->reports.size(), 4u);
}

TEST(OrvZDecolorTest, ShortMemoryForTheRowBufferFails) {
  ImageScope image(3, 2);
  auto d = Make();
  d->PreScan();
  orvtest::FailingAllocator refuse(-1);
  EXPECT_EQ(d->Decolor(3, 2), -1);
  EXPECT_EQ(image->writes, 0);
}

}  // namespace
