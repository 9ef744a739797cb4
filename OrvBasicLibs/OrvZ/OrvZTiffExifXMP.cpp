#include "OrvBasicLibs/OrvZ/OrvZTiffExifXMP.h"

#include "OrvBasicLibs/OrvZ/OrvZRegex.h"
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZStringList.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifTag.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifXMPSDK.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace {

constexpr int16_t kOk = 0;
constexpr int16_t kFailed = -1;
constexpr int32_t kUtf8 = OrvZStringTypeDefine::CODEPAGE_UTF8;
constexpr int32_t kWholeText = OrvZString::WHOLE_TEXT;

constexpr uint16_t kExposureTime = 33434;
constexpr uint16_t kFNumber = 33437;
constexpr uint16_t kISOSpeedRatings = 34855;
constexpr uint16_t kDateTimeOriginal = 36867;
constexpr uint16_t kShutterSpeedValue = 37377;
constexpr uint16_t kApertureValue = 37378;
constexpr uint16_t kExposureBiasValue = 37380;
constexpr uint16_t kFocalLength = 37386;
constexpr uint16_t kPixelXDimension = 40962;
constexpr uint16_t kPixelYDimension = 40963;
constexpr uint16_t kExposureMode = 41986;

// ---- patterns ----------------------------------------------------------------------------------
// "\\t" and friends are the regular-expression escapes; every search ignores letter case and lets
// "." match line breaks.

// The envelope ".*<x:xmpmeta [^<>]*>.*<rdf:RDF [^<>]*>" ends after the last rdf:RDF start tag (with
// attributes) that follows an x:xmpmeta start tag (with attributes). As one pattern its two greedy
// runs backtrack over every pair of candidate tags, which a hostile packet makes quadratic; the
// same end is found by two searches that each pass the text once: the first x:xmpmeta tag, then the
// last rdf:RDF tag after it.
constexpr const char* kEnvelopeMeta = "<x:xmpmeta [^<>]*>";
constexpr const char* kEnvelopeRdf = ".*<rdf:RDF [^<>]*>";

constexpr const char* kCreatorTool = ".*<xmp:CreatorTool>([^<]*)</xmp:CreatorTool>";
constexpr const char* kCreateDate = ".*<xmp:CreateDate>([^<]*)</xmp:CreateDate>";
constexpr const char* kTiffMake = ".*<tiff:Make>([^<]*)</tiff:Make>";
constexpr const char* kTiffModel = ".*<tiff:Model>([^<]*)</tiff:Model>";
// The first ISO item is the last "<rdf:li>digits</rdf:li>" between an rdf:Seq start tag inside an
// exif:ISOSpeedRatings element and the last end of such an array; as a single pattern
// (".*<exif:ISOSpeedRatings>.*<rdf:Seq>.*<rdf:li>([0-9]+)</rdf:li>.*</rdf:Seq></exif:ISOSpeedRatings>")
// its four greedy runs make a hostile packet take cubic time, so the same item is found in four
// searches that each pass the text once. Serialisers put line breaks and indentation between the
// two end tags, so blanks are allowed there.
constexpr const char* kISOStart = "<exif:ISOSpeedRatings>";
constexpr const char* kISOSeq = "<rdf:Seq>";
constexpr const char* kISOEnd = ".*(</rdf:Seq>[ \\t\\n\\r]*</exif:ISOSpeedRatings>)";
constexpr const char* kISOItem = ".*<rdf:li>([0-9]+)</rdf:li>";
constexpr const char* kDateTimeOriginalElement = ".*<exif:DateTimeOriginal>([^<]*)</exif:DateTimeOriginal>";
constexpr const char* kPixelX = ".*<exif:PixelXDimension>[ \\t\\n\\r]*([0-9]+)[ \\t\\n\\r]*</exif:PixelXDimension>";
constexpr const char* kPixelY = ".*<exif:PixelYDimension>[ \\t\\n\\r]*([0-9]+)[ \\t\\n\\r]*</exif:PixelYDimension>";
constexpr const char* kAperture =
    ".*<exif:ApertureValue>[ \\t\\n\\r]*([0-9]+)[ \\t\\n\\r]*/[ \\t\\n\\r]*([0-9]+)[ \\t\\n\\r]*</exif:ApertureValue>";
// The two APEX values that are negative for long exposures and for minus compensation take a sign.
constexpr const char* kShutterSpeed =
    ".*<exif:ShutterSpeedValue>[ \\t\\n\\r]*([-+]?[0-9]+)[ \\t\\n\\r]*/[ \\t\\n\\r]*([0-9]+)[ \\t\\n\\r]*</"
    "exif:ShutterSpeedValue>";
constexpr const char* kFocalLengthElement =
    ".*<exif:FocalLength>[ \\t\\n\\r]*([0-9]+)[ \\t\\n\\r]*/[ \\t\\n\\r]*([0-9]+)[ \\t\\n\\r]*</exif:FocalLength>";
constexpr const char* kExposureBias =
    ".*<exif:ExposureBiasValue>[ \\t\\n\\r]*([-+]?[0-9]+)[ \\t\\n\\r]*/[ \\t\\n\\r]*([0-9]+)[ \\t\\n\\r]*</"
    "exif:ExposureBiasValue>";
constexpr const char* kExposureModeElement =
    ".*<exif:ExposureMode>[ \\t\\n\\r]*([0-9]+)[ \\t\\n\\r]*</exif:ExposureMode>";
constexpr const char* kExposureTimeElement =
    ".*<exif:ExposureTime>[ \\t\\n\\r]*([0-9]+)[ \\t\\n\\r]*/[ \\t\\n\\r]*([0-9]+)[ \\t\\n\\r]*</exif:ExposureTime>";
constexpr const char* kFNumberElement =
    ".*<exif:FNumber>[ \\t\\n\\r]*([0-9]+)[ \\t\\n\\r]*/[ \\t\\n\\r]*([0-9]+)[ \\t\\n\\r]*</exif:FNumber>";
constexpr const char* kLeafFlags = ".*<leaf:Flags>([^<]*)</leaf:Flags>";
constexpr const char* kLensElement = ".*<aux:Lens>([^<]*)</aux:Lens>";
// The attribute form; the blanks around "=" are the control characters themselves.
constexpr const char* kLensAttribute = ".*aux:Lens[ \t\n]*=[ \t\n]*\"([^<\"]*)\"";

// Unanchored: a toolkit value is searched for its first fraction.
constexpr const char* kRational = "[ \\t\\n\\r]*([0-9]+)[ \\t\\n\\r]*/[ \\t\\n\\r]*([0-9]+)[ \\t\\n\\r]*";
constexpr const char* kSignedRational = "[ \\t\\n\\r]*([-+]?[0-9]+)[ \\t\\n\\r]*/[ \\t\\n\\r]*([0-9]+)[ \\t\\n\\r]*";

struct DateForm {
  const char* pattern;
  int32_t entries;  // whole match plus groups
  int32_t length;   // the only input length it is tried at; 0: any
  const char* format;
};

#define ORV_YMD "([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])"
#define ORV_ZONE "[+-][0-9][0-9]:[0-9][0-9]"
const DateForm kDateForms[] = {
    {ORV_YMD "T([0-9][0-9]):([0-9][0-9]):([0-9][0-9])Z", 7, 0, "%s:%s:%s %s:%s:%s"},
    {ORV_YMD "T([0-9][0-9]):([0-9][0-9]):([0-9][0-9])" ORV_ZONE, 7, 0, "%s:%s:%s %s:%s:%s"},
    {"([0-9][0-9][0-9][0-9])", 2, 4, "%s:  :     :  :  "},
    {"([0-9][0-9][0-9][0-9])-([0-9][0-9])", 3, 7, "%s:%s:     :  :  "},
    {ORV_YMD, 4, 10, "%s:%s:%s   :  :  "},
    {ORV_YMD "T([0-9][0-9]):([0-9][0-9])Z", 6, 0, "%s:%s:%s %s:%s:  "},
    {ORV_YMD "T([0-9][0-9]):([0-9][0-9])" ORV_ZONE, 6, 0, "%s:%s:%s %s:%s:  "},
    {ORV_YMD "T([0-9][0-9]):([0-9][0-9]):([0-9][0-9]).[0-9]+Z", 7, 0, "%s:%s:%s %s:%s:%s"},
    {ORV_YMD "T([0-9][0-9]):([0-9][0-9]):([0-9][0-9])\\.[0-9]+" ORV_ZONE, 7, 0, "%s:%s:%s %s:%s:%s"},
    // A date-time without a time-zone designator (its zone is unknown), the most common form that
    // writers produce for camera times.
    {ORV_YMD "T([0-9][0-9]):([0-9][0-9]):([0-9][0-9])", 7, 0, "%s:%s:%s %s:%s:%s"},
    {ORV_YMD "T([0-9][0-9]):([0-9][0-9])", 6, 0, "%s:%s:%s %s:%s:  "},
};
#undef ORV_YMD
#undef ORV_ZONE

// ---- helpers -------------------------------------------------------------------------------------

// One search from a copy of `start`; the whole match and the groups land in `groups` (emptied
// first), the end of the match in *end when asked.
bool Find(OrvZRegex* regex, const char* pattern, const OrvZString& text, int32_t start, OrvZStringList& groups,
          int32_t* end = nullptr) {
  groups.RemoveAll();
  regex->SetPattern(OrvZString(pattern));
  int32_t position = start;
  if (!regex->Search(text, true, position, groups)) return false;
  if (end != nullptr) *end = position;
  return true;
}

// A decimal text read as a base-10 integer conversion does: leading blanks, a sign, the leading
// digits; nothing readable gives 0. Saturated to the 64-bit range the callers narrow from.
int64_t DecimalValue(const char* text) {
  const char* p = text;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  int64_t value = 0;
  constexpr int64_t kLimit = int64_t{1} << 40;  // far beyond 32 bits; saturates long digit runs
  for (; *p >= '0' && *p <= '9'; ++p) {
    if (value < kLimit) value = value * 10 + (*p - '0');
  }
  return negative ? -value : value;
}

uint32_t UnsignedValue(const OrvZString& text) {
  const int64_t value = DecimalValue(text.GetString());
  if (value < 0) return static_cast<uint32_t>(static_cast<int32_t>(value < INT32_MIN ? INT32_MIN : value));
  return value > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(value);
}

int32_t SignedValue(const OrvZString& text) {
  const int64_t value = DecimalValue(text.GetString());
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

int16_t StoreShort(OrvZTiffExif& doc, uint16_t id, const OrvZString& text) {
  OrvZTiffExifTag tag;
  const int16_t status = tag.SetShort(id, static_cast<uint16_t>(UnsignedValue(text) & 0xFFFF));
  return status != kOk ? status : doc.SetExifTag(tag, 0);
}

int16_t StoreDimension(OrvZTiffExif& doc, uint16_t id, const OrvZString& text) {
  const uint32_t value = UnsignedValue(text);
  OrvZTiffExifTag tag;
  const int16_t status = value > 0xFFFF ? tag.SetLong(id, value) : tag.SetShort(id, static_cast<uint16_t>(value));
  return status != kOk ? status : doc.SetExifTag(tag, 0);
}

int16_t StoreRational(OrvZTiffExif& doc, uint16_t id, const OrvZString& numerator, const OrvZString& denominator) {
  OrvZTiffExifTag tag;
  const int16_t status = tag.SetRational(id, UnsignedValue(numerator), UnsignedValue(denominator));
  return status != kOk ? status : doc.SetExifTag(tag, 0);
}

int16_t StoreSRational(OrvZTiffExif& doc, uint16_t id, const OrvZString& numerator, const OrvZString& denominator) {
  OrvZTiffExifTag tag;
  const uint32_t rawDenominator = UnsignedValue(denominator);
  const int32_t signedDenominator =
      rawDenominator > static_cast<uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(rawDenominator);
  const int16_t status = tag.SetSRational(id, SignedValue(numerator), signedDenominator);
  return status != kOk ? status : doc.SetExifTag(tag, 0);
}

int16_t StoreAscii(OrvZTiffExif& doc, uint16_t id, const OrvZString& text) {
  OrvZTiffExifTag tag;
  const int16_t status = tag.SetAscii(id, text.GetString());
  return status != kOk ? status : doc.SetExifTag(tag, 0);
}


void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// A character reference "#123" or "#x7B" (the text between '&' and ';'); 0 when it is none or names
// no character that XML allows.
uint32_t CharacterReference(const char* body, size_t n) {
  if (n < 2 || body[0] != '#') return 0;
  const bool hex = body[1] == 'x';
  size_t i = hex ? 2 : 1;
  if (i >= n || n - i > 8) return 0;
  uint32_t code = 0;
  for (; i < n; ++i) {
    const char c = body[i];
    uint32_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<uint32_t>(c - '0');
    } else if (hex && c >= 'a' && c <= 'f') {
      digit = static_cast<uint32_t>(c - 'a' + 10);
    } else if (hex && c >= 'A' && c <= 'F') {
      digit = static_cast<uint32_t>(c - 'A' + 10);
    } else {
      return 0;
    }
    code = code * (hex ? 16 : 10) + digit;
  }
  const bool allowed = code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
                       (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
  return allowed ? code : 0;
}

// Element text and attribute values of a packet carry XML references; the kept texts hold the
// characters. Unknown or malformed references stay as they are.
OrvZString DecodeReferences(const OrvZString& text) {
  const char* s = text.GetString();
  if (std::strchr(s, '&') == nullptr) return text;
  std::string out;
  while (*s != '\0') {
    const char* semicolon = *s == '&' ? std::strchr(s, ';') : nullptr;
    if (semicolon != nullptr && semicolon - s <= 12) {
      const std::string body(s + 1, static_cast<size_t>(semicolon - s - 1));
      const char* named = body == "amp"    ? "&"
                          : body == "lt"   ? "<"
                          : body == "gt"   ? ">"
                          : body == "quot" ? "\""
                          : body == "apos" ? "'"
                                           : nullptr;
      const uint32_t code = named == nullptr ? CharacterReference(body.data(), body.size()) : 0;
      if (named != nullptr || code != 0) {
        if (named != nullptr) {
          out += named;
        } else {
          AppendUtf8(out, code);
        }
        s = semicolon + 1;
        continue;
      }
    }
    out += *s++;
  }
  return OrvZString(out.c_str(), static_cast<int32_t>(out.size()), text.GetCodePage());
}

// The text as XML character data: the five markup characters as entity references, tab and line
// breaks as character references (so they survive attribute-value and line-end normalisation), and
// the other control characters, which XML 1.0 cannot carry at all, left out.
std::string EscapeXml(const char* text) {
  std::string out;
  for (const char* p = text; *p != '\0'; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      case '\t':
        out += "&#9;";
        break;
      case '\n':
        out += "&#10;";
        break;
      case '\r':
        out += "&#13;";
        break;
      default:
        if (c >= 0x20) out += static_cast<char>(c);
        break;
    }
  }
  return out;
}

}  // namespace

