// The XMP packet document compared with independent XMP readers and writers. Packets that exiftool
// writes at test time (exiftool -o x.xmp -TAG=VALUE ...) must read, through the text scan, to the
// values that exiftool itself reports for them (exiftool -XMP:All -n -j); packets that the document
// writes must be accepted by exiftool (-validate) and by exempi, and both must read the lens back
// unchanged. A missing tool fails these tests.
#include "OrvBasicLibs/OrvX2/OrvXSdkBoostRegex.h"
#include "OrvBasicLibs/OrvZ/OrvZRegex.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifTag.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifXMP.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifXMPSDK.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using orvtest::RunTool;
using orvtest::ToolResult;

std::string Q(const std::string& path) { return orvtest::Quoted(path); }

// Any text as one shell word (the assignments hold quotes of both kinds).
std::string Word(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The members of the one object of exiftool's -j output, each as its JSON text (strings decoded).
std::map<std::string, std::string> ParseExiftoolJson(const std::string& json) {
  std::map<std::string, std::string> members;
  size_t i = json.find('{');
  if (i == std::string::npos) return members;
  auto readString = [&](size_t* at) {
    std::string out;
    size_t p = *at + 1;  // after the opening quote
    while (p < json.size() && json[p] != '"') {
      if (json[p] == '\\' && p + 1 < json.size()) {
        const char e = json[++p];
        if (e == 'n') {
          out += '\n';
        } else if (e == 't') {
          out += '\t';
        } else if (e == 'r') {
          out += '\r';
        } else if (e == 'u' && p + 4 < json.size()) {
          const uint32_t code = static_cast<uint32_t>(std::strtoul(json.substr(p + 1, 4).c_str(), nullptr, 16));
          p += 4;
          if (code < 0x80) {
            out += static_cast<char>(code);
          } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
          } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
          }
        } else {
          out += e;
        }
      } else {
        out += json[p];
      }
      ++p;
    }
    *at = p + 1;
    return out;
  };
  while ((i = json.find('"', i)) != std::string::npos) {
    const std::string key = readString(&i);
    i = json.find(':', i);
    if (i == std::string::npos) break;
    ++i;
    while (i < json.size() && json[i] == ' ') ++i;
    if (i < json.size() && json[i] == '"') {
      members[key] = readString(&i);
    } else {
      const size_t end = json.find_first_of(",\n}", i);
      members[key] = json.substr(i, end - i);
      i = end;
    }
  }
  return members;
}

// A JSON number, or a "n/d" text, as a double.
double NumberOf(const std::string& text) {
  const size_t slash = text.find('/');
  if (slash == std::string::npos) return std::strtod(text.c_str(), nullptr);
  return std::strtod(text.substr(0, slash).c_str(), nullptr) / std::strtod(text.substr(slash + 1).c_str(), nullptr);
}

// The first value of an Exif tag of the document as a double (NaN when absent); rationals divided.
double ExifNumber(OrvZTiffExifXMP& doc, uint16_t id) {
  OrvZTiffExifTag tag;
  if (doc.GetExifTag(&tag, 0, id, nullptr) != 0) return std::nan("");
  double value = 0;
  if (tag.GetDouble(&value, 0) != 0) return std::nan("");
  return value;
}

std::string TagText(OrvZTiffExifXMP& doc, bool exif, uint16_t id) {
  OrvZTiffExifTag tag;
  const int16_t found = exif ? doc.GetExifTag(&tag, 0, id, nullptr) : doc.GetTag(&tag, 0, id, nullptr);
  OrvZString text;
  if (found != 0 || tag.GetString(&text) != 0) return "<absent>";
  return text.GetString();
}

std::string Lens(OrvZTiffExifXMP& doc) {
  OrvZString value;
  if (doc.GetProperty(OrvZString(OrvZTiffExifXMP::NS_AUX), OrvZString("Lens"), value) != 0) return "<failed>";
  return value.GetString();
}

class OrvZTiffExifXMPOracleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OrvXSdkBoostRegex::InstallFactory();
    OrvZTiffExifXMPSDK::SetXmpToolkitFactory(nullptr);
    ASSERT_FALSE(m_folder.Path().empty());
  }
  void TearDown() override { OrvZRegex::SetCreator(nullptr); }
  orvtest::ScratchFolder m_folder;
};

