#include "OrvBasicLibs/OrvZ/OrvZAddNoise.h"

#include "OrvBasicLibs/OrvZ/OrvZBase.h"
#include "OrvBasicLibs/OrvZ/OrvZCacheMan.h"
#include "OrvBasicLibs/OrvZ/OrvZFilterObject1D.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXRecursiveLocker.h"
#include "platform/CrtRand.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

constexpr double kE = 2.718281828459045;
constexpr double kTwoPi = 6.283185307179586;

bool IsZero(const OrvZCacheManKey& key) { return key.m_key1.m_ulKey == 0 && key.m_key2.m_ulKey == 0; }

int16_t Saturate16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767)); }

void EmptyPattern(OrvZNoisePattern& p) {
  p.m_rows.DeleteFunc();
  p.m_lWidth = 0;
  p.m_lHeight = 0;
  p.m_key = OrvZCacheManKey();
}

int16_t& At(OrvZNoisePattern& p, int32_t x, int32_t y) { return p.m_rows.m_pData[y].m_pData[x]; }
int16_t At(const OrvZNoisePattern& p, int32_t x, int32_t y) { return p.m_rows.m_pData[y].m_pData[x]; }

// The process-wide pattern cache, limited to 8 patterns from its first use on.
OrvZCacheMan<OrvZNoisePattern>& PatternCache() {
  static OrvZCacheMan<OrvZNoisePattern>* cache = [] {
    static OrvZCacheMan<OrvZNoisePattern> instance;
    instance.SetMaxCount(OrvZAddNoise::PATTERN_CACHE_LIMIT);
    return &instance;
  }();
  return *cache;
}

// The lock of the seeding, the Gaussian pair state and the filling of noise tiles.
OrvZSemaphoreX& NoiseLock() {
  static OrvZSemaphoreX lock;
  return lock;
}

struct GaussianPair {
  bool drawNew = true;
  double kept = 0.0;
};
GaussianPair& PairState() {
  static GaussianPair pair;
  return pair;
}

// Runs `compute` into `destination` through the pattern cache under `result` (see the header): a
// hit is copied, a miss is computed and stored, a busy or failed entry is computed privately. A
// zero `source` key bypasses the cache. The destination carries `result` only when the cache
// holds the same pattern under it.
template <class Compute>
int16_t ThroughCache(const OrvZCacheManKey& source, const OrvZCacheManKey& result, OrvZNoisePattern* destination,
                     Compute compute) {
  auto computePrivately = [&] {
    const int16_t status = compute();
    destination->m_key = OrvZCacheManKey();
    return status;
  };
  if (IsZero(source) || IsZero(result)) return computePrivately();

  OrvZCacheMan<OrvZNoisePattern>& cache = PatternCache();
  OrvZObjContainer<OrvZNoisePattern> container;
  OrvZObjAccessor accessor;
  const int16_t found = cache.SearchOrAdd(result, container, &accessor, true, true);
  if (found == 0) {
    const OrvZNoisePattern* cached = accessor.Get<OrvZNoisePattern>();
    if (cached != nullptr && cached->m_lWidth > 0 && cached->m_lHeight > 0 && cached->m_key == result) {
      *destination = *cached;
      return 0;
    }
    accessor.Reset();
    container.SetContents(nullptr, 0);
    return computePrivately();
  }
  if (found != ORVZ_CACHEMAN_CREATED || accessor.Get<OrvZNoisePattern>() == nullptr) {
    accessor.Reset();
    container.SetContents(nullptr, 0);
    return computePrivately();
  }
  const int16_t status = compute();
  if (status == 0 && destination->m_lWidth > 0 && destination->m_lHeight > 0) {
    destination->m_key = result;
    *accessor.Get<OrvZNoisePattern>() = *destination;
    accessor.Reset();
    return 0;
  }
  // The reserved pattern is empty: it takes the zero key (never looked up) while still locked, so
  // no thread finds it, and then leaves the cache.
  const OrvZCacheManKey none;
  cache.ChangeKey(result, none);
  accessor.Reset();
  container.SetContents(nullptr, 0);
  while (cache.DelNoWait(none) == 1) OrvZSleep(0);
  destination->m_key = OrvZCacheManKey();
  return status != 0 ? status : -1;
}

int32_t PositiveMod(int32_t v, int32_t m) {
  const int32_t r = v % m;
  return r < 0 ? r + m : r;
}

}  // namespace

