#include "OrvBasicLibs/OrvZ/OrvZDecolor.h"

#include "platform/Memory.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t kMergeLimit = 57344;  // above this weight a colour no longer moves

int32_t Distance(const int32_t a[3], const int32_t b[3]) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

int32_t AddWeight(int32_t a, int32_t b) {
  const int64_t t = static_cast<int64_t>(a) + b;
  return static_cast<int32_t>(std::min<int64_t>(t, INT32_MAX));
}

// Moves the entry's colour toward the pixel by their weights while the weight is small enough for
// the colour still to mean something.
void Merge(OrvZDecolor::Entry& entry, const int32_t c[3], int32_t w) {
  const int32_t t = AddWeight(entry.Weight, w);
  if (t <= kMergeLimit) {
    for (int k = 0; k < 3; ++k) entry.Color[k] = (entry.Weight * entry.Color[k] + w * c[k] + t / 2) / t;
  }
  entry.Weight = t;
}

int32_t Percent(int32_t y, int32_t height) { return static_cast<int32_t>(static_cast<int64_t>(y) * 100 / height); }

// A table value computed from a gamma that is not a positive number can fall outside the scale.
int32_t Rounded(double v, int32_t top) {
  if (!(v > 0.0)) return 0;
  if (v >= top) return top;
  return static_cast<int32_t>(v);
}

// Buckets sorted by count, descending, by exchanges: position i against every later one.
int32_t SortedBuckets(const OrvZDecolor::Bucket* buckets, bool quotaZeroOnly, int32_t order[512]) {
  int32_t m = 0;
  for (int32_t i = 0; i < 512; ++i) {
    if (buckets[i].Count > 0 && (!quotaZeroOnly || buckets[i].Quota == 0)) order[m++] = i;
  }
  for (int32_t i = 0; i < m; ++i) {
    for (int32_t j = i + 1; j < m; ++j) {
      if (buckets[order[j]].Count > buckets[order[i]].Count) std::swap(order[i], order[j]);
    }
  }
  return m;
}

struct Column {
  int32_t a[3];
  int32_t result;
};

}  // namespace

OrvZDecolor::OrvZDecolor()
    : QuotaDone(0),
      HistTotal(0),
      FreeCount(0),
      TransparentIndex(-1),
      Palette{},
      Buckets{},
      ForwardTable{},
      InverseTable{},
      Range{4096, 4096, 4096},
      ErrorMode(0),
      Kernel(2),
      Strength(90),
      Threshold(0),
      ReadPixel(nullptr),
      WritePixel(nullptr),
      Progress(nullptr),
      ProgressAbortable(nullptr) {
  for (Entry& e : Palette) e.Next = -1;
  SetGamma(1.5, 1.5, 1.5, 4096, 4096, 4096);
  ResetBuckets();
}

OrvZDecolor::~OrvZDecolor() = default;

int16_t OrvZDecolor::SetGamma(double gamma0, double gamma1, double gamma2, int32_t range0, int32_t range1,
                              int32_t range2) {
  const double gammas[3] = {gamma0, gamma1, gamma2};
  const int32_t ranges[3] = {range0, range1, range2};
  for (int k = 0; k < 3; ++k) {
    const int32_t n = std::clamp(ranges[k], 256, 4096);
    Range[k] = n;
    const double g = gammas[k];
    for (int32_t i = 0; i < 256; ++i) {
      ForwardTable[k][i] = std::max(i, Rounded(std::pow(i / 255.0, g) * (n - 1) + 0.5, n - 1));
    }
    for (int32_t j = 0; j < n; ++j) {
      InverseTable[k][j] = std::min(j, Rounded(std::pow(static_cast<double>(j) / (n - 1), 1.0 / g) * 255 + 0.5, 255));
    }
  }
  return 0;
}

int16_t OrvZDecolor::SetParam(int32_t strength, int32_t threshold, int32_t errorMode, int32_t kernel) {
  Strength = std::clamp(strength, 0, 100);
  Threshold = std::clamp(threshold, 0, 50);
  ErrorMode = errorMode >= 0 && errorMode <= 3 ? errorMode : 0;
  Kernel = kernel >= 0 && kernel <= 2 ? kernel : 2;
  return 0;
}

