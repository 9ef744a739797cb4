#include "tests/cam3/OrvBH/OrvBHJDngHelper.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

namespace orvbhtest {

namespace {

class TiffWriter {
 public:
  struct Entry {
    uint16_t type;
    uint32_t count;
    std::vector<uint8_t> data;  // the value bytes (little-endian)
  };
  void Short(uint16_t tag, std::vector<uint16_t> values) {
    Entry e{3, static_cast<uint32_t>(values.size()), {}};
    for (uint16_t v : values) Put16(e.data, v);
    m_entries[tag] = e;
  }
  void Long(uint16_t tag, std::vector<uint32_t> values) {
    Entry e{4, static_cast<uint32_t>(values.size()), {}};
    for (uint32_t v : values) Put32(e.data, v);
    m_entries[tag] = e;
  }
  void Bytes(uint16_t tag, std::vector<uint8_t> values) {
    m_entries[tag] = Entry{1, static_cast<uint32_t>(values.size()), values};
  }
  void Ascii(uint16_t tag, const std::string& text) {
    Entry e{2, static_cast<uint32_t>(text.size() + 1), std::vector<uint8_t>(text.begin(), text.end())};
    e.data.push_back(0);
    m_entries[tag] = e;
  }
  void SRational(uint16_t tag, const std::vector<int32_t>& numerators, int32_t denominator) {
    Entry e{10, static_cast<uint32_t>(numerators.size()), {}};
    for (int32_t n : numerators) {
      Put32(e.data, static_cast<uint32_t>(n));
      Put32(e.data, static_cast<uint32_t>(denominator));
    }
    m_entries[tag] = e;
  }
  // Header, IFD at offset 8, values after it, then the data blocks; offsets of the data blocks are
  // written into `offsetTag`.
  std::vector<uint8_t> Build(uint16_t offsetTag, uint16_t countTag, const std::vector<std::vector<uint8_t>>& blocks,
                             std::vector<uint32_t>* blockOffsets) {
    std::vector<uint32_t> counts;
    for (const auto& b : blocks) counts.push_back(static_cast<uint32_t>(b.size()));
    Long(countTag, counts);
    Long(offsetTag, std::vector<uint32_t>(blocks.size(), 0));
    const uint32_t ifdSize = 2 + 12 * static_cast<uint32_t>(m_entries.size()) + 4;
    uint32_t valuePos = 8 + ifdSize;
    std::map<uint16_t, uint32_t> valueOffsets;
    for (auto& [tag, e] : m_entries) {
      if (e.data.size() > 4) {
        valueOffsets[tag] = valuePos;
        valuePos += static_cast<uint32_t>(e.data.size() + (e.data.size() & 1));
      }
    }
    std::vector<uint32_t> offsets;
    uint32_t dataPos = valuePos;
    for (const auto& b : blocks) {
      offsets.push_back(dataPos);
      dataPos += static_cast<uint32_t>(b.size());
    }
    *blockOffsets = offsets;
    m_entries[offsetTag].data.clear();
    for (uint32_t o : offsets) Put32(m_entries[offsetTag].data, o);
    std::vector<uint8_t> out = {'I', 'I', 42, 0};
    Put32(out, 8);
    Put16(out, static_cast<uint16_t>(m_entries.size()));
    for (auto& [tag, e] : m_entries) {
      Put16(out, tag);
      Put16(out, e.type);
      Put32(out, e.count);
      if (e.data.size() > 4) {
        Put32(out, valueOffsets[tag]);
      } else {
        std::vector<uint8_t> inline4 = e.data;
        inline4.resize(4, 0);
        out.insert(out.end(), inline4.begin(), inline4.end());
      }
    }
    Put32(out, 0);
    for (auto& [tag, e] : m_entries) {
      if (e.data.size() > 4) {
        out.insert(out.end(), e.data.begin(), e.data.end());
        if (e.data.size() & 1) out.push_back(0);
      }
    }
    for (const auto& b : blocks) out.insert(out.end(), b.begin(), b.end());
    return out;
  }

 private:
  static void Put16(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
  }
  static void Put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
  }
  std::map<uint16_t, Entry> m_entries;
};

}  // namespace

