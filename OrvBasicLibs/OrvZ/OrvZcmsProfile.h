// An ICC colour profile (version 2 layout: a 128-byte header, a tag count, a table of 12-byte tag
// entries and the tags' data, all numbers big-endian), opened read-only over the bytes of an
// OrvZcmsProfileData. Opening validates the tag table, so that every tag lies wholly behind the
// table and inside the profile; after that the header, each tag's bytes and each tag as an element
// object (OrvZcmsProfile::OrvZcmsElement and its kinds) can be had. The image inputs use it to
// inspect embedded profiles (colour space, description, whether it is sRGB or Adobe RGB); the
// profile writer (OrvZcmsProfileWriter) derives from it and replaces the table operations.
//
// A profile always holds its own clone of the data handed to it. The tag table and the header
// cache belong to the open state; the data survives closing, and cannot be replaced while open, so
// tag pointers stay valid while the profile is open. No lock: one thread uses a profile at a time.
//
// Status words: 0 success, -1 (0xFFFF) failure.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"
#include "OrvBasicLibs/OrvZ/OrvZStDeleter.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsProfileHead.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsTagEntry.h"

#include <cstdint>

class OrvZcmsProfileData;

class OrvZcmsProfile : public OrvZObjContents {
 public:
  // The tag elements: one object per tag type, over the tag's bytes.
  class OrvZcmsElement;
  class OrvZcmsElementXYZ;
  class OrvZcmsElementText;
  class OrvZcmsElementMultiUnicode;
  class OrvZcmsElementCurve;
  class OrvZcmsElementTxtDesc;
  class OrvZcmsElementView;
  class OrvZcmsElementMeasurement;
  class OrvZcmsElementSignature;
  class OrvZcmsElementDateTime;
  class OrvZcmsElementUcrBg;
  class OrvZcmsElementNamedColor2;
  class OrvZcmsElementScreening;
  class OrvZcmsElementCrdInfo;
  class OrvZcmsElementProfileSequenceDesc;
  class OrvZcmsElementLut;
  class OrvZcmsElementLut16;
  class OrvZcmsElementLut8;
  class OrvZcmsElementFixed16Array;
  class OrvZcmsElementS15Fixed16Array;
  class OrvZcmsElementU16Fixed16Array;
  class OrvZcmsElementUI32Array;
  class OrvZcmsElementUI16Array;
  class OrvZcmsElementUI8Array;

  static constexpr int32_t MODE_READ = 0;
  static constexpr int32_t MODE_WRITE = 1;
  static constexpr int32_t STATUS_OK = 0;
  static constexpr int32_t STATUS_FAILED = -1;

  // Closed, no data.
  OrvZcmsProfile();
  // Closed, holding a clone of `data`.
  explicit OrvZcmsProfile(const OrvZcmsProfileData& data);
  OrvZcmsProfile(const OrvZcmsProfile&) = delete;
  // Only while this profile is closed: forgets the profile start, count and mode and takes a clone
  // of the other's data when it holds some. An open profile is left unchanged.
  OrvZcmsProfile& operator=(const OrvZcmsProfile& other);
  ~OrvZcmsProfile() override;

  // ---- the virtual operations, in this order ----
  // A new closed plain profile holding a clone of this one's data (or none).
  virtual OrvZcmsProfile* Clone() const;
  // -1 when already open; otherwise OpenInternal's result, the profile open when it is 0.
  virtual int32_t Open(int32_t mode);
  // -1 when not open; otherwise CloseInternal's result, the profile closed.
  virtual int32_t Close();
  // Refused while open; otherwise the held data becomes a clone of `data`.
  virtual int32_t SetProfileData(const OrvZcmsProfileData& data);
  // Validates the tag table (see the class comment) and builds the entries; read mode only.
  virtual int32_t OpenInternal(int32_t mode);
  virtual int32_t CloseInternal();
  // The platform colour system's handle of the profile; none here.
  virtual void* GetPlatformHandle();
  virtual bool IsValid();
  // Null while closed; otherwise a cached copy of the first 128 bytes (a fresh header of zeros,
  // size 128 and "acsp" when the profile has no bytes).
  virtual const OrvZcmsProfileHead* GetHeader();
  virtual bool HasTag(uint32_t signature);
  virtual int32_t GetTagCount();
  // 0 when closed or out of range.
  virtual uint32_t GetTagSignature(int32_t index);
  // The first tag with the signature as an element in *out: 0, or -1 when closed, the tag is
  // absent or no element accepts its bytes.
  virtual int32_t GetElement(uint32_t signature, OrvZObjContainer<OrvZcmsElement>* out);
  // The text of a "desc" (its ASCII part) or "text" tag; false (text unchanged) otherwise.
  virtual bool GetTagText(uint32_t signature, OrvZString* text);
  virtual int32_t GetElementAt(int32_t index, OrvZObjContainer<OrvZcmsElement>* out);
  // A new block (platform::HeapAllocate; the caller frees it with platform::HeapFree) holding a
  // copy of the tag's bytes, its size in *size; null when closed, absent, empty or out of range.
  virtual uint8_t* CopyTagData(uint32_t signature, uint32_t* size);
  virtual uint8_t* CopyTagDataAt(int32_t index, uint32_t* size);
  virtual const uint8_t* GetTagData(int32_t index);
  virtual uint32_t GetTagSize(int32_t index);
  virtual const OrvZcmsTagEntry* GetTagEntry(int32_t index);
  virtual const OrvZcmsTagEntry* GetTagEntryRaw(int32_t index);

  // The profile's description: the ASCII part of a "desc" text description (code page -1), or of a
  // multi-localised "desc" the "en" record, else the first one. Empty otherwise.
  OrvZString GetDescription();
  // Whether this open profile is the sRGB IEC61966-2.1 or the Adobe RGB (1998) colour space, by
  // comparing header, white point, colorants, luminance and tone curves with the built-in reference
  // profiles. The Adobe RGB reference has no luminance tag, so that step is skipped for it.
  bool IsSRGB();
  bool IsAdobeRGB(bool skipLuminance);

  const OrvZcmsProfileData* GetProfileData() const { return m_data.Get(); }
  bool IsOpen() const { return m_bOpen; }
  int32_t GetMode() const { return m_lMode; }

  uint32_t m_ulTagCount = 0;                 // 0 while closed
  const uint8_t* m_pProfile = nullptr;       // first byte of the profile inside the data; null while closed
  OrvZStDeleter<OrvZcmsProfileData> m_data;  // the held data
  OrvZcmsTagEntry* m_pTags = nullptr;        // one entry per tag (platform::HeapAllocate)
  OrvZStDeleter<OrvZcmsProfileHead> m_head;  // the header cache
  bool m_bOpen = false;
  int32_t m_lMode = MODE_READ;

 protected:
  // The element of the tag at `index` (by the virtual tag operations, so the writer's tags too).
  int32_t MakeElement(int32_t index, OrvZObjContainer<OrvZcmsElement>* out);
  // The first index whose signature matches, through GetTagSignature; -1 when none.
  int32_t FindTag(uint32_t signature);
  void FreeTable();
};
