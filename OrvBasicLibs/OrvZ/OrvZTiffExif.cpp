// The document model: construction, copies, the five IFD lists and tag access by IFD kind.
#include "OrvBasicLibs/OrvZ/OrvZTiffExif.h"

#include "OrvBasicLibs/OrvZ/OrvZIptcRecord.h"

#include <new>

namespace {

constexpr int16_t kOk = 0;
constexpr int16_t kFailed = static_cast<int16_t>(0xFFFF);

}  // namespace

OrvZTiffExif::OrvZTiffExif() = default;

OrvZTiffExif::OrvZTiffExif(const OrvZTiffExif& other) : OrvZObjContents(other) {
  CopyShared(other);
  m_lFileKind = other.m_lFileKind;
  m_lMakerCode = other.m_lMakerCode;
  m_lImageDataAlignment = other.m_lImageDataAlignment;
}

OrvZTiffExif::~OrvZTiffExif() {
  delete m_pIptc;
  m_pIptc = nullptr;
}

int16_t OrvZTiffExif::Copy(const OrvZTiffExif& other) {
  if (this == &other) return kOk;
  CopyShared(other);
  m_lFileKind = -1;
  m_lMakerCode = -1;
  return kOk;
}

OrvZTiffExif* OrvZTiffExif::Clone() const { return new (std::nothrow) OrvZTiffExif(*this); }

void OrvZTiffExif::CopyShared(const OrvZTiffExif& other) {
  m_bHasMainImage = other.m_bHasMainImage;
  m_bMainImageIsJpeg = other.m_bMainImageIsJpeg;
  m_lMainImageWidth = other.m_lMainImageWidth;
  m_lMainImageHeight = other.m_lMainImageHeight;
  m_mainImage = other.m_mainImage;
  m_bHasThumbnail = other.m_bHasThumbnail;
  m_bThumbnailIsJpeg = other.m_bThumbnailIsJpeg;
  m_lThumbnailWidth = other.m_lThumbnailWidth;
  m_lThumbnailHeight = other.m_lThumbnailHeight;
  m_thumbnail = other.m_thumbnail;
  delete m_pIptc;
  m_pIptc = other.m_pIptc != nullptr ? other.m_pIptc->Clone() : nullptr;
  m_bIptcAsLong = other.m_bIptcAsLong;
  m_iccProfile = other.m_iccProfile;
  m_xmpPacket = other.m_xmpPacket;
  m_cameraYYData = other.m_cameraYYData;
  m_cameraCCData = other.m_cameraCCData;
  m_bReadInteropIFDs = other.m_bReadInteropIFDs;
  m_bReadSubIFDs = other.m_bReadSubIFDs;
  m_pTagNameTable = other.m_pTagNameTable;
  m_makerNoteHolder = other.m_makerNoteHolder;
  m_bReadMakerNote = other.m_bReadMakerNote;
  m_bHasExifIFD = other.m_bHasExifIFD;
  m_bBigEndian = other.m_bBigEndian;
  m_bSourceIsTiff = other.m_bSourceIsTiff;
  m_usHeaderVersion = other.m_usHeaderVersion;
  m_lJpegStart = other.m_lJpegStart;
  m_lExifApp1Position = other.m_lExifApp1Position;
  m_lExifApp1Length = other.m_lExifApp1Length;
  m_lXmpApp1Position = other.m_lXmpApp1Position;
  m_lXmpApp1Length = other.m_lXmpApp1Length;
  m_lJpegFrameWidth = other.m_lJpegFrameWidth;
  m_lJpegFrameHeight = other.m_lJpegFrameHeight;
  for (int32_t kind = IFD_KIND_MAIN; kind <= IFD_KIND_GPS; ++kind) {
    IFDList mine = ListOf(kind);
    IFDList theirs = const_cast<OrvZTiffExif&>(other).ListOf(kind);
    *mine.list = *theirs.list;  // deep copies through the IFD copy constructor
    *mine.count = mine.list->GetCount();
  }
  m_lTiffHeaderPosition = other.m_lTiffHeaderPosition;
  m_colorProfile = other.m_colorProfile;
  m_bSubIFDPair = other.m_bSubIFDPair;
  m_subIFDPairData = other.m_subIFDPairData;
  m_subIFDPairSpare = other.m_subIFDPairSpare;
  m_lPreviewOffset = other.m_lPreviewOffset;
  m_lPreviewLength = other.m_lPreviewLength;
}

