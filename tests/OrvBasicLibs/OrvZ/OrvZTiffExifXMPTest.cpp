#include "OrvBasicLibs/OrvZ/OrvZTiffExifXMP.h"

#include "OrvBasicLibs/OrvX2/OrvXSdkBoostRegex.h"
#include "OrvBasicLibs/OrvZ/OrvZRegex.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifTag.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifXMPSDK.h"
#include "platform/Memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kShort = 3, kLong = 4, kRational = 5, kAscii = 2, kSRational = 10;

// ---- fixtures and helpers ------------------------------------------------------------------------

std::string Packet(const std::string& body) {
  return "<?xpacket begin='\xEF\xBB\xBF' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
         "<x:xmpmeta xmlns:x='adobe:ns:meta/' x:xmptk='test'>\n"
         "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
         " <rdf:Description rdf:about=''\n"
         "  xmlns:exif='http://ns.adobe.com/exif/1.0/'\n"
         "  xmlns:aux='http://ns.adobe.com/exif/1.0/aux/'>\n" +
         body +
         " </rdf:Description>\n"
         "</rdf:RDF>\n"
         "</x:xmpmeta>\n"
         "<?xpacket end='w'?>";
}

int16_t ReadText(OrvZTiffExifXMP& doc, const std::string& text) {
  OrvZStorageMemBrowse storage(text.data(), static_cast<int32_t>(text.size()));
  return doc.Read(&storage);
}

struct TagValue {
  uint32_t type = 0;  // 0: no such tag
  std::vector<int64_t> values;
  std::string text;
};

TagValue ValueOf(const OrvZTiffExifTag& tag) {
  TagValue v;
  v.type = tag.m_ulType;
  switch (tag.m_ulType) {
    case kShort: {
      OrvZBufferINT16U b;
      if (tag.GetShorts(&b) == 0)
        for (int32_t i = 0; i < b.m_lCount; ++i) v.values.push_back(b.m_pData[i]);
      break;
    }
    case kLong: {
      OrvZBufferINT32U b;
      if (tag.GetLongs(&b) == 0)
        for (int32_t i = 0; i < b.m_lCount; ++i) v.values.push_back(b.m_pData[i]);
      break;
    }
    case kRational: {
      OrvZBufferOrvZTiffExifRational b;
      if (tag.GetRationals(&b) == 0)
        for (int32_t i = 0; i < b.m_lCount; ++i)
          v.values.insert(v.values.end(), {b.m_pData[i].numerator, b.m_pData[i].denominator});
      break;
    }
    case kSRational: {
      OrvZBufferOrvZTiffExifSrational b;
      if (tag.GetSRationals(&b) == 0)
        for (int32_t i = 0; i < b.m_lCount; ++i)
          v.values.insert(v.values.end(), {b.m_pData[i].numerator, b.m_pData[i].denominator});
      break;
    }
    case kAscii: {
      OrvZString s;
      if (tag.GetString(&s) == 0) v.text = s.GetString();
      v.values.push_back(tag.m_ulCount);
      break;
    }
    default:
      break;
  }
  return v;
}

TagValue ExifTag(OrvZTiffExifXMP& doc, uint16_t id) {
  OrvZTiffExifTag tag;
  if (doc.GetExifIFDCount() == 0 || doc.GetExifTag(&tag, 0, id, nullptr) != 0) return {};
  return ValueOf(tag);
}

TagValue MainTag(OrvZTiffExifXMP& doc, uint16_t id) {
  OrvZTiffExifTag tag;
  if (doc.GetIFDCount() == 0 || doc.GetTag(&tag, 0, id, nullptr) != 0) return {};
  return ValueOf(tag);
}

std::string Property(OrvZTiffExifXMP& doc, const char* ns, const char* name) {
  OrvZString value("<unset>");
  if (doc.GetProperty(OrvZString(ns), OrvZString(name), value) != 0) return "<failed>";
  return value.GetString();
}

// Every operation that only a toolkit offers answers -1.
void ExpectNoToolkitOperation(OrvZTiffExifXMP& doc) {
  const OrvZString ns(OrvZTiffExifXMP::NS_EXIF), name("ISOSpeedRatings");
  OrvZString out;
  uint32_t options = 0;
  EXPECT_EQ(doc.DeleteProperty(ns, name), -1);
  EXPECT_EQ(doc.GetArrayItem(ns, name, 1, out, &options), -1);
  EXPECT_EQ(doc.AppendArrayItem(ns, name, 0x400, OrvZString("1"), 0), -1);
  EXPECT_EQ(doc.CatenateArrayItems(ns, name, OrvZString(","), OrvZString("\""), 0, out), -1);
  EXPECT_EQ(doc.SeparateArrayItems(ns, name, 0, OrvZString("1,2")), -1);
  EXPECT_EQ(doc.GetStructField(ns, name, ns, name, out, &options), -1);
  EXPECT_EQ(doc.SetStructField(ns, name, ns, name, out, 0), -1);
  EXPECT_EQ(doc.DeleteStructField(ns, name, ns, name), -1);
}

// A regular-expression engine that counts the searches it is asked for.
int g_searches = 0;
class CountingRegex : public OrvZRegex {
 public:
  void SetPattern(const OrvZString& pattern) override { m_engine.SetPattern(pattern); }
  bool Search(const OrvZString& text, bool ignoreCase, int32_t& position, OrvZStringList& results) override {
    ++g_searches;
    return m_engine.Search(text, ignoreCase, position, results);
  }
  static OrvZRegex* Make() { return new CountingRegex; }

 private:
  OrvXSdkBoostRegex m_engine;
};

// A toolkit over a table of properties, recording what it is asked.
struct ToolkitScript {
  bool available = true;
  int16_t parseStatus = 0;
  std::map<std::pair<std::string, std::string>, std::string> properties;
  std::map<std::pair<std::string, std::string>, std::string> firstItems;
  std::string parsed;
  uint32_t parsedLength = 0;
  // Serialisation: the text written, the length reported (-1: the text's), the status.
  std::string serialized;
  int64_t reportedLength = -1;
  int16_t serializeStatus = 0;
  uint32_t roomOffered = 0;
  int32_t padding = -1;
  uint32_t serializeOptions = 0;
  std::vector<std::string> calls;
  int32_t appendedCodePage = 0;
  int16_t forwardedStatus = 7;  // what the forwarding operations answer
};
ToolkitScript* g_script = nullptr;

