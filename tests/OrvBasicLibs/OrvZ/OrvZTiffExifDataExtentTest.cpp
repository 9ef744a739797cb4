#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExif.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifWithMakerNote.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int16_t kFailed = static_cast<int16_t>(0xFFFF);

OrvZTiffExifTag Inline(uint16_t id) {
  OrvZTiffExifTag t;
  t.SetShort(id, 1);
  return t;
}

OrvZTiffExifTag Longs(uint16_t id, const std::vector<uint32_t>& v) {
  OrvZTiffExifTag t;
  t.SetLongs(id, v.data(), static_cast<uint32_t>(v.size()));
  return t;
}

OrvZTiffExifTag Shorts(uint16_t id, const std::vector<uint16_t>& v) {
  OrvZTiffExifTag t;
  t.SetShorts(id, v.data(), static_cast<uint32_t>(v.size()));
  return t;
}

OrvZTiffExifIFD Directory(int32_t offset, const std::vector<OrvZTiffExifTag>& tags) {
  OrvZTiffExifIFD ifd;
  ifd.m_lDirectoryOffset = offset;
  for (const OrvZTiffExifTag& t : tags) ifd.SetTag(t);
  return ifd;
}

struct EndResult {
  int16_t status;
  int32_t end;
};

EndResult EndOf(OrvZTiffExifIFD ifd) {
  EndResult r{0, -12345};
  r.status = ifd.GetDataEnd(&r.end);
  return r;
}

// A little-endian TIFF laid out front to back: directories and their out-of-line values are
// appended in the order they are made; IFD 0 is made last and the header points at it.
class TiffLayout {
 public:
  struct Entry {
    uint16_t id;
    uint16_t type;
    uint32_t count;
    std::vector<uint8_t> data;
  };
  static std::vector<uint8_t> S(uint16_t v) { return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}; }
  static std::vector<uint8_t> L(uint32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
  }
  static std::vector<uint8_t> R(uint32_t n, uint32_t d) {
    std::vector<uint8_t> v = L(n);
    const std::vector<uint8_t> w = L(d);
    v.insert(v.end(), w.begin(), w.end());
    return v;
  }
  static Entry Short(uint16_t id, uint16_t v) { return {id, 3, 1, S(v)}; }
  static Entry Long(uint16_t id, uint32_t v) { return {id, 4, 1, L(v)}; }
  static Entry Rational(uint16_t id, uint32_t n, uint32_t d) { return {id, 5, 1, R(n, d)}; }

  TiffLayout() : m_bytes({'I', 'I', 42, 0, 0, 0, 0, 0}) {}

  // Appends a directory (entries sorted by the caller) and its values; returns its offset.
  uint32_t Dir(const std::vector<Entry>& entries) {
    Align();
    const uint32_t at = static_cast<uint32_t>(m_bytes.size());
    m_bytes.resize(at + 2 + 12 * entries.size() + 4, 0);
    Put(at, S(static_cast<uint16_t>(entries.size())));
    for (size_t k = 0; k < entries.size(); ++k) {
      const Entry& e = entries[k];
      const uint32_t p = static_cast<uint32_t>(at + 2 + 12 * k);
      Put(p, S(e.id));
      Put(p + 2, S(e.type));
      Put(p + 4, L(e.count));
      if (e.data.size() <= 4) {
        Put(p + 8, e.data);
      } else {
        Align();
        const uint32_t v = static_cast<uint32_t>(m_bytes.size());
        m_bytes.insert(m_bytes.end(), e.data.begin(), e.data.end());
        Put(p + 8, L(v));
      }
    }
    return at;
  }
  void MakeIFD0(const std::vector<Entry>& entries) { Put(4, L(Dir(entries))); }
  void PadTo(size_t size) { m_bytes.resize(size, 0xAB); }
  const std::vector<uint8_t>& Bytes() const { return m_bytes; }
  size_t Size() const { return m_bytes.size(); }

 private:
  void Align() {
    if (m_bytes.size() % 2 != 0) m_bytes.push_back(0);
  }
  void Put(size_t at, const std::vector<uint8_t>& v) {
    for (size_t k = 0; k < v.size(); ++k) m_bytes[at + k] = v[k];
  }
  std::vector<uint8_t> m_bytes;
};

// The twelve baseline tags of an uncompressed image whose single strip lies at `offset`.
std::vector<TiffLayout::Entry> Baseline(uint32_t offset, uint32_t count, uint16_t bits) {
  using T = TiffLayout;
  return {T::Long(256, 4),     T::Long(257, 2),         T::Short(258, bits),     T::Short(259, 1),
          T::Short(262, 2),    T::Long(273, offset),    T::Short(277, 1),        T::Long(278, 2),
          T::Long(279, count), T::Rational(282, 72, 1), T::Rational(283, 72, 1), T::Short(296, 2)};
}

std::vector<TiffLayout::Entry> With(std::vector<TiffLayout::Entry> entries, const TiffLayout::Entry& extra) {
  size_t k = 0;
  while (k < entries.size() && entries[k].id < extra.id) ++k;
  entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(k), extra);
  return entries;
}