TEST_F(OrvZTiffExifXMPOracleTest, PacketsExiftoolWritesReadToTheValuesExiftoolReports) {
  // Each line: the exiftool assignments of one packet.
  const std::vector<std::vector<std::string>> packets = {
      {"-XMP-exif:FNumber=2.8", "-XMP-exif:ExposureTime=1/250", "-XMP-exif:ISO=200", "-XMP-tiff:Make=Maker",
       "-XMP-tiff:Model=Model 1", "-XMP-aux:Lens=EF 50mm f/1.4", "-XMP-xmp:CreateDate=2021:05:06 07:08:09+09:00"},
      {"-XMP-exif:ApertureValue=2.8", "-XMP-exif:ShutterSpeedValue=1/250", "-XMP-exif:FocalLength=50",
       "-XMP-exif:DateTimeOriginal=2021:05:06 07:08:09Z"},
      // A long exposure: a negative shutter-speed APEX value; minus compensation.
      {"-XMP-exif:ShutterSpeedValue=8", "-XMP-exif:ExposureCompensation=-1/3", "-XMP-exif:ExposureMode#=1"},
      {"-XMP-exif:ExposureCompensation=+2/3", "-XMP-exif:ExifImageWidth=70000", "-XMP-exif:ExifImageHeight=480"},
      {"-XMP-aux:Lens=A&B <x> \"y\" 'z'", "-XMP-tiff:Model=M \"7\"", "-XMP-xmp:CreatorTool=Tool <1> & more"},
      {"-XMP-aux:Lens=Obj\xE2\x82\xACktiv \xC3\xA4", "-XMP-exif:FocalLength=35.5", "-XMP-exif:ISO=6400"},
      {"-XMP-exif:DateTimeOriginal=2021:05:06 07:08:09", "-XMP-xmp:CreateDate=2021:05:06 07:08:09.25+02:00",
       "-XMP-exif:ExposureCompensation=0"},
      {"-XMP-exif:ExposureTime=30", "-XMP-exif:FNumber=22", "-XMP-exif:ExposureMode#=2",
       "-XMP-exif:ExifImageWidth=6000"},
      {"-XMP-exif:DateTimeOriginal=2021:05:06 07:08", "-XMP-tiff:Make=Two  Spaces", "-XMP-exif:ISO=3200"},
      {"-XMP-exif:ApertureValue=1.4", "-XMP-exif:ShutterSpeedValue=1/8000", "-XMP-exif:ExposureTime=1/8000",
       "-XMP-aux:Lens=", "-XMP-xmp:CreatorTool=Writer"},
  };

  // Exiftool's name of a numeric value, the tag it maps to, and how the tag's value becomes
  // exiftool's reading of it (APEX values are reported as f-number and exposure time).
  struct Numeric {
    const char* name;
    uint16_t id;
    double (*fromTag)(double);
  };
  const Numeric numerics[] = {
      {"FNumber", 33437, [](double v) { return v; }},
      {"ExposureTime", 33434, [](double v) { return v; }},
      {"FocalLength", 37386, [](double v) { return v; }},
      {"ApertureValue", 37378, [](double v) { return std::pow(2.0, v / 2.0); }},
      {"ShutterSpeedValue", 37377, [](double v) { return std::pow(2.0, -v); }},
      {"ExposureCompensation", 37380, [](double v) { return v; }},
      {"ISO", 34855, [](double v) { return v; }},
      {"ExifImageWidth", 40962, [](double v) { return v; }},
      {"ExifImageHeight", 40963, [](double v) { return v; }},
      {"ExposureMode", 41986, [](double v) { return v; }},
  };

  std::unique_ptr<OrvZRegex> regex(OrvZRegex::Create());
  ASSERT_NE(regex, nullptr);
  for (size_t n = 0; n < packets.size(); ++n) {
    SCOPED_TRACE("packet " + std::to_string(n));
    const std::string path = m_folder.PathOf("p" + std::to_string(n) + ".xmp");
    std::string command = "exiftool -q -o " + Q(path);
    for (const std::string& assignment : packets[n]) command += " " + Word(assignment);
    const ToolResult made = RunTool(command);
    ASSERT_EQ(made.status, 0) << made.output;
    const ToolResult listed = RunTool("exiftool -XMP:All -n -j " + Q(path));
    ASSERT_EQ(listed.status, 0) << listed.output;
    const std::map<std::string, std::string> reported = ParseExiftoolJson(listed.output);

    const std::string packet = orvtest::ScratchFolder::Get(path);
    OrvZTiffExifXMP doc;
    OrvZBufferINT8U bytes;
    ASSERT_NE(bytes.Alloc(static_cast<int32_t>(packet.size()), true), nullptr);
    std::copy(packet.begin(), packet.end(), bytes.m_pData);
    ASSERT_EQ(doc.ReadFromBuffer(bytes), 0) << packet;

    int compared = 0;
    for (const Numeric& numeric : numerics) {
      SCOPED_TRACE(numeric.name);
      const double ours = ExifNumber(doc, numeric.id);
      const auto found = reported.find(numeric.name);
      if (found == reported.end()) {
        EXPECT_TRUE(std::isnan(ours)) << ours;
        continue;
      }
      ASSERT_FALSE(std::isnan(ours)) << found->second;
      const double theirs = NumberOf(found->second);
      EXPECT_NEAR(numeric.fromTag(ours), theirs, 1e-6 * std::max(1.0, std::fabs(theirs))) << found->second;
      ++compared;
    }
    const struct {
      const char* name;
      std::string ours;
    } texts[] = {
        {"Make", TagText(doc, false, 271)},
        {"Model", TagText(doc, false, 272)},
        {"Lens", Lens(doc)},
        {"CreatorTool", doc.m_creatorTool.GetString()},
    };
    for (const auto& text : texts) {
      SCOPED_TRACE(text.name);
      const auto found = reported.find(text.name);
      if (found == reported.end()) continue;
      EXPECT_EQ(text.ours, found->second);
      ++compared;
    }
    // Dates: exiftool reports them in the Exif layout, with the zone and fraction it was given.
    const auto original = reported.find("DateTimeOriginal");
    if (original != reported.end()) {
      std::string expected = original->second.substr(0, 19);
      if (expected.size() == 16) expected += ":  ";  // no seconds: their field stays blank
      EXPECT_EQ(TagText(doc, true, 36867), expected);
      ++compared;
    }
    const auto created = reported.find("CreateDate");
    if (created != reported.end()) {
      // Kept as written on the text scan; converted it is exiftool's reading.
      OrvZString converted;
      OrvZTiffExifXMP::ConvertXmpDate(doc.m_createDate, converted, regex.get());
      EXPECT_EQ(std::string(converted.GetString()), created->second.substr(0, 19));
      ++compared;
    }
    EXPECT_GE(compared, 3) << listed.output;
  }
}