class ScriptedToolkit : public OrvZTiffExifXMPSDK {
 public:
  bool IsAvailable() override { return g_script->available; }
  int16_t GetProperty(const OrvZString& ns, const OrvZString& name, OrvZString& value, uint32_t*) override {
    g_script->calls.push_back(std::string("GetProperty ") + name.GetString());
    const auto found = g_script->properties.find({ns.GetString(), name.GetString()});
    if (found == g_script->properties.end()) return -1;
    value = OrvZString(found->second.c_str());
    return 0;
  }
  int16_t SetProperty(const OrvZString&, const OrvZString& name, const OrvZString& value, int32_t options) override {
    g_script->calls.push_back(std::string("SetProperty ") + name.GetString() + "=" + value.GetString() + " " +
                              std::to_string(options));
    return g_script->forwardedStatus;
  }
  int16_t DeleteProperty(const OrvZString&, const OrvZString&) override {
    g_script->calls.push_back("DeleteProperty");
    return g_script->forwardedStatus;
  }
  int16_t GetArrayItem(const OrvZString& ns, const OrvZString& name, int32_t index, OrvZString& value,
                       uint32_t*) override {
    g_script->calls.push_back(std::string("GetArrayItem ") + name.GetString() + " " + std::to_string(index));
    const auto found = g_script->firstItems.find({ns.GetString(), name.GetString()});
    if (index != 1 || found == g_script->firstItems.end()) return -1;
    value = OrvZString(found->second.c_str());
    return 0;
  }
  int16_t SetArrayItem(const OrvZString&, const OrvZString&, int32_t, const OrvZString&, int32_t) override {
    return -1;
  }
  int16_t AppendArrayItem(const OrvZString&, const OrvZString&, int32_t, const OrvZString& value, int32_t) override {
    g_script->calls.push_back(std::string("AppendArrayItem ") + value.GetString());
    g_script->appendedCodePage = value.GetCodePage();
    return g_script->forwardedStatus;
  }
  int16_t DeleteArrayItem(const OrvZString&, const OrvZString&, int32_t) override { return -1; }
  int16_t CatenateArrayItems(const OrvZString&, const OrvZString&, const OrvZString&, const OrvZString&, int32_t,
                             OrvZString&) override {
    g_script->calls.push_back("CatenateArrayItems");
    return g_script->forwardedStatus;
  }
  int16_t SeparateArrayItems(const OrvZString&, const OrvZString&, int32_t, const OrvZString&) override {
    g_script->calls.push_back("SeparateArrayItems");
    return g_script->forwardedStatus;
  }
  int16_t GetStructField(const OrvZString&, const OrvZString&, const OrvZString&, const OrvZString&, OrvZString&,
                         uint32_t*) override {
    g_script->calls.push_back("GetStructField");
    return g_script->forwardedStatus;
  }
  int16_t SetStructField(const OrvZString&, const OrvZString&, const OrvZString&, const OrvZString&, const OrvZString&,
                         int32_t) override {
    g_script->calls.push_back("SetStructField");
    return g_script->forwardedStatus;
  }
  int16_t DeleteStructField(const OrvZString&, const OrvZString&, const OrvZString&, const OrvZString&) override {
    g_script->calls.push_back("DeleteStructField");
    return g_script->forwardedStatus;
  }
  int16_t ParseFromBuffer(const char* packet, uint32_t length, uint32_t) override {
    g_script->parsed.assign(packet, length);
    g_script->parsedLength = length;
    return g_script->parseStatus;
  }
  int16_t SerializeToBuffer(char* buffer, uint32_t* length, uint32_t options, int32_t padding, const OrvZString&,
                            const OrvZString&, int32_t) override {
    g_script->roomOffered = *length;
    g_script->padding = padding;
    g_script->serializeOptions = options;
    const std::string& text = g_script->serialized;
    std::memcpy(buffer, text.data(), std::min<size_t>(text.size(), *length));
    *length = g_script->reportedLength >= 0 ? static_cast<uint32_t>(g_script->reportedLength)
                                            : static_cast<uint32_t>(text.size());
    return g_script->serializeStatus;
  }
  static OrvZTiffExifXMPSDK* Make() { return new ScriptedToolkit; }
};

class OrvZTiffExifXMPTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OrvXSdkBoostRegex::InstallFactory();
    OrvZTiffExifXMPSDK::SetXmpToolkitFactory(nullptr);
  }
  void TearDown() override {
    OrvZRegex::SetCreator(nullptr);
    OrvZTiffExifXMPSDK::SetXmpToolkitFactory(nullptr);
    g_script = nullptr;
  }
  // Documents made after this take the toolkit road, scripted by `script`.
  void UseToolkit(ToolkitScript* script) {
    g_script = script;
    OrvZTiffExifXMPSDK::SetXmpToolkitFactory(&ScriptedToolkit::Make);
  }
};

// ---- the text scan ----------------------------------------------------------------------------------

TEST_F(OrvZTiffExifXMPTest, WithoutARegexEngineReadFailsBeforeTouchingTheDocument) {
  OrvZRegex::SetCreator(nullptr);
  OrvZTiffExifXMP doc;
  EXPECT_EQ(ReadText(doc, Packet("  <exif:FNumber>28/10</exif:FNumber>\n")), -1);
  EXPECT_EQ(doc.GetIFDCount(), 0);
  EXPECT_EQ(doc.GetExifIFDCount(), 0);
}

TEST_F(OrvZTiffExifXMPTest, APacketWithoutTheEnvelopeFailsAndKeepsThePreparedDirectories) {
  const std::string fnumber = "<exif:FNumber>28/10</exif:FNumber><aux:Lens>L</aux:Lens>";
  const std::string cases[] = {
      // No envelope at all.
      "<rdf:RDF xmlns:rdf='r'>" + fnumber + "</rdf:RDF>",
      // x:xmpmeta without an attribute (no blank after the name).
      "<x:xmpmeta><rdf:RDF xmlns:rdf='r'>" + fnumber + "</rdf:RDF></x:xmpmeta>",
      // rdf:RDF without an attribute.
      "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF>" + fnumber + "</rdf:RDF></x:xmpmeta>",
      // rdf:RDF before x:xmpmeta.
      "<rdf:RDF xmlns:rdf='r'><x:xmpmeta xmlns:x='m'>" + fnumber + "</x:xmpmeta></rdf:RDF>",
      "",
  };
  for (const std::string& packet : cases) {
    SCOPED_TRACE(packet);
    OrvZTiffExifXMP doc;
    EXPECT_EQ(ReadText(doc, packet), -1);
    EXPECT_EQ(doc.GetIFDCount(), 1);
    EXPECT_EQ(doc.GetExifIFDCount(), 1);
    EXPECT_EQ(doc.GetExifTagCount(0), 0);
    EXPECT_EQ(Property(doc, OrvZTiffExifXMP::NS_AUX, "Lens"), "");
  }
}

