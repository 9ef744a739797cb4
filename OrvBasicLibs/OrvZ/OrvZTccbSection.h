// A group of tiled images on one paged block store (OrvZMemVirtual): the images' list, the store
// and the lock that serialises every block operation of its images. Copying and sharing blocks is
// only possible inside one section. Sections are made by the manager (OrvZTccbManager), which also
// deletes their stores.
//
// Names and paths are held at any length.
//
// Lock order: image, section, store; the image list has a lock of its own inside the section lock.
// A section must outlive the handles of its images: closing it deletes every image at once.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZListElement.h"
#include "OrvBasicLibs/OrvZ/OrvZListMT.h"
#include "OrvBasicLibs/OrvZ/OrvZRect.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"

#include <cstdint>
#include <string>

class OrvZFileFormat;
class OrvZMemVirtual;
class OrvZMemVirtualRemap;
class OrvZProgress;
class OrvZTccb;
class OrvZTccbRefTable;

class OrvZTccbSection : public OrvZListElement {
 public:
  using DecodeCallback = int16_t (*)(OrvZTccb* image, const void* payload, int32_t length, int32_t left, int32_t top,
                                     int32_t flag);
  using EncodeCallback = int16_t (*)(OrvZTccb* image, void** payload, int32_t* length, void* data);

  explicit OrvZTccbSection(OrvZMemVirtual* memory);
  ~OrvZTccbSection() override;
  OrvZTccbSection(const OrvZTccbSection&) = delete;
  OrvZTccbSection& operator=(const OrvZTccbSection&) = delete;

  virtual OrvZTccb* CreateTccbObject(int32_t creatorLine, const char* creatorFile);

  // ---- Images ----
  int32_t GetTccbCount();
  // The image at `index` (negative: the last one), or null.
  OrvZTccb* GetTccb(int32_t index);
  // A new image at `position` (negative: appended), or null.
  OrvZTccb* NewTccb(int32_t bytesPerPixel, const void* pattern, int32_t patternLength, int32_t position,
                    int32_t creatorLine, const char* creatorFile, int32_t fillHandle);
  // Deletes an image of this section (later, when handles of it are still held).
  int16_t DeleteTccb(OrvZTccb* image);
  int16_t Close();
  void SetCallbacks(DecodeCallback decode, EncodeCallback encode);
  bool CallTccbCallbacks();

  // ---- Copies and de-duplication ----
  OrvZTccb* DupTccb(OrvZTccb* source, int32_t position, int32_t creatorLine, const char* creatorFile);
  OrvZTccb* DupTccbRect(const _ORVZRECT& rect, OrvZTccb* source, bool clearMargins, int32_t position,
                        int32_t creatorLine, const char* creatorFile);
  int16_t Optimize(OrvZTccb* first, OrvZTccb* second, const _ORVZRECT* rect, bool collect, bool includePagedOut,
                   const _ORVZRECT* placement, OrvZMemVirtualRemap* remap);

  // ---- The store ----
  int16_t ReserveBlocks(int32_t blocks);
  int32_t WriteBackBlocks(int32_t count);
  int32_t PreloadBlocks(int32_t count);
  int16_t MaintenanceVMFile();
  bool HasVirtualMemory();
  OrvZMemVirtual* GetVirtualMemory() const { return m_pMemory; }

  void* LockBlockRead(int32_t handle);
  void* LockBlockWrite(int32_t handle, bool noCopy);
  int16_t ReleaseBlockWrite(int32_t* handle, void* data, bool modified);
  int16_t ReleaseBlock(int32_t handle);
  int32_t AddBlockRef(int32_t handle);
  int16_t FreeBlock(int32_t handle);
  int32_t GetBlockSize();