void OrvZTiffExif::SetLensRange(double shortFocal, double longFocal, double shortFNumber, double longFNumber) {
  m_dLensShortFocal = shortFocal;
  m_dLensLongFocal = longFocal > 0.0 ? longFocal : shortFocal;
  m_dLensShortFNumber = shortFNumber;
  m_dLensLongFNumber = longFNumber > 0.0 ? longFNumber : shortFNumber;
}

// ---- the five lists ------------------------------------------------------------------------

OrvZTiffExif::IFDList OrvZTiffExif::ListOf(int32_t kind) {
  switch (kind) {
    case IFD_KIND_EXIF:
      return {&m_lExifIFDCount, &m_exifIFDs};
    case IFD_KIND_INTEROP:
      return {&m_lInteropIFDCount, &m_interopIFDs};
    case IFD_KIND_SUBIFD:
      return {&m_lSubIFDCount, &m_subIFDs};
    case IFD_KIND_GPS:
      return {&m_lGPSIFDCount, &m_gpsIFDs};
    default:
      return {&m_lIFDCount, &m_ifds};
  }
}

OrvZTiffExifIFD* OrvZTiffExif::IFDAt(int32_t kind, int32_t i) {
  IFDList l = ListOf(kind);
  if (i < 0 || i >= *l.count) return nullptr;
  return l.list->GetAt(i);
}

int16_t OrvZTiffExif::ListGetIFD(int32_t kind, OrvZTiffExifIFD* out, int32_t i) {
  OrvZTiffExifIFD* ifd = IFDAt(kind, i);
  if (ifd == nullptr) return kFailed;
  if (out != nullptr && out != ifd) *out = *ifd;
  return kOk;
}

int16_t OrvZTiffExif::ListSetIFD(int32_t kind, const OrvZTiffExifIFD& ifd, int32_t i) {
  OrvZTiffExifIFD* target = IFDAt(kind, i);
  if (target == nullptr) return kFailed;
  if (target != &ifd) *target = ifd;  // the target keeps its image data
  return kOk;
}

int16_t OrvZTiffExif::ListInsertIFD(int32_t kind, const OrvZTiffExifIFD& ifd, int32_t i) {
  IFDList l = ListOf(kind);
  const int32_t at = i == -1 ? *l.count : i;
  if (at < 0 || at > *l.count) return kFailed;
  if (l.list->InsertAt(at, ifd) != 0) return kFailed;
  *l.count = l.list->GetCount();
  return kOk;
}

int16_t OrvZTiffExif::ListRemoveIFD(int32_t kind, int32_t i) {
  IFDList l = ListOf(kind);
  if (i < 0 || i >= *l.count) return kFailed;
  if (l.list->RemoveAt(i) != 0) return kFailed;
  *l.count = l.list->GetCount();
  return kOk;
}

int16_t OrvZTiffExif::ListRemoveAll(int32_t kind) {
  IFDList l = ListOf(kind);
  l.list->RemoveAll();
  *l.count = 0;
  return kOk;
}

int32_t OrvZTiffExif::ListTagCount(int32_t kind, int32_t i) {
  OrvZTiffExifIFD* ifd = IFDAt(kind, i);
  return ifd != nullptr ? ifd->GetTagCount() : -1;
}

int16_t OrvZTiffExif::ListGetTagAt(int32_t kind, OrvZTiffExifTag* out, int32_t i, int32_t j) {
  OrvZTiffExifIFD* ifd = IFDAt(kind, i);
  return ifd != nullptr ? ifd->GetTagAt(out, j) : kFailed;
}

int16_t OrvZTiffExif::ListSetTagAt(int32_t kind, const OrvZTiffExifTag& tag, int32_t i, int32_t j) {
  OrvZTiffExifIFD* ifd = IFDAt(kind, i);
  return ifd != nullptr ? ifd->SetTagAt(tag, j) : kFailed;
}

int16_t OrvZTiffExif::ListGetTag(int32_t kind, OrvZTiffExifTag* out, int32_t i, uint16_t id, int32_t* position) {
  OrvZTiffExifIFD* ifd = IFDAt(kind, i);
  return ifd != nullptr ? ifd->GetTag(out, id, position) : kFailed;
}