struct Expected {
  uint16_t id;
  uint32_t type;
  std::vector<int64_t> values;
  std::string text = "";
};

// A packet laid out the way common writers lay it out: several descriptions, one property per
// line, arrays over several lines.
const char* const kFullPacket =
    "<?xpacket begin='\xEF\xBB\xBF' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
    "<x:xmpmeta xmlns:x='adobe:ns:meta/' x:xmptk='test'>\n"
    "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
    " <rdf:Description rdf:about=''\n  xmlns:aux='http://ns.adobe.com/exif/1.0/aux/'>\n"
    "  <aux:Lens>EF 24-70mm f/2.8L</aux:Lens>\n"
    " </rdf:Description>\n"
    " <rdf:Description rdf:about=''\n  xmlns:exif='http://ns.adobe.com/exif/1.0/'>\n"
    "  <exif:ApertureValue>24361/8200</exif:ApertureValue>\n"
    "  <exif:DateTimeOriginal>2021-05-06T07:08:09+09:00</exif:DateTimeOriginal>\n"
    "  <exif:ExposureBiasValue>-1/3</exif:ExposureBiasValue>\n"
    "  <exif:ExposureMode>1</exif:ExposureMode>\n"
    "  <exif:ExposureTime>1/250</exif:ExposureTime>\n"
    "  <exif:FNumber>14/5</exif:FNumber>\n"
    "  <exif:FocalLength> 50 / 1 </exif:FocalLength>\n"
    "  <exif:ISOSpeedRatings>\n   <rdf:Seq>\n    <rdf:li>400</rdf:li>\n   </rdf:Seq>\n  </exif:ISOSpeedRatings>\n"
    "  <exif:PixelXDimension>70000</exif:PixelXDimension>\n"
    "  <exif:PixelYDimension>\n480\n</exif:PixelYDimension>\n"
    "  <exif:ShutterSpeedValue>-3/1</exif:ShutterSpeedValue>\n"
    " </rdf:Description>\n"
    " <rdf:Description rdf:about=''\n  xmlns:tiff='http://ns.adobe.com/tiff/1.0/'>\n"
    "  <tiff:Make>Maker &amp; Sons</tiff:Make>\n"
    "  <tiff:Model>Model 7</tiff:Model>\n"
    " </rdf:Description>\n"
    " <rdf:Description rdf:about=''\n  xmlns:xmp='http://ns.adobe.com/xap/1.0/'\n"
    "  xmlns:leaf='urn:leaf'>\n"
    "  <xmp:CreateDate>2021-05-06T07:08:09Z</xmp:CreateDate>\n"
    "  <xmp:CreatorTool>Writer 2.0</xmp:CreatorTool>\n"
    "  <leaf:Flags>0x11</leaf:Flags>\n"
    " </rdf:Description>\n"
    "</rdf:RDF>\n"
    "</x:xmpmeta>\n"
    "<?xpacket end='w'?>";

TEST_F(OrvZTiffExifXMPTest, TheTextScanMapsEveryPropertyOntoItsTag) {
  OrvZTiffExifXMP doc;
  ASSERT_EQ(ReadText(doc, kFullPacket), 0);
  const Expected expected[] = {
      {34855, kShort, {400}},
      {36867, kAscii, {20}, "2021:05:06 07:08:09"},
      // Above the SHORT range a dimension is a LONG, not its low 16 bits.
      {40962, kLong, {70000}},
      {40963, kShort, {480}},
      {37378, kRational, {24361, 8200}},
      // Signed APEX values keep their sign.
      {37377, kSRational, {-3, 1}},
      {37386, kRational, {50, 1}},
      {37380, kSRational, {-1, 3}},
      {41986, kShort, {1}},
      {33434, kRational, {1, 250}},
      {33437, kRational, {14, 5}},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.id);
    const TagValue v = ExifTag(doc, e.id);
    EXPECT_EQ(v.type, e.type);
    EXPECT_EQ(v.values, e.values);
    EXPECT_EQ(v.text, e.text);
  }
  EXPECT_EQ(doc.GetExifTagCount(0), 11);
  EXPECT_EQ(MainTag(doc, 271).text, "Maker & Sons");
  EXPECT_EQ(MainTag(doc, 272).text, "Model 7");
  // The create date stays as written on this road.
  EXPECT_EQ(Property(doc, OrvZTiffExifXMP::NS_XMP, "CreateDate"), "2021-05-06T07:08:09Z");
  EXPECT_EQ(Property(doc, OrvZTiffExifXMP::NS_XMP, "CreatorTool"), "Writer 2.0");
  EXPECT_EQ(Property(doc, OrvZTiffExifXMP::NS_LEAF, "Flags"), "0x11");
  EXPECT_EQ(Property(doc, OrvZTiffExifXMP::NS_AUX, "Lens"), "EF 24-70mm f/2.8L");
}

