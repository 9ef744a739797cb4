// The document's operations whose work belongs to the reader, the writer, the output builders,
// the named Exif, GPS and DNG values, the display texts and the dumps. Until those layers fill
// them in, each answers the result its callers already take for "not available" (-1 / 0xFFFF,
// 0x80000000, -1e10, none) and changes nothing; the plain member accessors among them work.
#include "OrvBasicLibs/OrvZ/OrvZIptcRecord.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExif.h"

#include <cstring>

namespace {

constexpr int16_t kAbsent = static_cast<int16_t>(0xFFFF);
constexpr double kNoValue = OrvZTiffExifTypeDefine::NO_VALUE;
constexpr int32_t kNoInt = OrvZTiffExifTypeDefine::NO_INT;

}  // namespace

// ---- member accessors ----------------------------------------------------------------------------

int32_t OrvZTiffExif::GetThumbnailSize() { return m_thumbnail.m_pData != nullptr ? m_thumbnail.m_lCount : 0; }
bool OrvZTiffExif::HasThumbnailImage() { return m_lIFDCount >= 2 && m_bHasThumbnail != 0 && GetThumbnailSize() > 0; }
bool OrvZTiffExif::HasJpegThumbnail() { return m_bThumbnailIsJpeg != 0 && HasThumbnailImage(); }
bool OrvZTiffExif::HasUncompressedThumbnail() { return m_bThumbnailIsJpeg == 0 && HasThumbnailImage(); }
OrvZIptcRecord* OrvZTiffExif::CloneIptcRecord() { return m_pIptc != nullptr ? m_pIptc->Clone() : nullptr; }
int16_t OrvZTiffExif::SetIptc(const OrvZIptcRecord* record) {
  OrvZIptcRecord* copy = record != nullptr ? record->Clone() : nullptr;
  if (record != nullptr && copy == nullptr) return kAbsent;
  delete m_pIptc;
  m_pIptc = copy;
  return 0;
}
void OrvZTiffExif::SetColorProfile(const OrvZColorProfile* profile) {
  if (profile != nullptr)
    m_colorProfile = *profile;
  else
    m_colorProfile.Reset();
}
const OrvZBufferINT8U* OrvZTiffExif::GetIccProfile() {
  return m_iccProfile.m_pData != nullptr && m_iccProfile.m_lCount > 0 ? &m_iccProfile : nullptr;
}
int16_t OrvZTiffExif::SetIccProfile(const OrvZBufferINT8U* bytes) {
  if (bytes == nullptr) return SetIccProfileBytes(nullptr, 0);
  return SetIccProfileBytes(bytes->m_pData, bytes->m_lCount);
}
int16_t OrvZTiffExif::SetIccProfileBytes(const uint8_t* bytes, int32_t n) {
  if (bytes == nullptr || n <= 0) {
    m_iccProfile.Alloc(0, true);
    return 0;
  }
  if (m_iccProfile.Alloc(n, true) == nullptr) return kAbsent;
  std::memcpy(m_iccProfile.m_pData, bytes, static_cast<size_t>(n));
  return 0;
}
int16_t OrvZTiffExif::SetXmp(const OrvZBufferINT8U* bytes) {
  if (bytes == nullptr || bytes->m_pData == nullptr || bytes->m_lCount <= 0) {
    m_xmpPacket.Alloc(0, true);
    return 0;
  }
  m_xmpPacket = *bytes;
  return m_xmpPacket.m_pData != nullptr ? 0 : kAbsent;
}
bool OrvZTiffExif::HasXmpPacket() { return m_xmpPacket.m_pData != nullptr && m_xmpPacket.m_lCount > 0; }
int16_t OrvZTiffExif::SetSubIFDPair(bool flag, const OrvZBufferINT8U* data, const OrvZTiffExifIFD* spare) {
  m_bSubIFDPair = flag ? 1 : 0;
  if (data != nullptr)
    m_subIFDPairData = *data;
  else
    m_subIFDPairData.Alloc(0, true);
  m_subIFDPairSpare = spare != nullptr ? *spare : OrvZTiffExifIFD();
  return 0;
}
int16_t OrvZTiffExif::ReadImageData(OrvZStorage* storage) {
  for (int32_t kind : {IFD_KIND_MAIN, IFD_KIND_SUBIFD}) {
    IFDList l = ListOf(kind);
    for (int32_t i = 0; i < *l.count; ++i) {
      const int16_t status = ReadIFDImageData(storage, l.list->GetAt(i));
      if (status != 0) return status;
    }
  }
  return 0;
}
int32_t OrvZTiffExif::GetColorSpaceKind() { return GetColorSpaceCode(); }
int16_t OrvZTiffExif::GetDateTimeOriginalText2(OrvZString* out) { return GetDateTimeOriginalText(out); }
int16_t OrvZTiffExif::GetFocalLengthText2(OrvZString* out) { return GetFocalLengthText(out); }

// ---- not yet available ----------------------------------------------------------------------------

