// Builds an ICC profile (version 2 layout, big-endian) in memory from a header and a list of tags,
// and writes it to a storage: the image-buffer host writes monitor RGB profiles with it, and the
// built-in sRGB and Adobe RGB reference profiles are built with it. Profiles it builds carry the
// creator and manufacturer signature "ORV " (OrvZcmsInitMonitorHeader).
//
// The writer replaces the table operations of OrvZcmsProfile, so a profile under construction can
// be read back (HasTag, GetElement, CopyTagData ...) while it is open. Each tag keeps its
// serialised bytes, zero-filled to a multiple of 4; a link tag has no bytes of its own and shares
// the data of the tag it names. Layout gives every tag with data its offset behind the table, in
// list order, and the profile its size.
//
// Changing operations need the writer open for writing (Open with MODE_WRITE). Closing keeps header
// and tags; no lock (one thread at a time).
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBufferINT8U.h"
#include "OrvBasicLibs/OrvZ/OrvZListTemplate.h"
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsProfile.h"

#include <cstdint>

class OrvZcmsProfileWriter : public OrvZcmsProfile {
 public:
  // One tag of the list: its table entry and its bytes (size word = serialised length; the buffer
  // holds those bytes and zeros up to the next multiple of 4; empty for a link).
  class TagAdd {
   public:
    TagAdd();
    TagAdd(const TagAdd& other);
    TagAdd& operator=(const TagAdd& other);

    // The element's bytes into a new zero-filled buffer; signature, size word, offset 0, no link.
    // False when the element is missing, has size 0, or the buffer cannot be had.
    bool SetElement(uint32_t signature, OrvZcmsElement* element);

    OrvZcmsTagEntry m_entry;
    OrvZBufferINT8U m_buffer;
  };

  OrvZcmsProfileWriter() = default;
  ~OrvZcmsProfileWriter() override = default;

  int32_t OpenInternal(int32_t mode) override;
  int32_t CloseInternal() override;
  void* GetPlatformHandle() override;
  // The writer's own header, open or not; null before SetHeader.
  const OrvZcmsProfileHead* GetHeader() override;
  int32_t GetTagCount() override;
  uint32_t GetTagSignature(int32_t index) override;
  // A link resolves to the data of the tag it names.
  const uint8_t* GetTagData(int32_t index) override;
  uint32_t GetTagSize(int32_t index) override;
  const OrvZcmsTagEntry* GetTagEntry(int32_t index) override;
  const OrvZcmsTagEntry* GetTagEntryRaw(int32_t index) override;

  // ---- added operations, in this order ----
  // The first tag with the signature gets the element's bytes in its place, or the tag is appended;
  // then Layout. False for a missing or empty element.
  virtual bool SetTag(uint32_t signature, OrvZcmsElement* element);
  // Appends the tag (no test for an existing one, no layout).
  virtual bool AddTag(uint32_t signature, OrvZcmsElement* element);
  // Appends a link to the tag `target`, with its offset and size at this moment; false when the
  // signature exists already or no tag has the target signature.
  virtual bool AddLink(uint32_t signature, uint32_t target);

  // -1 when not open for writing; otherwise 0 with a copy of the header (-1 when memory is short).
  int32_t SetHeader(const OrvZcmsProfileHead* header);
  // The first tag with the signature; -1 when none, when the list is empty or when closed.
  int32_t IndexOf(uint32_t signature);
  // Offsets, link targets and the header's size word (see the class comment).
  bool Layout();
  // Layout, then header, count, table and the data of the tags with data; the storage is flushed
  // after the data. False at the first failure (the storage may hold part of the profile).
  bool Write(OrvZStorage* storage);

  bool SetWhitePoint(double x, double y, double z);
  bool SetBlackPoint(double x, double y, double z);
  bool SetRedColorant(double x, double y, double z);
  bool SetGreenColorant(double x, double y, double z);
  bool SetBlueColorant(double x, double y, double z);
  bool SetRedGamma(double gamma);
  bool SetGreenGamma(double gamma);
  bool SetBlueGamma(double gamma);
  // A curve tag of one u8Fixed8 gamma entry.
  bool SetTRCGamma(uint32_t signature, double gamma);
  // "desc" as a text description whose ASCII part is the text.
  bool SetDescription(const OrvZString& text);

  // The tags of the built-in reference profiles, in their order.
  bool BuildSRGB();
  bool BuildAdobeRGB();

  // The notice line of the built-in profiles and the name of the standards organisation (with its
  // web address) of the sRGB one; neither takes part in matching.
  static constexpr const char* kNoticeLine = "Built-in reference profile, no copyright";
  static constexpr const char* kStandardsBody = "IEC http://www.iec.ch";

  OrvZStDeleter<OrvZcmsProfileHead> m_writerHead;
  OrvZListTemplate<TagAdd> m_tags;

 protected:
  bool IsWritable() const { return m_bOpen && m_lMode != MODE_READ; }
  bool SetXYZTag(uint32_t signature, double x, double y, double z);
};
