// Small operations the develop engine, the output builders and the information views call directly:
// resolutions, the common text tags of a main IFD, the Exif UserComment in its character-code
// layouts, the XMP packet (own bytes or tag 700), the camera data blocks and the judgement of the
// colour space a file was recorded in.
#include "OrvBasicLibs/OrvZ/OrvZTiffExif.h"
#include "OrvBasicLibs/OrvZ/OrvZWideTextBuffer.h"

#include <cstring>

namespace {

constexpr int16_t kOk = 0;
constexpr int16_t kFailed = static_cast<int16_t>(0xFFFF);
constexpr double kNoValue = OrvZTiffExifTypeDefine::NO_VALUE;

// The 8-byte character codes of a UserComment: undefined, ASCII, JIS, UNICODE.
const uint8_t kCharacterCodes[4][8] = {{0, 0, 0, 0, 0, 0, 0, 0},
                                       {'A', 'S', 'C', 'I', 'I', 0, 0, 0},
                                       {'J', 'I', 'S', 0, 0, 0, 0, 0},
                                       {'U', 'N', 'I', 'C', 'O', 'D', 'E', 0}};

bool Within(double value, double centre) { return value >= centre * 0.99 && value <= centre * 1.01; }

}  // namespace

double OrvZTiffExif::GetXResolution(int32_t i) {
  double v = 0.0;
  return GetTagDouble(&v, i, 282) == kOk ? v : kNoValue;
}

double OrvZTiffExif::GetYResolution(int32_t i) {
  double v = 0.0;
  return GetTagDouble(&v, i, 283) == kOk ? v : kNoValue;
}

// ---- text tags of a main IFD --------------------------------------------------------------------------

namespace {

int16_t SetAsciiTag(OrvZTiffExif* document, uint16_t id, const char* text, int32_t i) {
  if (text == nullptr) return kFailed;
  OrvZTiffExifTag tag;
  if (tag.SetAscii(id, text) != kOk) return kFailed;
  return document->SetTag(tag, i);
}

}  // namespace

int16_t OrvZTiffExif::SetSoftware(const char* text, int32_t i) { return SetAsciiTag(this, 305, text, i); }
int16_t OrvZTiffExif::SetMake(const char* text, int32_t i) { return SetAsciiTag(this, 271, text, i); }
int16_t OrvZTiffExif::SetModel(const char* text, int32_t i) { return SetAsciiTag(this, 272, text, i); }

int16_t OrvZTiffExif::SetDateTime(const char* text, int32_t i) {
  if (text != nullptr) return SetAsciiTag(this, 306, text, i);
  OrvZTiffExifTag tag;
  const int16_t status = tag.SetCurrentDateTime(306);
  if (status != kOk) return status;
  return SetTag(tag, i);
}

int16_t OrvZTiffExif::SetOrientationTag(int32_t orientation, int32_t i) {
  OrvZTiffExifTag tag;
  if (tag.SetShort(274, static_cast<uint16_t>(orientation)) != kOk) return kFailed;
  return SetTag(tag, i);
}

// ---- XMP packet and camera data ------------------------------------------------------------------------

int16_t OrvZTiffExif::GetXmpPacket(OrvZBufferINT8U* out) {
  if (out == nullptr) return kFailed;
  if (HasXmpPacket()) {
    *out = m_xmpPacket;
    return out->m_pData != nullptr ? kOk : kFailed;
  }
  OrvZTiffExifTag tag;
  const int16_t status = GetTag(&tag, 0, 700, nullptr);
  if (status != kOk) return status;
  if (!tag.HasData() || (tag.m_ulType != TYPE_BYTE && tag.m_ulType != TYPE_UNDEFINED)) return kFailed;
  const int32_t n = tag.GetValueByteSize();
  if (n <= 0 || n > tag.m_value.m_lCount || out->Alloc(n, true) == nullptr) return kFailed;
  std::memcpy(out->m_pData, tag.m_value.m_pData, static_cast<size_t>(n));
  return kOk;
}

bool OrvZTiffExif::HasCameraYYData() { return m_cameraYYData.m_pData != nullptr && m_cameraYYData.m_lCount > 0; }
bool OrvZTiffExif::HasCameraCCData() { return m_cameraCCData.m_pData != nullptr && m_cameraCCData.m_lCount > 0; }

