// The APP-segment container, the own maker note and the named Exif values compared with independent
// tools. A JPEG body comes from cjpeg; its own APP segments and ours (Photoshop resources with an
// IPTC record, a multi-picture index, a 150 KB ICC profile in three chunks, Exif and XMP) are
// written by APP number in list order, as the JPEG encoder does. exiv2 must list every segment at
// the offset, with the marker and the length we wrote; exiftool must give back the profile byte for
// byte and read the index, the IPTC record and the XMP packet; jpeginfo must find the file sound.
// A JPEG whose Exif carries the own maker note must read in exiftool without a warning. The sample
// JPEGs of the goexif package must give the ISO value, exposure time, F-number, focal length and
// original date that exiftool reads from their Exif data. A missing tool or package fails these.
#include "OrvBasicLibs/OrvZ/OrvZIptcRecord.h"
#include "OrvBasicLibs/OrvZ/OrvZJpegAppContainer.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExif.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifORV.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using orvtest::RunTool;
using orvtest::ToolResult;

std::string Q(const std::string& path) { return orvtest::Quoted(path); }

constexpr auto Load = orvtest::ReadFileBytes;

constexpr auto Save = orvtest::WriteFileBytes;

// A 32 x 16 colour gradient as a binary PPM.
std::string GradientPpm() {
  std::string ppm = "P6\n32 16\n255\n";
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 32; ++x) {
      ppm += static_cast<char>(x * 8);
      ppm += static_cast<char>(y * 16);
      ppm += static_cast<char>(128);
    }
  }
  return ppm;
}

// The JPEG body of cjpeg; the segments it wrote before the frame go into the container.
std::vector<uint8_t> CjpegBody(orvtest::ScratchFolder& scratch, OrvZJpegAppContainer* container) {
  orvtest::ScratchFolder::Put(scratch.PathOf("in.ppm"), GradientPpm());
  const ToolResult r =
      RunTool("cjpeg -quality 90 -outfile " + Q(scratch.PathOf("body.jpg")) + " " + Q(scratch.PathOf("in.ppm")));
  EXPECT_EQ(r.status, 0) << r.output;
  const std::vector<uint8_t> jpeg = Load(scratch.PathOf("body.jpg"));
  if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) {
    ADD_FAILURE() << "cjpeg wrote no JPEG";
    return {};
  }
  size_t at = 2;
  while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF && jpeg[at + 1] >= 0xE0 && jpeg[at + 1] <= 0xEF) {
    const size_t length = (static_cast<size_t>(jpeg[at + 2]) << 8) | jpeg[at + 3];
    EXPECT_EQ(
        container->AddSegmentData(jpeg[at + 1] - 0xE0, jpeg.data() + at + 4, static_cast<int32_t>(length - 2), nullptr),
        0);
    at += 2 + length;
  }
  return std::vector<uint8_t>(jpeg.begin() + static_cast<std::ptrdiff_t>(at), jpeg.end());
}

struct Listed {
  size_t address;
  int marker;
  size_t length;
  bool operator==(const Listed& o) const {
    return std::tie(address, marker, length) == std::tie(o.address, o.marker, o.length);
  }
};

std::ostream& operator<<(std::ostream& out, const Listed& l) {
  return out << "{" << l.address << ", 0x" << std::hex << l.marker << std::dec << ", " << l.length << "}";
}

// SOI, every segment of APP0 to APP15 in list order, then the body; the APP segments as written.
std::vector<uint8_t> WriteJpeg(OrvZJpegAppContainer& container, const std::vector<uint8_t>& body,
                               std::vector<Listed>* written) {
  std::vector<uint8_t> jpeg = {0xFF, 0xD8};
  for (int32_t app = 0; app < 16; ++app) {
    for (int32_t k = 0; k < container.GetSegmentCount(app); ++k) {
      OrvZBufferINT8U payload;
      EXPECT_EQ(container.GetSegment(app, &payload, k), 0);
      const size_t length = static_cast<size_t>(payload.m_lCount) + 2;
      written->push_back({jpeg.size(), 0xFFE0 + app, length});
      jpeg.insert(jpeg.end(), {0xFF, static_cast<uint8_t>(0xE0 + app), static_cast<uint8_t>(length >> 8),
                               static_cast<uint8_t>(length)});
      jpeg.insert(jpeg.end(), payload.m_pData, payload.m_pData + payload.m_lCount);
    }
  }
  jpeg.insert(jpeg.end(), body.begin(), body.end());
  return jpeg;
}