int16_t OrvZAddNoise::BlurPattern(OrvZNoisePattern* pattern, int32_t width, int32_t height, double sigma) {
  if (pattern == nullptr || width <= 0 || height <= 0) return -1;
  if (pattern->m_lWidth < width || pattern->m_lHeight < height) return -1;
  OrvZCacheManKey key = pattern->m_key;
  const OrvZCacheManKey source = key;
  key.Add(static_cast<uint32_t>(width));
  key.Add(static_cast<uint32_t>(height));
  key.AddDouble(sigma);
  key.Add(2);
  return ThroughCache(source, key, pattern, [&]() -> int16_t {
    OrvZFilterObject1D filter;
    const int16_t made = filter.MakeUpGaussian(sigma, -1, 0.005, kE, false);
    if (made != 0) return made;
    const int32_t n = filter.GetSize();
    const int32_t h = n / 2;
    const int32_t centre = filter.m_lCentre;
    if (h <= 0 || centre - h < 0 || centre + h >= n) return -1;
    std::vector<int64_t> taps(static_cast<size_t>(h) + 1);
    for (int32_t j = 0; j <= h; ++j) taps[j] = filter.m_coef.m_pData[centre + j];

    // Horizontal pass over the rows with their periodic border, then the vertical pass.
    const int32_t rows = height + 2 * h;
    std::vector<int32_t> across(static_cast<size_t>(rows) * width);
    std::vector<int32_t> line(static_cast<size_t>(width) + 2 * h);
    for (int32_t r = 0; r < rows; ++r) {
      const int32_t y = PositiveMod(r - h, height);
      for (int32_t x = 0; x < width + 2 * h; ++x) line[x] = At(*pattern, PositiveMod(x - h, width), y);
      for (int32_t x = 0; x < width; ++x) {
        int64_t s = line[x + h] * taps[0];
        for (int32_t j = 1; j <= h; ++j) s += (int64_t{line[x + h + j]} + line[x + h - j]) * taps[j];
        across[static_cast<size_t>(r) * width + x] = static_cast<int32_t>((s + 16384) / 32768);
      }
    }
    for (int32_t v = 0; v < height; ++v) {
      for (int32_t x = 0; x < width; ++x) {
        auto q = [&](int32_t r) { return int64_t{across[static_cast<size_t>(r) * width + x]}; };
        int64_t s = q(v + h) * taps[0];
        for (int32_t j = 1; j <= h; ++j) s += (q(v + h + j) + q(v + h - j)) * taps[j];
        At(*pattern, x, v) = Saturate16((s + 16384) / 32768);
      }
    }
    return 0;
  });
}

int16_t OrvZAddNoise::ResizePattern(OrvZNoisePattern* destination, int32_t width, int32_t height,
                                    const OrvZNoisePattern* source, int32_t sourceWidth, int32_t sourceHeight) {
  if (destination == nullptr || source == nullptr || destination == source) return -1;
  EmptyPattern(*destination);
  if (width <= 0 || height <= 0 || sourceWidth < 1 || sourceHeight < 1) return -1;
  if (source->m_lWidth < sourceWidth || source->m_lHeight < sourceHeight) return -1;
  OrvZCacheManKey key = source->m_key;
  key.Add(static_cast<uint32_t>(width));
  key.Add(static_cast<uint32_t>(height));
  key.Add(static_cast<uint32_t>(sourceWidth));
  key.Add(static_cast<uint32_t>(sourceHeight));
  key.Add(3);
  return ThroughCache(source->m_key, key, destination, [&]() -> int16_t {
    if (destination->Create(width, height) != 0) return -1;
    const int64_t W = width, H = height, sw = sourceWidth, sh = sourceHeight;
    for (int64_t y = 0; y < H; ++y) {
      const int64_t sy = y * sh / H;
      const int64_t y0 = sy * H / sh;
      const int64_t y1 = (sy + 1) * H / sh;
      const int32_t r0 = static_cast<int32_t>(sy >= sh ? sy - sh : sy);
      const int32_t r1 = r0 + 1 < sourceHeight ? r0 + 1 : 0;
      for (int64_t x = 0; x < W; ++x) {
        const int64_t sx = x * sw / W;
        const int64_t x0 = sx * W / sw;
        const int64_t x1 = (sx + 1) * W / sw;
        const int32_t c0 = static_cast<int32_t>(sx >= sw ? sx - sw : sx);
        const int32_t c1 = c0 + 1 < sourceWidth ? c0 + 1 : 0;
        const int64_t area = (x1 - x0) * (y1 - y0);
        int64_t v = At(*source, c0, r0);
        if (area != 0) {  // 0 only when shrinking: the sample itself then stands for its interval
          v = ((At(*source, c1, r0) * (x - x0) + At(*source, c0, r0) * (x1 - x)) * (y1 - y) +
               (At(*source, c1, r1) * (x - x0) + At(*source, c0, r1) * (x1 - x)) * (y - y0)) /
              area;
        }
        At(*destination, static_cast<int32_t>(x), static_cast<int32_t>(y)) = Saturate16(v);
      }
    }
    return 0;
  });
}