int16_t OrvZTiffExif::GetCameraYYData(OrvZBufferINT8U* out) {
  if (out == nullptr || !HasCameraYYData()) return kFailed;
  *out = m_cameraYYData;
  return out->m_pData != nullptr ? kOk : kFailed;
}

// ---- UserComment ---------------------------------------------------------------------------------------

int16_t OrvZTiffExif::SetUserComment(int32_t code, const char* text) {
  const size_t length = text != nullptr ? std::strlen(text) : 0;
  if (code == 32) {
    code = 1;
    for (size_t k = 0; k < length; ++k) {
      const uint8_t c = static_cast<uint8_t>(text[k]);
      if (c < 0x20 || c > 0x7E) {
        code = 0;
        break;
      }
    }
  }
  if (code < 0 || code > 3) return kFailed;
  if (length > 0x7FFFFFF0u) return kFailed;
  OrvZBufferINT8U value;
  if (value.Alloc(static_cast<int32_t>(8 + length), true) == nullptr) return kFailed;
  std::memcpy(value.m_pData, kCharacterCodes[code], 8);
  if (length > 0) std::memcpy(value.m_pData + 8, text, length);
  OrvZTiffExifTag tag;
  if (tag.SetUndefined(37510, value.m_pData, static_cast<uint32_t>(value.m_lCount)) != kOk) return kFailed;
  return SetExifTag(tag, 0);
}

int16_t OrvZTiffExif::SetUserCommentUnicode(const OrvZString& text) {
  OrvZWideTextBuffer wide;
  const int16_t status = wide.SetFromMultiByte(text.GetString(), text.GetCodePage());
  if (status != kOk) return status;
  const uint32_t u = wide.length;
  if (u > 0x3FFFFFF0u) return kFailed;
  const int32_t n = static_cast<int32_t>(2 * u + 12);
  OrvZBufferINT8U value;
  if (value.Alloc(n, true) == nullptr) return kFailed;
  std::memcpy(value.m_pData, kCharacterCodes[3], 8);
  // Byte-order mark, the units and a zero unit, all little-endian whatever the document's order.
  value.m_pData[8] = 0xFF;
  value.m_pData[9] = 0xFE;
  const WCHAR* units = wide.GetText();
  for (uint32_t k = 0; k < u; ++k) {
    value.m_pData[10 + 2 * k] = static_cast<uint8_t>(units[k] & 0xFF);
    value.m_pData[11 + 2 * k] = static_cast<uint8_t>(units[k] >> 8);
  }
  value.m_pData[n - 2] = 0;
  value.m_pData[n - 1] = 0;
  OrvZTiffExifTag tag;
  if (tag.SetUndefined(37510, value.m_pData, static_cast<uint32_t>(n)) != kOk) return kFailed;
  return SetExifTag(tag, 0);
}

// ---- colour space --------------------------------------------------------------------------------------

int32_t OrvZTiffExif::GetColorSpaceCode() {
  if (m_bSourceIsTiff == 0) {
    const OrvZString index = GetInteroperabilityIndexText();
    if (index == "R98") return 1;
    if (index == "R03") return 2;
  }
  if (GetColorSpace() == 1) return 1;
  // Adobe RGB primaries under a D65 white point, each within 1 %.
  OrvZTiffExifTag tag;
  OrvZBufferFLT64 white;
  if (GetTag(&tag, 0, 318, nullptr) != kOk || tag.GetValuesAsDoubles(&white) != kOk || white.m_lCount < 2) return -1;
  if (!Within(white.m_pData[0], 0.3127) || !Within(white.m_pData[1], 0.3290)) return -1;
  OrvZBufferFLT64 primaries;
  if (GetTag(&tag, 0, 319, nullptr) != kOk || tag.GetValuesAsDoubles(&primaries) != kOk || primaries.m_lCount < 6) {
    return -1;
  }
  static const double kAdobe[6] = {0.64, 0.33, 0.21, 0.71, 0.15, 0.06};
  for (int32_t k = 0; k < 6; ++k) {
    if (!Within(primaries.m_pData[k], kAdobe[k])) return -1;
  }
  return 2;
}