TEST_F(OrvZTiffExifXMPTest, TheTextScanTakesTheLastOccurrenceAndTheLensAttributeWins) {
  struct Case {
    const char* name;
    std::string body;
    uint16_t id;
    TagValue expected;
    std::string lens;
  };
  const Case cases[] = {
      {"later FNumber wins",
       "<exif:FNumber>28/10</exif:FNumber>\n<exif:FNumber>40/10</exif:FNumber>\n",
       33437,
       {kRational, {40, 10}, ""},
       ""},
      {"letter case is ignored", "<EXIF:FNUMBER>56/10</EXIF:FNUMBER>\n", 33437, {kRational, {56, 10}, ""}, ""},
      {"digits must follow the start tag", "<exif:FNumber>f/2.8</exif:FNumber>\n", 33437, {}, ""},
      {"a plus sign is no unsigned rational", "<exif:ApertureValue>+3/1</exif:ApertureValue>\n", 37378, {}, ""},
      {"SHORT keeps the low 16 bits", "<exif:ExposureMode>65538</exif:ExposureMode>\n", 41986, {kShort, {2}, ""}, ""},
      {"an unconvertible date gives an empty text",
       "<exif:DateTimeOriginal>May 2021</exif:DateTimeOriginal>\n",
       36867,
       {kAscii, {1}, ""},
       ""},
      {"both lens forms: the attribute wins",
       "<aux:Lens>element</aux:Lens>\n<rdf:Description aux:Lens\n =\t\"attribute\"/>\n",
       0,
       {},
       "attribute"},
      {"the lens element alone", "<aux:Lens>only &lt;element&gt;</aux:Lens>\n", 0, {}, "only <element>"},
      {"an ISO array on one line",
       "<exif:ISOSpeedRatings><rdf:Seq><rdf:li>100</rdf:li></rdf:Seq></exif:ISOSpeedRatings>",
       34855,
       {kShort, {100}, ""},
       ""},
      {"the last ISO item of the array",
       "<exif:ISOSpeedRatings>\n<rdf:Seq>\n<rdf:li>100</rdf:li>\n<rdf:li>200</rdf:li>\n</rdf:Seq>\n</"
       "exif:ISOSpeedRatings>",
       34855,
       {kShort, {200}, ""},
       ""},
      {"an ISO array that is not closed",
       "<exif:ISOSpeedRatings><rdf:Seq><rdf:li>100</rdf:li></rdf:Seq>",
       34855,
       {},
       ""},
      {"an ISO item that is no number",
       "<exif:ISOSpeedRatings><rdf:Seq><rdf:li>ISO 100</rdf:li></rdf:Seq></exif:ISOSpeedRatings>",
       34855,
       {},
       ""},
      {"an ISO bag is no sequence",
       "<exif:ISOSpeedRatings><rdf:Bag><rdf:li>100</rdf:li></rdf:Bag></exif:ISOSpeedRatings>",
       34855,
       {},
       ""},
      {"an overlong digit run saturates",
       "<exif:FNumber>99999999999999999999/1</exif:FNumber>\n",
       33437,
       {kRational, {4294967295, 1}, ""},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OrvZTiffExifXMP doc;
    ASSERT_EQ(ReadText(doc, Packet(c.body)), 0);
    if (c.id != 0) {
      const TagValue v = ExifTag(doc, c.id);
      EXPECT_EQ(v.type, c.expected.type);
      EXPECT_EQ(v.values, c.expected.values);
      EXPECT_EQ(v.text, c.expected.text);
    }
    EXPECT_EQ(Property(doc, OrvZTiffExifXMP::NS_AUX, "Lens"), c.lens);
  }
}

TEST_F(OrvZTiffExifXMPTest, SearchesStartAfterTheEnvelope) {
  // A property before the x:xmpmeta start tag is not part of the packet.
  const std::string text = "<exif:FNumber>28/10</exif:FNumber><aux:Lens>outside</aux:Lens>\n" +
                           Packet("<exif:ExposureMode>2</exif:ExposureMode>\n");
  OrvZTiffExifXMP doc;
  ASSERT_EQ(ReadText(doc, text), 0);
  EXPECT_EQ(ExifTag(doc, 33437).type, 0u);
  EXPECT_EQ(ExifTag(doc, 41986).values, std::vector<int64_t>{2});
  EXPECT_EQ(Property(doc, OrvZTiffExifXMP::NS_AUX, "Lens"), "");
}

TEST_F(OrvZTiffExifXMPTest, ReadingKeepsTheDirectoriesADocumentAlreadyHas) {
  OrvZTiffExifXMP doc;
  OrvZTiffExifTag orientation;
  ASSERT_EQ(orientation.SetShort(274, 6), 0);
  OrvZTiffExifIFD ifd;
  ASSERT_EQ(doc.InsertIFD(ifd, -1), 0);
  ASSERT_EQ(doc.SetTag(orientation, 0), 0);
  ASSERT_EQ(ReadText(doc, Packet("<tiff:Model>M</tiff:Model>\n")), 0);
  EXPECT_EQ(doc.GetIFDCount(), 1);
  EXPECT_EQ(MainTag(doc, 274).values, std::vector<int64_t>{6});
  EXPECT_EQ(MainTag(doc, 272).text, "M");
}

TEST_F(OrvZTiffExifXMPTest, ConvertXmpDateGivesTheExifLayoutOrLeavesTheTextAlone) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"2021-05-06T07:08:09Z", "2021:05:06 07:08:09"},
      {"2021-05-06T07:08:09+09:00", "2021:05:06 07:08:09"},  // offset dropped, not applied
      {"2021-05-06T07:08:09-03:30", "2021:05:06 07:08:09"},
      {"2021", "2021:  :     :  :  "},
      {"2021-05", "2021:05:     :  :  "},
      {"2021-05-06", "2021:05:06   :  :  "},
      {"2021-05-06T07:08Z", "2021:05:06 07:08:  "},
      {"2021-05-06T07:08+01:00", "2021:05:06 07:08:  "},
      {"2021-05-06T07:08:09.123Z", "2021:05:06 07:08:09"},
      {"2021-05-06T07:08:09,5Z", "2021:05:06 07:08:09"},  // any character before the fraction here
      {"2021-05-06T07:08:09.5+02:00", "2021:05:06 07:08:09"},
      // Without a time-zone designator the zone is unknown; the time is still the time.
      {"2021-05-06T07:08:09", "2021:05:06 07:08:09"},
      {"2021-05-06T07:08", "2021:05:06 07:08:  "},
      // Not a date: the out text stays.
      {"May 2021", "kept"},
      {"20210", "kept"},  // five digits: the year form is tried only at length 4
      {"2021-5-6", "kept"},
      {"", "kept"},
  };
  std::unique_ptr<OrvZRegex> regex(OrvZRegex::Create());
  ASSERT_NE(regex, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    OrvZString out("kept");
    EXPECT_EQ(OrvZTiffExifXMP::ConvertXmpDate(OrvZString(c.in), out, regex.get()), 0);
    EXPECT_STREQ(out.GetString(), c.out);
  }
  OrvZString out("kept");
  EXPECT_EQ(OrvZTiffExifXMP::ConvertXmpDate(OrvZString("2021"), out, nullptr), 0);
  EXPECT_STREQ(out.GetString(), "kept");
}

