// Test-side builders of synthetic raw files around the streams of the test-side encoders: NEF
// (Nikon), CRW (Canon CIFF), early ARW (Sony) and DCR (Kodak), with the make, model and tags that independent raw
// converters need to read them. A small TIFF writer lays out the IFDs. Used by the oracle tests and
// the benchmark.
#pragma once

#include "tests/OrvBasicLibs/OrvZ/DecompressorTestEncoders.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orvztest {

enum : uint16_t { kByte = 1, kAscii = 2, kShort = 3, kLong = 4, kUndefined = 7 };

struct Entry {
  uint16_t tag;
  uint16_t type;
  uint32_t count;
  std::vector<uint8_t> data;  // in the file's byte order
};

class TiffBytes {
 public:
  explicit TiffBytes(bool bigEndian) : m_big(bigEndian) {}

  void Put16(std::vector<uint8_t>& out, uint32_t v) const {
    if (m_big) {
      out.push_back(static_cast<uint8_t>(v >> 8));
      out.push_back(static_cast<uint8_t>(v));
    } else {
      out.push_back(static_cast<uint8_t>(v));
      out.push_back(static_cast<uint8_t>(v >> 8));
    }
  }
  void Put32(std::vector<uint8_t>& out, uint32_t v) const {
    if (m_big) {
      Put16(out, v >> 16);
      Put16(out, v & 0xFFFF);
    } else {
      Put16(out, v & 0xFFFF);
      Put16(out, v >> 16);
    }
  }
  Entry Shorts(uint16_t tag, std::vector<uint32_t> values) const {
    Entry e{tag, kShort, static_cast<uint32_t>(values.size()), {}};
    for (uint32_t v : values) Put16(e.data, v);
    return e;
  }
  Entry Long(uint16_t tag, uint32_t value) const {
    Entry e{tag, kLong, 1, {}};
    Put32(e.data, value);
    return e;
  }
  static Entry Text(uint16_t tag, const std::string& text) {
    Entry e{tag, kAscii, static_cast<uint32_t>(text.size() + 1), std::vector<uint8_t>(text.begin(), text.end())};
    e.data.push_back(0);
    return e;
  }
  static Entry Bytes(uint16_t tag, uint16_t type, std::vector<uint8_t> bytes) {
    return Entry{tag, type, static_cast<uint32_t>(bytes.size()), std::move(bytes)};
  }

  // Appends an IFD (entries sorted by tag) and its values to `out`, with offsets counted from
  // `base` (the start of the TIFF header the offsets refer to); answers the IFD's offset.
  uint32_t AppendIfd(std::vector<uint8_t>& out, std::vector<Entry> entries, size_t base) const {
    if (out.size() % 2 != 0) out.push_back(0);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
    const uint32_t ifd = static_cast<uint32_t>(out.size() - base);
    size_t data = out.size() + 2 + 12 * entries.size() + 4;
    std::vector<uint8_t> values;
    Put16(out, static_cast<uint32_t>(entries.size()));
    for (const Entry& e : entries) {
      Put16(out, e.tag);
      Put16(out, e.type);
      Put32(out, e.count);
      if (e.data.size() <= 4) {
        std::vector<uint8_t> inline4 = e.data;
        inline4.resize(4, 0);
        out.insert(out.end(), inline4.begin(), inline4.end());
      } else {
        Put32(out, static_cast<uint32_t>(data + values.size() - base));
        values.insert(values.end(), e.data.begin(), e.data.end());
        if (values.size() % 2 != 0) values.push_back(0);
      }
    }
    Put32(out, 0);
    out.insert(out.end(), values.begin(), values.end());
    return ifd;
  }
  // The 8-byte header with the first IFD's offset still 0.
  std::vector<uint8_t> Header() const {
    std::vector<uint8_t> out = {static_cast<uint8_t>(m_big ? 'M' : 'I'), static_cast<uint8_t>(m_big ? 'M' : 'I')};
    Put16(out, 42);
    Put32(out, 0);
    return out;
  }
  void PatchFirstIfd(std::vector<uint8_t>& out, size_t base, uint32_t offset) const {
    std::vector<uint8_t> v;
    Put32(v, offset);
    std::copy(v.begin(), v.end(), out.begin() + static_cast<std::ptrdiff_t>(base + 4));
  }

 private:
  bool m_big;
};