int16_t OrvZDecolor::SetFunc(ReadFunc reader, WriteFunc writer, ProgressFunc progress) {
  ReadPixel = reader;
  WritePixel = writer;
  Progress = progress;
  return 0;
}

int16_t OrvZDecolor::SetFunc2(ReadFunc reader, WriteFunc writer, ProgressAbortableFunc progress) {
  ReadPixel = reader;
  WritePixel = writer;
  ProgressAbortable = progress;
  return 0;
}

int16_t OrvZDecolor::SetPalette(int32_t index, const OrvZPixel32* colour, uint8_t kind) {
  if (index < 0 || index > 255) return ORVZ_DECOLOR_BAD_INDEX;
  if (kind != KIND_FREE && kind != KIND_SEED && kind != KIND_RESERVED && kind != KIND_TRANSPARENT) {
    return ORVZ_DECOLOR_BAD_KIND;
  }
  if (colour == nullptr) return -1;
  Entry& e = Palette[index];
  e.Color[0] = ForwardTable[0][colour->r];
  e.Color[1] = ForwardTable[1][colour->g];
  e.Color[2] = ForwardTable[2][colour->b];
  e.Kind = kind;
  return 0;
}

int32_t OrvZDecolor::GetPalette(OrvZPixel32* out) const {
  if (out == nullptr) return 0;
  for (int32_t i = 0; i < 256; ++i) {
    const Entry& e = Palette[i];
    OrvZPixel32& p = out[i];
    p = OrvZPixel32{0, 0, 0, 0};
    if (e.Kind == KIND_FREE) continue;
    // Internal values always lie inside the tables (0..4095), also after the range was narrowed.
    p.r = static_cast<uint8_t>(InverseTable[0][std::clamp(e.Color[0], 0, 4095)]);
    p.g = static_cast<uint8_t>(InverseTable[1][std::clamp(e.Color[1], 0, 4095)]);
    p.b = static_cast<uint8_t>(InverseTable[2][std::clamp(e.Color[2], 0, 4095)]);
  }
  return 256;
}

void OrvZDecolor::ResetBuckets() {
  for (Bucket& b : Buckets) b = Bucket{0, 0, 0, Threshold, -1};
}

int16_t OrvZDecolor::PreScan() {
  TransparentIndex = -1;
  for (int32_t i = 0; i < 256; ++i) {
    if (Palette[i].Kind == KIND_TRANSPARENT) {
      TransparentIndex = i;
      break;
    }
  }
  ResetBuckets();
  return 0;
}

int32_t OrvZDecolor::Read(int32_t x, int32_t y, int32_t c[3]) const {
  int32_t v[3] = {0, 0, 0};
  const int32_t result = ReadPixel(x, y, &v[0], &v[1], &v[2]);
  // Values outside a byte are outside the reader's contract; clamped, they cannot index past the
  // forward tables.
  for (int k = 0; k < 3; ++k) c[k] = ForwardTable[k][std::clamp(v[k], 0, 255)];
  return result;
}

int32_t OrvZDecolor::Report(int32_t phase, int32_t percent) const {
  if (Progress != nullptr) {
    Progress(phase, percent);
    return 0;
  }
  if (ProgressAbortable != nullptr) return ProgressAbortable(phase, percent);
  return 0;
}

int32_t OrvZDecolor::BucketOf(const int32_t c[3]) const {
  int32_t b[3];
  for (int k = 0; k < 3; ++k) b[k] = std::clamp(c[k] * 8 / Range[k], 0, 7);
  return b[0] * 64 + b[1] * 8 + b[2];
}

namespace {
int16_t Aborted(int32_t result) { return static_cast<int16_t>(std::max(result, -32768)); }
}  // namespace

int16_t OrvZDecolor::ScanHist(int32_t width, int32_t height) {
  if (ReadPixel == nullptr) return ORVZ_DECOLOR_NO_CALLBACK;
  int32_t r = Report(0, 0);
  if (r < 0) return Aborted(r);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      int32_t c[3];
      const int32_t w = Read(x, y, c);
      if (w < 0) return ORVZ_DECOLOR_READ_FAILED;
      if (w == TRANSPARENT_WEIGHT) continue;
      Buckets[BucketOf(c)].Count += static_cast<uint32_t>(w);
    }
    r = Report(0, Percent(y, height));
    if (r < 0) return Aborted(r);
  }
  Report(0, 100);
  return 0;
}

