// The document reader and writer compared with independent tools. Fixtures are made at test time
// with tiffcp and exiftool (little- and big-endian TIFF and JPEG, Exif, Interoperability, GPS, IPTC,
// XMP, SubIFDs, a 150 KB ICC profile in three APP2 chunks); their entries must read to what tiffdump
// lists (id, type, count) and to every entry, format, count and value byte that exiftool -v3 dumps.
// Files we write must dump with tiffdump, validate in exiftool without errors, decode with tiff2rgba
// to the stored pixels and read back to the same document. A missing tool fails these tests.
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemoryWrite.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExif.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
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

constexpr auto Load = orvtest::ReadFileBytes;

constexpr auto Save = orvtest::WriteFileBytes;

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

// One directory entry as exiftool -v3 dumps it: the directory it lies in, id, format, count, the
// value bytes in the file's order (only the first ones when exiftool cut the dump short).
struct DumpedEntry {
  std::string directory;
  uint32_t id = 0;
  std::string format;
  uint32_t count = 0;
  uint32_t bytes = 0;
  std::vector<uint8_t> shown;
  bool cut = false;
};

// The entries of the directories exiftool -v3 lists. A line's depth is the number of '|' before it;
// an entry belongs to the directory opened one level up, its hex lines to the last entry of the
// same depth.
std::vector<DumpedEntry> ExiftoolEntries(const std::string& output) {
  std::vector<DumpedEntry> out;
  std::vector<std::string> open;       // directory name per depth
  std::map<size_t, size_t> lastEntry;  // depth -> index into out
  const std::regex directory(R"(^\+ \[(\w+) directory)");
  const std::regex tag(R"(^- Tag 0x([0-9a-fA-F]{4}) \((\d+) bytes, (\w+)\[(\d+)\])");
  const std::regex hex(R"(^[0-9a-f]{4,}: )");
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    size_t at = 0;
    size_t depth = 0;
    while (at < line.size() && (line[at] == ' ' || line[at] == '|')) depth += line[at++] == '|';
    const std::string rest = line.substr(at);
    std::smatch m;
    if (std::regex_search(rest, m, directory)) {
      open.resize(depth);
      open.push_back(m[1].str());
      for (auto it = lastEntry.begin(); it != lastEntry.end();) it = it->first > depth ? lastEntry.erase(it) : ++it;
    } else if (std::regex_search(rest, m, tag)) {
      if (depth == 0 || depth > open.size()) continue;
      DumpedEntry e;
      e.directory = open[depth - 1];
      e.id = static_cast<uint32_t>(std::stoul(m[1].str(), nullptr, 16));
      e.bytes = static_cast<uint32_t>(std::stoul(m[2].str()));
      e.format = m[3].str();
      e.count = static_cast<uint32_t>(std::stoul(m[4].str()));
      lastEntry[depth] = out.size();
      out.push_back(e);
    } else if (lastEntry.count(depth) != 0 && rest.rfind("[snip ", 0) == 0) {
      out[lastEntry[depth]].cut = true;
    } else if (lastEntry.count(depth) != 0 && std::regex_search(rest, hex)) {
      std::istringstream tokens(rest.substr(rest.find(':') + 1));
      std::string t;
      while (tokens >> t && t.size() == 2 && t[0] != '[') {
        out[lastEntry[depth]].shown.push_back(static_cast<uint8_t>(std::stoul(t, nullptr, 16)));
      }
    }
  }
  return out;
}

const char* FormatName(uint32_t type) {
  static const char* const names[] = {"?",     "int8u",  "string", "int16u",      "int32u", "rational64u", "int8s",
                                      "undef", "int16s", "int32s", "rational64s", "float",  "double",      "ifd"};
  return type < std::size(names) ? names[type] : "?";
}