int16_t OrvZTiffExif::ListSetTag(int32_t kind, const OrvZTiffExifTag& tag, int32_t i) {
  OrvZTiffExifIFD* ifd = IFDAt(kind, i);
  return ifd != nullptr ? ifd->SetTag(tag) : kFailed;
}

int16_t OrvZTiffExif::ListAddTag(int32_t kind, const OrvZTiffExifTag& tag, int32_t i) {
  OrvZTiffExifIFD* ifd = IFDAt(kind, i);
  if (ifd == nullptr) return kFailed;
  if (ifd->FindTag(tag.m_usTagID) != nullptr) return kOk;
  return ifd->InsertTag(tag, -2);
}

int16_t OrvZTiffExif::ListRemoveTagAt(int32_t kind, int32_t i, int32_t j) {
  OrvZTiffExifIFD* ifd = IFDAt(kind, i);
  return ifd != nullptr ? ifd->RemoveTagAt(j) : kFailed;
}

int16_t OrvZTiffExif::ListRemoveTag(int32_t kind, int32_t i, uint16_t id) {
  OrvZTiffExifIFD* ifd = IFDAt(kind, i);
  return ifd != nullptr ? ifd->RemoveTag(id) : kFailed;
}

int16_t OrvZTiffExif::ListTagInt(int32_t kind, int32_t* out, int32_t i, uint16_t id) {
  OrvZTiffExifIFD* ifd = IFDAt(kind, i);
  if (ifd == nullptr) return kFailed;
  const OrvZTiffExifTag* tag = ifd->FindTag(id);
  if (tag == nullptr) return kFailed;
  if (!tag->HasData() || tag->m_ulCount == 0 || tag->m_ulType < 1 || tag->m_ulType > 12) return kFailed;
  int32_t value = 0;
  if (tag->GetInt(&value, 0) != kOk) return kFailed;
  if (out != nullptr) *out = value;
  return kOk;
}

int16_t OrvZTiffExif::ListTagDouble(int32_t kind, double* out, int32_t i, uint16_t id) {
  OrvZTiffExifIFD* ifd = IFDAt(kind, i);
  if (ifd == nullptr) return kFailed;
  const OrvZTiffExifTag* tag = ifd->FindTag(id);
  if (tag == nullptr) return kFailed;
  if (!tag->HasData() || tag->m_ulCount == 0 || tag->m_ulType < 1 || tag->m_ulType > 12) return kFailed;
  double value = 0.0;
  if (tag->GetDouble(&value, 0) != kOk) return kFailed;
  if (out != nullptr) *out = value;
  return kOk;
}

// ---- list operations by kind ----------------------------------------------------------------

int16_t OrvZTiffExif::GetIFD(OrvZTiffExifIFD* out, int32_t i) { return ListGetIFD(IFD_KIND_MAIN, out, i); }
OrvZTiffExifIFD* OrvZTiffExif::GetIFDRef(int32_t i, int32_t* headerPosition) {
  if (headerPosition != nullptr) *headerPosition = m_lTiffHeaderPosition;
  return IFDAt(IFD_KIND_MAIN, i);
}
int16_t OrvZTiffExif::SetIFD(const OrvZTiffExifIFD& ifd, int32_t i) { return ListSetIFD(IFD_KIND_MAIN, ifd, i); }
int16_t OrvZTiffExif::InsertIFD(const OrvZTiffExifIFD& ifd, int32_t i) { return ListInsertIFD(IFD_KIND_MAIN, ifd, i); }
int16_t OrvZTiffExif::RemoveIFD(int32_t i) { return ListRemoveIFD(IFD_KIND_MAIN, i); }
int16_t OrvZTiffExif::RemoveAllIFDs() { return ListRemoveAll(IFD_KIND_MAIN); }