void OrvZDecolor::DividePalette() {
  HistTotal = 0;
  for (Bucket& b : Buckets) {
    if (b.Count != 0) {
      b.Count = static_cast<uint32_t>(std::pow(static_cast<double>(b.Count), 0.7));
      HistTotal += b.Count;
    }
  }
  FreeCount = 0;
  for (Entry& e : Palette) {
    if (e.Kind == KIND_FREE) ++FreeCount;
    e.Weight = 0;
  }
  int64_t s = 0;
  for (Bucket& b : Buckets) {
    b.Quota = HistTotal == 0
                  ? 0
                  : static_cast<int32_t>(static_cast<uint64_t>(b.Count) * static_cast<uint32_t>(FreeCount) / HistTotal);
    s += b.Quota;
  }
  for (int32_t i = 0; i < 256; ++i) {
    Entry& e = Palette[i];
    if (e.Kind == KIND_SEED) {
      Bucket& b = Buckets[BucketOf(e.Color)];
      e.Next = b.Head;
      b.Head = i;
      ++b.Quota;
      ++b.Entries;
    } else if (e.Kind == KIND_CHOSEN || e.Kind == KIND_RELEASED || e.Kind > KIND_TRANSPARENT) {
      e.Kind = KIND_RESERVED;
    }
  }
  int32_t order[512];
  if (s < FreeCount) {
    const int32_t m = SortedBuckets(Buckets, true, order);
    for (int32_t i = 0; i + 1 < m && s < FreeCount; ++i) {
      Buckets[order[i]].Quota = 1;
      ++s;
    }
  }
  if (s < FreeCount) {
    const int32_t m = SortedBuckets(Buckets, false, order);
    for (int32_t i = 0; i + 1 < m && s < FreeCount; ++i) {
      ++Buckets[order[i]].Quota;
      ++s;
    }
  }
  QuotaDone = 1;
}

void OrvZDecolor::ChooseColour(const int32_t c[3], int32_t w) {
  Bucket& bucket = Buckets[BucketOf(c)];
  if (bucket.Quota == 0) return;
  int32_t best = -1, bestDistance = 0, released = -1;
  for (int32_t i = bucket.Head; i >= 0; i = Palette[i].Next) {
    const Entry& e = Palette[i];
    if (e.Kind == KIND_SEED || e.Kind == KIND_CHOSEN) {
      const int32_t d = Distance(e.Color, c);
      if (d <= bucket.Tolerance && (best < 0 || d < bestDistance)) {
        best = i;
        bestDistance = d;
      }
    } else if (e.Kind == KIND_RELEASED) {
      released = i;
    }
  }
  if (best >= 0) {
    Merge(Palette[best], c, w);
    return;
  }
  auto take = [&](int32_t i) {
    Entry& e = Palette[i];
    e.Kind = KIND_CHOSEN;
    std::memcpy(e.Color, c, sizeof e.Color);
    e.Weight = w;
  };
  if (bucket.Entries < bucket.Quota) {
    for (int32_t i = 0; i < 256; ++i) {
      if (Palette[i].Kind == KIND_FREE) {
        take(i);
        Palette[i].Next = bucket.Head;
        bucket.Head = i;
        ++bucket.Entries;
        return;
      }
    }
    bucket.Quota = bucket.Entries;
    return;
  }
  if (released >= 0) {
    take(released);
    return;
  }
  if (bucket.Quota < 2) {
    if (bucket.Head >= 0) Merge(Palette[bucket.Head], c, w);
    return;
  }
  // The bucket is full: its matching distance grows to the closest pair that Scan made, and every
  // chosen entry within it of an earlier one is folded in, which frees entries for new colours.
  int32_t tolerance = INT32_MAX;
  for (int32_t p = bucket.Head; p >= 0; p = Palette[p].Next) {
    for (int32_t q = Palette[p].Next; q >= 0; q = Palette[q].Next) {
      if (Palette[p].Kind == KIND_CHOSEN || Palette[q].Kind == KIND_CHOSEN) {
        tolerance = std::min(tolerance, Distance(Palette[p].Color, Palette[q].Color));
      }
    }
  }
  bucket.Tolerance = tolerance;
  int32_t lastReleased = -1;
  for (int32_t p = bucket.Head; p >= 0; p = Palette[p].Next) {
    Entry& ep = Palette[p];
    for (int32_t q = ep.Next; q >= 0; q = Palette[q].Next) {
      Entry& eq = Palette[q];
      if (eq.Kind != KIND_CHOSEN || Distance(ep.Color, eq.Color) > tolerance) continue;
      const int32_t t = AddWeight(ep.Weight, eq.Weight);
      if (t <= kMergeLimit) {
        for (int k = 0; k < 3; ++k) ep.Color[k] = (t / 2 + ep.Color[k] * ep.Weight + eq.Color[k] * eq.Weight) / t;
      }
      ep.Weight = t;
      eq.Kind = KIND_RELEASED;
      lastReleased = q;
    }
  }
  if (lastReleased >= 0) take(lastReleased);
}