struct SizeResult {
  int16_t status;
  int32_t size;
};

SizeResult SizeOf(const std::vector<uint8_t>& bytes) {
  OrvZTiffExif doc;
  OrvZStorageMemBrowse storage(bytes.data(), static_cast<int32_t>(bytes.size()));
  SizeResult r{0, -7};
  r.status = doc.GetUncompressedTiffSize(&storage, &r.size);
  return r;
}

class MakerNoteDocument : public OrvZTiffExifWithMakerNote {
 public:
  int32_t FindMakerNoteIFD(const uint8_t*, int32_t) override { return -1; }
  int32_t GetMakerNoteIFDOffset() override { return 0; }
  int16_t WriteMakerNoteHeader(OrvZStorage*) override { return 0; }
};

}  // namespace

TEST(OrvZTiffExifDataExtent, DirectoryEnds) {
  OrvZTiffExifTag text;
  text.SetAscii(270, "a description");  // 15 bytes out of line
  text.m_ulValueOffset = 200;
  OrvZTiffExifTag fourBytes;
  fourBytes.SetAscii(271, "abc");
  fourBytes.m_ulValueOffset = 5000;  // inline: its offset means nothing
  OrvZTiffExifTag jpegAt;
  jpegAt.SetLong(513, 1000);
  OrvZTiffExifTag jpegLength;
  jpegLength.SetLong(514, 24);
  OrvZTiffExifTag jpegEmpty;
  jpegEmpty.SetLong(514, 0);

  const struct {
    const char* name;
    OrvZTiffExifIFD ifd;
    int16_t status;
    int32_t end;
  } cases[] = {
      {"three inline tags", Directory(8, {Inline(254), Inline(259), Inline(262)}), 0, 50},
      {"empty at 0", Directory(0, {}), -2, -12345},
      {"empty at 100", Directory(100, {}), 0, 106},
      {"out-of-line value", Directory(8, {text, fourBytes}), 0, 214},
      {"strip offsets 4 vs counts 3", Directory(8, {Longs(273, {1, 2, 3, 4}), Longs(279, {1, 2, 3})}), kFailed, -12345},
      {"offsets without counts", Directory(8, {Longs(273, {100})}), kFailed, -12345},
      {"counts without offsets", Directory(8, {Longs(279, {100000})}), 0, 8 + 2 + 12 + 4},
      {"strips out of order end furthest", Directory(8, {Longs(273, {100, 300, 200}), Shorts(279, {50, 50, 50})}), 0,
       350},
      {"short strips", Directory(8, {Shorts(273, {400}), Shorts(279, {10})}), 0, 410},
      {"JPEG data", Directory(8, {jpegAt, jpegLength}), 0, 1024},
      {"JPEG data of length 0", Directory(8, {jpegAt, jpegEmpty}), 0, 8 + 2 + 24 + 4},
      {"tiles out of order", Directory(8, {Longs(324, {900, 500}), Longs(325, {10, 10})}), 0, 910},
      {"tiles 2 vs 1", Directory(8, {Longs(324, {900, 500}), Longs(325, {10})}), kFailed, -12345},
      {"tile counts as SHORT", Directory(8, {Longs(324, {900}), Shorts(325, {10})}), 0, 910},
      {"tile offsets as SHORT add nothing", Directory(8, {Shorts(324, {900}), Longs(325, {10})}), 0, 8 + 2 + 24 + 4},
      {"end beyond 32 bits", Directory(8, {Longs(273, {0xFFFFFF00u}), Longs(279, {0x1000})}), kFailed, -12345},
  };
  for (const auto& c : cases) {
    const EndResult r = EndOf(c.ifd);
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(r.end, c.end) << c.name;
  }
}

TEST(OrvZTiffExifDataExtent, DocumentEndIsTheLargestOverAllLists) {
  OrvZTiffExif doc;
  int32_t end = -1;
  EXPECT_EQ(doc.GetTiffDataEnd(&end), -2);
  ASSERT_EQ(doc.InsertIFD(Directory(8, {Inline(254)}), -1), 0);
  ASSERT_EQ(doc.InsertGPSIFD(Directory(300, {Inline(1)}), -1), 0);
  ASSERT_EQ(doc.GetTiffDataEnd(&end), 0);
  EXPECT_EQ(end, 300 + 18);
  ASSERT_EQ(doc.InsertSubIFD(Directory(40, {Longs(273, {1, 2})}), -1), 0);
  end = -1;
  EXPECT_EQ(doc.GetTiffDataEnd(&end), kFailed);
  EXPECT_EQ(end, -1);
}

TEST(OrvZTiffExifDataExtent, MakerNoteDirectoryCountsFromItsBase) {
  MakerNoteDocument doc;
  ASSERT_EQ(doc.InsertIFD(Directory(8, {Inline(254)}), -1), 0);
  int32_t end = 0;
  ASSERT_EQ(doc.GetTiffDataEnd(&end), 0);
  EXPECT_EQ(end, 26);
  doc.m_makerNoteIFD = Directory(10, {Inline(1)});
  doc.m_lMakerNoteBase = 500;
  ASSERT_EQ(doc.GetTiffDataEnd(&end), 0);
  EXPECT_EQ(end, 500 + 10 + 18);
}

