// Test-side encoders of the camera codings that the raw decompressors read: Nikon (Huffman-coded
// differences with two predictor pairs), Canon (JPEG-like blocks of 64 coefficients with byte
// stuffing and an optional low-bit area), Sony (one running sum, column by column from the right,
// even rows before odd ones) and Kodak (chunks of 4-bit lengths and differences read least
// significant bit first from big-endian words, with a packed fallback). They are written from the coding rules, not
// from the decoders, so a decoder that reads what they write reads the coding. Each also records how many bytes of its
// stream every row needed, which the truncation tests compare with.
//
// Used by the decompressor tests, the oracle tests, the fuzz seeds and the benchmark.
#pragma once

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvztest {

// Most significant bit first. With stuffing, every byte 0xFF is followed by `stuffByte`.
class MsbBitWriter {
 public:
  explicit MsbBitWriter(bool stuff = false, uint8_t stuffByte = 0) : m_stuff(stuff), m_stuffByte(stuffByte) {}

  void Put(uint32_t bits, int count) {
    for (int i = count - 1; i >= 0; --i) {
      m_acc = static_cast<uint8_t>((m_acc << 1) | ((bits >> i) & 1));
      if (++m_pending == 8) Emit();
    }
  }
  // Index of the data byte that holds the last bit written so far.
  size_t LastBitByte() const { return m_pending > 0 ? m_bytes.size() : m_lastData; }
  // Bytes needed to hold every bit written so far (stuffing included).
  size_t BytesNeeded() const { return LastBitByte() + 1; }
  std::vector<uint8_t> Finish(int wordBytes = 1) {
    if (m_pending > 0) Put(0, 8 - m_pending);
    while (m_bytes.size() % static_cast<size_t>(wordBytes) != 0) Put(0, 8);
    return m_bytes;
  }

 private:
  void Emit() {
    m_lastData = m_bytes.size();
    m_bytes.push_back(m_acc);
    if (m_stuff && m_acc == 0xFF) m_bytes.push_back(m_stuffByte);
    m_acc = 0;
    m_pending = 0;
  }
  bool m_stuff;
  uint8_t m_stuffByte;
  std::vector<uint8_t> m_bytes;
  uint8_t m_acc = 0;
  int m_pending = 0;
  size_t m_lastData = 0;
};

struct Code {
  uint32_t bits;
  int length;
};

// Canonical codes of a DHT-style table: 16 counts, then the symbols in code order.
inline std::map<int, Code> CanonicalCodes(const uint8_t* counts, const uint8_t* symbols, int symbolCount) {
  std::map<int, Code> codes;
  uint32_t code = 0;
  int index = 0;
  for (int length = 1; length <= 16; ++length) {
    for (int n = 0; n < counts[length - 1] && index < symbolCount; ++n, ++index, ++code) {
      codes.emplace(symbols[index], Code{code, length});  // a repeated symbol keeps its first code
    }
    code <<= 1;
  }
  return codes;
}

inline int BitLength(int32_t v) {
  uint32_t a = static_cast<uint32_t>(v < 0 ? -static_cast<int64_t>(v) : v);
  int n = 0;
  while (a != 0) {
    ++n;
    a >>= 1;
  }
  return n;
}

// The JPEG rule in reverse: the len bits that read back as v.
inline uint32_t JpegBits(int32_t v, int len) {
  return static_cast<uint32_t>(v >= 0 ? v : v + (1 << len) - 1) & ((1u << len) - 1);
}

// ---- Nikon ----

// The six code tables (16 counts, 16 symbols), written out here apart from the decoder's copy.
inline const uint8_t kNikonTables[6][32] = {
    {0, 1, 5, 1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0, 5, 4, 3, 6, 2, 7, 1, 0, 8, 9, 11, 10, 12, 0, 0, 0},
    {0, 1, 4, 2, 3, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 4, 6, 3, 7, 2, 8, 1, 9, 0, 10, 11, 12, 0, 0, 0},
    {0, 1, 4, 3, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0, 5, 6, 4, 7, 8, 3, 9, 2, 1, 0, 10, 11, 12, 13, 14, 0},
    {0, 1, 4, 2, 2, 3, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 7, 6, 8, 5, 9, 4, 10, 3, 11, 12, 2, 0, 1, 13, 14, 0},
    {0, 1, 5, 1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0, 57, 90, 56, 39, 22, 5, 4, 3, 2, 1, 0, 11, 12, 12, 0, 0},
    {0, 1, 5, 1, 1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 8, 92, 75, 58, 41, 7, 6, 5, 4, 3, 2, 1, 0, 13, 14, 0},
};

inline int NikonCodeCount(int table) {
  int n = 0;
  for (int i = 0; i < 16; ++i) n += kNikonTables[table][i];
  return n;
}

// Writes rows of predicted values (before any curve or shift). Rows from `splitRow` on use
// `splitTable`, whose symbols may carry a shift: a difference is then coded with the symbol that
// represents it exactly (the encoder throws when none does).
class NikonEncoder {
 public:
  NikonEncoder(int table, int splitRow = INT_MAX, int splitTable = -1, const int32_t* start = nullptr)
      : m_table(table), m_splitRow(splitRow), m_splitTable(splitTable < 0 ? table : splitTable) {
    if (start != nullptr) std::copy(start, start + 4, m_vpred);
  }

  void Row(const std::vector<int32_t>& values) {
    const bool split = m_row >= m_splitRow;
    const int table = split ? m_splitTable : m_table;
    const std::map<int, Code> codes =
        CanonicalCodes(kNikonTables[table], kNikonTables[table] + 16, NikonCodeCount(table));
    const int parity = (m_row & 1) * 2;
    for (size_t i = 0; i < values.size(); ++i) {
      const int32_t predicted = i < 2 ? m_vpred[parity + i] : m_hpred[i & 1];
      const int32_t diff = values[i] - predicted;
      PutDiff(codes, diff, split);
      if (i < 2) {
        m_vpred[parity + i] = values[i];
        m_hpred[i] = values[i];
      } else {
        m_hpred[i & 1] = values[i];
      }
    }
    ++m_row;
    rowBytes.push_back(m_writer.BytesNeeded());
  }
  // The stream, padded to whole 16-bit words plus `extraWords` zero words.
  std::vector<uint8_t> Finish(int extraWords = 0) {
    std::vector<uint8_t> bytes = m_writer.Finish(2);
    bytes.insert(bytes.end(), static_cast<size_t>(extraWords) * 2, 0);
    return bytes;
  }

  std::vector<size_t> rowBytes;  // bytes of the stream that rows 0 .. r needed

 private:
  void PutDiff(const std::map<int, Code>& codes, int32_t diff, bool split) {
    const int len = BitLength(diff);
    auto plain = codes.find(len);
    if (plain != codes.end()) {
      m_writer.Put(plain->second.bits, plain->second.length);
      if (len > 0) m_writer.Put(JpegBits(diff, len), len);
      return;
    }
    if (split) {
      for (const auto& [symbol, code] : codes) {
        const int l = symbol & 15;
        const int shl = symbol >> 4;
        if (shl == 0 || l <= shl) continue;
        // Read back as v = (2u + 1) << (shl - 1), less 2^l when bit l - 1 is clear: try the u
        // that v would need and keep it when it reads back as the difference.
        const int64_t raw = diff >= 0 ? int64_t{diff} : int64_t{diff} + (int64_t{1} << l);
        if (raw <= 0) continue;
        const int64_t u = ((raw >> (shl - 1)) - 1) / 2;
        if (u < 0 || u >= (int64_t{1} << (l - shl))) continue;
        int64_t back = (2 * u + 1) << (shl - 1);
        if ((back & (int64_t{1} << (l - 1))) == 0) back -= int64_t{1} << l;
        if (back != diff) continue;
        m_writer.Put(code.bits, code.length);
        m_writer.Put(static_cast<uint32_t>(u), l - shl);
        return;
      }
    }
    throw std::runtime_error("difference " + std::to_string(diff) + " has no code in this table");
  }

  int m_table;
  int m_splitRow;
  int m_splitTable;
  int m_row = 0;
  int32_t m_vpred[4] = {0, 0, 0, 0};
  int32_t m_hpred[2] = {0, 0};
  MsbBitWriter m_writer;
};

// ---- Canon ----

// Writes values of 10 bits (or 12 with low bits) of a width that is a multiple of 8, eight rows at
// a time, with the table set's codes. `values` holds height rows of width values.
struct CanonStream {
  std::vector<uint8_t> lowBits;  // width x height / 4 bytes, empty without low bits
  std::vector<uint8_t> blocks;
  std::vector<size_t> rowBytes;  // block bytes that rows 0 .. r needed
};

inline CanonStream EncodeCanon(const uint8_t* firstTable, const uint8_t* secondTable, int width, int height,
                               const std::vector<uint16_t>& values, bool lowBits, uint8_t stuffByte = 0) {
  const std::map<int, Code> first = CanonicalCodes(firstTable, firstTable + 16, 13);
  const std::map<int, Code> second = CanonicalCodes(secondTable, secondTable + 16, 162);
  CanonStream out;
  if (lowBits) {
    out.lowBits.assign(static_cast<size_t>(width) * height / 4, 0);
    for (size_t p = 0; p < values.size(); ++p)
      out.lowBits[p / 4] |= static_cast<uint8_t>((values[p] & 3) << (2 * (p % 4)));
  }
  MsbBitWriter writer(true, stuffByte);
  // The value index that the decoder charges each code to, with the byte that code ends in.
  std::vector<std::pair<int64_t, size_t>> codeEnds;
  auto put = [&](const std::map<int, Code>& codes, int symbol, int64_t charged) {
    const auto it = codes.find(symbol);
    if (it == codes.end()) throw std::runtime_error("symbol " + std::to_string(symbol) + " has no code");
    writer.Put(it->second.bits, it->second.length);
    codeEnds.emplace_back(charged, writer.LastBitByte());
  };
  auto putBits = [&](int32_t v, int len, int64_t charged) {
    writer.Put(JpegBits(v, len), len);
    codeEnds.emplace_back(charged, writer.LastBitByte());
  };
  int32_t base[2] = {512, 512};
  int32_t carry = 0;
  const int64_t total = static_cast<int64_t>(width) * height;
  for (int64_t start = 0; start < total; start += 64) {
    int32_t coefficients[64];
    for (int k = 0; k < 64; ++k) {
      const int64_t p = start + k;
      if (p % width == 0) base[0] = base[1] = 512;
      const int32_t v = lowBits ? values[p] >> 2 : values[p];
      coefficients[k] = v - base[k & 1];
      base[k & 1] = v;
    }
    const int32_t dc = coefficients[0];
    coefficients[0] = dc - carry;
    carry = dc;
    const int dcLen = BitLength(coefficients[0]);
    put(first, dcLen, start);
    if (dcLen > 0) putBits(coefficients[0], dcLen, start);
    int c = 1;
    int last = 63;
    while (last > 0 && coefficients[last] == 0) --last;
    while (c <= last) {
      int run = 0;
      while (coefficients[c + run] == 0) ++run;
      if (run >= 16) {
        put(second, 0xF0, start + c);
        c += 16;
        continue;
      }
      const int len = BitLength(coefficients[c + run]);
      put(second, (run << 4) | len, start + c);
      putBits(coefficients[c + run], len, start + c);
      c += run + 1;
    }
    if (c < 64) put(second, 0, start + c);
  }
  // Charged indices never fall in stream order, so one sweep gives every row's need.
  size_t code = 0;
  size_t need = 0;
  for (int r = 0; r < height; ++r) {
    const int64_t end = static_cast<int64_t>(r + 1) * width;
    for (; code < codeEnds.size() && codeEnds[code].first < end; ++code)
      need = std::max(need, codeEnds[code].second + 1);
    out.rowBytes.push_back(need);
  }
  out.blocks = writer.Finish();
  return out;
}

// ---- Sony ----

// The code of a difference of d bits (d = 0 to 16), as the decoder's table reads it.
inline Code SonyCode(int d) {
  switch (d) {
    case 0:
      return {3, 3};  // 011
    case 1:
      return {3, 2};  // 11
    case 2:
      return {2, 2};  // 10
    case 3:
      return {2, 3};  // 010
    case 4:
      return {1, 3};  // 001
    default:
      return {1, d - 1};  // d - 2 zero bits, then 1
  }
}

// Writes an image of `paddedHeight` rows (a multiple of 16) of `width` values, rows given in order.
inline std::vector<uint8_t> EncodeSony(int width, int paddedHeight, const std::vector<uint16_t>& values) {
  MsbBitWriter writer;
  uint16_t sum = 0;
  for (int x = width - 1; x >= 0; --x) {
    for (int r = 0; r <= paddedHeight; r += 2) {
      if (r == paddedHeight) r = 1;
      const uint16_t target = values[static_cast<size_t>(r) * width + x];
      const int32_t diff = static_cast<int16_t>(static_cast<uint16_t>(target - sum));
      const int d = BitLength(diff);
      const Code code = SonyCode(d);
      writer.Put(code.bits, code.length);
      if (d > 0) writer.Put(JpegBits(diff, d), d);
      sum = target;
    }
  }
  return writer.Finish();
}

// ---- Kodak ----

// The bit stream of the Kodak coding: big-endian 16-bit words whose bits are taken least significant
// bit first. A word is placed in the stream when the reader would fetch it, and its bits are filled
// as values are written; every byte that holds a written bit counts as needed.
class KodakWordWriter {
 public:
  explicit KodakWordWriter(std::vector<uint8_t>& out, size_t& need) : m_out(out), m_need(need) {}

  // Fetches one word: its low byte holds the next 8 bits of the stream, its high byte the 8 after.
  void OpenWord() {
    const size_t at = m_out.size();
    m_out.push_back(0);
    m_out.push_back(0);
    for (int bit = 0; bit < 16; ++bit) m_slots.push_back({bit < 8 ? at + 1 : at, bit % 8});
  }
  size_t Valid() const { return m_slots.size() - m_next; }
  void Put(uint32_t bits, int count) {
    if (static_cast<size_t>(count) > Valid()) throw std::logic_error("bits written before their word was fetched");
    for (int i = 0; i < count; ++i) {
      const Slot slot = m_slots[m_next++];
      if (((bits >> i) & 1) != 0) m_out[slot.byte] = static_cast<uint8_t>(m_out[slot.byte] | (1 << slot.bit));
      m_need = std::max(m_need, slot.byte + 1);
    }
  }
  // Forgets the bits fetched but not written (the reader drops them at a chunk's end).
  void Reset() {
    m_slots.clear();
    m_next = 0;
  }

 private:
  struct Slot {
    size_t byte;
    int bit;
  };
  std::vector<uint8_t>& m_out;
  size_t& m_need;
  std::vector<Slot> m_slots;
  size_t m_next = 0;
};

struct KodakStream {
  std::vector<uint8_t> bytes;
  std::vector<size_t> rowBytes;  // bytes of the stream that rows 0 .. r needed
};

// Kind 32803: rows of predicted values (before the output curve; they may lie outside it), cut into
// chunks of 256. Chunks listed in `packed` (by index within the row) are written packed, 12 bits a
// value, in the given word order; their first value must be at least 0xD00 so that a length nibble
// above 12 announces them (the encoder throws otherwise).
class KodakCfaEncoder {
 public:
  explicit KodakCfaEncoder(bool bigEndianWords = true) : m_big(bigEndianWords) {}

  void Row(const std::vector<int32_t>& values, const std::vector<int>& packed = {}) {
    for (size_t column = 0, chunk = 0; column < values.size(); column += 256, ++chunk) {
      const size_t len = std::min<size_t>(256, values.size() - column);
      const std::vector<int32_t> part(values.begin() + static_cast<std::ptrdiff_t>(column),
                                      values.begin() + static_cast<std::ptrdiff_t>(column + len));
      if (std::find(packed.begin(), packed.end(), static_cast<int>(chunk)) != packed.end()) {
        Packed(part);
      } else {
        Coded(part);
      }
    }
    m_stream.rowBytes.push_back(m_need);
  }
  // The stream plus `extra` zero bytes.
  KodakStream Finish(size_t extra = 0) {
    KodakStream out = m_stream;
    out.bytes.insert(out.bytes.end(), extra, 0);
    return out;
  }

 private:
  void Coded(const std::vector<int32_t>& values) {
    const size_t len = values.size();
    std::vector<int32_t> diffs(len);
    std::vector<int> lengths(len + 1, 0);
    int32_t pred[2] = {0, 0};
    for (size_t k = 0; k < len; ++k) {
      diffs[k] = values[k] - pred[k & 1];
      pred[k & 1] = values[k];
      lengths[k] = BitLength(diffs[k]);
      if (lengths[k] > 12) throw std::runtime_error("difference " + std::to_string(diffs[k]) + " needs over 12 bits");
    }
    for (size_t k = 0; k < len; k += 2)
      m_stream.bytes.push_back(static_cast<uint8_t>(lengths[k] | (lengths[k + 1] << 4)));
    m_need = m_stream.bytes.size();
    KodakWordWriter bits(m_stream.bytes, m_need);
    if (len % 8 == 4) bits.OpenWord();
    for (size_t k = 0; k < len; ++k) {
      if (bits.Valid() < static_cast<size_t>(lengths[k])) {
        bits.OpenWord();
        bits.OpenWord();
      }
      if (lengths[k] > 0) bits.Put(JpegBits(diffs[k], lengths[k]), lengths[k]);
    }
  }
  void Packed(const std::vector<int32_t>& values) {
    const size_t start = m_stream.bytes.size();
    for (size_t group = 0; group < values.size(); group += 8) {
      uint32_t v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
      for (size_t i = 0; i < 8 && group + i < values.size(); ++i) {
        if (values[group + i] < 0 || values[group + i] > 0xFFF) throw std::runtime_error("packed values have 12 bits");
        v[i] = static_cast<uint32_t>(values[group + i]);
      }
      // Values 2 to 7 in the low 12 bits of six words; values 0 and 1 spread over their top nibbles.
      const uint32_t top[6] = {v[0] >> 8, v[1] >> 8, (v[0] >> 4) & 15, (v[1] >> 4) & 15, v[0] & 15, v[1] & 15};
      for (int i = 0; i < 6; ++i) {
        const uint32_t word = (top[i] << 12) | v[2 + i];
        m_stream.bytes.push_back(static_cast<uint8_t>(m_big ? word >> 8 : word & 0xFF));
        m_stream.bytes.push_back(static_cast<uint8_t>(m_big ? word & 0xFF : word >> 8));
      }
    }
    bool announced = false;
    for (size_t k = 0; k < values.size(); ++k) {
      const uint8_t b = m_stream.bytes[start + k / 2];
      announced = announced || ((k % 2 == 0 ? b & 15 : b >> 4) > 12);
    }
    if (!announced) throw std::runtime_error("a packed chunk whose lengths do not announce it");
    m_need = m_stream.bytes.size();
  }

  bool m_big;
  KodakStream m_stream;
  size_t m_need = 0;
};

// Kind 6: `y` holds `height` (even) rows of `evenWidth` (even) luma values, `cb` and `cr` hold
// height / 2 rows of evenWidth / 2 values (one per pair of rows and columns). `base` is the storage
// offset of the stream's first byte: every block of 128 columns starts at a multiple of 4.
inline KodakStream EncodeKodakYCbCr(int evenWidth, int height, const std::vector<int32_t>& y,
                                    const std::vector<int32_t>& cb, const std::vector<int32_t>& cr, size_t base = 0) {
  KodakStream out;
  size_t need = 0;
  for (int pair = 0; pair < height / 2; ++pair) {
    for (int column = 0; column < evenWidth; column += 128) {
      while ((base + out.bytes.size()) % 4 != 0) out.bytes.push_back(0);
      const int end = std::min(column + 128, evenWidth);
      std::vector<int32_t> diffs;
      int32_t yp[2] = {0, 0};
      int32_t cbp = 0;
      int32_t crp = 0;
      for (int c = column; c < end; c += 2) {
        const size_t r0 = static_cast<size_t>(2 * pair) * evenWidth + c;
        const size_t r1 = r0 + evenWidth;
        const size_t chroma = static_cast<size_t>(pair) * (evenWidth / 2) + c / 2;
        diffs.insert(diffs.end(), {y[r0] - yp[0], y[r0 + 1] - y[r0], y[r1] - yp[1], y[r1 + 1] - y[r1], cb[chroma] - cbp,
                                   cr[chroma] - crp});
        yp[0] = y[r0 + 1];
        yp[1] = y[r1 + 1];
        cbp = cb[chroma];
        crp = cr[chroma];
      }
      // Lengths for the block's columns, padded to whole 32-bit words of nibbles.
      const size_t count = std::min<size_t>((static_cast<size_t>(evenWidth - column) * 3 + 3) & ~size_t{3}, 384);
      std::vector<int> lengths(count, 0);
      for (size_t i = 0; i < diffs.size(); ++i) {
        lengths[i] = BitLength(diffs[i]);
        if (lengths[i] > 15) throw std::runtime_error("difference " + std::to_string(diffs[i]) + " needs over 15 bits");
      }
      for (size_t i = 0; i < count; i += 2) {
        out.bytes.push_back(static_cast<uint8_t>(lengths[i] | (lengths[i + 1] << 4)));
        if (i < diffs.size()) need = out.bytes.size();
      }
      KodakWordWriter bits(out.bytes, need);
      for (size_t i = 0; i < diffs.size(); ++i) {
        if (bits.Valid() < static_cast<size_t>(lengths[i])) bits.OpenWord();
        if (lengths[i] > 0) bits.Put(JpegBits(diffs[i], lengths[i]), lengths[i]);
      }
    }
    out.rowBytes.push_back(need);
    out.rowBytes.push_back(need);
  }
  return out;
}

// A deterministic value source for the tests (no global state).
class TestValues {
 public:
  explicit TestValues(uint32_t seed) : m_state(seed * 2654435761u + 1) {}
  uint32_t Next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return m_state;
  }
  // A smooth field with noise, the way sensor data looks, within [0, limit).
  std::vector<uint16_t> Image(int width, int height, int limit) {
    std::vector<uint16_t> v(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const int smooth = (x * 7 + y * 5) % (limit / 2) + limit / 8;
        const int noise = static_cast<int>(Next() % 64) - 32;
        v[static_cast<size_t>(y) * width + x] = static_cast<uint16_t>(std::clamp(smooth + noise, 0, limit - 1));
      }
    }
    return v;
  }

 private:
  uint32_t m_state;
};

}  // namespace orvztest
