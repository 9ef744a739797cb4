// IPTC data compared with exiftool: records that exiftool writes into a JPEG (APP13) and a TIFF
// (tag 33723) must parse to the data sets its verbose listing shows, and the APP13 segment we
// serialise must read back in exiftool. A missing exiftool fails these tests.
#include "OrvBasicLibs/OrvZ/OrvZIptcRecord.h"
#include "OrvBasicLibs/OrvZ/OrvZPSImageResource.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExif.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using DataSet = std::tuple<int, int, std::string>;  // record, data set, bytes

using orvtest::RunTool;
using orvtest::ToolResult;

using orvtest::Quoted;

std::string Segment(uint8_t marker, const std::string& payload) {
  const size_t length = payload.size() + 2;
  std::string s = {'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8), static_cast<char>(length & 0xFF)};
  return s + payload;
}

// A valid 8x8 grey baseline JPEG (one block, all coefficients zero), with optional extra segments
// after the start of image.
std::string MinimalJpeg(const std::string& extraSegments) {
  std::string jpeg("\xFF\xD8", 2);
  jpeg += extraSegments;
  jpeg += Segment(0xDB, std::string(1, '\0') + std::string(64, '\x01'));
  jpeg += Segment(0xC0, std::string("\x08\x00\x08\x00\x08\x01\x01\x11\x00", 9));
  jpeg += Segment(0xC4, std::string("\x00\x01", 2) + std::string(15, '\0') + std::string(1, '\0'));
  jpeg += Segment(0xC4, std::string("\x10\x01", 2) + std::string(15, '\0') + std::string(1, '\0'));
  jpeg += Segment(0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6));
  jpeg += std::string("\x3F\xFF\xD9", 3);
  return jpeg;
}

// A little-endian 1x1 grey TIFF.
std::string MinimalTiff() {
  std::string tiff("II*\0\x08\0\0\0", 8);
  const struct {
    uint16_t tag, type;
    uint32_t value;
  } entries[] = {{256, 3, 1}, {257, 3, 1}, {258, 3, 8}, {259, 3, 1},
                 {262, 3, 1}, {273, 4, 0}, {278, 3, 1}, {279, 4, 1}};
  const uint32_t dataOffset = 8 + 2 + 12 * 8 + 4;
  auto put16 = [&](uint32_t v) { tiff += static_cast<char>(v & 0xFF), tiff += static_cast<char>(v >> 8); };
  auto put32 = [&](uint32_t v) { put16(v & 0xFFFF), put16(v >> 16); };
  put16(8);
  for (const auto& e : entries) {
    put16(e.tag);
    put16(e.type);
    put32(1);
    put32(e.tag == 273 ? dataOffset : e.value);
  }
  put32(0);
  tiff += '\x80';
  return tiff;
}

int RecordNumber(const std::string& name) {
  static const std::map<std::string, int> kRecords = {{"Envelope", 1},      {"Application", 2}, {"NewsPhoto", 3},
                                                      {"PreObjectData", 7}, {"ObjectData", 8},  {"PostObjectData", 9},
                                                      {"FotoStation", 240}};
  const auto found = kRecords.find(name);
  return found != kRecords.end() ? found->second : -1;
}

// The data sets of exiftool's -v3 listing: a "- Tag 0xNNNN, IPTC<Name> record (n bytes" line
// followed by hexadecimal dump lines.
std::vector<DataSet> ListedDataSets(const std::string& listing) {
  static const std::regex kTag(R"(- Tag 0x([0-9a-f]{4}), IPTC(\w+) record \((\d+) bytes)");
  static const std::regex kHex(R"(^[|\s]*[0-9a-f]{4}: ((?:[0-9a-f]{2} )+))");
  std::vector<DataSet> sets;
  std::istringstream lines(listing);
  std::string line;
  int pending = 0;
  while (std::getline(lines, line)) {
    std::smatch m;
    if (std::regex_search(line, m, kTag)) {
      sets.emplace_back(RecordNumber(m[2]), std::stoi(m[1], nullptr, 16), std::string());
      pending = std::stoi(m[3]);
    } else if (pending > 0 && std::regex_search(line, m, kHex)) {
      std::istringstream hex(m[1].str());
      std::string byte;
      while (pending > 0 && hex >> byte) {
        std::get<2>(sets.back()) += static_cast<char>(std::stoi(byte, nullptr, 16));
        --pending;
      }
    }
  }
  return sets;
}

std::vector<DataSet> DataSetsOf(const OrvZIptcRecord& record) {
  std::vector<DataSet> sets;
  for (int32_t i = 0; i < record.GetCount(); ++i) {
    const OrvZIptcElem* e = record.GetDataSet(i);
    sets.emplace_back(e->m_ucRecord, e->m_ucDataSet,
                      std::string(reinterpret_cast<const char*>(e->m_pData), e->m_lLength));
  }
  return sets;
}

const char kEdit[] =
    "exiftool -q -overwrite_original -IPTC:Keywords+=alpha -IPTC:Keywords+=beta "
    "'-IPTC:Caption-Abstract=A caption with bytes \xC3\xA9' ";

}  // namespace

