// A complete file path: an absolute directory and a file name with its kind. The path type of the
// whole system: file lists, file data, cache entries, develop jobs and storages hold these.
//
// Set from a wide or byte text (made absolute against the current directory, "." and ".." resolved,
// then split at the last "/"), from a shell item ID list or from its stored form. Every text form
// is cached (stored form, native byte text, native wide text) and rebuilt only when empty or when
// the caller forces it; every setter of the directory, name, kind or list empties the caches,
// except the kind-code and extension-case operations. There is no fixed buffer and no length
// limit: a path of any length is set or refused as a whole.
//
// The stored form written to settings ("0" entry: the path in double quotes; "1" entry: the item ID
// list in hexadecimal, only while the path text came from that list) is shared with Windows; drive
// letters in it simply name relative folders here.
//
// It also carries what a directory listing found about the file (three times and the size), and
// the operations on the file it names (Parts of this class are in OrvYPathSpecAFiles.cpp,
// OrvYPathSpecASearch.cpp and OrvYPathSpecADirectory.cpp).
//
// No lock of its own; even two threads that only read one path may both rebuild a cache.
#pragma once

#include "OrvBasicLibs/OrvY/OrvYDateTime.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecBase.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecDirA.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecFile.h"
#include "OrvBasicLibs/OrvY/OrvZPathSpecA.h"
#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZCacheManKey.h"
#include "OrvBasicLibs/OrvZ/OrvZListTemplate.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"
#include "OrvBasicLibs/OrvZ/OrvZStDeleter.h"
#include "OrvBasicLibs/OrvZ/OrvZStDeleterEx.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "platform/CStringW.h"

#include <cstdint>

class OrvYPathSpecR;
class OrvYshShellItemIDList;
class OrvZStorage;

class OrvYPathSpecA : public OrvYPathSpecBase, public OrvZPathSpecA {
 public:
  OrvYPathSpecA();
  OrvYPathSpecA(const OrvYPathSpecA& other);
  // The path that names the directory itself (its last component becomes the file name).
  explicit OrvYPathSpecA(const OrvYPathSpecDirA& directory);
  OrvYPathSpecA(const OrvYPathSpecDirA& directory, const OrvYPathSpecFile& file);
  // The directory combined with the relative path's directory, and its file name.
  OrvYPathSpecA(const OrvYPathSpecDirA& directory, const OrvYPathSpecR& relative);
  OrvYPathSpecA& operator=(const OrvYPathSpecA& other) {
    Copy(other);
    return *this;
  }
  ~OrvYPathSpecA() override;

  // The virtual operations after those of the base, in this order.
  virtual void Copy(const OrvYPathSpecA& other);
  // True when neither is valid; else file names (kind case ignored) and directories equal.
  virtual bool IsEqual(const OrvYPathSpecA& other) const;
  virtual bool IsNotEqual(const OrvYPathSpecA& other) const;
  // Order for sorting: the directory and base name without regard to ASCII case, then the kind
  // (so "a.jpg" and "a.tif" differ), then the exact native path; 0 only for the same path text.
  virtual int32_t Compare(const OrvYPathSpecA& other) const;
  // A base name and a directory.
  virtual bool IsValid() const;
  // The file or directory exists (no length limit).
  virtual bool IsExist() const;
  // The native path shortened for display: the file name whole while it fits, the directory cut at
  // its front with "...".
  virtual OrvZString& GetText(OrvZString& out, int32_t maxLength) const;
  // Untagged: SetPath with the text. Tagged: the stored form (0, 0xFFFF, 0xFFFE or 0xFFFC; any
  // failure leaves the path empty).
  virtual uint16_t Deserialize(const char* text, bool tagged);
  virtual uint16_t Serialize(OrvZString& out, bool tagged) const;
  // Null: 0xFFFF.
  virtual uint16_t SetPathW(const WCHAR* path);
  // Holds an owned copy of the list and takes its path; a list without a path keeps the texts.
  virtual uint16_t SetItemIDList(const OrvYshShellItemIDList& list);
  // The main setter (see the class comment). 0, or 0xFFFF with the path as it was.
  virtual uint16_t SetPathW(const CStringW& path);
  // Null or empty clears; otherwise the bytes in the path's code page.
  virtual uint16_t SetPath(const char* path);
  // In the string's own code page; 0xFFFF for a string without one.
  virtual uint16_t SetPath(const OrvZString& path);
  // Renames the file to `target`, never replacing an existing one. 0, or 0xFFFF.
  virtual uint16_t MoveTo(const OrvYPathSpecA& target) const;
  // Empties directory, file name, caches and the held list (times and size stay).
  virtual void Clear();
  virtual uint16_t SetFileName(const char* fileName);
  virtual OrvZString& GetFileName(OrvZString& out) const;
  virtual OrvZString GetFileNameValue() const;
  virtual uint16_t SetNameString(const OrvZString& name);
  virtual uint16_t SetNameText(const char* name);
  // The base name, with `withDirectory` preceded by the directory's native text and "/".
  virtual OrvZString& GetFileNameString(OrvZString& out, bool withDirectory) const;
  virtual uint16_t SetFileKind(const OrvYPathSpecFileKind& kind);
  virtual OrvYPathSpecFileKind& GetFileKind(OrvYPathSpecFileKind& out) const;
  // The kind's stored code; the caches stay.
  virtual uint16_t SetFileTypeCode(int32_t code);
  virtual int32_t GetFileTypeCode() const;
  // The kind's letters in place; cached texts keep the old case until rebuilt with the force flag.
  virtual void MakeExtensionUpper();
  virtual void MakeExtensionLower();
  virtual bool IsDirectory() const;
  virtual bool GetAsDirectory(OrvYPathSpecDirA& out) const;
  virtual OrvYPathSpecFile& GetFile(OrvYPathSpecFile& out) const;
  virtual OrvYPathSpecDirA& GetDirectory(OrvYPathSpecDirA& out) const;
  // The cached native byte text, valid until the next change of the path.
  virtual const char* GetPathPtr() const;
  // A new storage for the file handed to `holder` (not opened yet): 0, or 0xFFFF when none can be
  // made (no storage factory installed, or the factory refused).
  virtual uint16_t OpenStorage(OrvZObjContainer<OrvZStorage>& holder) const;
  // The last-write time as 32-bit seconds since 1970 into `out`, or -1; answers `out`.
  virtual int32_t& GetModifyTime(int32_t& out) const;
  virtual int32_t GetDriveNumber() const;