  // ---- Tiled-image records (OrvZTccbSectionRecord.cpp) ----
  // A record is a 48-byte header (version 1, bytes per pixel, block width and height, fill
  // encoding, header size, stored rectangle as left, top, width, height, pixel encoding, offset of
  // the pixel data), the fill block and the pixels of the valid rectangle, written at the
  // container's position inside an open chunk. Pixel kinds: 0 raw lines, 1 packed lines, 2 colour
  // payload of the encode callback (allocated with platform::HeapAllocate; freed here) and packed
  // alpha lines, any other kind packed blocks that refer back to equal blocks written before (the
  // reference table; null: one table for this record). 0, 1 when the progress cancelled, or the
  // first failure; -10402 for kind 2 without 4-byte pixels, -1 for kind 2 without encode callback.
  int16_t WriteTccb(OrvZTccb* image, OrvZFileFormat* container, int32_t pixelKind, OrvZProgress* progress,
                    void* encodeData, OrvZTccbRefTable* table);
  // The image's fill block, packed or as raw bytes.
  int16_t WriteFillBlock(OrvZTccb* image, OrvZFileFormat* container, bool packed);
  // int32 n and the n bytes of `length` / 4 packed four-byte units.
  int16_t WritePackedBlock(OrvZFileFormat* container, const void* data, int32_t length);
  // Reads the record at the container's position into a new image inserted at `position`
  // (negative: appended). The image is built before it is inserted, so a refused record (any
  // damage, a block size other than this section's in block mode, a reference that does not point
  // back inside the container, a cancel) leaves nothing behind: null, and the table loses the
  // pairs this record added.
  OrvZTccb* ReadTccb(OrvZFileFormat* container, uint8_t flushMode, int32_t position, int32_t creatorLine,
                     const char* creatorFile, OrvZProgress* progress, OrvZTccbRefTable* table);
  // The pixel encoding and rectangle (left, top, right, bottom) of the record at the position,
  // which is kept; the version is not checked.
  int16_t PeekTccbHeader(OrvZFileFormat* container, int32_t* pixelEncoding, _ORVZRECT* rect);
  // A record of an image held only in encoded form: 4-byte pixels, 32 x 32 blocks, a packed zero
  // fill, and (width and height non-zero) the payload and an empty alpha section.
  int16_t WriteEncodedTccb(OrvZFileFormat* container, int32_t pixelKind, const void* payload, int32_t payloadLength,
                           int32_t width, int32_t height);
  // The record of the first image chunk (kind 1) of a tiled-image file; null without one.
  OrvZTccb* ReadTccbFile(const char* path, uint8_t flushMode, int32_t position, int32_t creatorLine,
                         const char* creatorFile, OrvZProgress* progress);
  // A tiled-image file at `path` (replaced when it exists): a thumbnail chunk (kind 256) holding
  // the valid rectangle fitted into 200 x 200 as packed lines, then the image chunk (kind 1) with
  // the record of `pixelKind` (see WriteTccb). 0, 1 when the progress cancelled, or the first
  // failure (the thumbnail needs 4-byte pixels: -10402); on any failure the file is removed.
  int16_t WriteTccbFile(OrvZTccb* image, const char* path, int32_t pixelKind, OrvZProgress* progress, void* encodeData);
  // The rectangle of that record: -10708 for another version, -10707 without an image chunk.
  int16_t ReadTccbFileRect(const char* path, _ORVZRECT* rect);

  const std::string& GetName() const { return m_name; }
  const std::string& GetTcsPath() const { return m_tcsPath; }

  OrvZListMT m_images;
  bool m_bHasFile = false;
  std::string m_name;
  OrvZSemaphoreX m_lock;
  DecodeCallback m_pDecode = nullptr;
  EncodeCallback m_pEncode = nullptr;
  std::string m_tcsPath;
  int32_t m_lPeakBlocks = 0;
  bool m_bMaintainAfterDelete = false;

 private:
  // Puts a new image into the list at `position`; false (image not inserted) when out of range.
  bool Insert(OrvZTccb* image, int32_t position);
  // Deletes an image that is in no list any more, or marks it for its last handle.
  void Destroy(OrvZTccb* image, bool force);

  OrvZMemVirtual* m_pMemory;
};