// A NEF file: one big-endian IFD with the coded strip (compression 34713) and an Exif IFD whose maker
// note (a "Nikon" block with a TIFF header of its own) holds in tag 0x96 the table version, the
// vertical predictors and the curve (an identity curve of 4096 entries when `curve` is set).
inline std::vector<uint8_t> BuildNef(int bits, uint8_t ver0, uint8_t ver1, bool curve, int width, int height,
                                     const int32_t* vpred, const std::vector<uint8_t>& stream) {
  const TiffBytes be(true);
  // Maker note: "Nikon" block with its own TIFF header; tag 0x96 holds the version, the vertical
  // predictors and the curve.
  std::vector<uint8_t> table96 = {ver0, ver1};
  for (int i = 0; i < 4; ++i) be.Put16(table96, static_cast<uint32_t>(vpred[i]));
  be.Put16(table96, curve ? 4096 : 0);
  if (curve) {
    for (uint32_t i = 0; i < 4096; ++i) be.Put16(table96, i);
  }
  std::vector<uint8_t> maker = {'N', 'i', 'k', 'o', 'n', 0, 2, 0x10, 0, 0};
  const size_t makerBase = maker.size();
  std::vector<uint8_t> inner = be.Header();
  maker.insert(maker.end(), inner.begin(), inner.end());
  const uint32_t makerIfd = be.AppendIfd(
      maker,
      {TiffBytes::Bytes(0x0001, kUndefined, {'0', '2', '1', '0'}), TiffBytes::Bytes(0x0096, kUndefined, table96)},
      makerBase);
  be.PatchFirstIfd(maker, makerBase, makerIfd);

  std::vector<uint8_t> file = be.Header();
  const uint32_t stripOffset = static_cast<uint32_t>(file.size());
  file.insert(file.end(), stream.begin(), stream.end());
  const uint32_t exifIfd = be.AppendIfd(file, {TiffBytes::Bytes(37500, kUndefined, maker)}, 0);
  const uint32_t ifd0 = be.AppendIfd(
      file,
      {be.Long(254, 0), be.Long(256, static_cast<uint32_t>(width)), be.Long(257, static_cast<uint32_t>(height)),
       be.Shorts(258, {static_cast<uint32_t>(bits)}), be.Shorts(259, {34713}), be.Shorts(262, {32803}),
       TiffBytes::Text(271, "NIKON CORPORATION"), TiffBytes::Text(272, "NIKON SYNTHETIC"), be.Long(273, stripOffset),
       be.Shorts(277, {1}), be.Long(278, static_cast<uint32_t>(height)),
       be.Long(279, static_cast<uint32_t>(stream.size())), be.Shorts(284, {1}), be.Shorts(33421, {2, 2}),
       TiffBytes::Bytes(33422, kByte, {0, 1, 1, 2}), be.Long(34665, exifIfd)},
      0);
  be.PatchFirstIfd(file, 0, ifd0);
  return file;
}

// A CIFF file: the 26-byte header, the low-bit area (when any), filler up to the blocks (the
// decoder-table record's block offset is 514 from the end of the header), the blocks, then the
// root heap's records: make and model, the sensor size and the decoder table.
inline std::vector<uint8_t> BuildCrw(int width, int height, const CanonStream& stream, uint32_t set) {
  const TiffBytes le(false);
  std::vector<uint8_t> file = {'I', 'I'};
  le.Put32(file, 26);
  const std::string signature = "HEAPCCDR";
  file.insert(file.end(), signature.begin(), signature.end());
  le.Put32(file, 0x00010002);
  file.resize(26, 0);
  file.insert(file.end(), stream.lowBits.begin(), stream.lowBits.end());
  file.resize(file.size() + 514, 0);
  file.insert(file.end(), stream.blocks.begin(), stream.blocks.end());
  // The converters decide on low bits from the first 16 KiB of the file (bytes 0xFF followed by
  // 0 or not from offset 540 on): a stuffed 0xFF behind the blocks, and zeros beyond 16 KiB so that
  // the probe does not look past the end of the file.
  file.push_back(0xFF);
  file.push_back(0x00);
  file.resize(std::max<size_t>(file.size() + 64, 16384 + 64), 0);

  struct Record {
    uint16_t type;
    std::vector<uint8_t> data;
  };
  std::vector<Record> records;
  const std::string names = std::string("Canon") + '\0' + "Canon SYNTHETIC" + '\0';
  records.push_back({0x080a, std::vector<uint8_t>(names.begin(), names.end())});
  std::vector<uint8_t> sensor;
  for (const uint32_t v : {0u, static_cast<uint32_t>(width), static_cast<uint32_t>(height), 0u, 0u,
                           static_cast<uint32_t>(width) - 1, static_cast<uint32_t>(height) - 1, 0u, 0u}) {
    le.Put16(sensor, v);
  }
  records.push_back({0x1031, sensor});
  std::vector<uint8_t> decoder;
  for (const uint32_t v : {set, 0u, 514u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u}) le.Put32(decoder, v);
  records.push_back({0x1835, decoder});

  // Record data first, then the directory; offsets count from the start of the heap (26).
  std::vector<uint32_t> offsets;
  for (const Record& r : records) {
    offsets.push_back(static_cast<uint32_t>(file.size() - 26));
    file.insert(file.end(), r.data.begin(), r.data.end());
    if (file.size() % 2 != 0) file.push_back(0);
  }
  const uint32_t directory = static_cast<uint32_t>(file.size() - 26);
  le.Put16(file, static_cast<uint32_t>(records.size()));
  for (size_t i = 0; i < records.size(); ++i) {
    le.Put16(file, records[i].type);
    le.Put32(file, static_cast<uint32_t>(records[i].data.size()));
    le.Put32(file, offsets[i]);
  }
  le.Put32(file, directory);
  return file;
}