int16_t OrvZAddNoise::ReducePattern(OrvZNoisePattern* destination, int32_t width, int32_t height,
                                    const OrvZNoisePattern* source, int32_t k) {
  if (destination == nullptr || source == nullptr || destination == source) return -1;
  EmptyPattern(*destination);
  if (width <= 0 || height < 1 || k < 1) return -1;
  const int32_t sw = source->m_lWidth;
  const int32_t sh = source->m_lHeight;
  if (sw < 1 || sh < 1) return -1;
  OrvZCacheManKey key = source->m_key;
  key.Add(static_cast<uint32_t>(width));
  key.Add(static_cast<uint32_t>(height));
  key.Add(static_cast<uint32_t>(k));
  key.Add(4);
  return ThroughCache(source->m_key, key, destination, [&]() -> int16_t {
    if (destination->Create(width, height) != 0) return -1;
    std::vector<int64_t> sums(static_cast<size_t>(width));
    int32_t sourceRow = 0;
    const int64_t area = int64_t{k} * k;
    for (int32_t y = 0; y < height; ++y) {
      std::fill(sums.begin(), sums.end(), 0);
      for (int32_t i = 0; i < k; ++i) {
        int32_t column = 0;
        for (int32_t x = 0; x < width; ++x) {
          for (int32_t j = 0; j < k; ++j) {
            sums[x] += At(*source, column, sourceRow);
            column = column + 1 < sw ? column + 1 : 0;
          }
        }
        sourceRow = sourceRow + 1 < sh ? sourceRow + 1 : 0;
      }
      for (int32_t x = 0; x < width; ++x) At(*destination, x, y) = Saturate16(sums[x] / area);
    }
    return 0;
  });
}

int16_t OrvZAddNoise::MakeUpNoise(OrvZNoisePattern* destination, int32_t width, int32_t height, bool gaussian) {
  if (destination == nullptr || width <= 0 || height <= 0) return -1;
  const int32_t tileWidth = width > TILE_SIZE ? width : TILE_SIZE;
  const int32_t tileHeight = height > TILE_SIZE ? height : TILE_SIZE;
  OrvZCacheManKey tileKey;
  tileKey.Add(static_cast<uint32_t>(Seed));
  tileKey.Add(static_cast<uint32_t>(tileWidth));
  tileKey.Add(static_cast<uint32_t>(tileHeight));
  tileKey.AddBool(gaussian);
  tileKey.AddBool(false);
  tileKey.Add(5);
  OrvZCacheManKey key = tileKey;
  key.Add(static_cast<uint32_t>(width));
  key.Add(static_cast<uint32_t>(height));
  key.AddDouble(Level);
  key.Add(static_cast<uint32_t>(WhiteMax));
  key.Add(static_cast<uint32_t>(WhiteG));
  key.Add(1);
  return ThroughCache(tileKey, key, destination, [&]() -> int16_t {
    if (destination->Create(width, height) != 0) return -1;
    {
      OrvZSemaphoreXRecursiveLocker locker(&NoiseLock(), __LINE__, "OrvZ/OrvZAddNoise");
      platform::CrtSrand(static_cast<uint32_t>(Seed));
      for (int32_t i = 0; i < 5; ++i) platform::CrtRand();
      const int16_t status = ThroughCache(tileKey, tileKey, &BasePattern, [&]() -> int16_t {
        if (BasePattern.Create(tileWidth, tileHeight) != 0) return -1;
        GaussianPair& pair = PairState();
        for (int32_t y = 0; y < tileHeight; ++y) {
          for (int32_t x = 0; x < tileWidth; ++x) {
            double v = 0.0;
            if (gaussian) {
              double z = 0.0;
              if (pair.drawNew) {
                const double u1 = std::max(platform::CrtRand() / 32767.0, 1e-10);
                const double u2 = platform::CrtRand() / 32767.0;
                const double r = std::sqrt(-2.0 * std::log(u1));
                z = r * std::cos(kTwoPi * u2);
                pair.kept = r * std::sin(kTwoPi * u2);
                pair.drawNew = false;
              } else {
                z = pair.kept;
                pair.drawNew = true;
              }
              v = std::max(z, -0.2) - 0.391043;
            } else {
              v = platform::CrtRand() / 32767.0 - 0.5;
            }
            At(BasePattern, x, y) = Saturate16(static_cast<int64_t>(std::floor(4096.0 * v + 0.5)));
          }
        }
        return 0;
      });
      if (status != 0) return status;
    }
    if (BasePattern.m_lWidth < width || BasePattern.m_lHeight < height) return -1;
    const int64_t amp = std::clamp<int64_t>(static_cast<int64_t>(std::floor(0.5 * Level * WhiteMax + 0.5)), 0, 65535);
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) At(*destination, x, y) = Saturate16(amp * At(BasePattern, x, y) / 4096);
    }
    return 0;
  });
}

