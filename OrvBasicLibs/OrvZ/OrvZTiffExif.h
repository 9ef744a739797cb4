// The metadata of one image file as a TIFF/Exif document: five lists of image file directories
// (main chain, Exif, Interoperability, SubIFD, GPS) with their tags, the image blocks carried by
// IFD0 and IFD1, the IPTC record, ICC profile, XMP packet and camera-data bytes, the colour
// profile, the byte order and header version, and the maker-note document chosen for the file.
//
// Why it is shaped as it is:
// - Callers use the document almost only through its virtual operations, so that every maker
//   class, the DNG class and the XMP document can replace single steps. The operations are
//   declared below in their fixed order, which is the contract with every derived class. Several
//   of them are filled in by later layers of the metadata core (reader, writer, output builders,
//   display texts, dumps); until then they answer the "absent" result that their callers already
//   handle (-1 / 0xFFFF, 0x80000000, -1e10, an empty result or none) and change nothing.
// - Statuses are 16-bit: 0 success, 0xFFFF (-1) for a missing object, malformed data or exhausted
//   memory; nothing throws. Offsets inside a TIFF block are relative to its header; the document
//   records the header's storage position and adds it when it seeks.
// - It is a shared object (OrvZObjContents): owners serialise their use through its lock; the
//   document takes no lock of its own.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBufferTypes.h"
#include "OrvBasicLibs/OrvZ/OrvZColorProfile.h"
#include "OrvBasicLibs/OrvZ/OrvZListTemplate.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"
#include "OrvBasicLibs/OrvZ/OrvZRect.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifIFD.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifTag.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifTypeDefine.h"

#include <cstdint>

class OrvZIniFileIOSection;
class OrvZIptcRecord;
class OrvZMapAnalizeElement;
class OrvZStorage;
class OrvZTiffExifDNGWriteInfo;

// Receives the pieces of a dump text with the caller's user value; returns a text pointer.
using OrvZTiffExifOutputFunc = const char* (*)(const char* text, uint64_t user);