// Our entries of the directories exiftool names IFD0, IFD1, ExifIFD, InteropIFD, GPS and SubIFD,
// values encoded in the document's byte order.
std::vector<DumpedEntry> OurDumpedEntries(OrvZTiffExif& doc) {
  std::vector<DumpedEntry> out;
  auto add = [&](const std::string& name, OrvZTiffExifIFD* ifd) {
    if (ifd == nullptr) return;
    for (int32_t j = 0; j < ifd->GetTagCount(); ++j) {
      const OrvZTiffExifTag* t = ifd->GetTagPtr(j);
      DumpedEntry e;
      e.directory = name;
      e.id = t->m_usTagID;
      e.format = FormatName(t->m_ulType);
      e.count = t->m_ulCount;
      OrvZBufferINT8U bytes;
      if (t->HasData() && t->EncodeValue(&bytes, doc.m_bBigEndian != 0) == 0) {
        // The encoding pads odd values to an even length; the value itself is count x size bytes.
        e.shown.assign(bytes.m_pData, bytes.m_pData + std::min(bytes.m_lCount, t->GetValueByteSize()));
      }
      e.bytes = static_cast<uint32_t>(e.shown.size());
      out.push_back(e);
    }
  };
  if (doc.GetIFDCount() > 0) add("IFD0", doc.GetIFDRef(0, nullptr));
  if (doc.GetIFDCount() > 1) add("IFD1", doc.GetIFDRef(1, nullptr));
  if (doc.GetExifIFDCount() > 0 && doc.m_bHasExifIFD != 0) add("ExifIFD", doc.GetExifIFDRef(0, nullptr));
  if (doc.GetInteropIFDCount() > 0) add("InteropIFD", doc.GetInteropIFDRef(0, nullptr));
  if (doc.GetGPSIFDCount() > 0) add("GPS", doc.GetGPSIFDRef(0, nullptr));
  for (int32_t i = 0; i < doc.GetSubIFDCount(); ++i) {
    add(i == 0 ? "SubIFD" : "SubIFD" + std::to_string(i), doc.GetSubIFDRef(i, nullptr));
  }
  return out;
}

std::string Text(const DumpedEntry& e, size_t bytes) {
  std::ostringstream s;
  s << e.directory << " 0x" << std::hex << e.id << std::dec << " " << e.format << "[" << e.count << "] " << e.bytes
    << " bytes:";
  for (size_t k = 0; k < bytes && k < e.shown.size(); ++k) s << " " << static_cast<int>(e.shown[k]);
  return s.str();
}

// Every entry exiftool lists in the directories we model must be ours with the same format, count
// and value bytes, and we must have no other; a dump that exiftool cut short is compared as far as
// it goes.
void ExpectSameEntries(const std::vector<DumpedEntry>& ours, const std::vector<DumpedEntry>& theirs) {
  std::map<std::string, std::vector<const DumpedEntry*>> mine;
  for (const DumpedEntry& e : ours) mine[e.directory].push_back(&e);
  std::map<std::string, std::vector<const DumpedEntry*>> tool;
  for (const DumpedEntry& e : theirs) {
    if (mine.count(e.directory) != 0 || e.directory.rfind("IFD", 0) == 0 || e.directory == "ExifIFD" ||
        e.directory == "GPS" || e.directory == "InteropIFD" || e.directory.rfind("SubIFD", 0) == 0) {
      tool[e.directory].push_back(&e);
    }
  }
  for (auto& [name, list] : mine) {
    if (tool.count(name) == 0) ADD_FAILURE() << "exiftool lists no " << name;
  }
  for (auto& [name, list] : tool) {
    std::vector<const DumpedEntry*>& ourList = mine[name];
    auto byId = [](const DumpedEntry* a, const DumpedEntry* b) { return a->id < b->id; };
    std::stable_sort(list.begin(), list.end(), byId);
    std::stable_sort(ourList.begin(), ourList.end(), byId);
    std::vector<std::string> a;
    std::vector<std::string> b;
    for (size_t k = 0; k < list.size(); ++k) {
      const size_t n = list[k]->shown.size();
      b.push_back(Text(*list[k], n) + (list[k]->cut ? " ..." : ""));
      if (k < ourList.size()) a.push_back(Text(*ourList[k], n) + (list[k]->cut ? " ..." : ""));
    }
    for (size_t k = list.size(); k < ourList.size(); ++k) a.push_back(Text(*ourList[k], ourList[k]->shown.size()));
    EXPECT_EQ(a, b) << name;
  }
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
    ExpectSameEntries(OurDumpedEntries(doc), ExiftoolEntries(verbose.output));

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

// A 150,000-byte ICC profile: a header, one private tag and a byte pattern as its data.
std::vector<uint8_t> LargeProfile() {
  constexpr uint32_t kSize = 150000;
  std::vector<uint8_t> p(kSize, 0);
  auto be32 = [&](size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) p[at + k] = static_cast<uint8_t>(v >> (24 - 8 * k));
  };
  be32(0, kSize);
  std::memcpy(&p[12], "mntrRGB XYZ ", 12);
  be32(8, 0x02100000);
  std::memcpy(&p[36], "acsp", 4);
  be32(128, 1);
  std::memcpy(&p[132], "zzzz", 4);
  be32(136, 144);
  be32(140, kSize - 144);
  for (uint32_t k = 144; k < kSize; ++k) p[k] = static_cast<uint8_t>(k * 7 + 3);
  return p;
}

