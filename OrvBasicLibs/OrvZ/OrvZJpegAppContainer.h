// The application segments (APP0 to APP15) of one JPEG stream as raw payloads, grouped by APP
// number and kept in the order they were added. It is the exchange format between the JPEG decoder
// (which keeps the segments it meets), the engine's JPEG output (which fills a fresh container
// from an image's metadata document) and the JPEG encoder (which writes every segment of each APP
// number in list order).
//
// A payload is the bytes of a marker segment after its two length bytes, identifier included. The
// length field of a segment is 16-bit and counts itself, so a payload holds at most 65531 bytes;
// every operation that adds one refuses anything longer before changing a list (SetExif reports
// -102 after emptying APP1, so that callers shrink the Exif data and try again). The container
// knows the payloads it builds (Exif, XMP, ICC profile chunks, multi-picture index, Photoshop
// resources) only by their identifier prefixes; all others are opaque bytes.
//
// Shared object (OrvZObjContents); one container is filled and read by one thread at a time.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBufferTypes.h"
#include "OrvBasicLibs/OrvZ/OrvZList.h"
#include "OrvBasicLibs/OrvZ/OrvZListElement.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"

#include <cstdint>

class OrvZTiffExif;

class OrvZJpegAppContainer : public OrvZObjContents {
 public:
  static constexpr int32_t APP_COUNT = 16;
  // The largest payload a segment carries (65535 minus the two length bytes, minus two more that
  // writers keep free).
  static constexpr int32_t MAX_PAYLOAD = 65531;
  // The largest TIFF stream SetExif takes (MAX_PAYLOAD minus "Exif" and its two zero bytes).
  static constexpr int32_t MAX_EXIF_STREAM = 65525;
  static constexpr int16_t STATUS_EXIF_TOO_LONG = -102;

  OrvZJpegAppContainer() = default;
  ~OrvZJpegAppContainer() override;
  OrvZJpegAppContainer(const OrvZJpegAppContainer&) = delete;
  OrvZJpegAppContainer& operator=(const OrvZJpegAppContainer&) = delete;

  // ---- segment access ----
  // A new, empty segment at the end of list `app` for the caller to fill; its index in *position.
  // None for an APP number outside 0-15 or without memory.
  OrvZBufferINT8U* AddSegment(int32_t app, int32_t* position);
  // position -1 empties the list (0, or -1 for a bad APP number); otherwise -3 for a bad APP number,
  // -2 for a bad position, else the segment is removed (later ones move down) and 0 returned.
  int16_t RemoveSegment(int32_t app, int32_t position);
  // Number of segments of list `app`; -1 for a bad APP number.
  int32_t GetSegmentCount(int32_t app);
  // Copies segment `position` into `buffer`: 0; 1 for a position outside the list; -1 for a bad
  // APP number, a missing segment or a stored payload too long to be written.
  int16_t GetSegment(int32_t app, OrvZBufferINT8U* buffer, int32_t position);
  // Appends `header` (may be none) followed by `length` bytes of `data`. No data empties the list
  // (0); -1 for a bad APP number, a payload too long or no memory (nothing added).
  int16_t AddSegmentData(int32_t app, const uint8_t* data, int32_t length, const OrvZBufferINT8U* header);

  // ---- payload builders (each appends; callers start from an empty container) ----
  // APP1 "Exif" segment of a TIFF stream; no data empties APP1 (0); a stream above 65525 bytes
  // empties APP1 and answers -102.
  int16_t SetExif(const uint8_t* data, int32_t length);
  // APP1 XMP segment; an empty packet empties APP1 (0); -1 when the payload would be too long.
  int16_t SetXmp(const OrvZBufferINT8U* packet);
  // The ICC profile as numbered APP2 chunks of at most 65517 bytes; no data empties APP2 (0). A
  // profile needing more than 255 chunks cannot be numbered and is refused (-1, APP2 unchanged);
  // a chunk that cannot be added empties APP2 (-1), so a profile is never left half written.
  int16_t SetIccProfileData(const uint8_t* data, int32_t length);
  int16_t SetIccProfile(OrvZTiffExif* document);
  // APP2 "MPF" segment holding the TIFF stream of a copy of the document.
  int16_t SetMpf(OrvZTiffExif* document);
  // APP1 Exif segment of a copy of the document without tag 700, then an APP1 XMP segment of that
  // tag's bytes when it had any.
  int16_t SetExifAndXmp(OrvZTiffExif* document);
  // APP13 Photoshop resources carrying the document's IPTC record as resource 1028.
  int16_t SetPhotoshopResources(OrvZTiffExif* document);

 private:
  // One segment payload in a list.
  class Segment : public OrvZListElement {
   public:
    OrvZBufferINT8U m_payload;
  };

  static bool IsValidApp(int32_t app) { return app >= 0 && app < APP_COUNT; }
  static int32_t PayloadLength(const OrvZBufferINT8U& payload) {
    return payload.m_pData != nullptr ? payload.UsedOrCount() : 0;
  }
  Segment* SegmentAt(int32_t app, int32_t position);
  // Appends one segment of `prefix` followed by `data`; removes it again when it cannot be filled.
  int16_t AppendPayload(int32_t app, const uint8_t* prefix, int32_t prefixLength, const uint8_t* data, int32_t length);

  OrvZList m_lists[APP_COUNT];
};