TEST_F(OrvZTiffExifXMPTest, APacketAboveTheCapIsRefusedBeforeAnySearch) {
  OrvZRegex::SetCreator(&CountingRegex::Make);
  std::string packet = Packet("<exif:FNumber>28/10</exif:FNumber>\n");
  packet.resize(OrvZTiffExifXMP::MAX_PACKET_BYTES + 1, ' ');
  g_searches = 0;
  OrvZTiffExifXMP refused;
  EXPECT_EQ(ReadText(refused, packet), -1);
  EXPECT_EQ(g_searches, 0);
  EXPECT_EQ(refused.GetExifIFDCount(), 0);

  // At the cap it is read.
  packet.resize(OrvZTiffExifXMP::MAX_PACKET_BYTES);
  OrvZTiffExifXMP read;
  EXPECT_EQ(ReadText(read, packet), 0);
  EXPECT_GT(g_searches, 0);
  EXPECT_EQ(ExifTag(read, 33437).values, (std::vector<int64_t>{28, 10}));
}

TEST_F(OrvZTiffExifXMPTest, HostilePacketsEndWithoutHarm) {
  auto repeat = [](const std::string& s, size_t bytes) {
    std::string out;
    while (out.size() < bytes) out += s;
    return out;
  };
  const size_t big = OrvZTiffExifXMP::MAX_PACKET_BYTES - 1000;
  const std::string cases[] = {
      // Nested openings that every greedy group could try to pair.
      Packet(repeat("<exif:ISOSpeedRatings><rdf:Seq><rdf:li>1", big)),
      Packet(repeat("<exif:FNumber> 1 / ", big)),
      Packet(repeat("aux:Lens = \"", big)),
      repeat("<x:xmpmeta a><rdf:RDF a>", big),
      Packet("<aux:Lens>" + repeat("&#x;&#99999999;&#xD800;&bogus;&", big) + "</aux:Lens>"),
      Packet("<exif:ISOSpeedRatings><rdf:Seq>" + repeat("<rdf:li>1</rdf:li><rdf:li>", big) +
             "</rdf:Seq></exif:ISOSpeedRatings>"),
      Packet(repeat("<exif:ISOSpeedRatings><rdf:Seq><rdf:li>1</rdf:li></rdf:Seq>", big) + "</exif:ISOSpeedRatings>"),
      std::string("<x:xmpmeta a>\0<rdf:RDF a><exif:FNumber>1/2</exif:FNumber>", 57),
  };
  for (const std::string& packet : cases) {
    OrvZTiffExifXMP doc;
    const int16_t status = ReadText(doc, packet);
    EXPECT_TRUE(status == 0 || status == -1) << status;
    OrvZString out;
    EXPECT_EQ(doc.WritePacket(out, 0), 0);
  }
  // A zero byte ends the text: nothing after it is seen.
  OrvZTiffExifXMP doc;
  EXPECT_EQ(ReadText(doc, cases[7]), -1);
}

// An allocator that refuses only its k-th allocation (counting from 1) and serves the others from
// the C heap.
class RefuseOneAllocation : public platform::Allocator {
 public:
  explicit RefuseOneAllocation(int k) : m_left(k), m_previous(platform::SetAllocator(this)) {}
  ~RefuseOneAllocation() override { platform::SetAllocator(m_previous); }
  void* Allocate(size_t bytes) override {
    if (--m_left == 0) {
      m_refused = true;
      return nullptr;
    }
    return std::malloc(bytes == 0 ? 1 : bytes);
  }
  void Free(void* block) override { std::free(block); }
  bool Refused() const { return m_refused; }

 private:
  int m_left;
  bool m_refused = false;
  platform::Allocator* m_previous;
};

TEST_F(OrvZTiffExifXMPTest, ShortMemoryIsAFailureNeverACrash) {
  const std::string lens(200, 'L');  // long enough to live on the heap
  // Refuse each allocation in turn, until a whole read and write needs no refusal.
  bool refusedSome = true;
  for (int k = 1; refusedSome && k < 10000; ++k) {
    SCOPED_TRACE(k);
    OrvZTiffExifXMP doc;
    ASSERT_EQ(doc.SetProperty(OrvZString(OrvZTiffExifXMP::NS_AUX), OrvZString("Lens"), OrvZString(lens.c_str())), 0);
    int16_t status = 0;
    int16_t written = 0;
    OrvZBufferINT8U bytes;
    {
      RefuseOneAllocation refuse(k);
      status = ReadText(doc, kFullPacket);
      written = doc.WritePacketToBuffer(&bytes);
      refusedSome = refuse.Refused();
    }
    EXPECT_TRUE(status == 0 || status == -1) << status;
    EXPECT_TRUE(written == 0 || written == -1) << written;
    if (written == 0) {
      OrvZTiffExifXMP back;
      ASSERT_EQ(back.ReadFromBuffer(bytes), 0);
    }
    if (!refusedSome) {
      // The run without a refusal reads and writes everything.
      EXPECT_EQ(status, 0);
      EXPECT_EQ(ExifTag(doc, 33437).values, (std::vector<int64_t>{14, 5}));
      EXPECT_EQ(written, 0);
    }
  }
  EXPECT_FALSE(refusedSome);
}

// ---- property access without a toolkit ---------------------------------------------------------------