int16_t OrvZDecolor::Scan(int32_t width, int32_t height) {
  if (ReadPixel == nullptr) return ORVZ_DECOLOR_NO_CALLBACK;
  if (QuotaDone == 0) DividePalette();
  int32_t r = Report(1, 0);
  if (r < 0) return Aborted(r);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      int32_t c[3];
      const int32_t w = Read(x, y, c);
      if (w < 0) return ORVZ_DECOLOR_READ_FAILED;
      if (w == 0 || w == TRANSPARENT_WEIGHT) continue;
      ChooseColour(c, w);
    }
    r = Report(1, Percent(y, height));
    if (r < 0) return Aborted(r);
  }
  Report(1, 100);
  return 0;
}

int32_t OrvZDecolor::GetNearest(int32_t c0, int32_t c1, int32_t c2) const {
  const int32_t c[3] = {std::clamp(c0, 0, Range[0] - 1), std::clamp(c1, 0, Range[1] - 1),
                        std::clamp(c2, 0, Range[2] - 1)};
  const int32_t own = BucketOf(c);
  int32_t best = -1, bestDistance = 0;
  for (int32_t i = Buckets[own].Head; i >= 0; i = Palette[i].Next) {
    const int32_t d = Distance(Palette[i].Color, c);
    if (d == 0) return i;
    if (best < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  if (best >= 0 && bestDistance <= Threshold) return best;
  // Returns true when the entry is near enough to stop the search.
  auto consider = [&](int32_t i) {
    const int32_t d = Distance(Palette[i].Color, c);
    if (best >= 0 && d >= bestDistance) return false;
    best = i;
    bestDistance = d;
    return d <= Threshold;
  };
  const int32_t b[3] = {own / 64, own / 8 % 8, own % 8};
  for (int32_t i0 = std::max(b[0] - 1, 0); i0 < std::min(std::max(b[0] - 1, 0) + 3, 8); ++i0) {
    for (int32_t i1 = std::max(b[1] - 1, 0); i1 < std::min(std::max(b[1] - 1, 0) + 3, 8); ++i1) {
      for (int32_t i2 = std::max(b[2] - 1, 0); i2 < std::min(std::max(b[2] - 1, 0) + 3, 8); ++i2) {
        const int32_t n = i0 * 64 + i1 * 8 + i2;
        if (n == own) continue;
        for (int32_t i = Buckets[n].Head; i >= 0; i = Palette[i].Next) {
          if (consider(i)) return i;
        }
      }
    }
  }
  if (best < 0) {
    for (int32_t i = 0; i < 256; ++i) {
      if (Palette[i].Kind != KIND_SEED && Palette[i].Kind != KIND_CHOSEN) continue;
      if (consider(i)) return i;
    }
  }
  return best < 0 ? 0 : best;
}

int16_t OrvZDecolor::Decolor(int32_t width, int32_t height) {
  if (ReadPixel == nullptr || WritePixel == nullptr) return ORVZ_DECOLOR_NO_CALLBACK;
  return Strength == 0 ? DecolorPlain(width, height) : DecolorDiffused(width, height);
}

int16_t OrvZDecolor::DecolorPlain(int32_t width, int32_t height) {
  int32_t r = Report(2, 0);
  if (r < 0) return Aborted(r);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      int32_t c[3];
      const int32_t w = Read(x, y, c);
      if (w < 0) return ORVZ_DECOLOR_READ_FAILED;
      const int32_t index =
          w == TRANSPARENT_WEIGHT && TransparentIndex >= 0 ? TransparentIndex : GetNearest(c[0], c[1], c[2]);
      if (WritePixel(x, y, index) != 0) return ORVZ_DECOLOR_WRITE_FAILED;
    }
    r = Report(2, Percent(y, height));
    if (r < 0) return Aborted(r);
  }
  Report(2, 100);
  return 0;
}