int16_t OrvZTiffExif::BuildFileMap(OrvZListTemplate<OrvZMapAnalizeElement>*, OrvZStorage*) { return kAbsent; }
OrvZTiffExif* OrvZTiffExif::CreateTiffOutputExif(int32_t, int32_t, int32_t, int32_t, const uint16_t*, const uint16_t*,
                                                 int32_t, int32_t, int32_t, int32_t, const OrvZBufferINT8U*, bool, bool,
                                                 int32_t, int32_t, bool, OrvZTiffExifTagList*) {
  return nullptr;
}
OrvZTiffExif* OrvZTiffExif::CreateJpegOutputExif(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                                 const OrvZBufferINT8U*, bool, bool, int32_t, uint16_t, int32_t,
                                                 OrvZTiffExifTagList*) {
  return nullptr;
}
OrvZTiffExif* OrvZTiffExif::CreateDngOutputExif(int32_t, int32_t, int32_t, int32_t, const uint16_t*, const uint16_t*,
                                                int32_t, int32_t, int32_t, int32_t, const OrvZBufferINT8U*, bool, bool,
                                                int32_t, const OrvZTiffExifDNGWriteInfo*, OrvZTiffExifTagList*,
                                                int32_t) {
  return nullptr;
}
int16_t OrvZTiffExif::GetLensText(OrvZString*, bool) { return kAbsent; }
int16_t OrvZTiffExif::GetXmpLensName(OrvZString*) { return kAbsent; }
int16_t OrvZTiffExif::GetExposureTimeText(OrvZString*, int32_t) { return kAbsent; }
int16_t OrvZTiffExif::GetFNumberText(OrvZString*, int32_t) { return kAbsent; }
int16_t OrvZTiffExif::GetExposureProgramText(OrvZString*, bool) { return kAbsent; }
int16_t OrvZTiffExif::GetISOText(OrvZString*) { return kAbsent; }
int16_t OrvZTiffExif::GetShutterSpeedText(OrvZString*, int32_t) { return kAbsent; }
int16_t OrvZTiffExif::GetApertureText(OrvZString*, int32_t) { return kAbsent; }
int16_t OrvZTiffExif::GetExposureBiasText(OrvZString*) { return kAbsent; }
int16_t OrvZTiffExif::GetSubjectDistanceText(OrvZString*) { return kAbsent; }
int16_t OrvZTiffExif::GetMeteringModeText(OrvZString*, bool) { return kAbsent; }
int16_t OrvZTiffExif::GetFlashText(OrvZString*, bool) { return kAbsent; }
int16_t OrvZTiffExif::GetFocalLengthText(OrvZString*) { return kAbsent; }
int32_t OrvZTiffExif::GetUserCommentText(OrvZString*) { return -1; }
double OrvZTiffExif::GetExposureTimeOrShutterSpeed() { return kNoValue; }
int16_t OrvZTiffExif::GetExposureTimeOrShutterSpeedText(OrvZString*, int32_t) { return kAbsent; }
double OrvZTiffExif::GetFNumberOrAperture() { return kNoValue; }
int16_t OrvZTiffExif::GetFNumberOrApertureText(OrvZString*, int32_t) { return kAbsent; }
int16_t OrvZTiffExif::GetDateTimeOriginalText(OrvZString*) { return kAbsent; }
int16_t OrvZTiffExif::GetDateTimeDigitizedText(OrvZString*) { return kAbsent; }
int16_t OrvZTiffExif::GetApertureShutterText(OrvZString*) { return kAbsent; }
int16_t OrvZTiffExif::GetProgramBiasText(OrvZString*) { return kAbsent; }
int16_t OrvZTiffExif::GetMakeModelText(OrvZString*) { return kAbsent; }
int16_t OrvZTiffExif::GetFlashShortText(OrvZString*, bool) { return kAbsent; }
int16_t OrvZTiffExif::GetFlashMessageKey(OrvZString*) { return kAbsent; }
int16_t OrvZTiffExif::GetGPSVersionID(uint8_t*) { return kAbsent; }
int16_t OrvZTiffExif::GetGPSVersionText(OrvZString*) { return kAbsent; }
int16_t OrvZTiffExif::GetGPSLatitudeRef(OrvZString*) { return kAbsent; }
int32_t OrvZTiffExif::GetGPSLatitudeHemisphere() { return -1; }
int16_t OrvZTiffExif::GetGPSLatitude(OrvZBufferOrvZTiffExifRational*) { return kAbsent; }
int16_t OrvZTiffExif::GetGPSLatitudeDMS(double*, double*, double*) { return kAbsent; }
int16_t OrvZTiffExif::GetGPSLatitudeText(OrvZString*, bool) { return kAbsent; }
int16_t OrvZTiffExif::GetGPSLongitudeRef(OrvZString*) { return kAbsent; }
int32_t OrvZTiffExif::GetGPSLongitudeHemisphere() { return -1; }
int16_t OrvZTiffExif::GetGPSLongitude(OrvZBufferOrvZTiffExifRational*) { return kAbsent; }
int16_t OrvZTiffExif::GetGPSLongitudeDMS(double*, double*, double*) { return kAbsent; }
int16_t OrvZTiffExif::GetGPSLongitudeText(OrvZString*, bool) { return kAbsent; }
int32_t OrvZTiffExif::IsGPSAltitudeAboveSeaLevel() { return -1; }
double OrvZTiffExif::GetGPSAltitude() { return kNoValue; }
int16_t OrvZTiffExif::GetGPSAltitudeText(OrvZString*, bool) { return kAbsent; }
int32_t OrvZTiffExif::GetGPSImgDirectionRef() { return -1; }
double OrvZTiffExif::GetGPSImgDirection() { return kNoValue; }
int16_t OrvZTiffExif::DumpStructure(OrvZTiffExifOutputFunc, uint64_t) { return kAbsent; }
int16_t OrvZTiffExif::DumpFileMap(OrvZStorage*, OrvZTiffExifOutputFunc, uint64_t) { return kAbsent; }
int16_t OrvZTiffExif::DumpStructureToFile(const char*) { return kAbsent; }
int16_t OrvZTiffExif::ReduceToMinimalJpegExif() { return kAbsent; }
int16_t OrvZTiffExif::ReduceToMinimalTiffExif() { return kAbsent; }
int16_t OrvZTiffExif::ReduceToBaseStructure() { return kAbsent; }