int16_t OrvZAddNoise::MakeUpGrain(double x, int32_t k, bool gaussian) {
  if (k < 1) return -1;
  int16_t status = 0;
  if (std::fabs(x - 1.0) > 1e-10) {
    const double squareSize = std::floor(TILE_SIZE / x + 1e-10);
    // A square below 2 samples (or a size that is no size) leaves nothing to blur.
    if (!(squareSize >= 2.0) || squareSize > INT32_MAX) return -1;
    const int32_t s = static_cast<int32_t>(squareSize);
    OrvZNoisePattern a;
    if ((status = MakeUpNoise(&a, s, s, gaussian)) != 0) return status;
    if ((status = BlurPattern(&a, s, s, GRAIN_SIGMA)) != 0) return status;
    if (k == 1) return ResizePattern(&Pattern, TILE_SIZE, TILE_SIZE, &a, s, s);
    OrvZNoisePattern b;
    if ((status = ResizePattern(&b, TILE_SIZE, TILE_SIZE, &a, s, s)) != 0) return status;
    return ReducePattern(&Pattern, TILE_SIZE / k, TILE_SIZE / k, &b, k);
  }
  if (k == 1) {
    if ((status = MakeUpNoise(&Pattern, TILE_SIZE, TILE_SIZE, gaussian)) != 0) return status;
    return BlurPattern(&Pattern, TILE_SIZE, TILE_SIZE, GRAIN_SIGMA);
  }
  OrvZNoisePattern a;
  if ((status = MakeUpNoise(&a, TILE_SIZE, TILE_SIZE, gaussian)) != 0) return status;
  if ((status = BlurPattern(&a, TILE_SIZE, TILE_SIZE, GRAIN_SIGMA)) != 0) return status;
  return ReducePattern(&Pattern, TILE_SIZE / k, TILE_SIZE / k, &a, k);
}

int16_t OrvZAddNoise::SetParam(int32_t kind, double level, double size, const uint16_t white[3], int32_t seed,
                               int32_t reduction) {
  if (white == nullptr) return -1;
  if (m_bBuilt && kind == Kind && level == Level && size == Size && white[0] == White[0] && white[1] == White[1] &&
      white[2] == White[2] && seed == Seed && reduction == Reduction) {
    return 0;
  }
  // Until the build succeeds nothing counts as built, so the same call tries again.
  m_bBuilt = false;
  Kind = kind;
  Level = level;
  Size = size;
  White[0] = white[0];
  White[1] = white[1];
  White[2] = white[2];
  WhiteMax = std::max({white[0], white[1], white[2]});
  WhiteG = white[1];
  Seed = seed;
  Reduction = reduction;
  EmptyPattern(Pattern);
  Width = Height = MaskX = MaskY = 0;

  int16_t status = -1;
  if (kind == 0 || kind == 3) {
    status = MakeUpNoise(&Pattern, TILE_SIZE, TILE_SIZE, kind == 3);
  } else if (kind == 1 || kind == 2) {
    status = MakeUpGrain(4.0 * Size + 1.0, Reduction, kind == 2);
  }
  if (status == 0 && (Pattern.m_lWidth <= 0 || Pattern.m_lHeight <= 0)) status = -1;
  if (status == 0 && Weights.Alloc(WhiteG + 1, true) == nullptr) status = -1;
  if (status != 0) {
    EmptyPattern(Pattern);
    return status;
  }
  Width = Pattern.m_lWidth;
  Height = Pattern.m_lHeight;
  auto mask = [](int32_t size) { return size >= 2 && (size & (size - 1)) == 0 ? size - 1 : 0; };
  MaskX = mask(Width);
  MaskY = mask(Height);
  const double w = WhiteG;
  for (int32_t i = 0; i <= WhiteG; ++i) {
    // No middle channel, no tones to weight: a white of 0 adds no grain.
    const double weight =
        WhiteG == 0 ? 0.0 : std::floor(1024.0 * std::pow(kE, -(i - w / 2) * (i - w / 2) / (2 * 0.03125 * w * w)) + 0.5);
    Weights.m_pData[i] = static_cast<uint16_t>(Saturate16(static_cast<int64_t>(weight)));
  }
  m_bBuilt = true;
  return 0;
}