int16_t OrvZTiffExif::GetExifIFD(OrvZTiffExifIFD* out, int32_t i) { return ListGetIFD(IFD_KIND_EXIF, out, i); }
OrvZTiffExifIFD* OrvZTiffExif::GetExifIFDRef(int32_t i, int32_t* headerPosition) {
  if (headerPosition != nullptr) *headerPosition = m_lTiffHeaderPosition;
  return IFDAt(IFD_KIND_EXIF, i);
}
int16_t OrvZTiffExif::SetExifIFD(const OrvZTiffExifIFD& ifd, int32_t i) { return ListSetIFD(IFD_KIND_EXIF, ifd, i); }
int16_t OrvZTiffExif::InsertExifIFD(const OrvZTiffExifIFD& ifd, int32_t i) {
  return ListInsertIFD(IFD_KIND_EXIF, ifd, i);
}
int16_t OrvZTiffExif::RemoveExifIFD(int32_t i) { return ListRemoveIFD(IFD_KIND_EXIF, i); }
int16_t OrvZTiffExif::RemoveAllExifIFDs() { return ListRemoveAll(IFD_KIND_EXIF); }

int16_t OrvZTiffExif::GetInteropIFD(OrvZTiffExifIFD* out, int32_t i) { return ListGetIFD(IFD_KIND_INTEROP, out, i); }
OrvZTiffExifIFD* OrvZTiffExif::GetInteropIFDRef(int32_t i, int32_t* headerPosition) {
  if (headerPosition != nullptr) *headerPosition = m_lTiffHeaderPosition;
  return IFDAt(IFD_KIND_INTEROP, i);
}
int16_t OrvZTiffExif::SetInteropIFD(const OrvZTiffExifIFD& ifd, int32_t i) {
  return ListSetIFD(IFD_KIND_INTEROP, ifd, i);
}
int16_t OrvZTiffExif::InsertInteropIFD(const OrvZTiffExifIFD& ifd, int32_t i) {
  return ListInsertIFD(IFD_KIND_INTEROP, ifd, i);
}
int16_t OrvZTiffExif::RemoveInteropIFD(int32_t i) { return ListRemoveIFD(IFD_KIND_INTEROP, i); }
int16_t OrvZTiffExif::RemoveAllInteropIFDs() { return ListRemoveAll(IFD_KIND_INTEROP); }

int16_t OrvZTiffExif::GetSubIFD(OrvZTiffExifIFD* out, int32_t i) { return ListGetIFD(IFD_KIND_SUBIFD, out, i); }
OrvZTiffExifIFD* OrvZTiffExif::GetSubIFDRef(int32_t i, int32_t* headerPosition) {
  if (headerPosition != nullptr) *headerPosition = m_lTiffHeaderPosition;
  return IFDAt(IFD_KIND_SUBIFD, i);
}
int16_t OrvZTiffExif::SetSubIFD(const OrvZTiffExifIFD& ifd, int32_t i) { return ListSetIFD(IFD_KIND_SUBIFD, ifd, i); }
int16_t OrvZTiffExif::InsertSubIFD(const OrvZTiffExifIFD& ifd, int32_t i) {
  return ListInsertIFD(IFD_KIND_SUBIFD, ifd, i);
}
int16_t OrvZTiffExif::RemoveSubIFD(int32_t i) { return ListRemoveIFD(IFD_KIND_SUBIFD, i); }
int16_t OrvZTiffExif::RemoveAllSubIFDs() { return ListRemoveAll(IFD_KIND_SUBIFD); }

int16_t OrvZTiffExif::GetGPSIFD(OrvZTiffExifIFD* out, int32_t i) { return ListGetIFD(IFD_KIND_GPS, out, i); }
OrvZTiffExifIFD* OrvZTiffExif::GetGPSIFDRef(int32_t i, int32_t* headerPosition) {
  if (headerPosition != nullptr) *headerPosition = m_lTiffHeaderPosition;
  return IFDAt(IFD_KIND_GPS, i);
}
int16_t OrvZTiffExif::SetGPSIFD(const OrvZTiffExifIFD& ifd, int32_t i) { return ListSetIFD(IFD_KIND_GPS, ifd, i); }
int16_t OrvZTiffExif::InsertGPSIFD(const OrvZTiffExifIFD& ifd, int32_t i) {
  return ListInsertIFD(IFD_KIND_GPS, ifd, i);
}
int16_t OrvZTiffExif::RemoveGPSIFD(int32_t i) { return ListRemoveIFD(IFD_KIND_GPS, i); }
int16_t OrvZTiffExif::RemoveAllGPSIFDs() { return ListRemoveAll(IFD_KIND_GPS); }