class OrvZTiffExif : public OrvZObjContents,
                     public OrvZTiffExifBasicFunctions,
                     public OrvZTiffExifTypeDefine,
                     public OrvZPathSpecTypeDefine,
                     public OrvZStorageTools {
 public:
  // A list of tag ids in ascending order without duplicates (keep lists of the output builders).
  class OrvZTiffExifTagList : public OrvZListTemplate<int32_t> {
   public:
    // Inserts each absent id; returns the resulting count.
    int32_t AddTags(const int32_t* ids, int32_t n);
    void AddTag(int32_t id);
    // Removes each present id once; returns the number of ids left.
    int32_t RemoveTags(const int32_t* ids, int32_t n);
    bool RemoveTag(int32_t id);
    bool Contains(int32_t id);

   private:
    // Index of the id, or -(insertion point) - 1 when absent.
    int32_t Search(int32_t id);
  };

  // Statuses of the operations: 0 success, -1 (0xFFFF) missing object, malformed data or no memory.
  static constexpr int16_t STATUS_OK = 0;
  static constexpr int16_t STATUS_FAILED = -1;

  OrvZTiffExif();
  // Everything but the lens range; the IPTC record is cloned, the IFD lists deep-copied, the
  // maker-note holder shared.
  OrvZTiffExif(const OrvZTiffExif& other);
  OrvZTiffExif& operator=(const OrvZTiffExif&) = delete;

  // ===== The virtual operations, in their fixed order =====
  ~OrvZTiffExif() override;
  virtual const char* OutputText(const char* text, OrvZTiffExifOutputFunc output, uint64_t user);
  virtual int16_t BuildFileMap(OrvZListTemplate<OrvZMapAnalizeElement>* map, OrvZStorage* storage);
  virtual int16_t ReadApp3(OrvZStorage* storage, const uint8_t* markerAndLength);
  virtual int16_t ReadApp7(OrvZStorage* storage, const uint8_t* markerAndLength);
  virtual void PrepareIFD(OrvZTiffExifIFD* ifd, int32_t index, int32_t kind);
  virtual int16_t Copy(const OrvZTiffExif& other);
  virtual OrvZTiffExif* Clone() const;
  virtual OrvZTiffExif* CreateTiffOutputExif(int32_t width, int32_t height, int32_t bits, int32_t samples,
                                             const uint16_t* lowest, const uint16_t* highest, int32_t xResolution,
                                             int32_t yResolution, int32_t thumbWidth, int32_t thumbHeight,
                                             const OrvZBufferINT8U* thumbnail, bool thumbnailIsJpeg, bool writeExifIFD,
                                             int32_t colorSpaceKind, int32_t exifVersion, bool removeDngTags,
                                             OrvZTiffExifTagList* keepList);
  virtual OrvZTiffExif* CreateJpegOutputExif(int32_t width, int32_t height, int32_t xResolution, int32_t yResolution,
                                             int32_t thumbWidth, int32_t thumbHeight, const OrvZBufferINT8U* thumbnail,
                                             bool thumbnailIsJpeg, bool writeExifIFD, int32_t colorSpaceKind,
                                             uint16_t ycbcrPositioning, int32_t exifVersion,
                                             OrvZTiffExifTagList* keepList);
  virtual OrvZTiffExif* CreateDngOutputExif(int32_t width, int32_t height, int32_t bits, int32_t samples,
                                            const uint16_t* lowest, const uint16_t* highest, int32_t xResolution,
                                            int32_t yResolution, int32_t thumbWidth, int32_t thumbHeight,
                                            const OrvZBufferINT8U* thumbnail, bool thumbnailIsJpeg, bool writeExifIFD,
                                            int32_t exifVersion, const OrvZTiffExifDNGWriteInfo* info,
                                            OrvZTiffExifTagList* keepList, int32_t colorSpaceKind);
  virtual int32_t GetClassCode();
  virtual const char* GetMakerTypeName();
  virtual void SetHasThumbnail(bool has);
  virtual void SetTagNameTable(const _ORVZTIFFEXIF_TAGNAME* table);
  virtual const _ORVZTIFFEXIF_TAGNAME* GetTagNameTable();
  virtual int16_t Read(OrvZStorage* storage);
  virtual int16_t WriteToBuffer(OrvZBufferINT8U* buffer);
  virtual int16_t Write(OrvZStorage* storage);
  virtual int16_t ReadFile(const OrvZString& path);
  virtual int32_t LayoutForWrite();
  virtual int16_t WriteWithImageData(OrvZStorage* storage);
  virtual int32_t LayoutForWriteWithIFDData();
  virtual int16_t ReadImageData(OrvZStorage* storage);
  virtual int16_t WriteWithStrips(OrvZStorage* storage);
  virtual int16_t UpdateTagInFile(OrvZStorage* storage, const OrvZTiffExifTag& tag, int32_t i);
  virtual int16_t UpdateSubIFDTagInFile(OrvZStorage* storage, const OrvZTiffExifTag& tag, int32_t i);
  virtual int16_t UpdateExifTagInFile(OrvZStorage* storage, const OrvZTiffExifTag& tag, int32_t i);
  virtual int16_t UpdateOrientationInFile(OrvZStorage* storage, int32_t orientation, bool relative, int32_t* result);
  virtual int16_t GetThumbnailJpeg(OrvZBufferINT8U* out);
  // Makes IFD1 the directory of a JPEG thumbnail (bytes copied; none or empty only empties them).
  virtual int16_t SetThumbnailJpeg(const OrvZBufferINT8U* bytes, int32_t xResolution, int32_t yResolution);
  virtual int16_t GetThumbnailBitmap(OrvZBufferINT8U* out, int32_t* width, int32_t* height);
  // Makes IFD1 the directory of an uncompressed 24-bit RGB thumbnail, one strip per row; a
  // negative resolution keeps a complete resolution set of IFD1, else 72 dpi.
  virtual int16_t SetThumbnailImage(const OrvZBufferINT8U* rgb, int32_t width, int32_t height, int32_t xResolution,
                                    int32_t yResolution);
  virtual int32_t GetThumbnailSize();
  virtual bool HasThumbnailImage();
  virtual bool HasJpegThumbnail();
  virtual bool HasUncompressedThumbnail();
  virtual OrvZIptcRecord* CloneIptcRecord();
  virtual int16_t SetIptc(const OrvZIptcRecord* record);
  virtual bool GetIptcAsLong();
  virtual void SetIptcAsLong(bool asLong);
  virtual OrvZColorProfile* GetColorProfile();
  virtual void SetColorProfile(const OrvZColorProfile* profile);
  virtual const OrvZBufferINT8U* GetIccProfile();
  virtual int16_t SetIccProfile(const OrvZBufferINT8U* bytes);
  virtual int16_t SetIccProfileBytes(const uint8_t* bytes, int32_t n);
  virtual int16_t GetIFD(OrvZTiffExifIFD* out, int32_t i);
  virtual OrvZTiffExifIFD* GetIFDRef(int32_t i, int32_t* headerPosition);
  virtual int16_t SetIFD(const OrvZTiffExifIFD& ifd, int32_t i);
  virtual int16_t InsertIFD(const OrvZTiffExifIFD& ifd, int32_t i);
  virtual int16_t RemoveIFD(int32_t i);
  virtual int16_t RemoveAllIFDs();
  virtual int16_t GetExifIFD(OrvZTiffExifIFD* out, int32_t i);
  virtual OrvZTiffExifIFD* GetExifIFDRef(int32_t i, int32_t* headerPosition);
  virtual int16_t SetExifIFD(const OrvZTiffExifIFD& ifd, int32_t i);
  virtual int16_t InsertExifIFD(const OrvZTiffExifIFD& ifd, int32_t i);
  virtual int16_t RemoveExifIFD(int32_t i);
  virtual int16_t RemoveAllExifIFDs();
  virtual int16_t GetInteropIFD(OrvZTiffExifIFD* out, int32_t i);
  virtual OrvZTiffExifIFD* GetInteropIFDRef(int32_t i, int32_t* headerPosition);
  virtual int16_t SetInteropIFD(const OrvZTiffExifIFD& ifd, int32_t i);
  virtual int16_t InsertInteropIFD(const OrvZTiffExifIFD& ifd, int32_t i);
  virtual int16_t RemoveInteropIFD(int32_t i);
  virtual int16_t RemoveAllInteropIFDs();
  virtual int16_t GetSubIFD(OrvZTiffExifIFD* out, int32_t i);
  virtual OrvZTiffExifIFD* GetSubIFDRef(int32_t i, int32_t* headerPosition);
  virtual int16_t SetSubIFD(const OrvZTiffExifIFD& ifd, int32_t i);
  virtual int16_t InsertSubIFD(const OrvZTiffExifIFD& ifd, int32_t i);
  virtual int16_t RemoveSubIFD(int32_t i);
  virtual int16_t RemoveAllSubIFDs();
  virtual int16_t GetGPSIFD(OrvZTiffExifIFD* out, int32_t i);
  virtual OrvZTiffExifIFD* GetGPSIFDRef(int32_t i, int32_t* headerPosition);
  virtual int16_t SetGPSIFD(const OrvZTiffExifIFD& ifd, int32_t i);
  virtual int16_t InsertGPSIFD(const OrvZTiffExifIFD& ifd, int32_t i);
  virtual int16_t RemoveGPSIFD(int32_t i);
  virtual int16_t RemoveAllGPSIFDs();
  virtual int16_t RemoveAllIFDLists();
  virtual bool IsBigEndian();
  virtual void SetByteOrder(bool bigEndian);
  virtual bool IsSourceTiff();
  virtual void SetSourceIsTiff(bool isTiff);
  virtual uint16_t GetHeaderVersion();
  virtual void SetHeaderVersion(uint16_t version);
  virtual int32_t GetTiffHeaderPosition();
  virtual int32_t GetIFDCount();
  virtual int32_t GetTagCount(int32_t i);
  virtual int16_t GetTagAt(OrvZTiffExifTag* out, int32_t i, int32_t j);
  virtual int16_t SetTagAt(const OrvZTiffExifTag& tag, int32_t i, int32_t j);
  virtual int16_t GetTag(OrvZTiffExifTag* out, int32_t i, uint16_t id, int32_t* position);
  virtual int16_t SetTag(const OrvZTiffExifTag& tag, int32_t i);
  virtual int16_t AddTag(const OrvZTiffExifTag& tag, int32_t i);
  virtual int16_t RemoveTagAt(int32_t i, int32_t j);
  virtual int16_t RemoveTag(int32_t i, uint16_t id);
  virtual int32_t GetExifIFDCount();
  virtual int32_t GetExifTagCount(int32_t i);
  virtual int16_t GetExifTagAt(OrvZTiffExifTag* out, int32_t i, int32_t j);
  virtual int16_t SetExifTagAt(const OrvZTiffExifTag& tag, int32_t i, int32_t j);
  virtual int16_t GetExifTag(OrvZTiffExifTag* out, int32_t i, uint16_t id, int32_t* position);
  virtual int16_t SetExifTag(const OrvZTiffExifTag& tag, int32_t i);
  virtual int16_t AddExifTag(const OrvZTiffExifTag& tag, int32_t i);
  virtual int16_t RemoveExifTagAt(int32_t i, int32_t j);
  virtual int16_t RemoveExifTag(int32_t i, uint16_t id);
  virtual int32_t GetInteropIFDCount();
  virtual int32_t GetInteropTagCount(int32_t i);
  virtual int16_t GetInteropTagAt(OrvZTiffExifTag* out, int32_t i, int32_t j);
  virtual int16_t SetInteropTagAt(const OrvZTiffExifTag& tag, int32_t i, int32_t j);
  virtual int16_t GetInteropTag(OrvZTiffExifTag* out, int32_t i, uint16_t id, int32_t* position);
  virtual int16_t SetInteropTag(const OrvZTiffExifTag& tag, int32_t i);
  virtual int16_t RemoveInteropTagAt(int32_t i, int32_t j);
  virtual int16_t RemoveInteropTag(int32_t i, uint16_t id);
  virtual int32_t GetSubIFDCount();
  virtual int32_t GetSubIFDTagCount(int32_t i);
  virtual int16_t GetSubIFDTagAt(OrvZTiffExifTag* out, int32_t i, int32_t j);
  virtual int16_t SetSubIFDTagAt(const OrvZTiffExifTag& tag, int32_t i, int32_t j);
  virtual int16_t GetSubIFDTag(OrvZTiffExifTag* out, int32_t i, uint16_t id, int32_t* position);
  virtual int16_t SetSubIFDTag(const OrvZTiffExifTag& tag, int32_t i);
  virtual int16_t RemoveSubIFDTagAt(int32_t i, int32_t j);
  virtual int16_t RemoveSubIFDTag(int32_t i, uint16_t id);
  virtual int32_t GetGPSIFDCount();
  virtual int32_t GetGPSTagCount(int32_t i);
  virtual int16_t GetGPSTagAt(OrvZTiffExifTag* out, int32_t i, int32_t j);
  virtual int16_t SetGPSTagAt(const OrvZTiffExifTag& tag, int32_t i, int32_t j);
  virtual int16_t GetGPSTag(OrvZTiffExifTag* out, int32_t i, uint16_t id, int32_t* position);
  virtual int16_t SetGPSTag(const OrvZTiffExifTag& tag, int32_t i);
  virtual int16_t RemoveGPSTagAt(int32_t i, int32_t j);
  virtual int16_t RemoveGPSTag(int32_t i, uint16_t id);
  virtual int16_t GetTagDouble(double* out, int32_t i, uint16_t id);
  virtual int16_t GetTagInt(int32_t* out, int32_t i, uint16_t id);
  virtual int32_t GetNewSubfileType(int32_t i);
  virtual int32_t GetImageWidth(int32_t i, bool subIFD);
  virtual int32_t GetImageLength(int32_t i, bool subIFD);
  virtual int32_t GetBitsPerSample(int32_t i);
  virtual int32_t GetCompression(int32_t i);
  virtual int32_t GetPredictor(int32_t i);
  virtual int32_t GetPhotometricInterpretation(int32_t i);
  virtual int16_t GetMake(OrvZString* out, int32_t i);
  virtual int16_t GetModel(OrvZString* out, int32_t i);
  virtual int16_t GetStripOffsets(OrvZBufferINT32U* out, int32_t i);
  virtual int16_t GetOrientationAngle(int32_t* angle, uint8_t* mirrored, int32_t i);
  virtual int32_t GetOrientation(int32_t i);
  virtual int16_t SetOrientation(int32_t orientation, int32_t i);
  virtual int32_t GetSamplesPerPixel(int32_t i);
  virtual int32_t GetRowsPerStrip(int32_t i);
  virtual int16_t GetStripByteCounts(OrvZBufferINT32U* out, int32_t i);
  virtual int16_t GetMinSampleValue(OrvZBufferINT16U* out, int32_t i);
  virtual int16_t GetMaxSampleValue(OrvZBufferINT16U* out, int32_t i);
  virtual double GetXResolution(int32_t i);
  virtual double GetYResolution(int32_t i);
  virtual int32_t GetResolutionUnit(int32_t i);
  virtual OrvZString GetSoftwareText(int32_t i);
  virtual int16_t SetSoftware(const char* text, int32_t i);
  virtual OrvZString GetDateTime(int32_t i);
  virtual int16_t SetDateTime(const char* text, int32_t i);
  virtual int32_t GetJPEGInterchangeFormat(int32_t i);
  virtual int32_t GetJPEGInterchangeFormatLength(int32_t i);
  virtual int16_t GetReferenceBlackWhite(OrvZBufferINT32U* out, int32_t i);
  virtual int32_t GetExifIFDPointer(int32_t i);
  virtual int32_t GetWhiteBalance(int32_t i);
  virtual int16_t GetLensText(OrvZString* out, bool english);
  virtual int16_t GetXmpLensName(OrvZString* out);
  virtual int16_t GetXmpPacket(OrvZBufferINT8U* out);
  virtual int16_t SetXmp(const OrvZBufferINT8U* bytes);
  virtual bool HasXmpPacket();
  virtual int16_t GetTimeCodes(int32_t* hours, int32_t* minutes, int32_t* seconds, int32_t* frames, int32_t i);
  virtual int16_t GetFrameRate(double* out, int32_t i);
  virtual int16_t SetMake(const char* text, int32_t i);
  virtual int16_t SetModel(const char* text, int32_t i);
  virtual int16_t GetExifTagDouble(double* out, int32_t i, uint16_t id);
  virtual int16_t GetExifTagInt(int32_t* out, int32_t i, uint16_t id);
  virtual int16_t GetExposureTimeRational(OrvZTiffExifRational* out);
  virtual double GetExposureTime();
  virtual int16_t GetExposureTimeText(OrvZString* out, int32_t style);
  virtual double GetFNumber();
  virtual int16_t GetFNumberText(OrvZString* out, int32_t style);
  virtual int32_t GetExposureProgram();
  virtual int16_t GetExposureProgramText(OrvZString* out, bool english);
  virtual int32_t GetPixelXDimension();
  virtual int32_t GetPixelYDimension();
  virtual int32_t GetISOValue();
  virtual int16_t GetISOText(OrvZString* out);
  virtual int32_t GetExifISOValue();
  virtual OrvZString GetExifVersion();
  virtual OrvZString GetDateTimeOriginal();
  virtual OrvZString GetDateTimeDigitized();
  virtual int32_t GetPreviewJpegOffset();
  virtual int32_t GetPreviewJpegLength();
  virtual int32_t GetThumbnailJpegOffset();
  virtual int32_t GetThumbnailJpegLength();
  virtual int32_t GetPreviewOffset();
  virtual void SetPreviewOffset(int32_t offset);
  virtual int32_t GetPreviewLength();
  virtual void SetPreviewLength(int32_t length);
  virtual int16_t GetShutterSpeedValueRational(OrvZTiffExifSrational* out);
  virtual double GetShutterSpeedValue();
  virtual int16_t GetShutterSpeedText(OrvZString* out, int32_t style);
  virtual double GetApertureValue();
  virtual int16_t GetApertureText(OrvZString* out, int32_t style);
  virtual double GetBrightnessValue();
  virtual double GetExposureBiasValue();
  virtual int16_t GetExposureBiasText(OrvZString* out);
  virtual double GetSubjectDistance();
  virtual int16_t GetSubjectDistanceText(OrvZString* out);
  virtual int32_t GetMeteringMode();
  virtual int16_t GetMeteringModeText(OrvZString* out, bool english);
  virtual int32_t GetFlash(int32_t* mode, int32_t* function, int32_t* redEye);
  virtual int32_t GetColorSpace();
  virtual int16_t GetFlashText(OrvZString* out, bool english);
  virtual double GetFocalLength();
  virtual int16_t GetFocalLengthText(OrvZString* out);
  virtual int16_t GetUserComment(OrvZBufferINT8U* out);
  virtual int32_t GetUserCommentText(OrvZString* out);
  virtual int16_t SetUserCommentUnicode(const OrvZString& text);
  virtual int16_t SetUserComment(int32_t code, const char* text);
  virtual OrvZString GetSubSecTimeOriginal();
  virtual OrvZString GetSubSecTimeDigitized();
  virtual int16_t GetExifCFAPattern(int32_t* columns, int32_t* rows, OrvZBufferINT8U* colors);
  virtual int32_t GetExifCFAPatternKind();
  virtual int32_t GetExposureMode();
  virtual int16_t GetFocalPlaneXResolutionRational(OrvZTiffExifRational* out);
  virtual double GetFocalPlaneXResolution();
  virtual int16_t GetFocalPlaneYResolutionRational(OrvZTiffExifRational* out);
  virtual double GetFocalPlaneYResolution();
  virtual int32_t GetFocalPlaneResolutionUnit();
  virtual int16_t GetLensMake(OrvZString* out);
  virtual OrvZString GetArtist();
  virtual OrvZString GetCopyright();
  virtual double GetExposureTimeOrShutterSpeed();
  virtual int16_t GetExposureTimeOrShutterSpeedText(OrvZString* out, int32_t style);
  virtual double GetFNumberOrAperture();
  virtual int16_t GetFNumberOrApertureText(OrvZString* out, int32_t style);
  virtual int16_t GetDateTimeOriginalText(OrvZString* out);
  virtual int16_t GetDateTimeDigitizedText(OrvZString* out);
  virtual int16_t GetApertureShutterText(OrvZString* out);
  virtual int16_t GetProgramBiasText(OrvZString* out);
  virtual int16_t GetDateTimeOriginalText2(OrvZString* out);
  virtual int16_t GetMakeModelText(OrvZString* out);
  virtual int16_t GetFlashShortText(OrvZString* out, bool english);
  virtual int16_t GetFlashMessageKey(OrvZString* out);
  virtual int16_t GetFocalLengthText2(OrvZString* out);
  virtual OrvZString GetInteroperabilityIndexText();
  virtual OrvZString GetInteroperabilityVersionText();
  virtual int32_t GetRelatedImageWidth();
  virtual int32_t GetRelatedImageLength();
  virtual int16_t GetSubIFDTagDouble(double* out, int32_t i, uint16_t id);
  virtual int16_t GetSubIFDTagInt(int32_t* out, int32_t i, uint16_t id);
  virtual int32_t GetSubIFDNewSubfileType(int32_t i);
  virtual int32_t GetSubIFDImageWidth(int32_t i);
  virtual int32_t GetSubIFDImageLength(int32_t i);
  virtual int32_t GetSubIFDBitsPerSample(int32_t i);
  virtual int32_t GetSubIFDCompression(int32_t i);
  virtual int32_t GetSubIFDPhotometricInterpretation(int32_t i);
  virtual int16_t GetSubIFDStripOffsets(OrvZBufferINT32U* out, int32_t i);
  virtual int32_t GetSubIFDSamplesPerPixel(int32_t i);
  virtual int32_t GetSubIFDRowsPerStrip(int32_t i);
  virtual int16_t GetSubIFDStripByteCounts(OrvZBufferINT32U* out, int32_t i);
  virtual int32_t GetSubIFDOrientation(int32_t i);
  virtual int32_t GetSubIFDJPEGInterchangeFormat(int32_t i);
  virtual int16_t GetSubIFDCFARepeatPatternDim(int32_t* columns, int32_t* rows, int32_t i);
  virtual int16_t GetSubIFDCFAPattern(OrvZBufferINT8U* out, int32_t i);
  virtual int32_t GetSubIFDBayerPattern(int32_t i);
  virtual int16_t GetGPSVersionID(uint8_t* out4);
  virtual int16_t GetGPSVersionText(OrvZString* out);
  virtual int16_t GetGPSLatitudeRef(OrvZString* out);
  virtual int32_t GetGPSLatitudeHemisphere();
  virtual int16_t GetGPSLatitude(OrvZBufferOrvZTiffExifRational* out);
  virtual int16_t GetGPSLatitudeDMS(double* degrees, double* minutes, double* seconds);
  virtual int16_t GetGPSLatitudeText(OrvZString* out, bool english);
  virtual int16_t GetGPSLongitudeRef(OrvZString* out);
  virtual int32_t GetGPSLongitudeHemisphere();
  virtual int16_t GetGPSLongitude(OrvZBufferOrvZTiffExifRational* out);
  virtual int16_t GetGPSLongitudeDMS(double* degrees, double* minutes, double* seconds);
  virtual int16_t GetGPSLongitudeText(OrvZString* out, bool english);
  virtual int32_t IsGPSAltitudeAboveSeaLevel();
  virtual double GetGPSAltitude();
  virtual int16_t GetGPSAltitudeText(OrvZString* out, bool english);
  virtual int32_t GetGPSImgDirectionRef();
  virtual double GetGPSImgDirection();
  virtual int32_t GetColorSpaceCode();
  virtual int32_t GetColorSpaceKind();
  virtual int16_t DumpStructure(OrvZTiffExifOutputFunc output, uint64_t user);
  virtual int16_t DumpFileMap(OrvZStorage* storage, OrvZTiffExifOutputFunc output, uint64_t user);
  virtual int16_t DumpStructureToFile(const char* path);
  // The main chain (and with readExif the Exif directories) of a TIFF header at the storage's
  // position; unknown byte-order bytes take the fallback (0 little-, 1 big-endian, else refused).
  virtual int16_t ReadIFDChain(OrvZStorage* storage, int32_t byteOrderFallback, bool readExif);
  virtual int16_t ReduceToMinimalJpegExif();
  virtual int16_t ReduceToMinimalTiffExif();
  virtual bool GetSubIFDPairFlag();
  virtual int16_t SetSubIFDPair(bool flag, const OrvZBufferINT8U* data, const OrvZTiffExifIFD* spare);
  virtual int16_t GetTiffDataEnd(int32_t* end);
  virtual int16_t NormalizeDateTimeOriginal();
  virtual int16_t GetUncompressedTiffSize(OrvZStorage* storage, int32_t* size);
  virtual void SetMakerNoteHolder(const OrvZObjContainer<OrvZTiffExif>& holder);
  virtual OrvZObjContainer<OrvZTiffExif>& GetMakerNoteHolder();
  // The table carries this operation twice; the second slot answers the same.
  virtual OrvZObjContainer<OrvZTiffExif>& GetMakerNoteHolder2();
  virtual void SetFileKind(int32_t kind);
  virtual int32_t GetFileKind();
  virtual void SetMakerCode(int32_t code);
  virtual int32_t GetMakerCode();
  virtual void SetReadMakerNote(bool read);
  virtual bool GetReadMakerNote();
  virtual int16_t ReadMakerNote(OrvZStorage* storage);
  virtual int16_t MakeMpfIndex(int32_t kind, int32_t size1, int32_t size2, int32_t offset2);
  virtual int32_t GetSensitivityType();
  virtual int32_t GetStandardOutputSensitivity();
  virtual int32_t GetRecommendedExposureIndex();
  virtual int32_t GetISOSpeed();
  virtual int16_t SetSensitivity(int32_t iso, int32_t sensitivityType);
  virtual int16_t ReduceToBaseStructure();

  // ===== Non-virtual operations =====
  // Clean-ups: tags with count 0 of every IFD of one list (returns the number removed); empty
  // IFDs of all five lists (returns the number removed).
  int32_t RemoveEmptyTags();
  int32_t RemoveEmptyExifTags();
  int32_t RemoveEmptyInteropTags();
  int32_t RemoveEmptyGPSTags();
  int32_t RemoveEmptyIFDs();
  // Keep lists: each empties the list first and returns its final count.
  static int32_t MakeJpegKeepList(OrvZTiffExifTagList* list);
  static int32_t MakeTiffKeepList(OrvZTiffExifTagList* list);
  static int32_t MakeDngKeepList(OrvZTiffExifTagList* list);
  // Removes from main IFD i every tag not in the list (last to first); -1 for a bad index, else
  // the first failure (0xFF9D when a tag cannot be fetched) or 0.
  int16_t RemoveTagsNotInList(OrvZTiffExifTagList* list, int32_t i);
  int16_t KeepTags(OrvZTiffExifTagList* list, int32_t i);
  // Directory entries while reading: 0, -1 for a type without element size, or LoadTagValue's
  // status for an inline value.
  static int16_t DecodeIFDEntry(OrvZTiffExifTag* tag, const uint8_t* entry, int32_t entryPosition, bool bigEndian);
  // Converts count x element size bytes at `source` from the file's order into the tag's value.
  static int16_t LoadTagValue(OrvZTiffExifTag* tag, const uint8_t* source, bool bigEndian);
  // IFD image data: the strips of StripOffsets/StripByteCounts into the IFD's buffer.
  int16_t ReadIFDImageData(OrvZStorage* storage, OrvZTiffExifIFD* ifd);
  // StripOffsets for the IFD's data from the running write position *position.
  int16_t PlaceIFDImageData(OrvZTiffExifIFD* ifd, int32_t* position);
  int16_t PlaceSingleIFDImageData(OrvZTiffExifIFD* ifd, int32_t* position);
  // Where the IFD's image data goes from the running position *position: strip by strip (each
  // non-empty strip aligned) when `stripByStrip` and the IFD has two or more byte counts, else one
  // aligned block; `offsets` receives the offsets and *position ends after the data. The layout and
  // the placing share it, so the length computed before a write is the length written.
  int16_t PlanIFDImageData(OrvZTiffExifIFD* ifd, bool stripByStrip, int64_t* position, OrvZBufferINT32U* offsets);
  void SetLensRange(double shortFocal, double longFocal, double shortFNumber, double longFNumber);

  // ---- named values that maker classes do not replace ----
  double GetFocalLengthIn35mmFilm();
  OrvZString GetImageUniqueID();
  OrvZString GetLensModel();
  // Tag 37500 of Exif IFD 0 (UNDEFINED) copied out; its value offset into *valueOffset.
  int16_t GetMakerNote(OrvZBufferINT8U* out, int32_t* valueOffset);
  // Aperture, time, speed, brightness and exposure values (APEX); -1e10 where not known. Av, Tv
  // and Sv are written as read; Bv and Ev may use an Av estimated from Tv.
  void GetApexSet(double* av, double* tv, double* sv, double* bv, double* ev);
  int16_t GetCameraCCData(OrvZBufferINT8U* out);
  int16_t GetCameraYYData(OrvZBufferINT8U* out);
  bool HasCameraYYData();
  bool HasCameraCCData();
  // The tags that belong in an Exif IFD, for readers that move them out of a main IFD.
  static int32_t GetExifTagIdAt(int32_t index);
  static int32_t GetExifTagIdTableSize();
  // Orientation as one SHORT in main IFD i, inserted when absent (SetOrientation only replaces).
  int16_t SetOrientationTag(int32_t orientation, int32_t i);

  // ---- texts and dates for the views (free of any document state but the two maker checks) ----
  // Shutter steps: denominators n of 1/n (0 stands for bulb, 1 for one second) and long times in
  // tenths of a second, both ascending.
  struct ExposureTables {
    const int32_t* shortTimes;
    int32_t shortCount;
    const int32_t* longTimes;
    int32_t longCount;
  };
  // The exposure time rounded to the nearest shutter step of `tables` (none: the built-in steps);
  // empty for t <= 0. Without a separator tenths are written after a decimal comma.
  static OrvZString FormatExposureTime(double seconds, const ExposureTables* tables, bool usePrefix, OrvZString prefix,
                                       const char* separator);
  // IPTC date CCYYMMDD and time HHMMSS+HHMM (not zero-terminated) as seconds since 1970.
  static int64_t ParseIptcDateTime(const uint8_t* date, int32_t dateLength, const uint8_t* time, int32_t timeLength);
  // ISO, slashed, Exif or compact date text as seconds since 1970.
  static int64_t ParseAnyDateTime(const OrvZString& text);
  static bool IsValidOrientation(int32_t value);
  static bool IsPanasonic(OrvZTiffExif* document);
  static bool IsOwnDng(OrvZTiffExif* document);

  // ---- maker-note selection ----
  // Picks the maker-note reader for this freshly read document by its maker note and make, lets it
  // read the maker-note directory from `storage` and places it in `holder`: 0, or -1 (no reader,
  // or one that could not read) and the holder untouched.
  int16_t CreateMakerNoteReader(OrvZStorage* storage, OrvZObjContainer<OrvZTiffExif>* holder);

  // ---- reading and writing single directories ----
  // Reads one directory at the storage's position into `ifd` (its tags replaced); the storage is
  // left just after the entries. Offsets count from headerPosition (+ extraOffset for values).
  int16_t ReadIFD(OrvZTiffExifIFD* ifd, OrvZStorage* storage, bool bigEndian, int32_t headerPosition,
                  bool skipBadEntries, int32_t extraOffset, bool loadValues, int32_t maxEntries, bool tolerantValues);
  // Writes one directory and its out-of-line values at the storage's position, entries in
  // ascending id order; the next-directory field is 0 when isLast, else the end of the values + extra.
  int16_t WriteIFD(OrvZTiffExifIFD* ifd, OrvZStorage* storage, bool bigEndian, int32_t headerPosition, bool isLast,
                   int32_t extra);
  int16_t WriteIFDToBuffer(OrvZTiffExifIFD* ifd, OrvZBufferINT8U* out, bool bigEndian, int32_t headerPosition,
                           bool isLast, int32_t extra);

  // ---- setters of values ----
  // A double as a rational over 65536 (numerator rounded and clamped); a negative value gives 0/0.
  static OrvZTiffExifRational RationalFromDouble(double value);
  // "%Y:%m:%d %H:%M:%S" of a calendar time in local time; empty when it cannot be converted.
  static void FormatDateTime(OrvZString* text, int64_t time);
  // The same text as the answer, for callers that build display texts from it.
  static OrvZString FormatDateTime(int64_t time);
  // IPTC date "%Y%m%d" and time "%H%M%S+0000"; both unchanged when the time cannot be converted.
  static void FormatIptcDateTime(OrvZString* date, OrvZString* timeText, int64_t time);
  // One 32-bit integer of a settings key: the value when exactly one was read, else the default
  // (also without a section); the writer answers the section's status, -1 without a section.
  static int32_t GetIniInt(const OrvZIniFileIOSection* section, const char* key, int32_t fallback);
  static int16_t SetIniInt(OrvZIniFileIOSection* section, const char* key, int32_t value);

  // ---- orientation, dates (free of any document state) ----
  static int32_t CombineOrientation(int32_t first, int32_t second);
  static int32_t CombineInverseOrientation(int32_t first, int32_t second);
  static int32_t InverseOrientation(int32_t orientation);
  static int32_t AngleToOrientation(int32_t degrees, bool mirrored);
  static int16_t OrientationToAngle(int32_t orientation, int32_t* angle, uint8_t* mirrored);
  static int32_t CheckOrientation(int32_t value, bool defaultWanted);
  static OrvZRect* OrientRect(OrvZRect* result, const OrvZRect& rect, const OrvZRect& frame, int32_t orientation);
  static double ApertureValueToFNumber(double av);
  static int32_t NearestIndex(const int32_t* values, int32_t n, double x);
  // Seconds since 1970 of an Exif date-time text as local time; -1 when it cannot be converted.
  static int64_t ParseDateTime(const char* text);
  // Whether ParseDateTime keeps the written hour across a clock change (switched on at start-up).
  static void SetDateCorrection(bool on);
  static bool GetDateCorrection();

  // ===== Members, in order =====
  uint8_t m_bHasMainImage = 0;
  uint8_t m_bMainImageIsJpeg = 0;
  int32_t m_lMainImageWidth = 0;
  int32_t m_lMainImageHeight = 0;
  OrvZBufferINT8U m_mainImage;
  uint8_t m_bHasThumbnail = 0;
  uint8_t m_bThumbnailIsJpeg = 0;
  int32_t m_lThumbnailWidth = 0;
  int32_t m_lThumbnailHeight = 0;
  OrvZBufferINT8U m_thumbnail;
  OrvZIptcRecord* m_pIptc = nullptr;
  uint8_t m_bIptcAsLong = 0;
  OrvZBufferINT8U m_iccProfile;
  OrvZBufferINT8U m_xmpPacket;
  OrvZBufferINT8U m_cameraYYData;
  OrvZBufferINT8U m_cameraCCData;
  uint8_t m_bReadInteropIFDs = 1;
  uint8_t m_bReadSubIFDs = 1;
  const _ORVZTIFFEXIF_TAGNAME* m_pTagNameTable = nullptr;
  int32_t m_lImageDataAlignment = 2;
  OrvZObjContainer<OrvZTiffExif> m_makerNoteHolder;
  int32_t m_lFileKind = -1;
  int32_t m_lMakerCode = -1;
  uint8_t m_bReadMakerNote = 1;
  uint8_t m_bHasExifIFD = 0;
  double m_dLensShortFocal = 0.0;
  double m_dLensLongFocal = 0.0;
  double m_dLensShortFNumber = 0.0;
  double m_dLensLongFNumber = 0.0;
  uint8_t m_bBigEndian = 1;
  uint8_t m_bSourceIsTiff = 1;
  uint16_t m_usHeaderVersion = 42;
  int32_t m_lJpegStart = -1;
  int32_t m_lExifApp1Position = -1;
  int32_t m_lExifApp1Length = -1;
  int32_t m_lXmpApp1Position = -1;
  int32_t m_lXmpApp1Length = -1;
  int32_t m_lJpegFrameWidth = 0;
  int32_t m_lJpegFrameHeight = 0;
  int32_t m_lIFDCount = 0;
  OrvZListTemplate<OrvZTiffExifIFD> m_ifds;
  int32_t m_lExifIFDCount = 0;
  OrvZListTemplate<OrvZTiffExifIFD> m_exifIFDs;
  int32_t m_lInteropIFDCount = 0;
  OrvZListTemplate<OrvZTiffExifIFD> m_interopIFDs;
  int32_t m_lSubIFDCount = 0;
  OrvZListTemplate<OrvZTiffExifIFD> m_subIFDs;
  int32_t m_lGPSIFDCount = 0;
  OrvZListTemplate<OrvZTiffExifIFD> m_gpsIFDs;
  int32_t m_lTiffHeaderPosition = 0;
  OrvZColorProfile m_colorProfile;
  uint8_t m_bSubIFDPair = 0;
  OrvZBufferINT8U m_subIFDPairData;
  OrvZTiffExifIFD m_subIFDPairSpare;
  int32_t m_lPreviewOffset = -1;
  int32_t m_lPreviewLength = -1;

 protected:
  // Bytes of out-of-line values that the read in progress may still load (-1: no bound). Values of
  // a damaged file can overlap; without a bound a few entries could load the same bytes many times.
  int64_t m_llValueBudget = -1;

  // One of the five lists with its count, by IFD kind (0 main .. 4 GPS).
  struct IFDList {
    int32_t* count;
    OrvZListTemplate<OrvZTiffExifIFD>* list;
  };
  IFDList ListOf(int32_t kind);
  // IFD i of a list, or null for a bad index.
  OrvZTiffExifIFD* IFDAt(int32_t kind, int32_t i);
  int16_t ListGetIFD(int32_t kind, OrvZTiffExifIFD* out, int32_t i);
  int16_t ListSetIFD(int32_t kind, const OrvZTiffExifIFD& ifd, int32_t i);
  int16_t ListInsertIFD(int32_t kind, const OrvZTiffExifIFD& ifd, int32_t i);
  int16_t ListRemoveIFD(int32_t kind, int32_t i);
  int16_t ListRemoveAll(int32_t kind);
  int32_t ListTagCount(int32_t kind, int32_t i);
  int16_t ListGetTagAt(int32_t kind, OrvZTiffExifTag* out, int32_t i, int32_t j);
  int16_t ListSetTagAt(int32_t kind, const OrvZTiffExifTag& tag, int32_t i, int32_t j);
  int16_t ListGetTag(int32_t kind, OrvZTiffExifTag* out, int32_t i, uint16_t id, int32_t* position);
  int16_t ListSetTag(int32_t kind, const OrvZTiffExifTag& tag, int32_t i);
  int16_t ListAddTag(int32_t kind, const OrvZTiffExifTag& tag, int32_t i);
  int16_t ListRemoveTagAt(int32_t kind, int32_t i, int32_t j);
  int16_t ListRemoveTag(int32_t kind, int32_t i, uint16_t id);
  int16_t ListTagInt(int32_t kind, int32_t* out, int32_t i, uint16_t id);
  int16_t ListTagDouble(int32_t kind, double* out, int32_t i, uint16_t id);
  int32_t ListRemoveEmptyTags(int32_t kind);
  int16_t UpdateListTagInFile(int32_t kind, OrvZStorage* storage, const OrvZTiffExifTag& tag, int32_t i);
  // Copies everything Copy and the copy constructor share.
  void CopyShared(const OrvZTiffExif& other);
  // Reader steps: the main chain from `first` (cycles and overlong chains end it), one directory
  // at `offset` appended to the list `kind`, the TIFF block at the storage's position, the thumbnail.
  int16_t ReadStream(OrvZStorage* storage);
  int16_t ReadMainChain(OrvZStorage* storage, uint32_t first, bool stopAtJpegMarker);
  int16_t ReadDirectoryInto(int32_t kind, OrvZStorage* storage, int64_t offset);
  int16_t ReadTiffBlock(OrvZStorage* storage);
  int16_t ReadThumbnail(OrvZStorage* storage);
  // Writer steps: the header, and the data-carrying write shared by the two whole-file writers.
  int16_t WriteHeader(OrvZStorage* storage, int32_t ifd0Offset);
  int16_t WriteWholeFile(OrvZStorage* storage, bool stripByStrip);
  // The data-carrying layout with the image data placed as the chosen whole-file writer places it.
  int32_t LayoutWithIFDData(bool stripByStrip);
  // A placeholder LONG tag of `count` zero values set in IFD `i` of the list `kind`.
  void SetPlaceholder(int32_t kind, int32_t i, uint16_t id, uint32_t count);
};
