// The document reader and writer compared with independent tools. Fixtures are made at test time
// with tiffcp and exiftool (little- and big-endian TIFF and JPEG, Exif, Interoperability, GPS, IPTC,
// XMP, ICC); their main-chain entries must read to what tiffdump lists (id, type, count) and every
// directory to the entry count exiftool's verbose listing shows. Files we write must dump with
// tiffdump, validate in exiftool without errors, decode with tiff2rgba to the stored pixels and
// read back to the same document. A missing tool fails these tests.
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemoryWrite.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExif.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using orvtest::RunTool;
using orvtest::ToolResult;

std::string Q(const std::string& path) { return orvtest::Quoted(path); }

std::vector<uint8_t> Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Save(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void Le16(std::vector<uint8_t>* b, uint32_t v) {
  b->push_back(static_cast<uint8_t>(v));
  b->push_back(static_cast<uint8_t>(v >> 8));
}
void Le32(std::vector<uint8_t>* b, uint32_t v) {
  Le16(b, v & 0xFFFF);
  Le16(b, v >> 16);
}

// A 4 x 2 grey TIFF, one uncompressed strip at offset 200.
std::vector<uint8_t> GreyTiff() {
  std::vector<uint8_t> b = {'I', 'I'};
  Le16(&b, 42);
  Le32(&b, 8);
  const uint32_t entries[][4] = {{256, 3, 1, 4},   {257, 3, 1, 2}, {258, 3, 1, 8}, {259, 3, 1, 1}, {262, 3, 1, 1},
                                 {273, 4, 1, 200}, {277, 3, 1, 1}, {278, 3, 1, 2}, {279, 4, 1, 8}};
  Le16(&b, 9);
  for (const auto& e : entries) {
    Le16(&b, e[0]);
    Le16(&b, e[1]);
    Le32(&b, e[2]);
    Le32(&b, e[3]);
  }
  Le32(&b, 0);
  b.resize(200, 0);
  for (uint8_t k = 0; k < 8; ++k) b.push_back(static_cast<uint8_t>(10 + 30 * k));
  return b;
}

// An 8x8 grey baseline JPEG.
std::vector<uint8_t> GreyJpeg() {
  auto seg = [](std::vector<uint8_t>* j, uint8_t m, const std::vector<uint8_t>& p) {
    j->insert(j->end(), {0xFF, m, static_cast<uint8_t>((p.size() + 2) >> 8), static_cast<uint8_t>(p.size() + 2)});
    j->insert(j->end(), p.begin(), p.end());
  };
  std::vector<uint8_t> j = {0xFF, 0xD8};
  std::vector<uint8_t> dqt(65, 1);
  dqt[0] = 0;
  seg(&j, 0xDB, dqt);
  seg(&j, 0xC0, {8, 0, 8, 0, 8, 1, 1, 0x11, 0});
  std::vector<uint8_t> dc = {0x00, 0x01};
  dc.resize(17, 0);
  dc.push_back(0);
  seg(&j, 0xC4, dc);
  std::vector<uint8_t> ac = {0x10, 0x01};
  ac.resize(17, 0);
  ac.push_back(0);
  seg(&j, 0xC4, ac);
  seg(&j, 0xDA, {1, 1, 0, 0, 0x3F, 0});
  j.insert(j.end(), {0x00, 0xFF, 0xD9});
  return j;
}

int16_t ReadFileInto(OrvZTiffExif& doc, const std::vector<uint8_t>& bytes) {
  OrvZStorageMemBrowse storage(bytes.data(), static_cast<int32_t>(bytes.size()));
  return doc.Read(&storage);
}

// (id, type, count) of every entry of main directory `i` as tiffdump lists them.
std::vector<std::string> TiffdumpEntries(const std::string& output, int32_t i) {
  std::vector<std::string> out;
  std::istringstream lines(output);
  std::string line;
  int32_t directory = -1;
  const std::regex entry(R"(\((\d+)\) \w+ \((\d+)\) (\d+)<)");
  const std::regex bare(R"(^(\d+) \(0x[0-9a-fA-F]+\) \w+ \((\d+)\) (\d+)<)");
  while (std::getline(lines, line)) {
    if (line.rfind("Directory ", 0) == 0) {
      ++directory;
      continue;
    }
    if (directory != i) continue;
    std::smatch m;
    if (std::regex_search(line, m, bare) || std::regex_search(line, m, entry)) {
      out.push_back(m[1].str() + " " + m[2].str() + " " + m[3].str());
    }
  }
  return out;
}

std::vector<std::string> OurEntries(OrvZTiffExif& doc, int32_t i) {
  std::vector<std::string> out;
  OrvZTiffExifIFD* ifd = doc.GetIFDRef(i, nullptr);
  // tiffdump lists the entries in file order.
  std::vector<const OrvZTiffExifTag*> tags;
  for (int32_t j = 0; j < ifd->GetTagCount(); ++j) tags.push_back(ifd->GetTagPtr(j));
  std::stable_sort(tags.begin(), tags.end(), [](const OrvZTiffExifTag* a, const OrvZTiffExifTag* b) {
    return a->m_lEntryIndex < b->m_lEntryIndex;
  });
  for (const OrvZTiffExifTag* t : tags) {
    out.push_back(std::to_string(t->m_usTagID) + " " + std::to_string(t->m_ulType) + " " +
                  std::to_string(t->m_ulCount));
  }
  return out;
}

// Directory name -> entry count from exiftool -v3.
std::map<std::string, int> ExiftoolDirectories(const std::string& output) {
  std::map<std::string, int> out;
  const std::regex dir(R"(\+ \[(\w+) directory with (\d+) entries\])");
  for (auto it = std::sregex_iterator(output.begin(), output.end(), dir); it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1].str();
    if (out.count(name) == 0) out[name] = std::stoi((*it)[2].str());
  }
  return out;
}

