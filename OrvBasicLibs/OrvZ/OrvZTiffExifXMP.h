// A TIFF/Exif document read from an XMP packet instead of a TIFF stream. Read maps a fixed set of
// XMP properties (the exif, tiff and xmp schemas) onto Exif tags of the document, so the rest of
// the system treats the XMP of a file like its Exif data; four text properties without an Exif tag
// (creator tool, create date, Leaf flags, lens) are kept as texts; and the document writes packets.
//
// Why it is shaped as it is:
// - The full XMP data model lives in a separately loaded toolkit (OrvZTiffExifXMPSDK). Every
//   operation therefore has two roads: with a toolkit that reports IsAvailable, packets are parsed
//   and serialised by it and property, array-item and structure-field access forward to it;
//   without one, Read scans the packet text with regular expressions (OrvZRegex), WritePacket
//   writes a fixed minimal packet that carries only the lens, and property access reaches only the
//   four kept texts.
// - The text scan relies on greedy leading ".*" patterns, so the last occurrence of a property in
//   the packet wins; it reads elements, not attributes (only the lens has an attribute form).
// - Packet text is outside input: packets above MAX_PACKET_BYTES are refused before any search, a
//   search that exceeds the engine's bounds counts as no match, values written into a packet are
//   XML-escaped and entity references in scanned values are decoded, and the toolkit's
//   serialisation buffer is never passed.
// - ExposureBiasValue and ShutterSpeedValue are signed APEX values and are stored as SRATIONAL with
//   their sign; PixelXDimension and PixelYDimension above 65535 are stored as LONG.
//
// The regular-expression and toolkit factories are process-wide hooks installed at start-up. A
// document takes no lock of its own (beyond those of its strings) and is used by one thread at a
// time.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBufferTypes.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifWithMakerNote.h"

#include <cstdint>

class OrvZRegex;
class OrvZStorage;
class OrvZTiffExifXMPSDK;

class OrvZTiffExifXMP : public OrvZTiffExifWithMakerNote {
 public:
  // The namespace URIs, as the XMP and RDF standards publish them.
  static constexpr const char* NS_XMP = "http://ns.adobe.com/xap/1.0/";
  static constexpr const char* NS_TIFF = "http://ns.adobe.com/tiff/1.0/";
  static constexpr const char* NS_EXIF = "http://ns.adobe.com/exif/1.0/";
  static constexpr const char* NS_AUX = "http://ns.adobe.com/exif/1.0/aux/";
  static constexpr const char* NS_RDF = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
  static constexpr const char* NS_X = "adobe:ns:meta/";
  // Leaf camera files keep their private properties (Flags) in a vendor namespace that no XMP
  // standard publishes; this is the URI under which this system asks for them. Only property
  // access uses it (the toolkit's, and the kept Leaf flags' fallback); the text scan matches the
  // "leaf:" prefix instead.
  static constexpr const char* NS_LEAF = "http://ns.leaf-camera.invalid/xmp/1.0/";
  // The packet id that the XMP packet wrapper fixes.
  static constexpr const char* PACKET_ID = "W5M0MpCehiHzreSzNTczkc9d";

  // Larger packets are refused by Read before anything is searched.
  static constexpr int32_t MAX_PACKET_BYTES = 1 << 20;
  // Room of the toolkit's serialisation buffer; a longer packet is refused by WritePacket.
  static constexpr uint32_t MAX_SERIALIZED_BYTES = 65536;

  // Empty document and texts; a toolkit object from CreateXmpToolkit (none without a factory).
  OrvZTiffExifXMP();
  // The other document's base, creator tool, create date and Leaf flags; not its lens. A toolkit
  // object of its own (the other's parsed packet is not shared).
  OrvZTiffExifXMP(const OrvZTiffExifXMP& other);
  OrvZTiffExifXMP& operator=(const OrvZTiffExifXMP&) = delete;
  // Deletes the toolkit object, then the texts and the base.
  ~OrvZTiffExifXMP() override;

  // ---- replaced operations of the document ----
  // A new copy-constructed XMP document; null when it cannot be allocated.
  OrvZTiffExif* Clone() const override;
  // Reads a whole XMP packet from the storage (see the comment at the top). 0, or -1 when no
  // regular-expression object can be made (the document is unchanged), the packet is larger than
  // MAX_PACKET_BYTES or cannot be read, the toolkit cannot parse it, or the text scan finds no
  // x:xmpmeta and rdf:RDF envelope (an empty main and Exif IFD made for the tags stay). On the text
  // scan a failing Make or Model store ends the scan with its status, and the result is the status
  // of storing FNumber.
  int16_t Read(OrvZStorage* storage) override;
  // An XMP document has no maker note of its own: 0, 0, and nothing written.
  int32_t FindMakerNoteIFD(const uint8_t* bytes, int32_t length) override;
  int32_t GetMakerNoteIFDOffset() override;
  int16_t WriteMakerNoteHeader(OrvZStorage* storage) override;

  // ===== The operation it adds =====
  // The other document's maker-note copy (CopyMakerNote), then its creator tool, create date and
  // Leaf flags; the lens is not copied. CopyMakerNote's status.
  virtual int16_t CopyFrom(const OrvZTiffExifXMP& other);

