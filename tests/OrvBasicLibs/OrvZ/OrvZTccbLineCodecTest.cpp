#include "OrvBasicLibs/OrvZ/OrvZTccbLineCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes PackLine(const Bytes& pixels) {
  const int32_t n = static_cast<int32_t>(pixels.size() / 4);
  Bytes out(pixels.size() + 1);
  out.resize(static_cast<size_t>(OrvZTccbPackLine(pixels.data(), out.data(), n)));
  return out;
}

Bytes PackAlpha(const Bytes& pixels) {
  const int32_t n = static_cast<int32_t>(pixels.size() / 4);
  Bytes out(static_cast<size_t>(n) + 1);
  out.resize(static_cast<size_t>(OrvZTccbPackAlpha(pixels.data(), out.data(), n)));
  return out;
}

// n pixels whose alpha bytes are `alpha` and whose colour bytes are 0.
Bytes AlphaPixels(const std::vector<int32_t>& alpha) {
  Bytes pixels(alpha.size() * 4, 0);
  for (size_t i = 0; i < alpha.size(); ++i) pixels[i * 4 + 3] = static_cast<uint8_t>(alpha[i]);
  return pixels;
}

enum class Content { Smooth, Photo, Noise };

// Smooth: slow gradients; photo-like: gradients with small noise and flat stretches; noise: random.
Bytes MakeLine(Content content, int32_t n, std::mt19937& rng) {
  Bytes p(static_cast<size_t>(n) * 4);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> small(-3, 3);
  double phase = byte(rng);
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t k = 0; k < 4; ++k) {
      int v = 0;
      switch (content) {
        case Content::Smooth:
          v = static_cast<int>(128 + 100 * std::sin((i + phase * (k + 1)) / 97.0));
          break;
        case Content::Photo:
          v = k == 3 ? 255
                     : static_cast<int>(120 + 60 * std::sin((i + phase) / 40.0 + k) +
                                        ((i / 50) % 3 == 0 ? 0 : small(rng)));
          break;
        case Content::Noise:
          v = byte(rng);
          break;
      }
      p[static_cast<size_t>(i) * 4 + static_cast<size_t>(k)] = static_cast<uint8_t>(v);
    }
  }
  return p;
}

TEST(OrvZTccbLineCodecTest, FlatLineOfHundredPixelsIsTwentyOneBytes) {
  Bytes pixels;
  for (int i = 0; i < 100; ++i) pixels.insert(pixels.end(), {0x11, 0x22, 0x33, 0x44});
  const Bytes packed = PackLine(pixels);
  ASSERT_EQ(packed.size(), 21u);
  EXPECT_EQ(packed[0], 1);
  // Channel sections in the order 2, 1, 0, 3, each starting with the channel's first value.
  EXPECT_EQ(packed[1], 0x33);
  EXPECT_EQ(packed[6], 0x22);
  EXPECT_EQ(packed[11], 0x11);
  EXPECT_EQ(packed[16], 0x44);
  Bytes back(pixels.size(), 0);
  EXPECT_EQ(OrvZTccbUnpackLine(back.data(), packed.data(), 100, 21), 21);
  EXPECT_EQ(back, pixels);
}

TEST(OrvZTccbLineCodecTest, TwoPixelsCodeOneDeltaPerChannel) {
  // Hand-made coded stream: channel 2 from 10 by +1 (1001), channel 1 from 20 by -1 (1010),
  // channel 0 from 30 by 0 (011), channel 3 from 40 by +2 (0001).
  const Bytes stream = {1, 10, 0x90, 20, 0xA0, 30, 0x60, 40, 0x10};
  Bytes pixels(8, 0xEE);
  EXPECT_EQ(OrvZTccbUnpackLine(pixels.data(), stream.data(), 2, static_cast<int32_t>(stream.size())), 9);
  EXPECT_EQ(pixels, (Bytes{30, 20, 10, 40, 30, 19, 11, 42}));
  // The coder itself never gains on two pixels: one raw byte per channel plus a code is not less
  // than the raw size, so it stores them.
  const Bytes packed = PackLine(pixels);
  EXPECT_EQ(packed.size(), 9u);
  EXPECT_EQ(packed[0], 0);
}

TEST(OrvZTccbLineCodecTest, FixedCodesDecodeToTheirDeltas) {
  struct Case {
    int32_t delta;
    uint32_t value;
    int32_t length;
  };
  const Case cases[] = {{0, 0x3, 3},   {1, 0x9, 4},  {-1, 0xA, 4},  {2, 0x1, 4}, {-2, 0x2, 4}, {3, 0x1F, 5},
                        {-3, 0x1E, 5}, {4, 0x1A, 5}, {-4, 0x1B, 5}, {5, 0x7, 5}, {-5, 0x8, 5}};
  for (const Case& c : cases) {
    const uint32_t bits = c.value << (16 - c.length);
    const Bytes stream = {1, 100, static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits)};
    Bytes pixels(8, 0);
    const int32_t used = OrvZTccbUnpackAlpha(pixels.data(), stream.data(), 2, 4);
    EXPECT_EQ(used, c.length <= 8 ? 3 : 4) << c.delta;
    EXPECT_EQ(pixels[3], 100);
    EXPECT_EQ(pixels[7], static_cast<uint8_t>(100 + c.delta)) << c.delta;
  }
}