TEST(OrvZTiffExifOracle, LargeIccProfileInThreeChunksJoinsToWhatExiftoolExtracts) {
  orvtest::ScratchFolder folder;
  const std::string jpeg = folder.PathOf("icc.jpg");
  const std::string icc = folder.PathOf("large.icc");
  Save(jpeg, GreyJpeg());
  const std::vector<uint8_t> profile = LargeProfile();
  Save(icc, profile);
  const ToolResult et =
      RunTool("exiftool -q -overwrite_original -Make=Cam " + Q("-icc_profile<=" + icc) + " " + Q(jpeg));
  ASSERT_EQ(et.status, 0) << et.output;
  const ToolResult chunks = RunTool("exiftool -v1 " + Q(jpeg));
  ASSERT_NE(chunks.output.find("ICC_Profile chunk 3 of 3"), std::string::npos) << chunks.output;
  const std::string extracted = folder.PathOf("extracted.icc");
  const ToolResult out = RunTool("exiftool -icc_profile -b " + Q(jpeg) + " > " + Q(extracted));
  ASSERT_EQ(out.status, 0) << out.output;
  const std::vector<uint8_t> expected = Load(extracted);
  ASSERT_EQ(expected, profile);

  OrvZTiffExif doc;
  ASSERT_EQ(ReadFileInto(doc, Load(jpeg)), 0);
  ASSERT_EQ(doc.m_iccProfile.m_lCount, static_cast<int32_t>(expected.size()));
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), doc.m_iccProfile.m_pData));
  // Written as the metadata of a TIFF, the profile goes into tag 34675 whole.
  OrvZBufferINT8U written;
  ASSERT_EQ(doc.WriteToBuffer(&written), 0);
  const std::string tiff = folder.PathOf("icc.tif");
  Save(tiff, std::vector<uint8_t>(written.m_pData, written.m_pData + written.m_lCount));
  const std::string again = folder.PathOf("again.icc");
  ASSERT_EQ(RunTool("exiftool -icc_profile -b " + Q(tiff) + " > " + Q(again)).status, 0);
  EXPECT_EQ(Load(again), profile);
}

// A 4 x 2 grey TIFF whose IFD0 points (330, type IFD) at a SubIFD holding a 2 x 1 reduced image.
std::vector<uint8_t> SubIFDTiff(bool big) {
  std::vector<uint8_t> b = {static_cast<uint8_t>(big ? 'M' : 'I'), static_cast<uint8_t>(big ? 'M' : 'I')};
  auto put16 = [&](uint32_t v) {
    const uint8_t lo = static_cast<uint8_t>(v), hi = static_cast<uint8_t>(v >> 8);
    b.insert(b.end(), big ? std::initializer_list<uint8_t>{hi, lo} : std::initializer_list<uint8_t>{lo, hi});
  };
  auto put32 = [&](uint32_t v) {
    if (big) put16(v >> 16);
    put16(v & 0xFFFF);
    if (!big) put16(v >> 16);
  };
  put16(42);
  put32(8);
  struct Entry {
    uint16_t id, type;
    uint32_t value;
  };
  const uint32_t subAt = 8 + 2 + 12 * 10 + 4;
  const uint32_t data0 = subAt + 2 + 12 * 10 + 4;
  const uint32_t data1 = data0 + 8;
  const Entry main[] = {{256, 3, 4},     {257, 3, 2}, {258, 3, 8}, {259, 3, 1}, {262, 3, 1},
                        {273, 4, data0}, {277, 3, 1}, {278, 3, 2}, {279, 4, 8}, {330, 13, subAt}};
  const Entry sub[] = {{254, 4, 1}, {256, 3, 2},     {257, 3, 1}, {258, 3, 8}, {259, 3, 1},
                       {262, 3, 1}, {273, 4, data1}, {277, 3, 1}, {278, 3, 1}, {279, 4, 2}};
  for (const auto* list : {main, sub}) {
    put16(10);
    for (int k = 0; k < 10; ++k) {
      put16(list[k].id);
      put16(list[k].type);
      put32(1);
      if (list[k].type == 3) {
        put16(list[k].value);
        put16(0);
      } else {
        put32(list[k].value);
      }
    }
    put32(0);
  }
  for (uint8_t k = 0; k < 8; ++k) b.push_back(static_cast<uint8_t>(10 + 10 * k));
  b.insert(b.end(), {200, 100});
  return b;
}