TEST_F(OrvZTiffExifXMPTest, WithoutAToolkitOnlyTheKeptTextsAreProperties) {
  OrvZTiffExifXMP doc;
  ASSERT_EQ(ReadText(doc, kFullPacket), 0);
  struct Case {
    const char* ns;
    const char* name;
    const char* value;
  };
  const Case cases[] = {
      {OrvZTiffExifXMP::NS_XMP, "CreatorTool", "Writer 2.0"},
      {OrvZTiffExifXMP::NS_AUX, "Lens", "EF 24-70mm f/2.8L"},
      {OrvZTiffExifXMP::NS_AUX, "lens", "<failed>"},  // the getter compares exactly
      {OrvZTiffExifXMP::NS_XMP, "creatortool", "<failed>"},
      {OrvZTiffExifXMP::NS_AUX, "CreatorTool", "<failed>"},
      {OrvZTiffExifXMP::NS_TIFF, "Make", "<failed>"},
      {OrvZTiffExifXMP::NS_EXIF, "FNumber", "<failed>"},
      {"urn:leaf", "Flags", "<failed>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ns) + c.name);
    EXPECT_EQ(Property(doc, c.ns, c.name), c.value);
  }
  // A failed get leaves the out value as it was.
  OrvZString value("unchanged");
  EXPECT_EQ(doc.GetProperty(OrvZString(OrvZTiffExifXMP::NS_TIFF), OrvZString("Model"), value), -1);
  EXPECT_STREQ(value.GetString(), "unchanged");

  // The setter takes the lens under either spelling and nothing else.
  EXPECT_EQ(doc.SetProperty(OrvZString(OrvZTiffExifXMP::NS_AUX), OrvZString("lens"), OrvZString("lower")), 0);
  EXPECT_EQ(Property(doc, OrvZTiffExifXMP::NS_AUX, "Lens"), "lower");
  EXPECT_EQ(doc.SetProperty(OrvZString(OrvZTiffExifXMP::NS_AUX), OrvZString("Lens"), OrvZString("upper")), 0);
  EXPECT_EQ(Property(doc, OrvZTiffExifXMP::NS_AUX, "Lens"), "upper");
  EXPECT_EQ(doc.SetProperty(OrvZString(OrvZTiffExifXMP::NS_XMP), OrvZString("CreatorTool"), OrvZString("x")), -1);
  EXPECT_EQ(Property(doc, OrvZTiffExifXMP::NS_XMP, "CreatorTool"), "Writer 2.0");

  ExpectNoToolkitOperation(doc);
}

TEST_F(OrvZTiffExifXMPTest, CopiesKeepThreeTextsButNotTheLens) {
  OrvZTiffExifXMP doc;
  ASSERT_EQ(ReadText(doc, kFullPacket), 0);
  auto check = [](OrvZTiffExifXMP& copy) {
    EXPECT_EQ(Property(copy, OrvZTiffExifXMP::NS_XMP, "CreatorTool"), "Writer 2.0");
    EXPECT_EQ(Property(copy, OrvZTiffExifXMP::NS_XMP, "CreateDate"), "2021-05-06T07:08:09Z");
    EXPECT_EQ(Property(copy, OrvZTiffExifXMP::NS_LEAF, "Flags"), "0x11");
    EXPECT_EQ(Property(copy, OrvZTiffExifXMP::NS_AUX, "Lens"), "");
    EXPECT_EQ(ExifTag(copy, 33437).values, (std::vector<int64_t>{14, 5}));
  };
  {
    SCOPED_TRACE("copy constructor");
    OrvZTiffExifXMP copy(doc);
    check(copy);
  }
  {
    SCOPED_TRACE("Clone");
    std::unique_ptr<OrvZTiffExif> clone(doc.Clone());
    auto* copy = dynamic_cast<OrvZTiffExifXMP*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetClassCode(), 10);
    check(*copy);
  }
  {
    SCOPED_TRACE("CopyFrom");
    OrvZTiffExifXMP copy;
    ASSERT_EQ(copy.SetProperty(OrvZString(OrvZTiffExifXMP::NS_AUX), OrvZString("Lens"), OrvZString("own")), 0);
    EXPECT_EQ(copy.CopyFrom(doc), 0);
    EXPECT_EQ(Property(copy, OrvZTiffExifXMP::NS_XMP, "CreatorTool"), "Writer 2.0");
    EXPECT_EQ(Property(copy, OrvZTiffExifXMP::NS_LEAF, "Flags"), "0x11");
    EXPECT_EQ(Property(copy, OrvZTiffExifXMP::NS_AUX, "Lens"), "own");  // its own lens stays
    EXPECT_EQ(ExifTag(copy, 33437).values, (std::vector<int64_t>{14, 5}));
  }
}

// ---- writing without a toolkit ----------------------------------------------------------------------

const char* const kEmptyPacket =
    "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\" x:xmptk=\"ORV XMP 1.0\">\n"
    " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
    "  <rdf:Description rdf:about=\"\"\n"
    "    xmlns:aux=\"http://ns.adobe.com/exif/1.0/aux/\">\n"
    "  </rdf:Description>\n"
    " </rdf:RDF>\n"
    "</x:xmpmeta>\n"
    "<?xpacket end=\"w\"?>\n";

TEST_F(OrvZTiffExifXMPTest, TheMinimalPacketHasNineLinesWithoutALensAndIsAppended) {
  OrvZTiffExifXMP doc;
  OrvZString out("before\n");
  ASSERT_EQ(doc.WritePacket(out, 0), 0);
  EXPECT_EQ(std::string(out.GetString()), std::string("before\n") + kEmptyPacket);

  ASSERT_EQ(doc.SetProperty(OrvZString(OrvZTiffExifXMP::NS_AUX), OrvZString("Lens"), OrvZString("EF 50mm")), 0);
  OrvZString withLens;
  ASSERT_EQ(doc.WritePacket(withLens, 0), 0);
  std::string expected = kEmptyPacket;
  expected.insert(expected.find("  </rdf:Description>"), "   <aux:Lens>EF 50mm</aux:Lens>\n");
  EXPECT_EQ(std::string(withLens.GetString()), expected);

  OrvZBufferINT8U bytes;
  ASSERT_EQ(doc.WritePacketToBuffer(&bytes), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.m_pData), static_cast<size_t>(bytes.m_lCount)), expected);
}