TEST(OrvZIptcOracleTest, IptcOfAJpegParsesToTheListedDataSets) {
  orvtest::ScratchFolder folder;
  const std::string path = folder.PathOf("iptc.jpg");
  orvtest::ScratchFolder::Put(path, MinimalJpeg(""));
  const ToolResult edit = RunTool(kEdit + Quoted(path));
  ASSERT_EQ(edit.status, 0) << edit.output;
  const ToolResult listing = RunTool("exiftool -v3 " + Quoted(path));
  ASSERT_EQ(listing.status, 0) << listing.output;
  const std::vector<DataSet> expected = ListedDataSets(listing.output);
  ASSERT_GE(expected.size(), 3u) << listing.output;

  // The APP13 segment: "Photoshop 3.0" and its resource blocks.
  const std::string jpeg = orvtest::ScratchFolder::Get(path);
  const size_t at = jpeg.find("Photoshop 3.0");
  ASSERT_NE(at, std::string::npos);
  const size_t length = (static_cast<uint8_t>(jpeg[at - 2]) << 8) | static_cast<uint8_t>(jpeg[at - 1]);
  const std::string payload = jpeg.substr(at + 14, length - 2 - 14);
  OrvZPSImageResource resources;
  ASSERT_EQ(resources.Parse(reinterpret_cast<const uint8_t*>(payload.data()), static_cast<int32_t>(payload.size())), 0);
  std::unique_ptr<OrvZIptcRecord> record(resources.GetIptcRecord());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(DataSetsOf(*record), expected);
}

TEST(OrvZIptcOracleTest, IptcOfATiffTagParsesToTheListedDataSets) {
  orvtest::ScratchFolder folder;
  const std::string path = folder.PathOf("iptc.tif");
  orvtest::ScratchFolder::Put(path, MinimalTiff());
  const ToolResult edit = RunTool(kEdit + Quoted(path));
  ASSERT_EQ(edit.status, 0) << edit.output;
  const ToolResult listing = RunTool("exiftool -v3 " + Quoted(path));
  ASSERT_EQ(listing.status, 0) << listing.output;
  const std::vector<DataSet> expected = ListedDataSets(listing.output);
  ASSERT_GE(expected.size(), 3u) << listing.output;

  // IFD0 entries decoded one by one; the IPTC-NAA value loaded from its offset as raw bytes.
  const std::string file = orvtest::ScratchFolder::Get(path);
  const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
  ASSERT_EQ(file.substr(0, 2), "II");
  const uint32_t ifd0 = bytes[4] | (bytes[5] << 8) | (bytes[6] << 16) | (static_cast<uint32_t>(bytes[7]) << 24);
  ASSERT_LT(ifd0 + 2, file.size());
  const uint16_t count = static_cast<uint16_t>(bytes[ifd0] | (bytes[ifd0 + 1] << 8));
  OrvZTiffExifTag iptc;
  for (uint16_t k = 0; k < count; ++k) {
    const uint32_t entry = ifd0 + 2 + 12u * k;
    ASSERT_LE(entry + 12, file.size());
    OrvZTiffExifTag tag;
    ASSERT_EQ(OrvZTiffExif::DecodeIFDEntry(&tag, bytes + entry, static_cast<int32_t>(entry), false), 0);
    if (tag.m_usTagID == 33723) iptc = tag;
  }
  ASSERT_EQ(iptc.m_usTagID, 33723);
  ASSERT_LE(iptc.m_ulValueOffset + static_cast<uint64_t>(iptc.GetValueByteSize()), file.size());
  ASSERT_EQ(OrvZTiffExif::LoadTagValue(&iptc, bytes + iptc.m_ulValueOffset, false), 0);
  OrvZIptcRecord record;
  ASSERT_EQ(record.Parse(iptc.m_value.m_pData, iptc.m_value.m_lCount), 0);
  EXPECT_EQ(DataSetsOf(record), expected);
}

TEST(OrvZIptcOracleTest, OurApp13SegmentReadsBackInExiftool) {
  OrvZIptcRecord record;
  auto add = [&record](uint8_t r, uint8_t d, const std::string& data) {
    auto* e = new OrvZIptcElem;
    e->m_ucRecord = r;
    e->m_ucDataSet = d;
    e->SetData(data.data(), static_cast<int32_t>(data.size()));
    record.AddElement(e);
  };
  add(1, 90, "\x1B%G");  // coded character set: UTF-8
  add(2, 0, std::string("\x00\x04", 2));
  add(2, 25, "first");
  add(2, 25, "second");
  add(2, 120, "Caption \xC3\xA9");
  OrvZPSImageResource resources;
  ASSERT_EQ(resources.SetIptcRecord(&record), 0);
  OrvZBufferINT8U segment;
  ASSERT_EQ(resources.WritePhotoshopSegment(&segment), 0);
  const std::string app13 =
      Segment(0xED, std::string(reinterpret_cast<const char*>(segment.m_pData), static_cast<size_t>(segment.m_lCount)));

  orvtest::ScratchFolder folder;
  const std::string path = folder.PathOf("ours.jpg");
  orvtest::ScratchFolder::Put(path, MinimalJpeg(app13));
  const ToolResult json = RunTool("exiftool -IPTC:All -j " + Quoted(path));
  ASSERT_EQ(json.status, 0) << json.output;
  EXPECT_NE(json.output.find("\"Keywords\": [\"first\",\"second\"]"), std::string::npos) << json.output;
  EXPECT_NE(json.output.find("\"Caption-Abstract\": \"Caption \xC3\xA9\""), std::string::npos) << json.output;
  EXPECT_EQ(json.output.find("Warning"), std::string::npos) << json.output;
}