TEST(OrvZTccbLineCodecTest, EscapeRepeatsTheLastDelta) {
  // +1 (1001), escape (0011010110), symbol 0 (011): one pixel, then 0 + 8 more, all +1.
  // Bits 1001 0011 0101 1001 1000 0000.
  const Bytes stream = {1, 50, 0x93, 0x59, 0x80};
  Bytes pixels(10 * 4, 0);
  EXPECT_EQ(OrvZTccbUnpackAlpha(pixels.data(), stream.data(), 10, 5), 5);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(pixels[static_cast<size_t>(i) * 4 + 3], 50 + i);
}

TEST(OrvZTccbLineCodecTest, EightEqualDeltasAreCodedOneByOneNineAsARun) {
  // Ten pixels: deltas d1..d8 may form a run, d9 is always coded alone: nine codes of 0.
  const Bytes eight = PackAlpha(AlphaPixels(std::vector<int32_t>(10, 7)));
  EXPECT_EQ(eight, (Bytes{1, 7, 0x6D, 0xB6, 0xDB, 0x60}));
  // Eleven pixels: d1..d9 is a run of nine: code(0), escape, code(9 - 9), then d10 alone.
  const Bytes nine = PackAlpha(AlphaPixels(std::vector<int32_t>(11, 7)));
  EXPECT_EQ(nine, (Bytes{1, 7, 0x66, 0xB3, 0x60}));
  Bytes back(11 * 4, 0);
  EXPECT_EQ(OrvZTccbUnpackAlpha(back.data(), nine.data(), 11, static_cast<int32_t>(nine.size())), 5);
  EXPECT_EQ(back, AlphaPixels(std::vector<int32_t>(11, 7)));
}

TEST(OrvZTccbLineCodecTest, RunsReachTwoHundredSixtyFourDeltas) {
  // A ramp of equal non-zero deltas; runs longer than 264 are split.
  for (int32_t n : {266, 267, 530, 531, 4096}) {
    std::vector<int32_t> alpha(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) alpha[static_cast<size_t>(i)] = (3 * i) & 0xFF;
    const Bytes pixels = AlphaPixels(alpha);
    const Bytes packed = PackAlpha(pixels);
    // Each run costs code(+3) + escape + parameter: under 4 bytes per 264 pixels.
    EXPECT_LE(packed.size(), 2u + 4u * static_cast<size_t>(n / 264 + 1)) << n;
    Bytes back(pixels.size(), 0);
    EXPECT_EQ(OrvZTccbUnpackAlpha(back.data(), packed.data(), n, static_cast<int32_t>(packed.size())),
              static_cast<int32_t>(packed.size()));
    EXPECT_EQ(back, pixels) << n;
  }
  // One run of 264 and the last delta: code(0), escape, code(255 = -1), code(0) = 20 bits.
  EXPECT_EQ(PackAlpha(AlphaPixels(std::vector<int32_t>(266, 9))).size(), 5u);
}

TEST(OrvZTccbLineCodecTest, CodeLengthsFollowTheDeltaSize) {
  // Alpha deltas alternate d and 0, so no runs form: 400 codes of d and 400 of 0 (3 bits each).
  const struct {
    int32_t delta;
    int32_t length;
  } cases[] = {{1, 4},   {2, 4},   {-1, 4},  {-2, 4},   {3, 5},    {5, 5},   {-5, 5},   {6, 6},    {9, 6},    {-9, 6},
               {10, 7},  {16, 7},  {-16, 7}, {17, 8},   {22, 8},   {-17, 8}, {-24, 8},  {23, 9},   {35, 9},   {-25, 9},
               {-35, 9}, {36, 10}, {44, 10}, {-36, 10}, {-47, 10}, {45, 11}, {127, 11}, {-48, 11}, {-128, 11}};
  for (const auto& c : cases) {
    std::vector<int32_t> alpha(801);
    int32_t v = 0;
    for (size_t i = 1; i < alpha.size(); ++i) {
      if (i % 2 == 1) v += c.delta;
      alpha[i] = v & 0xFF;
    }
    const Bytes packed = PackAlpha(AlphaPixels(alpha));
    const int32_t bits = 400 * c.length + 400 * 3;
    EXPECT_EQ(static_cast<int32_t>(packed.size()), 2 + (bits + 7) / 8) << c.delta;
  }
}