TEST(OrvZTiffExifOracle, SubIFDFixturesReadAndWriteAsExiftoolLists) {
  orvtest::ScratchFolder folder;
  for (bool big : {false, true}) {
    SCOPED_TRACE(big ? "MM" : "II");
    const std::string path = folder.PathOf(big ? "sub-mm.tif" : "sub-ii.tif");
    Save(path, SubIFDTiff(big));
    // exiftool rewrites the file, so the fixture is laid out by it.
    const ToolResult et = RunTool("exiftool -q -overwrite_original -Software=Tool -Artist=Me " + Q(path));
    ASSERT_EQ(et.status, 0) << et.output;
    const std::vector<uint8_t> bytes = Load(path);
    OrvZTiffExif doc;
    ASSERT_EQ(ReadFileInto(doc, bytes), 0);
    ASSERT_EQ(doc.GetSubIFDCount(), 1);
    const ToolResult verbose = RunTool("exiftool -v3 " + Q(path));
    ASSERT_EQ(verbose.status, 0) << verbose.output;
    ExpectSameEntries(OurDumpedEntries(doc), ExiftoolEntries(verbose.output));

    // Written with every SubIFD and its image data: the tools see the same entries and pixels.
    OrvZStorageMemBrowse in(bytes.data(), static_cast<int32_t>(bytes.size()));
    ASSERT_EQ(doc.ReadImageData(&in), 0);
    for (bool strips : {false, true}) {
      OrvZStorageMemoryWrite out;
      ASSERT_EQ(strips ? doc.WriteWithStrips(&out) : doc.WriteWithImageData(&out), 0);
      const std::string written = folder.PathOf(std::string(big ? "w-mm" : "w-ii") + (strips ? "-s.tif" : ".tif"));
      Save(written, std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetSize()));
      const std::vector<uint8_t> writtenBytes = Load(written);
      OrvZTiffExif back;
      ASSERT_EQ(ReadFileInto(back, writtenBytes), 0);
      EXPECT_EQ(Describe(back), Describe(doc));
      const ToolResult again = RunTool("exiftool -v3 " + Q(written));
      ExpectSameEntries(OurDumpedEntries(back), ExiftoolEntries(again.output));
      const ToolResult validate = RunTool("exiftool -validate -warning -a " + Q(written));
      EXPECT_EQ(validate.output.find("Error"), std::string::npos) << validate.output;
      OrvZStorageMemBrowse win(writtenBytes.data(), static_cast<int32_t>(writtenBytes.size()));
      ASSERT_EQ(back.ReadImageData(&win), 0);
      const OrvZBufferINT8U& reduced = back.GetSubIFDRef(0, nullptr)->m_imageData;
      ASSERT_EQ(reduced.m_lCount, 2);
      EXPECT_EQ(reduced.m_pData[0], 200);
      EXPECT_EQ(reduced.m_pData[1], 100);
      const ToolResult dump = RunTool("tiffdump " + Q(written));
      ASSERT_EQ(dump.status, 0) << dump.output;
      EXPECT_EQ(OurEntries(back, 0), TiffdumpEntries(dump.output, 0));
    }
  }
}

// The camera Exif blocks and TIFF variants that Debian packages ship as test data (read here as
// input only).
const char kGoexifSamples[] = "/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif/samples";
const char kXImageTestData[] = "/usr/share/gocode/src/golang.org/x/image/testdata";

