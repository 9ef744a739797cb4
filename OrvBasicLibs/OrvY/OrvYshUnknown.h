// What stands for a shell COM object on this system. There is no shell namespace or COM here: the
// wrappers of the shell's interfaces (OrvYsh*) hold objects of this kind instead, each answering
// for the file system behind an item ID list (folders as directories, enumerations over
// directory listings, links as symbolic links). An object keeps a reference count, starts with one
// reference for its maker, and answers QueryInterface for the identifiers it stands for.
#pragma once

#include "platform/Guid.h"

#include <atomic>
#include <cstdint>

inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IShellFolder = {0x000214E6, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IEnumIDList = {0x000214F2, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IShellLinkW = {0x000214F9, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IPersistFile = {0x0000010B, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

class OrvYshUnknown {
 public:
  OrvYshUnknown() = default;
  OrvYshUnknown(const OrvYshUnknown&) = delete;
  OrvYshUnknown& operator=(const OrvYshUnknown&) = delete;

  // The new count.
  uint32_t AddRef();
  // The new count; the object is deleted at 0.
  uint32_t Release();
  // This object with one more reference when it stands for `iid`, else null.
  OrvYshUnknown* QueryInterface(const IID& iid);

 protected:
  virtual ~OrvYshUnknown();
  // Whether the object stands for `iid` (every object stands for IID_IUnknown).
  virtual bool Supports(const IID& iid) const = 0;

 private:
  std::atomic<uint32_t> m_refs{1};
};