int16_t OrvZDecolor::DecolorDiffused(int32_t width, int32_t height) {
  static constexpr int32_t kMasks[4][3] = {{0, 0, 0}, {0xf8, 0xfc, 0xf8}, {0xf8, 0xf8, 0xf8}, {0xf0, 0xf0, 0xf0}};
  int32_t status = Report(2, 0);
  if (status < 0) return Aborted(status);
  const size_t columns = width > 0 ? static_cast<size_t>(width) : 0;
  Column* row = static_cast<Column*>(platform::HeapAllocate(columns * sizeof(Column)));
  if (row == nullptr) return -1;
  if (columns > 0) std::memset(row, 0, columns * sizeof(Column));
  auto finish = [&](int32_t result) {
    platform::HeapFree(row);
    return static_cast<int16_t>(result);
  };
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      int32_t c[3];
      const int32_t w = Read(x, y, c);
      if (w < 0) return finish(ORVZ_DECOLOR_READ_FAILED);
      row[x].result = w;
      if (w == TRANSPARENT_WEIGHT && TransparentIndex >= 0) continue;
      for (int k = 0; k < 3; ++k) row[x].a[k] += c[k];
    }
    int32_t carried[3] = {0, 0, 0};
    for (int32_t x = 0; x < width; ++x) {
      Column& col = row[x];
      const bool transparent = col.result == TRANSPARENT_WEIGHT;
      const int32_t index =
          transparent && TransparentIndex >= 0 ? TransparentIndex : GetNearest(col.a[0], col.a[1], col.a[2]);
      if (WritePixel(x, y, index) != 0) return finish(ORVZ_DECOLOR_WRITE_FAILED);
      if (transparent) {
        std::memset(carried, 0, sizeof carried);
        std::memset(col.a, 0, sizeof col.a);
        continue;
      }
      const Entry& entry = Palette[index];
      int32_t e[3];
      bool allZero = true;
      for (int k = 0; k < 3; ++k) {
        int32_t shown = entry.Color[k];
        if (ErrorMode != 0) {
          const int32_t eight = InverseTable[k][std::clamp(shown, 0, 4095)] & kMasks[ErrorMode][k];
          shown = ForwardTable[k][eight];
        }
        e[k] = col.a[k] - shown;
        if (e[k] >= -Threshold && e[k] <= Threshold) e[k] = 0;
        e[k] = e[k] * Strength / 100;
        if (e[k] != 0 || carried[k] != 0) allZero = false;
      }
      if (allZero) {
        std::memset(col.a, 0, sizeof col.a);
        continue;
      }
      Column* right = x + 1 < width ? &row[x + 1] : nullptr;
      for (int k = 0; k < 3; ++k) {
        switch (Kernel) {
          case 0:
            if (right != nullptr) right->a[k] += e[k] / 2;
            col.a[k] = e[k] - e[k] / 2;
            break;
          case 1: {
            const int32_t part = 10 * e[k] / 27;
            if (right != nullptr) right->a[k] += part;
            col.a[k] = part + carried[k];
            carried[k] = e[k] - 2 * part;
            break;
          }
          default: {
            const int32_t part = 10 * e[k] / 34;
            if (right != nullptr) right->a[k] += part;
            col.a[k] = part + carried[k];
            if (x > 0) row[x - 1].a[k] += 7 * e[k] / 34;
            carried[k] = e[k] - 27 * e[k] / 34;
            break;
          }
        }
      }
    }
    status = Report(2, Percent(y, height));
    if (status < 0) return finish(Aborted(status));
  }
  Report(2, 100);
  return finish(0);
}