std::map<std::string, int> OurDirectories(OrvZTiffExif& doc) {
  std::map<std::string, int> out;
  if (doc.GetIFDCount() > 0) out["IFD0"] = doc.GetTagCount(0);
  if (doc.GetIFDCount() > 1) out["IFD1"] = doc.GetTagCount(1);
  if (doc.GetExifIFDCount() > 0 && doc.m_bHasExifIFD != 0) out["ExifIFD"] = doc.GetExifTagCount(0);
  if (doc.GetInteropIFDCount() > 0) out["InteropIFD"] = doc.GetInteropTagCount(0);
  if (doc.GetGPSIFDCount() > 0) out["GPS"] = doc.GetGPSTagCount(0);
  if (doc.GetSubIFDCount() > 0) out["SubIFD"] = doc.GetSubIFDTagCount(0);
  return out;
}

// Every tag of every list but the pointer and offset tags, whose values depend on the layout.
std::string Describe(OrvZTiffExif& doc) {
  std::string out;
  const int32_t counts[5] = {doc.GetIFDCount(), doc.GetExifIFDCount(), doc.GetInteropIFDCount(), doc.GetSubIFDCount(),
                             doc.GetGPSIFDCount()};
  for (int32_t kind = 0; kind < 5; ++kind) {
    for (int32_t i = 0; i < counts[kind] && i < 1; ++i) {
      OrvZTiffExifIFD* ifd = kind == 0   ? doc.GetIFDRef(i, nullptr)
                             : kind == 1 ? doc.GetExifIFDRef(i, nullptr)
                             : kind == 2 ? doc.GetInteropIFDRef(i, nullptr)
                             : kind == 3 ? doc.GetSubIFDRef(i, nullptr)
                                         : doc.GetGPSIFDRef(i, nullptr);
      for (int32_t j = 0; j < ifd->GetTagCount(); ++j) {
        const OrvZTiffExifTag* t = ifd->GetTagPtr(j);
        out += std::to_string(kind) + " " + std::to_string(t->m_usTagID) + " " + std::to_string(t->m_ulType) + " " +
               std::to_string(t->m_ulCount);
        const bool layout = t->m_usTagID == 34665 || t->m_usTagID == 34853 || t->m_usTagID == 40965 ||
                            t->m_usTagID == 330 || t->m_usTagID == 273 || t->m_usTagID == 513;
        if (!layout) {
          for (int32_t k = 0; k < t->m_value.m_lCount; ++k) out += "," + std::to_string(t->m_value.m_pData[k]);
        }
        out += "\n";
      }
    }
  }
  return out;
}

struct Fixture {
  const char* name;
  bool jpeg;
  const char* tiffcp;    // options of tiffcp (TIFF only)
  const char* exiftool;  // arguments of exiftool
};