// The APP segments that exiv2 -pS lists: address, marker and length.
std::vector<Listed> Exiv2Segments(const std::string& output) {
  std::vector<Listed> listed;
  const std::regex line(R"(^\s*(\d+)\s*\|\s*0x([0-9a-fA-F]{4})\s+APP\d+\s*\|\s*(\d+))");
  std::istringstream in(output);
  std::string text;
  while (std::getline(in, text)) {
    std::smatch m;
    if (std::regex_search(text, m, line)) {
      listed.push_back({std::stoul(m[1]), static_cast<int>(std::stoul(m[2], nullptr, 16)), std::stoul(m[3])});
    }
  }
  return listed;
}

// An ICC-shaped block: its size in the header, the profile signature, then a pattern.
std::vector<uint8_t> IccProfile(size_t size) {
  std::vector<uint8_t> p(size);
  for (size_t k = 0; k < size; ++k) p[k] = static_cast<uint8_t>((k * 31) ^ (k >> 9));
  for (int b = 0; b < 4; ++b) p[b] = static_cast<uint8_t>(size >> (24 - 8 * b));
  const char header[] = "lcmsmntrRGB XYZ ";
  std::memcpy(p.data() + 4, header, 4);
  p[8] = 2, p[9] = 0x10, p[10] = 0, p[11] = 0;
  std::memcpy(p.data() + 12, header + 4, 12);
  std::memcpy(p.data() + 36, "acsp", 4);
  // A tag table of one copyright text.
  const uint8_t table[] = {0, 0,  0,   1,   'c', 'p', 'r', 't', 0, 0, 0,   144, 0,   0,
                           0, 12, 't', 'e', 'x', 't', 0,   0,   0, 0, 'o', 'r', 'v', 0};
  std::memcpy(p.data() + 128, table, sizeof table);
  return p;
}

const char kXmpPacket[] =
    "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
    "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description rdf:about='' "
    "xmlns:xmp='http://ns.adobe.com/xap/1.0/'><xmp:Rating>3</xmp:Rating></rdf:Description></rdf:RDF></"
    "x:xmpmeta><?xpacket end='w'?>";

void FillExifDocument(OrvZTiffExif& doc) {
  OrvZTiffExifIFD empty;
  ASSERT_EQ(doc.InsertIFD(empty, -1), 0);
  ASSERT_EQ(doc.InsertExifIFD(empty, -1), 0);
  ASSERT_EQ(doc.SetMake("Orvtest", 0), 0);
  ASSERT_EQ(doc.SetModel("Container One", 0), 0);
  OrvZTiffExifTag tag;
  tag.SetRational(33434, 1, 250);
  ASSERT_EQ(doc.SetExifTag(tag, 0), 0);
  tag.SetShort(34855, 400);
  ASSERT_EQ(doc.SetExifTag(tag, 0), 0);
}

// "Key": value of the first object that has the key, as its text (quotes removed).
std::string JsonValue(const std::string& json, const std::string& key) {
  const std::regex pattern("\"" + key + "\": (\"[^\"]*\"|[^,\\n}]+)");
  std::smatch m;
  if (!std::regex_search(json, m, pattern)) return "";
  std::string v = m[1];
  if (v.size() >= 2 && v.front() == '"') v = v.substr(1, v.size() - 2);
  return v;
}

}  // namespace

