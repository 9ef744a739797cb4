#include "OrvBasicLibs/OrvZ/OrvZTccbLineCodec.h"

#include <cstring>

namespace {

constexpr int32_t kEscape = 256;
constexpr int32_t kMaxBits = 11;
constexpr int32_t kMaxRun = 264;
constexpr int32_t kMinRun = 9;

struct CodeTable {
  uint16_t value[257];
  uint8_t length[257];
  // Indexed by the next 11 bits of a stream: the symbol they start with and its length.
  uint16_t symbol[1 << kMaxBits];
  uint8_t symbolLength[1 << kMaxBits];
};

// Code length of a symbol: short codes for small deltas (read as signed bytes), 10 bits for the
// escape.
int32_t CodeLength(int32_t symbol) {
  if (symbol == kEscape) return 10;
  const int32_t d = symbol >= 128 ? symbol - 256 : symbol;
  const int32_t a = d < 0 ? -d : d;
  if (a == 0) return 3;
  if (a <= 2) return 4;
  if (a <= 5) return 5;
  if (a <= 9) return 6;
  if (a <= 16) return 7;
  if (d > 0 ? d <= 22 : a <= 24) return 8;
  if (a <= 35) return 9;
  if (d > 0 ? d <= 44 : a <= 47) return 10;
  return 11;
}

// The fixed codes of the most frequent symbols are given; the others fill the free code space,
// shortest first, each at the lowest free place aligned to its length. The lengths meet the Kraft
// equality exactly, so the result is one complete prefix code (checked by the tests).
CodeTable BuildTable() {
  CodeTable t{};
  struct Fixed {
    int32_t symbol;
    uint16_t value;
  };
  static constexpr Fixed kFixed[] = {{0, 0x3},    {1, 0x9},  {255, 0xA},  {2, 0x1}, {254, 0x2}, {3, 0x1F},
                                     {253, 0x1E}, {4, 0x1A}, {252, 0x1B}, {5, 0x7}, {251, 0x8}, {kEscape, 0xD6}};
  bool used[1 << kMaxBits] = {};
  bool assigned[257] = {};
  auto place = [&](int32_t symbol, uint32_t value) {
    const int32_t length = CodeLength(symbol);
    const uint32_t first = value << (kMaxBits - length);
    const uint32_t count = 1u << (kMaxBits - length);
    for (uint32_t i = first; i < first + count; ++i) {
      used[i] = true;
      t.symbol[i] = static_cast<uint16_t>(symbol);
      t.symbolLength[i] = static_cast<uint8_t>(length);
    }
    t.value[symbol] = static_cast<uint16_t>(value);
    t.length[symbol] = static_cast<uint8_t>(length);
    assigned[symbol] = true;
  };
  for (const Fixed& f : kFixed) place(f.symbol, f.value);
  for (int32_t length = 3; length <= kMaxBits; ++length) {
    const uint32_t count = 1u << (kMaxBits - length);
    for (int32_t symbol = 0; symbol <= kEscape; ++symbol) {
      if (assigned[symbol] || CodeLength(symbol) != length) continue;
      for (uint32_t first = 0; first < (1u << kMaxBits); first += count) {
        bool free = true;
        for (uint32_t i = first; i < first + count && free; ++i) free = !used[i];
        if (free) {
          place(symbol, first >> (kMaxBits - length));
          break;
        }
      }
    }
  }
  return t;
}

const CodeTable& Table() {
  static const CodeTable table = BuildTable();
  return table;
}

// Writes codes most significant bit first; refuses (full) to write a byte at `limit` or beyond.
struct BitWriter {
  uint8_t* dest;
  int32_t pos;
  int32_t limit;
  uint64_t acc = 0;
  int32_t bits = 0;
  bool full = false;

  void Put(uint32_t value, int32_t length) {
    acc = (acc << length) | value;
    bits += length;
    while (bits >= 8) {
      bits -= 8;
      if (pos >= limit) {
        full = true;
        return;
      }
      dest[pos++] = static_cast<uint8_t>(acc >> bits);
    }
  }
  void Flush() {
    if (bits > 0 && !full) {
      if (pos >= limit) {
        full = true;
        return;
      }
      dest[pos++] = static_cast<uint8_t>(acc << (8 - bits));
      bits = 0;
    }
  }
};

// One channel section (first value, then the deltas of channel `k` of n pixels `stride` bytes apart)
// at dest[pos]; the position after it, or -1 when it would reach `limit`.
int32_t EncodeChannel(const uint8_t* src, int32_t n, int32_t stride, uint8_t* dest, int32_t pos, int32_t limit) {
  const CodeTable& t = Table();
  if (pos >= limit) return -1;
  dest[pos++] = src[0];
  BitWriter w{dest, pos, limit};
  auto delta = [&](int32_t i) { return static_cast<uint8_t>(src[i * stride] - src[(i - 1) * stride]); };
  int32_t a = 1;
  while (a <= n - 2 && !w.full) {
    const uint8_t d = delta(a);
    int32_t run = 1;
    while (run < kMaxRun && a + run <= n - 2 && delta(a + run) == d) ++run;
    if (run >= kMinRun) {
      w.Put(t.value[d], t.length[d]);
      w.Put(t.value[kEscape], t.length[kEscape]);
      w.Put(t.value[run - kMinRun], t.length[run - kMinRun]);
    } else {
      // A shorter run starting later inside this one is shorter still: code them all one by one.
      for (int32_t i = 0; i < run; ++i) w.Put(t.value[d], t.length[d]);
    }
    a += run;
  }
  const uint8_t last = delta(n - 1);
  w.Put(t.value[last], t.length[last]);
  w.Flush();
  return w.full ? -1 : w.pos;
}

// Reads codes of a channel section from source[0 .. available); bits past the end read as 0 and
// make the section damaged.
struct BitReader {
  const uint8_t* src;
  int32_t available;
  int64_t bitPos;