// ---- life cycle -----------------------------------------------------------------------------------

OrvZTiffExifXMP::OrvZTiffExifXMP() : m_pToolkit(OrvZTiffExifXMPSDK::CreateXmpToolkit()) {}

OrvZTiffExifXMP::OrvZTiffExifXMP(const OrvZTiffExifXMP& other)
    : OrvZTiffExifWithMakerNote(other),
      m_creatorTool(other.m_creatorTool),
      m_createDate(other.m_createDate),
      m_leafFlags(other.m_leafFlags),
      m_pToolkit(OrvZTiffExifXMPSDK::CreateXmpToolkit()) {}

OrvZTiffExifXMP::~OrvZTiffExifXMP() { delete m_pToolkit; }

OrvZTiffExif* OrvZTiffExifXMP::Clone() const {
  try {
    return new (std::nothrow) OrvZTiffExifXMP(*this);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

int16_t OrvZTiffExifXMP::CopyFrom(const OrvZTiffExifXMP& other) {
  const int16_t status = CopyMakerNote(other);
  if (this == &other) return status;
  try {
    m_creatorTool = other.m_creatorTool;
    m_createDate = other.m_createDate;
    m_leafFlags = other.m_leafFlags;
  } catch (const std::bad_alloc&) {
    return kFailed;
  }
  return status;
}

int32_t OrvZTiffExifXMP::FindMakerNoteIFD(const uint8_t*, int32_t) { return 0; }
int32_t OrvZTiffExifXMP::GetMakerNoteIFDOffset() { return 0; }
int16_t OrvZTiffExifXMP::WriteMakerNoteHeader(OrvZStorage*) { return kOk; }

bool OrvZTiffExifXMP::ToolkitAvailable() { return m_pToolkit != nullptr && m_pToolkit->IsAvailable(); }

// ---- reading --------------------------------------------------------------------------------------

int16_t OrvZTiffExifXMP::Read(OrvZStorage* storage) {
  std::unique_ptr<OrvZRegex> regex(OrvZRegex::Create());
  if (regex == nullptr || storage == nullptr) return kFailed;
  try {
    const int32_t size = storage->GetSize();
    if (size < 0 || size > MAX_PACKET_BYTES) return kFailed;
    OrvZBufferINT8U bytes;
    if (bytes.Alloc(size + 1, true) == nullptr) return kFailed;
    if (storage->Seek(0, OrvZStorage::ORIGIN_START) != 0) return kFailed;
    if (size > 0 && storage->ReadExact(bytes.m_pData, size) != 0) return kFailed;
    bytes.m_pData[size] = 0;
    const OrvZString packet(reinterpret_cast<const char*>(bytes.m_pData), size, kUtf8);

    if (GetIFDCount() == 0 && InsertIFD(OrvZTiffExifIFD(), -1) != kOk) return kFailed;
    if (GetExifIFDCount() == 0 && InsertExifIFD(OrvZTiffExifIFD(), -1) != kOk) return kFailed;

    return ToolkitAvailable() ? ReadWithToolkit(packet, regex.get()) : ReadWithRegex(packet, regex.get());
  } catch (const std::bad_alloc&) {
    return kFailed;
  }
}

int16_t OrvZTiffExifXMP::ReadFromBuffer(const OrvZBufferINT8U& buffer) {
  OrvZStorageMemBrowse storage(buffer.m_pData, buffer.m_pData != nullptr ? buffer.UsedOrCount() : 0);
  return Read(&storage);
}

int16_t OrvZTiffExifXMP::ReadWithToolkit(const OrvZString& packet, OrvZRegex* regex) {
  // A packet the toolkit cannot parse must not leave the properties of an earlier one to be read.
  const int16_t parsed = m_pToolkit->ParseFromBuffer(packet.GetString(), static_cast<uint32_t>(packet.GetLength()), 0);
  if (parsed != kOk) return parsed;

  const OrvZString xmp(NS_XMP), tiff(NS_TIFF), exif(NS_EXIF), aux(NS_AUX);
  OrvZString value;
  uint32_t options = 0;
  auto get = [&](const OrvZString& ns, const char* name) {
    value.Empty();
    return m_pToolkit->GetProperty(ns, OrvZString(name), value, &options) == kOk;
  };

  if (get(xmp, "CreatorTool")) m_creatorTool = value;
  if (get(xmp, "CreateDate")) {
    OrvZString converted("", kWholeText, kUtf8);
    ConvertXmpDate(value, converted, regex);
    m_createDate = converted;
  }
  if (get(tiff, "Make")) SetMake(value.GetString(), 0);
  if (get(tiff, "Model")) SetModel(value.GetString(), 0);
  value.Empty();
  if (m_pToolkit->GetArrayItem(exif, OrvZString("ISOSpeedRatings"), 1, value, &options) == kOk) {
    StoreShort(*this, kISOSpeedRatings, value);
  }
  if (get(exif, "DateTimeOriginal")) {
    OrvZString converted("", kWholeText, kUtf8);
    ConvertXmpDate(value, converted, regex);
    StoreAscii(*this, kDateTimeOriginal, converted);
  }
  if (get(exif, "PixelXDimension")) StoreDimension(*this, kPixelXDimension, value);
  if (get(exif, "PixelYDimension")) StoreDimension(*this, kPixelYDimension, value);
  if (get(exif, "ApertureValue")) SetRationalTagFromXmp(regex, kRational, value, 0, kApertureValue);
  if (get(exif, "ShutterSpeedValue")) SetSRationalTagFromXmp(regex, kSignedRational, value, 0, kShutterSpeedValue);
  if (get(exif, "FocalLength")) SetRationalTagFromXmp(regex, kRational, value, 0, kFocalLength);
  if (get(exif, "ExposureBiasValue")) SetSRationalTagFromXmp(regex, kSignedRational, value, 0, kExposureBiasValue);
  if (get(exif, "ExposureMode")) StoreShort(*this, kExposureMode, value);
  if (get(exif, "ExposureTime")) SetRationalTagFromXmp(regex, kRational, value, 0, kExposureTime);
  if (get(exif, "FNumber")) SetRationalTagFromXmp(regex, kRational, value, 0, kFNumber);
  if (get(aux, "Lens")) m_lens = value;
  return kOk;
}

int16_t OrvZTiffExifXMP::ReadWithRegex(const OrvZString& packet, OrvZRegex* regex) {
  OrvZStringList groups;
  int32_t start = 0;
  if (!Find(regex, kEnvelopeMeta, packet, 0, groups, &start)) return kFailed;
  if (!Find(regex, kEnvelopeRdf, packet, start, groups, &start)) return kFailed;
  // Texts are taken from group 1 of a match, with their XML references decoded.
  auto text = [&](const char* pattern, OrvZString* out) {
    if (!Find(regex, pattern, packet, start, groups) || groups.GetCount() < 2) return false;
    *out = DecodeReferences(groups.GetAt(1));
    return true;
  };

  OrvZString value;
  if (text(kCreatorTool, &value)) m_creatorTool = value;
  if (text(kCreateDate, &value)) m_createDate = value;
  if (text(kTiffMake, &value)) {
    const int16_t status = SetMake(value.GetString(), 0);
    if (status != kOk) return status;
  }
  if (text(kTiffModel, &value)) {
    const int16_t status = SetModel(value.GetString(), 0);
    if (status != kOk) return status;
  }
  int32_t seq = 0, end = 0;
  if (Find(regex, kISOStart, packet, start, groups, &seq) && Find(regex, kISOSeq, packet, seq, groups, &seq) &&
      Find(regex, kISOEnd, packet, seq, groups, &end) && groups.GetCount() == 2) {
    const OrvZString items = packet.Mid(seq, end - groups.GetAt(1).GetLength() - seq);
    SetShortTagFromXmp(regex, kISOItem, items, 0, kISOSpeedRatings);
  }
  SetDateTagFromXmp(regex, kDateTimeOriginalElement, packet, start, kDateTimeOriginal);
  SetDimensionTagFromXmp(regex, kPixelX, packet, start, kPixelXDimension);
  SetDimensionTagFromXmp(regex, kPixelY, packet, start, kPixelYDimension);
  SetRationalTagFromXmp(regex, kAperture, packet, start, kApertureValue);
  SetSRationalTagFromXmp(regex, kShutterSpeed, packet, start, kShutterSpeedValue);
  SetRationalTagFromXmp(regex, kFocalLengthElement, packet, start, kFocalLength);
  SetSRationalTagFromXmp(regex, kExposureBias, packet, start, kExposureBiasValue);
  SetShortTagFromXmp(regex, kExposureModeElement, packet, start, kExposureMode);
  SetRationalTagFromXmp(regex, kExposureTimeElement, packet, start, kExposureTime);
  const int16_t result = SetRationalTagFromXmp(regex, kFNumberElement, packet, start, kFNumber);

  if (text(kLeafFlags, &value)) m_leafFlags = value;
  if (text(kLensElement, &value)) m_lens = value;
  if (text(kLensAttribute, &value)) m_lens = value;
  return result;
}

// ---- tag writers ----------------------------------------------------------------------------------

int16_t OrvZTiffExifXMP::SetDateTagFromXmp(OrvZRegex* regex, const char* pattern, const OrvZString& text,
                                           int32_t position, uint16_t id) {
  OrvZStringList groups;
  if (!Find(regex, pattern, text, position, groups) || groups.GetCount() < 2) return kOk;
  OrvZString converted("", kWholeText, kUtf8);
  ConvertXmpDate(groups.GetAt(1), converted, regex);
  return StoreAscii(*this, id, converted);
}

int16_t OrvZTiffExifXMP::SetRationalTagFromXmp(OrvZRegex* regex, const char* pattern, const OrvZString& text,
                                               int32_t position, uint16_t id) {
  OrvZStringList groups;
  if (!Find(regex, pattern, text, position, groups) || groups.GetCount() < 3) return kOk;
  return StoreRational(*this, id, groups.GetAt(1), groups.GetAt(2));
}

int16_t OrvZTiffExifXMP::SetSRationalTagFromXmp(OrvZRegex* regex, const char* pattern, const OrvZString& text,
                                                int32_t position, uint16_t id) {
  OrvZStringList groups;
  if (!Find(regex, pattern, text, position, groups) || groups.GetCount() < 3) return kOk;
  return StoreSRational(*this, id, groups.GetAt(1), groups.GetAt(2));
}

int16_t OrvZTiffExifXMP::SetShortTagFromXmp(OrvZRegex* regex, const char* pattern, const OrvZString& text,
                                            int32_t position, uint16_t id) {
  OrvZStringList groups;
  if (!Find(regex, pattern, text, position, groups) || groups.GetCount() < 2) return kOk;
  return StoreShort(*this, id, groups.GetAt(1));
}

int16_t OrvZTiffExifXMP::SetDimensionTagFromXmp(OrvZRegex* regex, const char* pattern, const OrvZString& text,
                                                int32_t position, uint16_t id) {
  OrvZStringList groups;
  if (!Find(regex, pattern, text, position, groups) || groups.GetCount() < 2) return kOk;
  return StoreDimension(*this, id, groups.GetAt(1));
}

int16_t OrvZTiffExifXMP::ConvertXmpDate(const OrvZString& xmpDate, OrvZString& out, OrvZRegex* regex) {
  if (regex == nullptr) return kOk;
  const int32_t length = xmpDate.GetLength();
  OrvZStringList groups;
  for (const DateForm& form : kDateForms) {
    if (form.length != 0 && form.length != length) continue;
    if (!Find(regex, form.pattern, xmpDate, 0, groups) || groups.GetCount() != form.entries) continue;
    const char* g[7] = {"", "", "", "", "", "", ""};
    for (int32_t i = 1; i < form.entries; ++i) g[i] = groups.GetAt(i).GetString();
    out.Format(form.format, g[1], g[2], g[3], g[4], g[5], g[6]);
    return kOk;
  }
  return kOk;
}

// ---- writing --------------------------------------------------------------------------------------

int16_t OrvZTiffExifXMP::WritePacket(OrvZString& out, uint32_t options) {
  try {
    if (ToolkitAvailable()) {
      OrvZBufferINT8U room;
      if (room.Alloc(static_cast<int32_t>(MAX_SERIALIZED_BYTES) + 1, true) == nullptr) return kFailed;
      uint32_t length = MAX_SERIALIZED_BYTES + 1;
      const int16_t status = m_pToolkit->SerializeToBuffer(reinterpret_cast<char*>(room.m_pData), &length, options, 1,
                                                           OrvZString(""), OrvZString(""), 0);
      if (status != kOk) return status;
      if (length > MAX_SERIALIZED_BYTES) return kFailed;
      out = OrvZString(reinterpret_cast<const char*>(room.m_pData), static_cast<int32_t>(length), kUtf8);
      return kOk;
    }

    std::string packet;
    packet += "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"";
    packet += PACKET_ID;
    packet += "\"?>\n";
    packet += "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\" x:xmptk=\"ORV XMP 1.0\">\n";
    packet += std::string(" <rdf:RDF xmlns:rdf=\"") + NS_RDF + "\">\n";
    packet += "  <rdf:Description rdf:about=\"\"\n";
    packet += std::string("    xmlns:aux=\"") + NS_AUX + "\">\n";
    if (!m_lens.IsEmpty()) packet += "   <aux:Lens>" + EscapeXml(m_lens.GetString()) + "</aux:Lens>\n";
    packet += "  </rdf:Description>\n";
    packet += " </rdf:RDF>\n";
    packet += "</x:xmpmeta>\n";
    packet += "<?xpacket end=\"w\"?>\n";
    out += packet.c_str();
    return kOk;
  } catch (const std::bad_alloc&) {
    return kFailed;
  }
}

int16_t OrvZTiffExifXMP::WritePacketToBuffer(OrvZBufferINT8U* buffer) {
  if (buffer == nullptr) return kFailed;
  try {
    OrvZString text("", kWholeText, kUtf8);
    const int16_t status = WritePacket(text, 0);
    if (status != kOk) return status;
    const int32_t n = text.GetLength();
    if (n == 0) {
      buffer->Alloc(0, true);
      return kOk;
    }
    if (buffer->Alloc(n, true) == nullptr) return kFailed;
    std::memcpy(buffer->m_pData, text.GetString(), static_cast<size_t>(n));
    return kOk;
  } catch (const std::bad_alloc&) {
    return kFailed;
  }
}

// ---- property access ------------------------------------------------------------------------------

int16_t OrvZTiffExifXMP::GetProperty(const OrvZString& schemaNamespace, const OrvZString& propertyName,
                                     OrvZString& value) {
  if (ToolkitAvailable()) {
    uint32_t options = 0;
    return m_pToolkit->GetProperty(schemaNamespace, propertyName, value, &options);
  }
  const OrvZString* kept = nullptr;
  if (schemaNamespace == NS_XMP && propertyName == "CreatorTool") {
    kept = &m_creatorTool;
  } else if (schemaNamespace == NS_XMP && propertyName == "CreateDate") {
    kept = &m_createDate;
  } else if (schemaNamespace == NS_LEAF && propertyName == "Flags") {
    kept = &m_leafFlags;
  } else if (schemaNamespace == NS_AUX && propertyName == "Lens") {
    kept = &m_lens;
  }
  if (kept == nullptr) return kFailed;
  try {
    value = *kept;
  } catch (const std::bad_alloc&) {
    return kFailed;
  }
  return kOk;
}

int16_t OrvZTiffExifXMP::SetProperty(const OrvZString& schemaNamespace, const OrvZString& propertyName,
                                     const OrvZString& value) {
  if (ToolkitAvailable()) return m_pToolkit->SetProperty(schemaNamespace, propertyName, value, 0);
  if (schemaNamespace == NS_AUX && (propertyName == "lens" || propertyName == "Lens")) {
    try {
      m_lens = value;
    } catch (const std::bad_alloc&) {
      return kFailed;
    }
    return kOk;
  }
  return kFailed;
}

int16_t OrvZTiffExifXMP::DeleteProperty(const OrvZString& schemaNamespace, const OrvZString& propertyName) {
  return ToolkitAvailable() ? m_pToolkit->DeleteProperty(schemaNamespace, propertyName) : kFailed;
}

int16_t OrvZTiffExifXMP::GetArrayItem(const OrvZString& schemaNamespace, const OrvZString& arrayName, int32_t itemIndex,
                                      OrvZString& value, uint32_t* options) {
  return ToolkitAvailable() ? m_pToolkit->GetArrayItem(schemaNamespace, arrayName, itemIndex, value, options) : kFailed;
}

int16_t OrvZTiffExifXMP::AppendArrayItem(const OrvZString& schemaNamespace, const OrvZString& arrayName,
                                         int32_t arrayOptions, OrvZString value, int32_t itemOptions) {
  if (!ToolkitAvailable()) return kFailed;
  const OrvZString item(value.GetString(), kWholeText, value.GetCodePage());
  return m_pToolkit->AppendArrayItem(schemaNamespace, arrayName, arrayOptions, item, itemOptions);
}

int16_t OrvZTiffExifXMP::CatenateArrayItems(const OrvZString& schemaNamespace, const OrvZString& arrayName,
                                            const OrvZString& separator, const OrvZString& quotes, int32_t options,
                                            OrvZString& catenated) {
  return ToolkitAvailable()
             ? m_pToolkit->CatenateArrayItems(schemaNamespace, arrayName, separator, quotes, options, catenated)
             : kFailed;
}

int16_t OrvZTiffExifXMP::SeparateArrayItems(const OrvZString& schemaNamespace, const OrvZString& arrayName,
                                            int32_t options, const OrvZString& catenated) {
  return ToolkitAvailable() ? m_pToolkit->SeparateArrayItems(schemaNamespace, arrayName, options, catenated) : kFailed;
}

int16_t OrvZTiffExifXMP::GetStructField(const OrvZString& schemaNamespace, const OrvZString& structName,
                                        const OrvZString& fieldNamespace, const OrvZString& fieldName,
                                        OrvZString& value, uint32_t* options) {
  return ToolkitAvailable()
             ? m_pToolkit->GetStructField(schemaNamespace, structName, fieldNamespace, fieldName, value, options)
             : kFailed;
}

int16_t OrvZTiffExifXMP::SetStructField(const OrvZString& schemaNamespace, const OrvZString& structName,
                                        const OrvZString& fieldNamespace, const OrvZString& fieldName,
                                        const OrvZString& value, int32_t options) {
  return ToolkitAvailable()
             ? m_pToolkit->SetStructField(schemaNamespace, structName, fieldNamespace, fieldName, value, options)
             : kFailed;
}

int16_t OrvZTiffExifXMP::DeleteStructField(const OrvZString& schemaNamespace, const OrvZString& structName,
                                           const OrvZString& fieldNamespace, const OrvZString& fieldName) {
  return ToolkitAvailable() ? m_pToolkit->DeleteStructField(schemaNamespace, structName, fieldNamespace, fieldName)
                            : kFailed;
}