TEST(OrvZJpegAppContainerOracle, SegmentsAroundACjpegBodyReadInIndependentTools) {
  orvtest::ScratchFolder scratch;
  OrvZJpegAppContainer container;
  const std::vector<uint8_t> body = CjpegBody(scratch, &container);
  ASSERT_FALSE(body.empty());

  OrvZTiffExif doc;
  FillExifDocument(doc);
  OrvZTiffExifTag xmp;
  xmp.SetBytes(700, reinterpret_cast<const uint8_t*>(kXmpPacket), sizeof kXmpPacket - 1);
  ASSERT_EQ(doc.SetTag(xmp, 0), 0);
  OrvZIptcRecord record;
  const uint8_t dataSet[] = {0x1C, 2, 5, 0, 9, 'O', 'r', 'v', ' ', 't', 'i', 't', 'l', 'e'};
  ASSERT_EQ(record.Parse(dataSet, sizeof dataSet), 0);
  ASSERT_EQ(doc.SetIptc(&record), 0);
  OrvZTiffExif mpf;
  mpf.SetByteOrder(false);
  ASSERT_EQ(mpf.MakeMpfIndex(1, 123456, 23456, 100000), 0);
  const std::vector<uint8_t> profile = IccProfile(150000);

  ASSERT_EQ(container.SetPhotoshopResources(&doc), 0);
  ASSERT_EQ(container.SetMpf(&mpf), 0);
  ASSERT_EQ(container.SetIccProfileData(profile.data(), static_cast<int32_t>(profile.size())), 0);
  ASSERT_EQ(container.SetExifAndXmp(&doc), 0);
  ASSERT_EQ(container.GetSegmentCount(2), 4);
  ASSERT_EQ(container.GetSegmentCount(1), 2);

  std::vector<Listed> written;
  const std::vector<uint8_t> jpeg = WriteJpeg(container, body, &written);
  const std::string path = scratch.PathOf("out.jpg");
  Save(path, jpeg);

  const ToolResult structure = RunTool("exiv2 -pS " + Q(path));
  EXPECT_EQ(structure.status, 0) << structure.output;
  EXPECT_EQ(Exiv2Segments(structure.output), written) << structure.output;

  const std::string iccPath = scratch.PathOf("profile.icc");
  const ToolResult icc = RunTool("{ exiftool -icc_profile -b " + Q(path) + " > " + Q(iccPath) + "; }");
  EXPECT_EQ(icc.status, 0);
  EXPECT_EQ(icc.output, "");
  const std::vector<uint8_t> extracted = Load(iccPath);
  EXPECT_TRUE(extracted == profile) << "exiftool gave " << extracted.size() << " profile bytes";

  const ToolResult check = RunTool("jpeginfo -c " + Q(path));
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_NE(check.output.find(" OK"), std::string::npos) << check.output;

  const ToolResult index = RunTool("exiftool -MPF:All -n -j -a -G1 " + Q(path));
  EXPECT_EQ(index.status, 0) << index.output;
  EXPECT_EQ(JsonValue(index.output, "MPF0:MPFVersion"), "0100") << index.output;
  EXPECT_EQ(JsonValue(index.output, "MPF0:NumberOfImages"), "2") << index.output;
  EXPECT_EQ(JsonValue(index.output, "MPImage1:MPImageFlags"), "20") << index.output;
  EXPECT_EQ(JsonValue(index.output, "MPImage1:MPImageType"), "196608") << index.output;
  EXPECT_EQ(JsonValue(index.output, "MPImage1:MPImageLength"), "123456") << index.output;
  EXPECT_EQ(JsonValue(index.output, "MPImage1:DependentImage1EntryNumber"), "2") << index.output;
  EXPECT_EQ(JsonValue(index.output, "MPImage2:MPImageType"), "65538") << index.output;
  EXPECT_EQ(JsonValue(index.output, "MPImage2:MPImageLength"), "23456") << index.output;

  const ToolResult meta = RunTool("exiftool -j -n -IPTC:ObjectName -XMP:Rating -EXIF:Make -EXIF:ISO " + Q(path));
  EXPECT_EQ(meta.status, 0) << meta.output;
  EXPECT_EQ(JsonValue(meta.output, "ObjectName"), "Orv title") << meta.output;
  EXPECT_EQ(JsonValue(meta.output, "Rating"), "3") << meta.output;
  EXPECT_EQ(JsonValue(meta.output, "Make"), "Orvtest") << meta.output;
  EXPECT_EQ(JsonValue(meta.output, "ISO"), "400") << meta.output;
}

TEST(OrvZJpegAppContainerOracle, OwnMakerNoteLeavesTheExifReadableWithoutWarnings) {
  for (bool big : {false, true}) {
    orvtest::ScratchFolder scratch;
    OrvZJpegAppContainer container;
    const std::vector<uint8_t> body = CjpegBody(scratch, &container);
    ASSERT_FALSE(body.empty());
    OrvZTiffExifORV own;
    FillExifDocument(own);
    own.SetByteOrder(big);
    ASSERT_EQ(own.SetVersion(1), 0);
    std::vector<uint8_t> develop(40960);
    for (size_t k = 0; k < develop.size(); ++k) develop[k] = static_cast<uint8_t>(k % 251);
    ASSERT_EQ(own.SetDevelopData(develop.data(), static_cast<int32_t>(develop.size())), 0);
    ASSERT_EQ(own.SetCacheKey(0x1122334455667788ull), 0);
    ASSERT_EQ(container.SetExifAndXmp(&own), 0);
    std::vector<Listed> written;
    const std::string path = scratch.PathOf("own.jpg");
    Save(path, WriteJpeg(container, body, &written));

    const ToolResult verbose = RunTool("exiftool -v3 " + Q(path));
    EXPECT_EQ(verbose.status, 0) << verbose.output;
    EXPECT_EQ(verbose.output.find("Warning"), std::string::npos) << verbose.output.substr(0, 4000);
    EXPECT_NE(verbose.output.find("MakerNote"), std::string::npos);
    const ToolResult values = RunTool("exiftool -j -n -warning -EXIF:ExposureTime -EXIF:ISO -EXIF:Model " + Q(path));
    EXPECT_EQ(JsonValue(values.output, "ExposureTime"), "0.004") << values.output;
    EXPECT_EQ(JsonValue(values.output, "ISO"), "400") << values.output;
    EXPECT_EQ(JsonValue(values.output, "Model"), "Container One") << values.output;
    EXPECT_EQ(JsonValue(values.output, "Warning"), "") << values.output;

    // And the file reads back into the own maker note.
    const std::vector<uint8_t> jpeg = Load(path);
    OrvZTiffExif plain;
    OrvZStorageMemBrowse storage(jpeg.data(), static_cast<int32_t>(jpeg.size()));
    ASSERT_EQ(plain.Read(&storage), 0);
    auto* reader = static_cast<OrvZTiffExif*>(plain.GetMakerNoteHolder().m_pContents.load());
    ASSERT_NE(reader, nullptr);
    ASSERT_EQ(reader->GetClassCode(), 300);
    OrvZBufferINT8U back;
    ASSERT_EQ(static_cast<OrvZTiffExifORV*>(reader)->GetDevelopData(&back), 0);
    EXPECT_EQ(std::vector<uint8_t>(back.m_pData, back.m_pData + back.m_lCount), develop);
  }
}