  uint32_t Byte(int64_t i) const { return i < available ? src[i] : 0u; }
  // The next symbol, or -1 when its code reaches past the available bytes.
  int32_t Next(const CodeTable& t) {
    const int64_t i = bitPos >> 3;
    const uint32_t window = (Byte(i) << 16) | (Byte(i + 1) << 8) | Byte(i + 2);
    const uint32_t peek = (window >> (13 - static_cast<int32_t>(bitPos & 7))) & ((1u << kMaxBits) - 1);
    bitPos += t.symbolLength[peek];
    if (bitPos > static_cast<int64_t>(available) * 8) return -1;
    return t.symbol[peek];
  }
};

// Decodes channel `k`'s section at source[pos]; the position after it, or -1.
int32_t DecodeChannel(uint8_t* dst, int32_t n, int32_t stride, const uint8_t* src, int32_t pos, int32_t available) {
  const CodeTable& t = Table();
  if (pos >= available) return -1;
  uint8_t v = src[pos];
  dst[0] = v;
  BitReader r{src, available, static_cast<int64_t>(pos + 1) * 8};
  uint8_t d = 0;
  int32_t i = 1;
  while (i < n) {
    const int32_t symbol = r.Next(t);
    if (symbol < 0) return -1;
    if (symbol != kEscape) {
      d = static_cast<uint8_t>(symbol);
      v = static_cast<uint8_t>(v + d);
      dst[static_cast<int64_t>(i) * stride] = v;
      ++i;
      continue;
    }
    const int32_t count = r.Next(t);
    if (count < 0 || count == kEscape) return -1;
    if (count + 8 > n - i) return -1;  // a run past the last pixel
    for (int32_t j = 0; j < count + 8; ++j, ++i) {
      v = static_cast<uint8_t>(v + d);
      dst[static_cast<int64_t>(i) * stride] = v;
    }
  }
  return static_cast<int32_t>((r.bitPos + 7) >> 3);
}

constexpr int32_t kLineChannels[] = {2, 1, 0, 3};
constexpr int32_t kAlphaChannels[] = {3};

template <size_t N>
int32_t Pack(const void* source, void* dest, int32_t n, const int32_t (&channels)[N]) {
  const uint8_t* src = static_cast<const uint8_t*>(source);
  uint8_t* out = static_cast<uint8_t*>(dest);
  if (n <= 0) {
    out[0] = 0;
    return 1;
  }
  const int32_t raw = n * static_cast<int32_t>(N);
  if (n >= 2) {
    // The coded form must stay below the raw size, flag included.
    int32_t pos = 1;
    for (int32_t k : channels) {
      pos = EncodeChannel(src + k, n, 4, out, pos, raw - 1);
      if (pos < 0) break;
    }
    if (pos > 0) {
      out[0] = 1;
      return pos;
    }
  }
  out[0] = 0;
  if (N == 4) {
    std::memcpy(out + 1, src, static_cast<size_t>(raw));
  } else {
    for (int32_t i = 0; i < n; ++i) out[1 + i] = src[static_cast<int64_t>(i) * 4 + 3];
  }
  return raw + 1;
}

template <size_t N>
int32_t Unpack(void* dest, const void* source, int32_t n, int32_t available, const int32_t (&channels)[N]) {
  uint8_t* dst = static_cast<uint8_t*>(dest);
  const uint8_t* src = static_cast<const uint8_t*>(source);
  if (available < 1) return -1;
  if (src[0] == 0) {
    const int64_t raw = n > 0 ? static_cast<int64_t>(n) * static_cast<int64_t>(N) : 0;
    if (raw + 1 > available) return -1;
    if (N == 4) {
      std::memcpy(dst, src + 1, static_cast<size_t>(raw));
    } else {
      for (int64_t i = 0; i < raw; ++i) dst[i * 4 + 3] = src[1 + i];
    }
    return static_cast<int32_t>(raw + 1);
  }
  if (src[0] != 1 || n <= 0) return -1;
  int32_t pos = 1;
  for (int32_t k : channels) {
    pos = DecodeChannel(dst + k, n, 4, src, pos, available);
    if (pos < 0) return -1;
  }
  return pos;
}

}  // namespace

int32_t OrvZTccbPackLine(const void* source, void* dest, int32_t n) { return Pack(source, dest, n, kLineChannels); }

int32_t OrvZTccbPackAlpha(const void* source, void* dest, int32_t n) { return Pack(source, dest, n, kAlphaChannels); }

int32_t OrvZTccbUnpackLine(void* dest, const void* source, int32_t n, int32_t available) {
  return Unpack(dest, source, n, available, kLineChannels);
}

int32_t OrvZTccbUnpackAlpha(void* dest, const void* source, int32_t n, int32_t available) {
  return Unpack(dest, source, n, available, kAlphaChannels);
}