int16_t OrvZTiffExif::RemoveAllIFDLists() {
  RemoveAllIFDs();
  RemoveAllExifIFDs();
  RemoveAllInteropIFDs();
  RemoveAllSubIFDs();
  RemoveAllGPSIFDs();
  return kOk;
}

int32_t OrvZTiffExif::GetIFDCount() { return m_lIFDCount; }
int32_t OrvZTiffExif::GetTagCount(int32_t i) { return ListTagCount(IFD_KIND_MAIN, i); }
int16_t OrvZTiffExif::GetTagAt(OrvZTiffExifTag* out, int32_t i, int32_t j) {
  return ListGetTagAt(IFD_KIND_MAIN, out, i, j);
}
int16_t OrvZTiffExif::SetTagAt(const OrvZTiffExifTag& tag, int32_t i, int32_t j) {
  return ListSetTagAt(IFD_KIND_MAIN, tag, i, j);
}
int16_t OrvZTiffExif::GetTag(OrvZTiffExifTag* out, int32_t i, uint16_t id, int32_t* position) {
  return ListGetTag(IFD_KIND_MAIN, out, i, id, position);
}
int16_t OrvZTiffExif::SetTag(const OrvZTiffExifTag& tag, int32_t i) { return ListSetTag(IFD_KIND_MAIN, tag, i); }
int16_t OrvZTiffExif::AddTag(const OrvZTiffExifTag& tag, int32_t i) { return ListAddTag(IFD_KIND_MAIN, tag, i); }
int16_t OrvZTiffExif::RemoveTagAt(int32_t i, int32_t j) { return ListRemoveTagAt(IFD_KIND_MAIN, i, j); }
int16_t OrvZTiffExif::RemoveTag(int32_t i, uint16_t id) { return ListRemoveTag(IFD_KIND_MAIN, i, id); }

int32_t OrvZTiffExif::GetExifIFDCount() { return m_lExifIFDCount; }
int32_t OrvZTiffExif::GetExifTagCount(int32_t i) { return ListTagCount(IFD_KIND_EXIF, i); }
int16_t OrvZTiffExif::GetExifTagAt(OrvZTiffExifTag* out, int32_t i, int32_t j) {
  return ListGetTagAt(IFD_KIND_EXIF, out, i, j);
}
int16_t OrvZTiffExif::SetExifTagAt(const OrvZTiffExifTag& tag, int32_t i, int32_t j) {
  return ListSetTagAt(IFD_KIND_EXIF, tag, i, j);
}
int16_t OrvZTiffExif::GetExifTag(OrvZTiffExifTag* out, int32_t i, uint16_t id, int32_t* position) {
  return ListGetTag(IFD_KIND_EXIF, out, i, id, position);
}
int16_t OrvZTiffExif::SetExifTag(const OrvZTiffExifTag& tag, int32_t i) { return ListSetTag(IFD_KIND_EXIF, tag, i); }
int16_t OrvZTiffExif::AddExifTag(const OrvZTiffExifTag& tag, int32_t i) { return ListAddTag(IFD_KIND_EXIF, tag, i); }
int16_t OrvZTiffExif::RemoveExifTagAt(int32_t i, int32_t j) { return ListRemoveTagAt(IFD_KIND_EXIF, i, j); }
int16_t OrvZTiffExif::RemoveExifTag(int32_t i, uint16_t id) { return ListRemoveTag(IFD_KIND_EXIF, i, id); }

int32_t OrvZTiffExif::GetInteropIFDCount() { return m_lInteropIFDCount; }
int32_t OrvZTiffExif::GetInteropTagCount(int32_t i) { return ListTagCount(IFD_KIND_INTEROP, i); }
int16_t OrvZTiffExif::GetInteropTagAt(OrvZTiffExifTag* out, int32_t i, int32_t j) {
  return ListGetTagAt(IFD_KIND_INTEROP, out, i, j);
}
int16_t OrvZTiffExif::SetInteropTagAt(const OrvZTiffExifTag& tag, int32_t i, int32_t j) {
  return ListSetTagAt(IFD_KIND_INTEROP, tag, i, j);
}
int16_t OrvZTiffExif::GetInteropTag(OrvZTiffExifTag* out, int32_t i, uint16_t id, int32_t* position) {
  return ListGetTag(IFD_KIND_INTEROP, out, i, id, position);
}
int16_t OrvZTiffExif::SetInteropTag(const OrvZTiffExifTag& tag, int32_t i) {
  return ListSetTag(IFD_KIND_INTEROP, tag, i);
}
int16_t OrvZTiffExif::RemoveInteropTagAt(int32_t i, int32_t j) { return ListRemoveTagAt(IFD_KIND_INTEROP, i, j); }
int16_t OrvZTiffExif::RemoveInteropTag(int32_t i, uint16_t id) { return ListRemoveTag(IFD_KIND_INTEROP, i, id); }