const Fixture kFixtures[] = {
    {"ii-plain", false, "-L", ""},
    {"mm-plain", false, "-B", ""},
    {"ii-exif", false, "-L", "-Make=Cam -Model=M1 -ExposureTime=0.01 -FNumber=2.8 -ISO=200"},
    {"mm-exif", false, "-B", "-Make=Cam -ExposureTime=0.004 -DateTimeOriginal='2024:01:02 03:04:05'"},
    {"ii-interop", false, "-L", "-ExposureTime=0.01 -InteropIndex=R98"},
    {"mm-gps", false, "-B", "-GPSLatitude=35.5 -GPSLatitudeRef=N -GPSLongitude=139.7 -GPSLongitudeRef=E"},
    {"ii-all", false, "-L", "-Make=Cam -ExposureTime=0.01 -InteropIndex=R98 -GPSAltitude=12 -GPSAltitudeRef=0"},
    {"mm-iptc", false, "-B", "-IPTC:Keywords=alpha -IPTC:City=Town"},
    {"ii-xmp", false, "-L", "-XMP:Title=Hello -Artist=Me"},
    {"ii-lzw", false, "-c lzw -L", "-Software=Tool"},
    {"ii-strips", false, "-r 1 -L", "-Copyright=C"},
    {"mm-usercomment", false, "-B", "-UserComment=Hello -ExposureProgram=2"},
    {"jpeg-plain", true, "", "-Make=Cam"},
    {"jpeg-exif-mm", true, "", "-Make=Cam -Model=M2 -ExposureTime=0.01 -FNumber=4"},
    {"jpeg-exif-ii", true, "", "-ExifByteOrder=II -Make=Cam -ExposureTime=0.02"},
    {"jpeg-interop", true, "", "-ExposureTime=0.01 -InteropIndex=R98 -InteropVersion=0100"},
    {"jpeg-gps", true, "", "-GPSLatitude=1.5 -GPSLatitudeRef=S -GPSVersionID='2 3 0 0'"},
    {"jpeg-iptc", true, "", "-Make=Cam -IPTC:Keywords=k1 -IPTC:Keywords=k2"},
    {"jpeg-xmp", true, "", "-Make=Cam -XMP:Title=T"},
    {"jpeg-all", true, "",
     "-Make=Cam -Model=M -ExposureTime=0.01 -InteropIndex=R98 -GPSLatitude=1 -GPSLatitudeRef=N -IPTC:City=X "
     "-XMP:Title=Y -Orientation#=6"},
};

TEST(OrvZTiffExifOracle, FixturesReadAsTheToolsList) {
  orvtest::ScratchFolder folder;
  for (const Fixture& f : kFixtures) {
    SCOPED_TRACE(f.name);
    const std::string path = folder.PathOf(std::string(f.name) + (f.jpeg ? ".jpg" : ".tif"));
    if (f.jpeg) {
      Save(path, GreyJpeg());
    } else {
      const std::string grey = folder.PathOf(std::string(f.name) + "-grey.tif");
      Save(grey, GreyTiff());
      const ToolResult cp = RunTool("tiffcp " + std::string(f.tiffcp) + " " + Q(grey) + " " + Q(path));
      ASSERT_EQ(cp.status, 0) << cp.output;
    }
    if (f.exiftool[0] != 0) {
      const ToolResult et = RunTool("exiftool -q -overwrite_original " + std::string(f.exiftool) + " " + Q(path));
      ASSERT_EQ(et.status, 0) << et.output;
    }
    const std::vector<uint8_t> bytes = Load(path);
    OrvZTiffExif doc;
    ASSERT_EQ(ReadFileInto(doc, bytes), 0);
    if (!f.jpeg) {
      const ToolResult dump = RunTool("tiffdump " + Q(path));
      ASSERT_EQ(dump.status, 0) << dump.output;
      for (int32_t i = 0; i < doc.GetIFDCount(); ++i) EXPECT_EQ(OurEntries(doc, i), TiffdumpEntries(dump.output, i));
    }
    const ToolResult verbose = RunTool("exiftool -v3 " + Q(path));
    ASSERT_EQ(verbose.status, 0) << verbose.output;
    EXPECT_EQ(OurDirectories(doc), ExiftoolDirectories(verbose.output));

    // Written back (metadata only) and read again: the same tags and values.
    OrvZBufferINT8U written;
    ASSERT_EQ(doc.WriteToBuffer(&written), 0);
    OrvZStorageMemBrowse again(written.m_pData, written.m_lCount);
    OrvZTiffExif back;
    ASSERT_EQ(back.Read(&again), 0);
    EXPECT_EQ(Describe(back), Describe(doc));
  }
}

