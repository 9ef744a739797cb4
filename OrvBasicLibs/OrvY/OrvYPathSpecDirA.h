// An absolute directory: the directory part of every complete path, the element of folder lists
// and the base of the application's folder classes. Known by its text, by a shell item ID list, or
// by both.
//
// The stored text uses "/" with exactly one trailing "/" ("/home/ann/Pictures/", the root "/"); a
// text in the marked form of the own encoding is kept as it is. Every derived form is cached and
// rebuilt only when empty or when the caller forces it, so a cache may outlive a change of the file
// system; every setter empties all caches first. A directory known only by a list takes its text
// from the list at the first GetPath.
//
// On this system the native form (GetPathW, GetPathText) is the stored text without its trailing
// "/", the root staying "/"; there are no drive letters (GetDriveNumber is -1).
//
// No lock of its own: one directory object is used by one thread at a time; copies are independent
// (an item ID list is copied, never shared).
#pragma once

#include "OrvBasicLibs/OrvY/OrvYPathSpecString.h"
#include "OrvBasicLibs/OrvZ/OrvZStDeleter.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "platform/CStringW.h"

#include <cstdint>

class OrvYPathSpecA;
class OrvYPathSpecDirR;
class OrvYPathSpecFile;
class OrvYPathSpecFolder;
class OrvYPathSpecR;
class OrvYshShellItemIDList;

class OrvYPathSpecDirA : public OrvYPathSpecString {
 public:
  OrvYPathSpecDirA();
  // Code page and stored text of the source, empty caches, an owned copy of its item ID list.
  OrvYPathSpecDirA(const OrvYPathSpecDirA& other);
  OrvYPathSpecDirA& operator=(const OrvYPathSpecDirA& other) {
    CopyFrom(other);
    return *this;
  }
  ~OrvYPathSpecDirA() override;

  // Replaced operations of the base.
  // True when neither is set; otherwise the stored texts compared as path texts.
  bool IsEqual(const OrvYPathSpecString& other) const override;
  // Text or item ID list.
  bool IsSet() const override;
  // The native form shortened for display: "..." and the last bytes when longer than `maxLength`
  // (3 or more); the empty text for 0 to 2; everything for a negative maximum.
  OrvZString& GetText(OrvZString& out, int32_t maxLength) const override;
  // Restores the directory from its tagged text form; 0, or 0xFFFF with the directory empty.
  uint16_t SetText(const char* text) override;
  // Writes the tagged text form: entry "0" with the stored text in double quotes, and entry "1"
  // with the item ID list in hexadecimal when one is held. 0.
  uint16_t CopyTextTo(OrvZString& out) const override;

  // The virtual operations of the class, in this order.
  // Caches emptied, code page and stored text, an owned copy of the other's list (or none).
  virtual void CopyFrom(const OrvYPathSpecDirA& other);
  virtual bool IsNotSameDirectory(const OrvYPathSpecDirA& other) const;
  // Neither set: true; one set: false; both with a list: the lists; else the path texts.
  virtual bool IsSameDirectory(const OrvYPathSpecDirA& other) const;
  // -1: no path of this system has a drive letter.
  virtual int32_t GetDriveNumber() const;
  // Converted into the directory's code page, then SetPath; 0xFFFF when it cannot be written there.
  virtual uint16_t SetPathW(const CStringW& path);
  // Holds an owned copy of `list`; the stored text is emptied unless `keepText`. 0.
  virtual uint16_t SetItemIDList(const OrvYshShellItemIDList& list, bool keepText);
  // The bytes taken as being in the directory's code page.
  virtual uint16_t SetPath(const char* path);
  // A marked text of the own encoding (or a text in the directory's code page) through wide text;
  // the decoder's failure leaves everything as it was.
  virtual uint16_t SetPathEncoded(const char* path);
  virtual uint16_t SetPathEncodedText(const char* path);
  // Empties text, caches and item ID list.
  virtual void Clear();
  virtual OrvYPathSpecA operator+(const OrvYPathSpecR& relative) const;
  virtual OrvYPathSpecA operator+(const OrvYPathSpecFile& file) const;
  virtual OrvYPathSpecDirA operator+(const OrvYPathSpecDirR& relative) const;
  // 1 when `base` is this directory (`out` untouched), 0 when `base` is a proper ancestor (`out`
  // set to the path between, "b/c/"), -1 otherwise.
  virtual int32_t GetRelativeDir(const OrvYPathSpecDirA& base, OrvYPathSpecDirR& out) const;
  // The last component as a folder name.
  virtual OrvYPathSpecFolder GetFolder() const;
  // The cached native byte text (own encoding when OrvYPathSpecUtil::s_bEncodedCache is set).
  virtual const char* GetPathText() const;
  // The cached byte text in stored form.
  virtual const char* GetPathTextSlash() const;
  // The directory and its missing parents created; true when it exists afterwards.
  virtual bool CreateDirectoryTree() const;
  // True when it was empty and could be removed.
  virtual bool RemoveIfEmpty() const;
  // True when nothing but "." and ".." is found (also for a directory that cannot be read).
  virtual bool IsEmpty() const;

  // ---- not virtual ----
  // The main setter: converted into the directory's code page when in another; an empty text
  // clears everything (the list too); otherwise the text is stored and a held list stays. 0.
  uint16_t SetPath(const OrvZString& path);
  // The current directory; 0xFFFF when it cannot be read.
  uint16_t SetCurrentDirectory();
  // Cached path texts in stored form without a trailing "/" (the root "/"), and in native wide
  // form, built under the follow-links flag (for a list that names a link: its target).
  const OrvZString& GetPath(bool followLinks, bool force) const;
  const CStringW& GetPathW(bool followLinks, bool force) const;
  // The held list (not the caller's); with `create`, made from the path when none is held and the
  // directory exists.
  OrvYshShellItemIDList* GetItemIDList(bool create) const;
  CStringW GetDisplayName() const;
  CStringW GetAddressText() const;
  // The last component (name and kind) into `out`; answers `out`.
  OrvZString& GetName(OrvZString& out) const;
  OrvYPathSpecDirA GetParent() const;
  // The directory read as a complete path whose file name is its last component.
  OrvYPathSpecA ToPathSpecA() const;
  // This directory becomes this + `relative`; a held list is dropped. Answers this directory.
  OrvYPathSpecDirA& AppendRelative(const OrvYPathSpecDirR& relative);
  bool IsExist() const;
  // Deletes through the shell: the directory with `withDirectory`, else its contents; into the
  // Trash unless `permanent`. 0, 1002 (the user stopped it) or 0xFFFF.
  uint16_t DeleteByShell(bool& permanent, bool& withDirectory) const;
  // True when DeleteByShell answered 0.
  bool Delete(bool& permanent, bool& withDirectory) const;
  // The writability probe: 0, or the first failing step (-1 to -9).
  int16_t CheckWritable() const;
  // Bytes available to the user on the directory's file system, -1 on failure.
  int64_t GetFreeSpace() const;

  void EmptyCaches() const;

  mutable OrvZString m_strPathText;
  mutable OrvZString m_strPathSlash;
  mutable OrvZString m_strPathLink;
  mutable OrvZString m_strPath;
  mutable CStringW m_wstrPathLink;
  mutable CStringW m_wstrPath;
  mutable OrvZStDeleter<OrvYshShellItemIDList> m_itemIDList;
};