TEST_F(OrvZTiffExifXMPOracleTest, PacketsWeWriteAreAcceptedAndKeepTheirLens) {
  const std::string lenses[] = {
      "EF 24-70mm f/2.8L II USM",
      "A&B <x> \"y\" 'z'",
      "</aux:Lens><aux:Lens>injected",
      "\" aux:Lens=\"injected",
      "tab\there",
      "Obj\xE2\x82\xACktiv \xC3\xA4",
      "",
  };
  for (size_t n = 0; n < std::size(lenses); ++n) {
    const std::string& lens = lenses[n];
    SCOPED_TRACE(lens);
    OrvZTiffExifXMP doc;
    ASSERT_EQ(doc.SetProperty(OrvZString(OrvZTiffExifXMP::NS_AUX), OrvZString("Lens"), OrvZString(lens.c_str())), 0);
    OrvZBufferINT8U bytes;
    ASSERT_EQ(doc.WritePacketToBuffer(&bytes), 0);
    const std::string path = m_folder.PathOf("w" + std::to_string(n) + ".xmp");
    orvtest::ScratchFolder::Put(
        path, std::string(reinterpret_cast<const char*>(bytes.m_pData), static_cast<size_t>(bytes.m_lCount)));

    const ToolResult listed = RunTool("exiftool -XMP:All -j -validate -warning -error " + Q(path));
    ASSERT_EQ(listed.status, 0) << listed.output;
    const std::map<std::string, std::string> reported = ParseExiftoolJson(listed.output);
    EXPECT_EQ(reported.count("Warning"), 0u) << listed.output;
    EXPECT_EQ(reported.count("Error"), 0u) << listed.output;
    EXPECT_EQ(reported.count("XMPToolkit") ? reported.at("XMPToolkit") : "", "ORV XMP 1.0");
    if (lens.empty()) {
      EXPECT_EQ(reported.count("Lens"), 0u);
    } else {
      EXPECT_EQ(reported.count("Lens") ? reported.at("Lens") : "<absent>", lens);
    }

    const ToolResult dumped = RunTool("exempi -X -x " + Q(path));
    EXPECT_EQ(dumped.status, 0) << dumped.output;
    EXPECT_EQ(dumped.output.find("failure"), std::string::npos) << dumped.output;
    EXPECT_NE(dumped.output.find("<rdf:Description"), std::string::npos) << dumped.output;
    if (!lens.empty()) {
      const ToolResult got = RunTool("exempi -X -g aux:Lens " + Q(path));
      EXPECT_EQ(got.status, 0) << got.output;
      EXPECT_EQ(got.output, lens + "\n");
    }
  }
}

}  // namespace