// The early ARW layout: one little-endian TIFF IFD with the coded strip (compression 32767). The
// converters decode 8 rows more than the stored height, which is our padded height when the height
// is 8 more than a multiple of 16.
inline std::vector<uint8_t> BuildArw(const std::string& model, int width, int height,
                                     const std::vector<uint8_t>& stream) {
  const TiffBytes le(false);
  std::vector<uint8_t> file = le.Header();
  const uint32_t stripOffset = static_cast<uint32_t>(file.size());
  file.insert(file.end(), stream.begin(), stream.end());
  const uint32_t ifd0 = le.AppendIfd(
      file,
      {le.Long(254, 0), le.Long(256, static_cast<uint32_t>(width)), le.Long(257, static_cast<uint32_t>(height)),
       le.Shorts(258, {12}), le.Shorts(259, {32767}), le.Shorts(262, {32803}), TiffBytes::Text(271, "SONY"),
       TiffBytes::Text(272, model), le.Long(273, stripOffset), le.Shorts(277, {1}),
       le.Long(278, static_cast<uint32_t>(height)), le.Long(279, static_cast<uint32_t>(stream.size())),
       le.Shorts(284, {1}), le.Shorts(33421, {2, 2}), TiffBytes::Bytes(33422, kByte, {0, 1, 1, 2})},
      0);
  le.PatchFirstIfd(file, 0, ifd0);
  return file;
}

// A Kodak DCR file: one TIFF IFD with the coded strip (compression 65000, at kDcrStripOffset) of the
// given photometric interpretation (32803 colour filter array, 6 YCbCr), 12 bits per sample and a
// red-green-green-blue colour-filter pattern. The converters take no image below 22 rows or columns.
constexpr uint32_t kDcrStripOffset = 8;

inline std::vector<uint8_t> BuildDcr(const std::string& make, const std::string& model, bool bigEndian, int width,
                                     int height, int photometric, const std::vector<uint8_t>& stream) {
  const TiffBytes tiff(bigEndian);
  std::vector<uint8_t> file = tiff.Header();
  const uint32_t stripOffset = static_cast<uint32_t>(file.size());
  assert(stripOffset == kDcrStripOffset);
  file.insert(file.end(), stream.begin(), stream.end());
  const uint32_t ifd0 = tiff.AppendIfd(
      file,
      {tiff.Long(254, 0), tiff.Long(256, static_cast<uint32_t>(width)), tiff.Long(257, static_cast<uint32_t>(height)),
       tiff.Shorts(258, {12}), tiff.Shorts(259, {65000}), tiff.Shorts(262, {static_cast<uint32_t>(photometric)}),
       TiffBytes::Text(271, make), TiffBytes::Text(272, model), tiff.Long(273, stripOffset),
       tiff.Shorts(277, {photometric == 6 ? 3u : 1u}), tiff.Long(278, static_cast<uint32_t>(height)),
       tiff.Long(279, static_cast<uint32_t>(stream.size())), tiff.Shorts(284, {1}), tiff.Shorts(33421, {2, 2}),
       TiffBytes::Bytes(33422, kByte, {0, 1, 1, 2})},
      0);
  tiff.PatchFirstIfd(file, 0, ifd0);
  return file;
}

}  // namespace orvztest