int32_t OrvZTiffExif::GetSubIFDCount() { return m_lSubIFDCount; }
int32_t OrvZTiffExif::GetSubIFDTagCount(int32_t i) { return ListTagCount(IFD_KIND_SUBIFD, i); }
int16_t OrvZTiffExif::GetSubIFDTagAt(OrvZTiffExifTag* out, int32_t i, int32_t j) {
  return ListGetTagAt(IFD_KIND_SUBIFD, out, i, j);
}
int16_t OrvZTiffExif::SetSubIFDTagAt(const OrvZTiffExifTag& tag, int32_t i, int32_t j) {
  return ListSetTagAt(IFD_KIND_SUBIFD, tag, i, j);
}
int16_t OrvZTiffExif::GetSubIFDTag(OrvZTiffExifTag* out, int32_t i, uint16_t id, int32_t* position) {
  return ListGetTag(IFD_KIND_SUBIFD, out, i, id, position);
}
int16_t OrvZTiffExif::SetSubIFDTag(const OrvZTiffExifTag& tag, int32_t i) {
  return ListSetTag(IFD_KIND_SUBIFD, tag, i);
}
int16_t OrvZTiffExif::RemoveSubIFDTagAt(int32_t i, int32_t j) { return ListRemoveTagAt(IFD_KIND_SUBIFD, i, j); }
int16_t OrvZTiffExif::RemoveSubIFDTag(int32_t i, uint16_t id) { return ListRemoveTag(IFD_KIND_SUBIFD, i, id); }

int32_t OrvZTiffExif::GetGPSIFDCount() { return m_lGPSIFDCount; }
int32_t OrvZTiffExif::GetGPSTagCount(int32_t i) { return ListTagCount(IFD_KIND_GPS, i); }
int16_t OrvZTiffExif::GetGPSTagAt(OrvZTiffExifTag* out, int32_t i, int32_t j) {
  return ListGetTagAt(IFD_KIND_GPS, out, i, j);
}
int16_t OrvZTiffExif::SetGPSTagAt(const OrvZTiffExifTag& tag, int32_t i, int32_t j) {
  return ListSetTagAt(IFD_KIND_GPS, tag, i, j);
}
int16_t OrvZTiffExif::GetGPSTag(OrvZTiffExifTag* out, int32_t i, uint16_t id, int32_t* position) {
  return ListGetTag(IFD_KIND_GPS, out, i, id, position);
}
int16_t OrvZTiffExif::SetGPSTag(const OrvZTiffExifTag& tag, int32_t i) { return ListSetTag(IFD_KIND_GPS, tag, i); }
int16_t OrvZTiffExif::RemoveGPSTagAt(int32_t i, int32_t j) { return ListRemoveTagAt(IFD_KIND_GPS, i, j); }
int16_t OrvZTiffExif::RemoveGPSTag(int32_t i, uint16_t id) { return ListRemoveTag(IFD_KIND_GPS, i, id); }

int16_t OrvZTiffExif::GetTagDouble(double* out, int32_t i, uint16_t id) {
  return ListTagDouble(IFD_KIND_MAIN, out, i, id);
}
int16_t OrvZTiffExif::GetTagInt(int32_t* out, int32_t i, uint16_t id) { return ListTagInt(IFD_KIND_MAIN, out, i, id); }
int16_t OrvZTiffExif::GetExifTagDouble(double* out, int32_t i, uint16_t id) {
  return ListTagDouble(IFD_KIND_EXIF, out, i, id);
}
int16_t OrvZTiffExif::GetExifTagInt(int32_t* out, int32_t i, uint16_t id) {
  return ListTagInt(IFD_KIND_EXIF, out, i, id);
}
int16_t OrvZTiffExif::GetSubIFDTagDouble(double* out, int32_t i, uint16_t id) {
  return ListTagDouble(IFD_KIND_SUBIFD, out, i, id);
}
int16_t OrvZTiffExif::GetSubIFDTagInt(int32_t* out, int32_t i, uint16_t id) {
  return ListTagInt(IFD_KIND_SUBIFD, out, i, id);
}