  // Read of the buffer's bytes (its used length) through a read-only memory storage.
  int16_t ReadFromBuffer(const OrvZBufferINT8U& buffer);
  // With an available toolkit: the toolkit's serialisation (with `options`) replaces `out`; a
  // failing toolkit, or a packet longer than MAX_SERIALIZED_BYTES, answers its failure (-1) and
  // leaves `out` unchanged. Without one: the minimal packet with the (escaped) lens is appended to
  // `out`, 0.
  int16_t WritePacket(OrvZString& out, uint32_t options);
  // WritePacket with options 0 into a byte buffer of exactly the text's length (freed for an empty
  // text): 0, the writer's status, or -1 when the buffer cannot be had.
  int16_t WritePacketToBuffer(OrvZBufferINT8U* buffer);

  // ---- property access: forwarded to an available toolkit, else -1 except where noted ----
  // Without a toolkit: xmp CreatorTool / CreateDate, Leaf Flags and aux Lens give the kept texts
  // (exact names); every other pair answers -1 and leaves `value` as it was.
  int16_t GetProperty(const OrvZString& schemaNamespace, const OrvZString& propertyName, OrvZString& value);
  // Without a toolkit: aux "Lens" or "lens" sets the lens text, 0.
  int16_t SetProperty(const OrvZString& schemaNamespace, const OrvZString& propertyName, const OrvZString& value);
  int16_t DeleteProperty(const OrvZString& schemaNamespace, const OrvZString& propertyName);
  int16_t GetArrayItem(const OrvZString& schemaNamespace, const OrvZString& arrayName, int32_t itemIndex,
                       OrvZString& value, uint32_t* options);
  int16_t AppendArrayItem(const OrvZString& schemaNamespace, const OrvZString& arrayName, int32_t arrayOptions,
                          OrvZString value, int32_t itemOptions);
  int16_t CatenateArrayItems(const OrvZString& schemaNamespace, const OrvZString& arrayName,
                             const OrvZString& separator, const OrvZString& quotes, int32_t options,
                             OrvZString& catenated);
  int16_t SeparateArrayItems(const OrvZString& schemaNamespace, const OrvZString& arrayName, int32_t options,
                             const OrvZString& catenated);
  int16_t GetStructField(const OrvZString& schemaNamespace, const OrvZString& structName,
                         const OrvZString& fieldNamespace, const OrvZString& fieldName, OrvZString& value,
                         uint32_t* options);
  int16_t SetStructField(const OrvZString& schemaNamespace, const OrvZString& structName,
                         const OrvZString& fieldNamespace, const OrvZString& fieldName, const OrvZString& value,
                         int32_t options);
  int16_t DeleteStructField(const OrvZString& schemaNamespace, const OrvZString& structName,
                            const OrvZString& fieldNamespace, const OrvZString& fieldName);

  // ---- tag writers of both roads ----
  // Each searches `text` from `position` with `pattern` and, on a match, stores one tag built from
  // the groups into Exif IFD 0 (SetExifTag's status); no match, or too few groups: 0.
  // ASCII: group 1 converted by ConvertXmpDate (an unconvertible date gives an empty text).
  int16_t SetDateTagFromXmp(OrvZRegex* regex, const char* pattern, const OrvZString& text, int32_t position,
                            uint16_t id);
  // RATIONAL: groups 1 and 2 as unsigned decimal numerator and denominator.
  int16_t SetRationalTagFromXmp(OrvZRegex* regex, const char* pattern, const OrvZString& text, int32_t position,
                                uint16_t id);
  // SRATIONAL: group 1 a signed decimal numerator, group 2 the denominator.
  int16_t SetSRationalTagFromXmp(OrvZRegex* regex, const char* pattern, const OrvZString& text, int32_t position,
                                 uint16_t id);
  // SHORT: the low 16 bits of group 1's decimal value.
  int16_t SetShortTagFromXmp(OrvZRegex* regex, const char* pattern, const OrvZString& text, int32_t position,
                             uint16_t id);
  // SHORT up to 65535, LONG above (an image dimension).
  int16_t SetDimensionTagFromXmp(OrvZRegex* regex, const char* pattern, const OrvZString& text, int32_t position,
                                 uint16_t id);

  // The Exif date-time form ("YYYY:MM:DD hh:mm:ss", blanks for the parts the XMP date lacks) of an
  // XMP date into `out`; the time zone is dropped, not applied. `out` is left as it is when the
  // text is no XMP date (or there is no regular-expression object). Always 0.
  static int16_t ConvertXmpDate(const OrvZString& xmpDate, OrvZString& out, OrvZRegex* regex);

  // ===== Members, in order =====
  OrvZString m_creatorTool;  // xmp:CreatorTool
  OrvZString m_createDate;   // xmp:CreateDate (as written on the text scan, converted on the toolkit road)
  OrvZString m_leafFlags;    // the Leaf Flags property
  OrvZString m_lens;         // aux:Lens
  OrvZTiffExifXMPSDK* m_pToolkit = nullptr;

 private:
  bool ToolkitAvailable();
  int16_t ReadWithToolkit(const OrvZString& packet, OrvZRegex* regex);
  int16_t ReadWithRegex(const OrvZString& packet, OrvZRegex* regex);
};