TEST_F(OrvZTiffExifXMPTest, AnyLensRoundTripsThroughTheMinimalPacket) {
  const std::string lenses[] = {
      "A&B <x> \"y\"",
      "it's",
      "</aux:Lens><exif:FNumber>1/1</exif:FNumber><aux:Lens>",
      "\" aux:Lens=\"injected",
      "&amp; stays &amp;",
      "tab\tnew\nline\r\n",
      "Objektiv \xC3\xA4\xE2\x82\xAC",  // UTF-8 passes unchanged
  };
  for (const std::string& lens : lenses) {
    SCOPED_TRACE(lens);
    OrvZTiffExifXMP doc;
    ASSERT_EQ(doc.SetProperty(OrvZString(OrvZTiffExifXMP::NS_AUX), OrvZString("Lens"), OrvZString(lens.c_str())), 0);
    OrvZBufferINT8U bytes;
    ASSERT_EQ(doc.WritePacketToBuffer(&bytes), 0);
    const std::string packet(reinterpret_cast<const char*>(bytes.m_pData), static_cast<size_t>(bytes.m_lCount));
    // The lens never makes markup of its own: exactly the one element, no other tag.
    EXPECT_EQ(packet.find("<aux:Lens>"), packet.rfind("<aux:Lens>"));
    EXPECT_EQ(packet.find("<exif:"), std::string::npos);

    OrvZTiffExifXMP back;
    ASSERT_EQ(back.ReadFromBuffer(bytes), 0);
    EXPECT_EQ(Property(back, OrvZTiffExifXMP::NS_AUX, "Lens"), lens);
    EXPECT_EQ(back.GetExifTagCount(0), 0);
  }
  // Control characters XML cannot carry are left out rather than breaking the packet.
  OrvZTiffExifXMP doc;
  ASSERT_EQ(doc.SetProperty(OrvZString(OrvZTiffExifXMP::NS_AUX), OrvZString("Lens"),
                            OrvZString("a\x01"
                                       "b\x1F"
                                       "c")),
            0);
  OrvZString packet;
  ASSERT_EQ(doc.WritePacket(packet, 0), 0);
  EXPECT_NE(std::string(packet.GetString()).find("<aux:Lens>abc</aux:Lens>"), std::string::npos);
}

// ---- the toolkit road ---------------------------------------------------------------------------------

TEST_F(OrvZTiffExifXMPTest, TheToolkitRoadMapsWhatTheToolkitReports) {
  ToolkitScript script;
  const std::string exif = OrvZTiffExifXMP::NS_EXIF;
  script.properties = {
      {{OrvZTiffExifXMP::NS_XMP, "CreatorTool"}, "Writer 2.0"},
      {{OrvZTiffExifXMP::NS_XMP, "CreateDate"}, "2021-05-06T07:08:09Z"},
      {{OrvZTiffExifXMP::NS_TIFF, "Make"}, "Maker & Sons"},
      {{OrvZTiffExifXMP::NS_TIFF, "Model"}, "Model 7"},
      {{exif, "DateTimeOriginal"}, "2021-05-06T07:08:09+09:00"},
      {{exif, "PixelXDimension"}, "70000"},
      {{exif, "PixelYDimension"}, "480"},
      {{exif, "ApertureValue"}, "f 24361/8200 ."},  // the first fraction anywhere in the value
      {{exif, "ShutterSpeedValue"}, "-3/1"},
      {{exif, "FocalLength"}, "50"},  // no fraction: no tag
      {{exif, "ExposureBiasValue"}, "-1/3"},
      {{exif, "ExposureMode"}, "2"},
      {{exif, "ExposureTime"}, "1/250"},
      {{exif, "FNumber"}, " 14 / 5 "},
      {{OrvZTiffExifXMP::NS_AUX, "Lens"}, "A&B"},
      {{OrvZTiffExifXMP::NS_LEAF, "Flags"}, "never asked"},
  };
  script.firstItems = {{{exif, "ISOSpeedRatings"}, "400"}};
  UseToolkit(&script);

  OrvZTiffExifXMP doc;
  const std::string packet = "<any text the toolkit parses>";
  ASSERT_EQ(ReadText(doc, packet), 0);
  EXPECT_EQ(script.parsed, packet);
  EXPECT_EQ(script.parsedLength, packet.size());

  const Expected expected[] = {
      {34855, kShort, {400}},
      {36867, kAscii, {20}, "2021:05:06 07:08:09"},
      {40962, kLong, {70000}},
      {40963, kShort, {480}},
      {37378, kRational, {24361, 8200}},
      {37377, kSRational, {-3, 1}},
      {37380, kSRational, {-1, 3}},
      {41986, kShort, {2}},
      {33434, kRational, {1, 250}},
      {33437, kRational, {14, 5}},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.id);
    const TagValue v = ExifTag(doc, e.id);
    EXPECT_EQ(v.type, e.type);
    EXPECT_EQ(v.values, e.values);
    EXPECT_EQ(v.text, e.text);
  }
  EXPECT_EQ(ExifTag(doc, 37386).type, 0u);
  EXPECT_EQ(MainTag(doc, 271).text, "Maker & Sons");
  EXPECT_EQ(MainTag(doc, 272).text, "Model 7");
  EXPECT_EQ(doc.m_creatorTool, "Writer 2.0");
  EXPECT_EQ(doc.m_createDate, "2021:05:06 07:08:09");  // converted on this road
  EXPECT_EQ(doc.m_lens, "A&B");
  EXPECT_EQ(doc.m_leafFlags, "");  // not read on this road
  for (const std::string& call : script.calls) EXPECT_EQ(call.find("Flags"), std::string::npos) << call;
}

TEST_F(OrvZTiffExifXMPTest, AnUnconvertibleCreateDateIsStoredEmptyOnTheToolkitRoad) {
  ToolkitScript script;
  script.properties = {{{OrvZTiffExifXMP::NS_XMP, "CreateDate"}, "May 2021"}};
  UseToolkit(&script);
  OrvZTiffExifXMP doc;
  doc.m_createDate = OrvZString("old");
  ASSERT_EQ(ReadText(doc, "x"), 0);
  EXPECT_EQ(doc.m_createDate, "");
}

TEST_F(OrvZTiffExifXMPTest, APacketTheToolkitCannotParseIsAFailure) {
  ToolkitScript script;
  script.parseStatus = -1;
  script.properties = {{{OrvZTiffExifXMP::NS_AUX, "Lens"}, "from an earlier packet"}};
  UseToolkit(&script);
  OrvZTiffExifXMP doc;
  EXPECT_EQ(ReadText(doc, "not xmp"), -1);
  EXPECT_EQ(doc.m_lens, "");
  EXPECT_TRUE(script.calls.empty());
}