std::vector<uint8_t> BuildDng(const DngLayout& layout, const std::vector<std::vector<uint8_t>>& streams,
                              std::vector<uint32_t>* offsets) {
  TiffWriter w;
  w.Long(254, {0});
  w.Long(256, {static_cast<uint32_t>(layout.width)});
  w.Long(257, {static_cast<uint32_t>(layout.height)});
  w.Short(258, {static_cast<uint16_t>(layout.bits)});
  w.Short(259, {7});
  w.Short(262, {32803});
  w.Ascii(271, "Orv");
  w.Ascii(272, "Lossless Test");
  w.Short(277, {1});
  w.Short(284, {1});
  if (layout.tiled) {
    w.Long(322, {static_cast<uint32_t>(layout.tileWidth)});
    w.Long(323, {static_cast<uint32_t>(layout.tileHeight)});
  } else {
    w.Long(278, {static_cast<uint32_t>(layout.height)});
  }
  w.Short(33421, {2, 2});
  w.Bytes(33422, {0, 1, 1, 2});
  w.Bytes(50706, {1, 4, 0, 0});
  w.Bytes(50707, {1, 1, 0, 0});
  w.Ascii(50708, "Orv Lossless Test");
  w.Long(50717, {(1u << layout.bits) - 1});
  w.SRational(50721, {10000, 0, 0, 0, 10000, 0, 0, 0, 10000}, 10000);
  w.Short(50778, {21});
  return layout.tiled ? w.Build(324, 325, streams, offsets) : w.Build(273, 279, streams, offsets);
}

bool ReadTiff16(const std::string& path, int32_t* width, int32_t* height, int32_t* samplesPerPixel,
                std::vector<uint16_t>* samples) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  const std::vector<uint8_t> b((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (b.size() < 8) return false;
  const bool little = b[0] == 'I';
  auto u16 = [&](size_t at) -> uint32_t {
    if (at + 2 > b.size()) return 0;
    return little ? (b[at] | (b[at + 1] << 8)) : ((b[at] << 8) | b[at + 1]);
  };
  auto u32 = [&](size_t at) -> uint32_t {
    if (at + 4 > b.size()) return 0;
    return little ? (u16(at) | (u16(at + 2) << 16)) : ((u16(at) << 16) | u16(at + 2));
  };
  const uint32_t ifd = u32(4);
  const uint32_t n = u16(ifd);
  std::map<uint32_t, std::vector<uint32_t>> tags;
  for (uint32_t i = 0; i < n; ++i) {
    const size_t e = ifd + 2 + 12 * i;
    const uint32_t tag = u16(e), type = u16(e + 2), count = u32(e + 4);
    const uint32_t size = type == 3 ? 2 : type == 4 ? 4 : 1;
    const size_t at = count * size > 4 ? u32(e + 8) : e + 8;
    std::vector<uint32_t> values;
    for (uint32_t k = 0; k < count && k < 65536; ++k) {
      values.push_back(type == 3 ? u16(at + 2 * k) : type == 4 ? u32(at + 4 * k) : b[at + k]);
    }
    tags[tag] = values;
  }
  if (tags[256].empty() || tags[257].empty() || tags[273].empty()) return false;
  if (!tags[258].empty() && tags[258][0] != 16) return false;
  if (!tags[259].empty() && tags[259][0] != 1) return false;
  *width = static_cast<int32_t>(tags[256][0]);
  *height = static_cast<int32_t>(tags[257][0]);
  *samplesPerPixel = tags[277].empty() ? 1 : static_cast<int32_t>(tags[277][0]);
  const size_t total =
      static_cast<size_t>(*width) * static_cast<size_t>(*height) * static_cast<size_t>(*samplesPerPixel);
  samples->clear();
  for (size_t s = 0; s < tags[273].size() && samples->size() < total; ++s) {
    const size_t bytes = tags[279].size() > s ? tags[279][s] : 2 * total;
    for (size_t k = 0; k + 1 < bytes + 1 && samples->size() < total; k += 2) {
      if (tags[273][s] + k + 2 > b.size()) return false;
      samples->push_back(static_cast<uint16_t>(u16(tags[273][s] + k)));
    }
  }
  return samples->size() == total;
}

}  // namespace orvbhtest