TEST(OrvZTiffExifDataExtent, UncompressedTiffSize) {
  {
    TiffLayout t;
    t.MakeIFD0(Baseline(400, 600, 8));
    t.PadTo(1000);
    const SizeResult r = SizeOf(t.Bytes());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.size, 1000);
  }
  {
    // An odd end is rounded up, and the padding byte must be there.
    TiffLayout t;
    t.MakeIFD0(Baseline(400, 601, 16));
    t.PadTo(1002);
    EXPECT_EQ(SizeOf(t.Bytes()).size, 1002);
    std::vector<uint8_t> cut = t.Bytes();
    cut.resize(1001);
    const SizeResult r = SizeOf(cut);
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.size, -7);
  }
  {
    // The furthest strip decides, not the last listed one.
    TiffLayout t;
    std::vector<TiffLayout::Entry> e = Baseline(0, 0, 8);
    e[5] = {273, 4, 3, TiffLayout::R(400, 600)};
    e[5].data.insert(e[5].data.end(), {0x2C, 1, 0, 0});  // offsets 400, 600, 300
    e[8] = {279, 4, 3, TiffLayout::R(100, 100)};
    e[8].data.insert(e[8].data.end(), {100, 0, 0, 0});
    t.MakeIFD0(e);
    t.PadTo(700);
    EXPECT_EQ(SizeOf(t.Bytes()).size, 700);
    std::vector<uint8_t> cut = t.Bytes();
    cut.resize(450);  // would pass if the last-listed strip (300 + 100) counted
    EXPECT_NE(SizeOf(cut).status, 0);
  }
}

TEST(OrvZTiffExifDataExtent, UncompressedTiffShapeIsChecked) {
  const auto base = Baseline(400, 600, 8);
  const struct {
    const char* name;
    std::vector<TiffLayout::Entry> ifd0;
  } rejected[] = {
      {"JPEG offset in IFD 0", With(base, TiffLayout::Long(513, 400))},
      {"JPEG tables in IFD 0", With(base, TiffLayout::Long(529, 400))},
      {"12 bits", Baseline(400, 600, 12)},
      {"no ResolutionUnit", std::vector<TiffLayout::Entry>(base.begin(), base.end() - 1)},
  };
  for (const auto& c : rejected) {
    TiffLayout t;
    t.MakeIFD0(c.ifd0);
    t.PadTo(1000);
    EXPECT_EQ(SizeOf(t.Bytes()).status, kFailed) << c.name;
  }
  {
    // Exif directory with a compressed-image tag.
    TiffLayout t;
    const uint32_t exif = t.Dir({{36864, 7, 4, {'0', '2', '3', '0'}},
                                 {40960, 7, 4, {'0', '1', '0', '0'}},
                                 TiffLayout::Short(40961, 1),
                                 TiffLayout::Long(40962, 4)});
    t.MakeIFD0(With(base, TiffLayout::Long(34665, exif)));
    t.PadTo(1000);
    EXPECT_EQ(SizeOf(t.Bytes()).status, kFailed);
  }
  {
    TiffLayout t;
    const uint32_t exif =
        t.Dir({{36864, 7, 4, {'0', '2', '3', '0'}}, {40960, 7, 4, {'0', '1', '0', '0'}}, TiffLayout::Short(40961, 1)});
    t.MakeIFD0(With(base, TiffLayout::Long(34665, exif)));
    t.PadTo(1000);
    EXPECT_EQ(SizeOf(t.Bytes()).status, 0);
  }
}

TEST(OrvZTiffExifDataExtent, FullResolutionSubIFDBitDepth) {
  for (uint16_t bits : {12, 16}) {
    TiffLayout t;
    const uint32_t sub0 = t.Dir({TiffLayout::Long(254, 1), TiffLayout::Short(258, 8)});
    const uint32_t sub1 = t.Dir({TiffLayout::Long(254, 0), TiffLayout::Short(258, bits)});
    TiffLayout::Entry subs = {330, 4, 2, TiffLayout::R(sub0, sub1)};
    // IFD 0 holds the reduced image at 8 bits per sample; the full image is in the second SubIFD.
    t.MakeIFD0(With(With(Baseline(400, 600, 8), TiffLayout::Long(254, 1)), subs));
    t.PadTo(1000);
    EXPECT_EQ(SizeOf(t.Bytes()).status, bits == 16 ? 0 : kFailed) << bits;
  }
  {
    // IFD 0 marked reduced and no full-resolution SubIFD: no bit check at all.
    TiffLayout t;
    t.MakeIFD0(With(Baseline(400, 600, 12), TiffLayout::Long(254, 1)));
    t.PadTo(1000);
    EXPECT_EQ(SizeOf(t.Bytes()).status, 0);
  }
}
