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

class OrvZMemVirtual;
class OrvZMemVirtualRemap;
class OrvZTccb;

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