// ---- plain members ----------------------------------------------------------------------------

const char* OrvZTiffExif::OutputText(const char* text, OrvZTiffExifOutputFunc output, uint64_t user) {
  return output != nullptr ? output(text, user) : text;
}
int16_t OrvZTiffExif::ReadApp3(OrvZStorage*, const uint8_t*) { return kOk; }
int16_t OrvZTiffExif::ReadApp7(OrvZStorage*, const uint8_t*) { return kOk; }
void OrvZTiffExif::PrepareIFD(OrvZTiffExifIFD*, int32_t, int32_t) {}
int32_t OrvZTiffExif::GetClassCode() { return 0; }
void OrvZTiffExif::SetHasThumbnail(bool has) { m_bHasThumbnail = has ? 1 : 0; }
void OrvZTiffExif::SetTagNameTable(const _ORVZTIFFEXIF_TAGNAME* table) { m_pTagNameTable = table; }
const _ORVZTIFFEXIF_TAGNAME* OrvZTiffExif::GetTagNameTable() { return m_pTagNameTable; }
bool OrvZTiffExif::GetIptcAsLong() { return m_bIptcAsLong != 0; }
void OrvZTiffExif::SetIptcAsLong(bool asLong) { m_bIptcAsLong = asLong ? 1 : 0; }
OrvZColorProfile* OrvZTiffExif::GetColorProfile() { return &m_colorProfile; }
bool OrvZTiffExif::IsBigEndian() { return m_bBigEndian != 0; }
bool OrvZTiffExif::IsSourceTiff() { return m_bSourceIsTiff != 0; }
void OrvZTiffExif::SetSourceIsTiff(bool isTiff) { m_bSourceIsTiff = isTiff ? 1 : 0; }
uint16_t OrvZTiffExif::GetHeaderVersion() { return m_usHeaderVersion; }
void OrvZTiffExif::SetHeaderVersion(uint16_t version) { m_usHeaderVersion = version; }
int32_t OrvZTiffExif::GetTiffHeaderPosition() { return m_lTiffHeaderPosition; }
int32_t OrvZTiffExif::GetPreviewJpegOffset() { return -1; }
int32_t OrvZTiffExif::GetPreviewJpegLength() { return -1; }
int32_t OrvZTiffExif::GetThumbnailJpegOffset() { return -1; }
int32_t OrvZTiffExif::GetThumbnailJpegLength() { return -1; }
int32_t OrvZTiffExif::GetPreviewOffset() { return m_lPreviewOffset; }
void OrvZTiffExif::SetPreviewOffset(int32_t offset) { m_lPreviewOffset = offset; }
int32_t OrvZTiffExif::GetPreviewLength() { return m_lPreviewLength; }
void OrvZTiffExif::SetPreviewLength(int32_t length) { m_lPreviewLength = length; }
bool OrvZTiffExif::GetSubIFDPairFlag() { return m_bSubIFDPair != 0; }
int16_t OrvZTiffExif::NormalizeDateTimeOriginal() { return kOk; }
void OrvZTiffExif::SetMakerNoteHolder(const OrvZObjContainer<OrvZTiffExif>& holder) { m_makerNoteHolder = holder; }
OrvZObjContainer<OrvZTiffExif>& OrvZTiffExif::GetMakerNoteHolder() { return m_makerNoteHolder; }
OrvZObjContainer<OrvZTiffExif>& OrvZTiffExif::GetMakerNoteHolder2() { return m_makerNoteHolder; }
void OrvZTiffExif::SetFileKind(int32_t kind) { m_lFileKind = kind; }
int32_t OrvZTiffExif::GetFileKind() { return m_lFileKind; }
void OrvZTiffExif::SetMakerCode(int32_t code) { m_lMakerCode = code; }
int32_t OrvZTiffExif::GetMakerCode() { return m_lMakerCode; }
void OrvZTiffExif::SetReadMakerNote(bool read) { m_bReadMakerNote = read ? 1 : 0; }
bool OrvZTiffExif::GetReadMakerNote() { return m_bReadMakerNote != 0; }