TEST(OrvZTiffExifOracle, WrittenFilesPassTheTools) {
  orvtest::ScratchFolder folder;
  for (bool big : {false, true}) {
    SCOPED_TRACE(big ? "MM" : "II");
    const std::vector<uint8_t> grey = GreyTiff();
    OrvZTiffExif source;
    ASSERT_EQ(ReadFileInto(source, grey), 0);
    OrvZStorageMemBrowse in(grey.data(), static_cast<int32_t>(grey.size()));
    ASSERT_EQ(source.ReadImageData(&in), 0);
    source.SetByteOrder(big);
    OrvZTiffExifTag tag;
    tag.SetAscii(271, "Cam");
    source.SetTag(tag, 0);
    OrvZTiffExifIFD exif;
    tag.SetRational(33434, 1, 100);
    exif.SetTag(tag);
    const uint8_t version[4] = {'0', '2', '3', '2'};
    tag.SetUndefined(36864, version, 4);
    exif.SetTag(tag);
    ASSERT_EQ(source.InsertExifIFD(exif, -1), 0);
    OrvZTiffExifIFD interop;
    tag.SetAscii(1, "R98");
    interop.SetTag(tag);
    ASSERT_EQ(source.InsertInteropIFD(interop, -1), 0);
    OrvZTiffExifIFD gps;
    const uint8_t gpsVersion[4] = {2, 3, 0, 0};
    tag.SetBytes(0, gpsVersion, 4);
    gps.SetTag(tag);
    ASSERT_EQ(source.InsertGPSIFD(gps, -1), 0);

    OrvZStorageMemoryWrite out;
    ASSERT_EQ(source.WriteWithImageData(&out), 0);
    const std::string path = folder.PathOf(big ? "written-mm.tif" : "written-ii.tif");
    Save(path, std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetSize()));

    const ToolResult dump = RunTool("tiffdump " + Q(path));
    ASSERT_EQ(dump.status, 0) << dump.output;
    EXPECT_EQ(OurEntries(source, 0).size(), TiffdumpEntries(dump.output, 0).size());
    const ToolResult validate = RunTool("exiftool -validate -warning -a " + Q(path));
    ASSERT_EQ(validate.status, 0) << validate.output;
    EXPECT_EQ(validate.output.find("Error"), std::string::npos) << validate.output;
    const ToolResult verbose = RunTool("exiftool -v3 " + Q(path));
    const std::map<std::string, int> dirs = ExiftoolDirectories(verbose.output);
    EXPECT_EQ(dirs.count("ExifIFD"), 1u) << verbose.output;
    EXPECT_EQ(dirs.count("InteropIFD"), 1u) << verbose.output;
    EXPECT_EQ(dirs.count("GPS"), 1u) << verbose.output;

    // The pixels decode to what was stored.
    const std::string rgba = folder.PathOf(big ? "rgba-mm.tif" : "rgba-ii.tif");
    const ToolResult conv = RunTool("tiff2rgba -c none " + Q(path) + " " + Q(rgba));
    ASSERT_EQ(conv.status, 0) << conv.output;
    OrvZTiffExif decoded;
    const std::vector<uint8_t> rgbaBytes = Load(rgba);
    ASSERT_EQ(ReadFileInto(decoded, rgbaBytes), 0);
    OrvZStorageMemBrowse rin(rgbaBytes.data(), static_cast<int32_t>(rgbaBytes.size()));
    ASSERT_EQ(decoded.ReadImageData(&rin), 0);
    const OrvZBufferINT8U& pixels = decoded.GetIFDRef(0, nullptr)->m_imageData;
    ASSERT_EQ(pixels.m_lCount, 4 * 8);
    for (int32_t k = 0; k < 8; ++k) EXPECT_EQ(pixels.m_pData[4 * k], 10 + 30 * k) << k;

    // Read -> write -> read identity.
    const std::vector<uint8_t> written = Load(path);
    OrvZTiffExif back;
    ASSERT_EQ(ReadFileInto(back, written), 0);
    EXPECT_EQ(Describe(back), Describe(source));
  }
}