TEST(OrvZJpegAppContainerOracle, GoexifSamplesGiveTheExifValuesOfExiftool) {
  const std::string dir = "/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif/samples";
  std::vector<std::string> files;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ignored)) {
    if (entry.path().extension() == ".jpg") files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  ASSERT_GE(files.size(), 20u) << "the goexif package (golang-github-rwcarlsen-goexif-dev) is missing";

  // The samples hold the camera's Exif segment and little else (no image data); both sides read
  // its TIFF stream, exiftool all of them in one run.
  orvtest::ScratchFolder scratch;
  std::vector<std::vector<uint8_t>> blocks;
  std::string paths;
  for (const std::string& file : files) {
    const std::vector<uint8_t> bytes = Load(file);
    size_t at = 2;
    std::vector<uint8_t> tiff;
    while (at + 4 <= bytes.size() && bytes[at] == 0xFF && tiff.empty()) {
      const size_t length = (static_cast<size_t>(bytes[at + 2]) << 8) | bytes[at + 3];
      if (bytes[at + 1] == 0xE1 && length > 8 && at + 2 + length <= bytes.size() &&
          std::memcmp(bytes.data() + at + 4, "Exif\0\0", 6) == 0) {
        tiff.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at + 10),
                    bytes.begin() + static_cast<std::ptrdiff_t>(at + 2 + length));
      }
      at += 2 + length;
    }
    ASSERT_FALSE(tiff.empty()) << file;
    const std::string path = scratch.PathOf("block" + std::to_string(blocks.size()) + ".tif");
    Save(path, tiff);
    paths += " " + Q(path);
    blocks.push_back(tiff);
  }
  const ToolResult r = RunTool(
      "exiftool -j -n -EXIF:ISO -EXIF:ExposureTime -EXIF:FNumber -EXIF:FocalLength "
      "-EXIF:DateTimeOriginal" +
      paths);
  ASSERT_EQ(r.status, 0) << r.output;

  int withIso = 0;
  for (size_t n = 0; n < blocks.size(); ++n) {
    const std::string& file = files[n];
    // The exiftool object of this block.
    const std::string marker = "block" + std::to_string(n) + ".tif\"";
    const size_t begin = r.output.find(marker);
    ASSERT_NE(begin, std::string::npos) << file;
    const size_t end = r.output.find("\"SourceFile\"", begin);
    const std::string object = r.output.substr(begin, end == std::string::npos ? std::string::npos : end - begin);

    OrvZTiffExif doc;
    OrvZStorageMemBrowse storage(blocks[n].data(), static_cast<int32_t>(blocks[n].size()));
    ASSERT_EQ(doc.Read(&storage), 0) << file;

    const std::string iso = JsonValue(object, "ISO");
    if (iso.empty()) {
      EXPECT_EQ(doc.GetISOValue(), static_cast<int32_t>(0x80000000u)) << file;
    } else if (std::atoi(iso.c_str()) > 0) {
      EXPECT_EQ(doc.GetISOValue(), std::atoi(iso.c_str())) << file;
      ++withIso;
    }
    const struct {
      const char* key;
      double value;
    } reals[] = {
        {"ExposureTime", doc.GetExposureTime()}, {"FNumber", doc.GetFNumber()}, {"FocalLength", doc.GetFocalLength()}};
    for (const auto& real : reals) {
      const std::string text = JsonValue(object, real.key);
      if (text.empty()) {
        EXPECT_EQ(real.value, -1e10) << file << " " << real.key;
        continue;
      }
      char* stop = nullptr;
      const double expected = std::strtod(text.c_str(), &stop);
      if (stop == text.c_str() || *stop != '\0' || !std::isfinite(expected)) continue;
      EXPECT_NEAR(real.value, expected, 1e-6 * std::fabs(expected) + 1e-9) << file << " " << real.key;
    }
    EXPECT_STREQ(doc.GetDateTimeOriginal().GetString(), JsonValue(object, "DateTimeOriginal").c_str()) << file;
  }
  EXPECT_GE(withIso, 10);
}