  // OrvZPathSpecA: a storage from the installed factory, or null.
  OrvZStorage* NewStorageFile() const override;

  // ---- not virtual ----
  // The path in stored form (directory, "/", full file name) and in native wide form, cached per
  // follow-links flag.
  const OrvZString& GetPath(bool followLinks, bool force) const;
  const CStringW& GetPathW(bool followLinks, bool force) const;
  uint16_t SetExtension(const char* extension);
  int32_t GetFileType() const { return m_file.GetFileType(); }
  CStringW GetFileNameW() const;
  CStringW GetBaseNameW(bool withDirectory) const;
  OrvZString& GetExtension(OrvZString& out) const;
  const OrvYDateTime* GetLastWriteTime() const { return m_lastWriteTime.Get(); }
  const OrvYDateTime* GetCreationTime() const { return m_creationTime.Get(); }
  const OrvYDateTime* GetLastAccessTime() const { return m_lastAccessTime.Get(); }
  const uint64_t* GetSizeValues() const { return m_sizeValues.m_pData; }
  // What a listing found: the three times (each may be null) and the size.
  void SetFindData(const OrvYDateTime* creation, const OrvYDateTime* lastWrite, const OrvYDateTime* lastAccess,
                   uint64_t size);
  // The held list (not the caller's), or null.
  const OrvYshShellItemIDList* GetItemIDList() const { return m_itemIDList.Get(); }
  bool operator<(const OrvYPathSpecA& other) const;
  bool operator==(const OrvYPathSpecA& other) const { return IsEqual(other); }

  // File operations (OrvYPathSpecAFiles.cpp).
  // 1 read-only, 2 hidden, 4 system, 8 directory; 0 when nothing can be read.
  uint32_t GetAttributeFlags() const;
  // All bits set when the status cannot be read.
  uint64_t GetFileSize() const;
  // -1 for 2^31 bytes or more and when the status cannot be read.
  int32_t GetFileSize32() const;
  OrvZCacheManKey GetCacheManKey() const;
  // With `copy` a copy overwriting an existing target, else a move that refuses one. 0, or 0xFFFF.
  uint16_t CopyOrMoveTo(const OrvYPathSpecA& target, bool copy) const;
  // Moves the file and gives it its former times (mode 1) or the present (mode 2); `retry` tries a
  // failed move once more after 10 ms. 0, or -1 when the move failed.
  int32_t MoveToWithTimes(const OrvYPathSpecA& target, int32_t timeMode, bool retry) const;
  // Directory utilities (OrvYPathSpecADirectory.cpp).
  bool IsExistByStat() const;
  // Replaces the directory part; 0xFFFF for a directory that is not set.
  uint16_t SetDirectory(const OrvYPathSpecDirA& directory);
  void UpdateDirectoryFromItemIDList() const;
  // Listing (OrvYPathSpecASearch.cpp): the entries of the directory whose names begin with the
  // base name (with `withKind` the full name) and a dot; with `sameLength` only those whose own
  // base name is as long as the reference. 0 when the search found anything, else -1.
  int16_t SearchSameNameFiles(OrvZListTemplate<OrvYPathSpecA>& out, bool sameLength, bool withKind) const;

  void EmptyCaches() const;

  mutable OrvYPathSpecDirA m_dir;
  OrvYPathSpecFile m_file;
  mutable OrvZString m_strPathPtr;
  mutable OrvZString m_strPathLink;
  mutable OrvZString m_strPath;
  mutable CStringW m_wstrPathLink;
  mutable CStringW m_wstrPath;
  OrvZStDeleter<OrvYshShellItemIDList> m_itemIDList;
  uint8_t m_bItemIDListMatches = 0;
  OrvZStDeleterEx2<OrvYDateTime> m_creationTime;
  OrvZStDeleterEx2<OrvYDateTime> m_lastWriteTime;
  OrvZStDeleterEx2<OrvYDateTime> m_lastAccessTime;
  OrvZBuffer<uint64_t> m_sizeValues;
};