TEST_F(OrvZTiffExifXMPTest, AnUnavailableToolkitLeavesEveryOperationOnTheTextRoad) {
  ToolkitScript script;
  script.available = false;
  script.properties = {{{OrvZTiffExifXMP::NS_AUX, "Lens"}, "from the toolkit"}};
  UseToolkit(&script);
  OrvZTiffExifXMP doc;
  ASSERT_EQ(ReadText(doc, Packet("<aux:Lens>from the text</aux:Lens>\n")), 0);
  EXPECT_EQ(Property(doc, OrvZTiffExifXMP::NS_AUX, "Lens"), "from the text");
  EXPECT_EQ(doc.DeleteProperty(OrvZString(OrvZTiffExifXMP::NS_AUX), OrvZString("Lens")), -1);
  ExpectNoToolkitOperation(doc);
  EXPECT_EQ(doc.SetProperty(OrvZString(OrvZTiffExifXMP::NS_AUX), OrvZString("lens"), OrvZString("set")), 0);
  EXPECT_EQ(Property(doc, OrvZTiffExifXMP::NS_AUX, "Lens"), "set");
  OrvZString out;
  ASSERT_EQ(doc.WritePacket(out, 0), 0);
  EXPECT_NE(std::string(out.GetString()).find("<aux:Lens>set</aux:Lens>"), std::string::npos);
  EXPECT_TRUE(script.calls.empty());
  EXPECT_TRUE(script.parsed.empty());
}

TEST_F(OrvZTiffExifXMPTest, PropertyOperationsForwardToAnAvailableToolkit) {
  ToolkitScript script;
  script.properties = {{{OrvZTiffExifXMP::NS_TIFF, "Make"}, "Maker"}};
  UseToolkit(&script);
  OrvZTiffExifXMP doc;
  const OrvZString ns(OrvZTiffExifXMP::NS_EXIF), name("Name");
  OrvZString out;
  uint32_t options = 0;

  EXPECT_EQ(Property(doc, OrvZTiffExifXMP::NS_TIFF, "Make"), "Maker");  // no fallback restriction
  EXPECT_EQ(doc.SetProperty(OrvZString(OrvZTiffExifXMP::NS_AUX), OrvZString("lens"), OrvZString("v")), 7);
  EXPECT_EQ(doc.m_lens, "");  // the toolkit holds it, not the document
  EXPECT_EQ(doc.DeleteProperty(ns, name), 7);
  EXPECT_EQ(doc.AppendArrayItem(ns, name, 0x400, OrvZString("item", OrvZString::WHOLE_TEXT, -1), 0), 7);
  EXPECT_EQ(doc.CatenateArrayItems(ns, name, OrvZString(","), OrvZString("\""), 0, out), 7);
  EXPECT_EQ(doc.SeparateArrayItems(ns, name, 0, OrvZString("a,b")), 7);
  EXPECT_EQ(doc.GetStructField(ns, name, ns, name, out, &options), 7);
  EXPECT_EQ(doc.SetStructField(ns, name, ns, name, out, 0), 7);
  EXPECT_EQ(doc.DeleteStructField(ns, name, ns, name), 7);
  EXPECT_EQ(doc.GetArrayItem(ns, name, 2, out, &options), -1);
  const std::vector<std::string> calls = {
      "GetProperty Make",   "SetProperty lens=v 0", "DeleteProperty", "AppendArrayItem item", "CatenateArrayItems",
      "SeparateArrayItems", "GetStructField",       "SetStructField", "DeleteStructField",    "GetArrayItem Name 2"};
  EXPECT_EQ(script.calls, calls);
  EXPECT_EQ(script.appendedCodePage, -1);  // the copy keeps the value's code page
}

TEST_F(OrvZTiffExifXMPTest, TheToolkitSerialisationReplacesTheTextAndNeverPassesItsBuffer) {
  ToolkitScript script;
  UseToolkit(&script);
  OrvZTiffExifXMP doc;

  script.serialized = "<x:xmpmeta/>";
  OrvZString out("replaced");
  ASSERT_EQ(doc.WritePacket(out, 0x50), 0);
  EXPECT_STREQ(out.GetString(), "<x:xmpmeta/>");
  EXPECT_EQ(script.roomOffered, 65537u);
  EXPECT_EQ(script.padding, 1);
  EXPECT_EQ(script.serializeOptions, 0x50u);

  // The largest packet that fits.
  script.serialized.assign(65536, 'p');
  ASSERT_EQ(doc.WritePacket(out, 0), 0);
  EXPECT_EQ(out.GetLength(), 65536);

  struct Case {
    const char* name;
    int64_t reported;
    int16_t status;
    int16_t result;
  };
  const Case refused[] = {
      {"a packet filling the whole room", 65537, 0, -1},
      {"a length beyond the room", 1 << 20, 0, -1},
      {"a failing toolkit", 12, -1, -1},
      {"a failing toolkit's own status", 12, 3, 3},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    script.serialized.assign(65537, 'q');
    script.reportedLength = c.reported;
    script.serializeStatus = c.status;
    OrvZString kept("kept");
    EXPECT_EQ(doc.WritePacket(kept, 0), c.result);
    EXPECT_STREQ(kept.GetString(), "kept");
    OrvZBufferINT8U bytes;
    EXPECT_EQ(doc.WritePacketToBuffer(&bytes), c.result);
  }

  // An empty serialisation leaves the buffer freed.
  script.serialized.clear();
  script.reportedLength = -1;
  script.serializeStatus = 0;
  OrvZBufferINT8U bytes;
  ASSERT_NE(bytes.Alloc(8, true), nullptr);
  EXPECT_EQ(doc.WritePacketToBuffer(&bytes), 0);
  EXPECT_EQ(bytes.m_pData, nullptr);
}

TEST_F(OrvZTiffExifXMPTest, EveryDocumentHasAToolkitOfItsOwn) {
  ToolkitScript script;
  UseToolkit(&script);
  OrvZTiffExifXMP doc;
  OrvZTiffExifXMP copy(doc);
  ASSERT_NE(doc.m_pToolkit, nullptr);
  ASSERT_NE(copy.m_pToolkit, nullptr);
  EXPECT_NE(doc.m_pToolkit, copy.m_pToolkit);
  std::unique_ptr<OrvZTiffExif> clone(doc.Clone());
  EXPECT_NE(static_cast<OrvZTiffExifXMP*>(clone.get())->m_pToolkit, doc.m_pToolkit);
}

TEST_F(OrvZTiffExifXMPTest, ADocumentHasNoMakerNoteOfItsOwn) {
  OrvZTiffExifXMP doc;
  const uint8_t bytes[4] = {1, 2, 3, 4};
  EXPECT_EQ(doc.FindMakerNoteIFD(bytes, 4), 0);
  EXPECT_EQ(doc.GetMakerNoteIFDOffset(), 0);
  EXPECT_EQ(doc.WriteMakerNoteHeader(nullptr), 0);
  EXPECT_EQ(doc.GetClassCode(), 10);
}

}  // namespace