std::vector<std::string> FilesIn(const std::string& folder, const std::string& suffix) {
  std::vector<std::string> out;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string path = entry.path().string();
    if (entry.is_regular_file() && path.size() > suffix.size() &&
        path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0) {
      out.push_back(path);
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The TIFF block of the first APP1 "Exif\0\0" segment of a JPEG; empty when there is none.
std::vector<uint8_t> ExifBlockOf(const std::vector<uint8_t>& jpeg) {
  size_t at = 2;
  while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
    const uint8_t marker = jpeg[at + 1];
    const size_t length = (static_cast<size_t>(jpeg[at + 2]) << 8) | jpeg[at + 3];
    if (marker == 0xDA || length < 2) break;
    if (marker == 0xE1 && length >= 8 && at + 10 <= jpeg.size() && std::memcmp(&jpeg[at + 4], "Exif\0\0", 6) == 0) {
      const size_t end = std::min(jpeg.size(), at + 2 + length);
      return std::vector<uint8_t>(jpeg.begin() + static_cast<std::ptrdiff_t>(at + 10),
                                  jpeg.begin() + static_cast<std::ptrdiff_t>(end));
    }
    at += 2 + length;
  }
  return {};
}

// exiftool's JSON lines ("Group:Tag": value) of the standard directories, the file name left out.
std::vector<std::string> StandardTagLines(const std::string& path) {
  const ToolResult json =
      RunTool("exiftool -a -u -G1 -n -j -IFD0:all -ExifIFD:all -GPS:all -InteropIFD:all " + Q(path));
  std::vector<std::string> out;
  std::istringstream lines(json.output);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.find("\":") == std::string::npos || line.find("SourceFile") != std::string::npos) continue;
    if (!line.empty() && line.back() == ',') line.pop_back();
    out.push_back(line);
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(OrvZTiffExifOracle, CameraExifBlocksReadAsExiftoolListsAndSurviveAnEdit) {
  orvtest::ScratchFolder folder;
  const std::vector<std::string> samples = FilesIn(kGoexifSamples, ".jpg");
  ASSERT_GE(samples.size(), 46u) << "golang-github-rwcarlsen-goexif-dev is not installed";
  int32_t blocks = 0;
  for (const std::string& sample : samples) {
    SCOPED_TRACE(sample);
    const std::vector<uint8_t> block = ExifBlockOf(Load(sample));
    if (block.empty()) continue;  // a few samples carry no Exif segment
    ++blocks;
    const std::string path = folder.PathOf("block.tif");
    Save(path, block);
    OrvZTiffExif doc;
    doc.SetHasThumbnail(true);
    ASSERT_EQ(ReadFileInto(doc, block), 0);
    const ToolResult verbose = RunTool("exiftool -v3 " + Q(path));
    ASSERT_EQ(verbose.status, 0) << verbose.output;
    ExpectSameEntries(OurDumpedEntries(doc), ExiftoolEntries(verbose.output));

    // One tag edited: every other standard tag and the maker note's bytes stay as they were.
    std::vector<std::string> before = StandardTagLines(path);
    OrvZTiffExifTag artist;
    artist.SetAscii(315, "Edited by the test");
    ASSERT_EQ(doc.SetTag(artist, 0), 0);
    OrvZBufferINT8U written;
    ASSERT_EQ(doc.WriteToBuffer(&written), 0);
    const std::string edited = folder.PathOf("edited.tif");
    Save(edited, std::vector<uint8_t>(written.m_pData, written.m_pData + written.m_lCount));
    std::vector<std::string> after = StandardTagLines(edited);
    auto notArtist = [](const std::string& line) { return line.find("\"IFD0:Artist\"") == std::string::npos; };
    before.erase(std::remove_if(before.begin(), before.end(), [&](const std::string& l) { return !notArtist(l); }),
                 before.end());
    ASSERT_EQ(std::count_if(after.begin(), after.end(), [&](const std::string& l) { return !notArtist(l); }), 1);
    after.erase(std::remove_if(after.begin(), after.end(), [&](const std::string& l) { return !notArtist(l); }),
                after.end());
    EXPECT_EQ(after, before);
    OrvZTiffExif back;
    ASSERT_EQ(ReadFileInto(back, std::vector<uint8_t>(written.m_pData, written.m_pData + written.m_lCount)), 0);
    OrvZTiffExifTag note;
    OrvZTiffExifTag noteBack;
    if (doc.GetExifTag(&note, 0, 37500, nullptr) == 0) {
      ASSERT_EQ(back.GetExifTag(&noteBack, 0, 37500, nullptr), 0);
      ASSERT_EQ(noteBack.m_value.m_lCount, note.m_value.m_lCount);
      EXPECT_EQ(std::memcmp(noteBack.m_value.m_pData, note.m_value.m_pData, note.m_value.m_lCount), 0);
    }
  }
  EXPECT_GE(blocks, 40);
}

TEST(OrvZTiffExifOracle, TiffVariantsReadAsTheToolsList) {
  // Strips, tiles, no RowsPerStrip, 16-bit, paletted, compressed.
  const std::vector<std::string> files = FilesIn(kXImageTestData, ".tiff");
  ASSERT_GE(files.size(), 10u) << "golang-golang-x-image-dev is not installed";
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    const std::vector<uint8_t> bytes = Load(path);
    OrvZTiffExif doc;
    ASSERT_EQ(ReadFileInto(doc, bytes), 0);
    const ToolResult dump = RunTool("tiffdump " + Q(path));
    ASSERT_EQ(dump.status, 0) << dump.output;
    for (int32_t i = 0; i < doc.GetIFDCount(); ++i) EXPECT_EQ(OurEntries(doc, i), TiffdumpEntries(dump.output, i));
    const ToolResult verbose = RunTool("exiftool -v3 " + Q(path));
    ASSERT_EQ(verbose.status, 0) << verbose.output;
    ExpectSameEntries(OurDumpedEntries(doc), ExiftoolEntries(verbose.output));
  }
}

}  // namespace