TEST(OrvZTccbLineCodecTest, RandomBytesAreStored) {
  std::mt19937 rng(5);
  const Bytes pixels = MakeLine(Content::Noise, 300, rng);
  const Bytes packed = PackLine(pixels);
  ASSERT_EQ(packed.size(), 300u * 4 + 1);
  EXPECT_EQ(packed[0], 0);
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), packed.begin() + 1));
  const Bytes alpha = PackAlpha(pixels);
  ASSERT_EQ(alpha.size(), 301u);
  EXPECT_EQ(alpha[0], 0);
  for (size_t i = 0; i < 300; ++i) EXPECT_EQ(alpha[i + 1], pixels[i * 4 + 3]);
}

TEST(OrvZTccbLineCodecTest, RandomLinesRoundTrip) {
  std::mt19937 rng(11);
  std::vector<int32_t> sizes;
  for (int32_t n = 1; n <= 300; ++n) sizes.push_back(n);
  for (int32_t n = 301; n < 4096; n += 37) sizes.push_back(n);
  sizes.push_back(4096);
  for (Content content : {Content::Smooth, Content::Photo, Content::Noise}) {
    for (int32_t n : sizes) {
      const Bytes pixels = MakeLine(content, n, rng);
      const Bytes packed = PackLine(pixels);
      ASSERT_LE(packed.size(), pixels.size() + 1);
      // The exact size on the heap, so that a write past the last pixel is caught by the sanitizer.
      auto back = std::make_unique<uint8_t[]>(pixels.size());
      ASSERT_EQ(OrvZTccbUnpackLine(back.get(), packed.data(), n, static_cast<int32_t>(packed.size())),
                static_cast<int32_t>(packed.size()))
          << n;
      ASSERT_TRUE(std::equal(pixels.begin(), pixels.end(), back.get())) << n;

      const Bytes alpha = PackAlpha(pixels);
      ASSERT_LE(alpha.size(), static_cast<size_t>(n) + 1);
      Bytes colour(pixels.size(), 0x5A);
      ASSERT_EQ(OrvZTccbUnpackAlpha(colour.data(), alpha.data(), n, static_cast<int32_t>(alpha.size())),
                static_cast<int32_t>(alpha.size()));
      for (int32_t i = 0; i < n; ++i) {
        const size_t p = static_cast<size_t>(i) * 4;
        ASSERT_EQ(colour[p + 3], pixels[p + 3]);
        ASSERT_EQ(colour[p], 0x5A);  // the colour bytes stay
      }
    }
  }
  // Smooth content must actually compress.
  const Bytes smooth = MakeLine(Content::Smooth, 1024, rng);
  EXPECT_LT(PackLine(smooth).size(), smooth.size() / 2);
}

TEST(OrvZTccbLineCodecTest, DamagedStreamsNeverWritePastTheLastPixel) {
  std::mt19937 rng(23);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 3000; ++round) {
    const int32_t n = 2 + round % 200;
    const Bytes pixels = MakeLine(round % 2 ? Content::Smooth : Content::Photo, n, rng);
    Bytes packed = round % 3 ? PackLine(pixels) : PackAlpha(pixels);
    // Damage: change some bytes (the flag too now and then) and sometimes cut the stream.
    const int changes = 1 + round % 4;
    for (int c = 0; c < changes; ++c)
      packed[static_cast<size_t>(byte(rng)) % packed.size()] = static_cast<uint8_t>(byte(rng));
    if (round % 5 == 0) packed.resize(1 + packed.size() / 2);
    auto source = std::make_unique<uint8_t[]>(packed.size());
    std::copy(packed.begin(), packed.end(), source.get());
    auto out = std::make_unique<uint8_t[]>(static_cast<size_t>(n) * 4);
    const int32_t available = static_cast<int32_t>(packed.size());
    const int32_t used = round % 3 ? OrvZTccbUnpackLine(out.get(), source.get(), n, available)
                                   : OrvZTccbUnpackAlpha(out.get(), source.get(), n, available);
    EXPECT_TRUE(used == -1 || (used >= 1 && used <= available)) << used;
  }
}

TEST(OrvZTccbLineCodecTest, MalformedStreamsAreRefused) {
  Bytes out(10 * 4, 0);
  // A run of 0 + 8 pixels after the first delta passes pixel 4 of a 5-pixel line.
  const Bytes run = {1, 50, 0x93, 0x59, 0x80};
  EXPECT_EQ(OrvZTccbUnpackAlpha(out.data(), run.data(), 5, 5), -1);
  // Unknown flag, stored form longer than the bytes at hand, coded bits past the end.
  const Bytes flag = {2, 0, 0, 0, 0};
  EXPECT_EQ(OrvZTccbUnpackAlpha(out.data(), flag.data(), 4, 5), -1);
  const Bytes stored = {0, 1, 2, 3};
  EXPECT_EQ(OrvZTccbUnpackAlpha(out.data(), stored.data(), 4, 4), -1);
  EXPECT_EQ(OrvZTccbUnpackAlpha(out.data(), run.data(), 10, 3), -1);
  EXPECT_EQ(OrvZTccbUnpackLine(out.data(), run.data(), 10, 0), -1);
}

}  // namespace