// The values tiffdump lists for tag `id` of the first directory.
std::vector<uint32_t> TiffdumpValues(const std::string& output, uint16_t id) {
  std::vector<uint32_t> out;
  const std::regex entry("\\(" + std::to_string(id) + R"(\) \w+ \(\d+\) \d+<([^>]*)>)");
  std::smatch m;
  if (!std::regex_search(output, m, entry)) return out;
  std::istringstream values(m[1].str());
  uint32_t v = 0;
  while (values >> v) out.push_back(v);
  return out;
}

TEST(OrvZTiffExifOracle, OddStripsWrittenOneByOneDecode) {
  // A 3 x 3 grey image in three strips of three bytes, written strip by strip under alignments 1, 2
  // and 4: tiffdump lists one aligned offset per strip and tiff2rgba decodes the stored pixels.
  orvtest::ScratchFolder folder;
  for (int32_t alignment : {1, 2, 4}) {
    for (bool big : {false, true}) {
      SCOPED_TRACE(testing::Message() << "alignment " << alignment << (big ? " MM" : " II"));
      OrvZTiffExif doc;
      doc.SetByteOrder(big);
      doc.m_lImageDataAlignment = alignment;
      OrvZTiffExifIFD ifd;
      OrvZTiffExifTag tag;
      const uint16_t shorts[][2] = {{256, 3}, {257, 3}, {258, 8}, {259, 1}, {262, 1}, {277, 1}, {278, 1}};
      for (const auto& s : shorts) {
        tag.SetShort(s[0], s[1]);
        ifd.SetTag(tag);
      }
      const uint32_t counts[3] = {3, 3, 3};
      tag.SetLongs(279, counts, 3);
      ifd.SetTag(tag);
      const uint32_t zero[3] = {0, 0, 0};
      tag.SetLongs(273, zero, 3);
      ifd.SetTag(tag);
      tag.SetAscii(305, "abcd");  // an odd value before the data
      ifd.SetTag(tag);
      ASSERT_NE(ifd.m_imageData.Alloc(9, true), nullptr);
      for (uint8_t k = 0; k < 9; ++k) ifd.m_imageData.m_pData[k] = static_cast<uint8_t>(20 + 25 * k);
      ASSERT_EQ(doc.InsertIFD(ifd, -1), 0);
      OrvZStorageMemoryWrite out;
      ASSERT_EQ(doc.WriteWithStrips(&out), 0);
      const std::string path = folder.PathOf("odd-" + std::to_string(alignment) + (big ? "-mm.tif" : "-ii.tif"));
      Save(path, std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetSize()));

      const ToolResult dump = RunTool("tiffdump " + Q(path));
      ASSERT_EQ(dump.status, 0) << dump.output;
      EXPECT_EQ(TiffdumpValues(dump.output, 279), std::vector<uint32_t>({3, 3, 3})) << dump.output;
      const std::vector<uint32_t> offsets = TiffdumpValues(dump.output, 273);
      ASSERT_EQ(offsets.size(), 3u) << dump.output;
      for (uint32_t offset : offsets) EXPECT_EQ(offset % static_cast<uint32_t>(alignment), 0u) << offset;

      const std::string rgba = folder.PathOf("odd-rgba-" + std::to_string(alignment) + (big ? "-mm.tif" : "-ii.tif"));
      const ToolResult conv = RunTool("tiff2rgba -c none " + Q(path) + " " + Q(rgba));
      ASSERT_EQ(conv.status, 0) << conv.output;
      const std::vector<uint8_t> rgbaBytes = Load(rgba);
      OrvZTiffExif decoded;
      ASSERT_EQ(ReadFileInto(decoded, rgbaBytes), 0);
      OrvZStorageMemBrowse rin(rgbaBytes.data(), static_cast<int32_t>(rgbaBytes.size()));
      ASSERT_EQ(decoded.ReadImageData(&rin), 0);
      const OrvZBufferINT8U& pixels = decoded.GetIFDRef(0, nullptr)->m_imageData;
      ASSERT_EQ(pixels.m_lCount, 4 * 9);
      for (int32_t k = 0; k < 9; ++k) EXPECT_EQ(pixels.m_pData[4 * k], 20 + 25 * k) << k;
    }
  }
}

}  // namespace
