// Owner of one shell item ID list, the form in which the path model and the folder tree name
// places of the shell namespace.
//
// Layout (as the shell's): a sequence of items, each beginning with a 16-bit little-endian byte
// count that includes the two count bytes, ended by a 16-bit zero. Sizes count the terminator. The
// empty list (the terminator alone) names the root of the namespace; a null list holds no block.
// Blocks come from the shell allocator (OrvYshMalloc) zero-filled.
//
// On this system the namespace is the file system and lists are path-backed: each item holds one
// component of an absolute path as UTF-8 bytes ("/home/ann" is the items "home" and "ann"; the
// empty list is "/"). Parent, last item, append, count, hexadecimal text and cache key work on the
// bytes as on Windows. Attributes, names and enumeration come from the file system: folders are
// directories, links are symbolic links, hidden items are dot-names. A list whose items are not
// path components (one read from data stored on Windows) names nothing here: it has no path and
// no attributes. A list of a path that no longer exists keeps the attributes of a file-system
// file, as a Windows list keeps what it knew of its item.
// What has no meaning here: type names (empty), system icon indexes (0), shell libraries (a list
// has its path or none), virtual folders (none exist; every folder is a directory).
//
// Every new list and wrapper an operation answers is the caller's. An object is used by one thread
// at a time.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZCacheManKey.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "platform/CStringW.h"
#include "platform/ShellTypes.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <string>

class OrvYshShellEnumIDList;
class OrvYshShellFolder;

class OrvYshShellItemIDList {
 public:
  struct AdoptTag {};

  // A null list.
  OrvYshShellItemIDList();
  // A copy of a raw list (null: a null list).
  explicit OrvYshShellItemIDList(const uint8_t* raw);
  // Takes a block of the shell allocator; null gives the empty list.
  OrvYshShellItemIDList(uint8_t* raw, AdoptTag);
  // From the hexadecimal text form: the empty list unless the text has an even length above 2 and
  // decodes to a well-formed list.
  explicit OrvYshShellItemIDList(const OrvZString& hexText);
  OrvYshShellItemIDList(const OrvYshShellItemIDList& other);
  // Allocates the other's size and copies its bytes (a null other gives a null list).
  OrvYshShellItemIDList& operator=(const OrvYshShellItemIDList& other);
  // Ends the enumeration, frees the list.
  virtual ~OrvYshShellItemIDList();

  // A special folder (CSIDL_DESKTOP: the root, the empty list); null when it has no place here.
  static OrvYshShellItemIDList* NewSpecialFolder(int32_t csidl, HWND owner);
  // The list of an existing file or folder named by a full path; null for null or when nothing
  // exists there.
  static OrvYshShellItemIDList* FromDisplayName(const WCHAR* name, HWND owner);
  // The list of an absolute native path whether it exists or not; null for a path that is not
  // absolute.
  static OrvYshShellItemIDList* FromNativePath(const std::string& path);

  // Both null: true; one null: false; both empty: true; one empty: false; else the item bytes equal.
  bool IsEqual(const OrvYshShellItemIDList& other) const;
  // 0 when either is null or both are empty, else the order of the items (negative, 0, positive).
  int32_t Compare(const OrvYshShellItemIDList& other) const;
  // Appends the other's items (nothing on a null list or for an other of no size); the old list
  // stays when memory is short.
  void Append(const OrvYshShellItemIDList& other);
  // The first item as a new one-item list, leaving the rest here; null for a null or empty list.
  OrvYshShellItemIDList* DetachFirst();

  // The virtual operations, in this order.
  // Ends the enumeration and copies the raw list; false for null or when memory is short.
  virtual bool SetIDList(const uint8_t* raw);
  virtual const uint8_t* GetIDList() const;
  // All items but the last (a one-item list gives the empty list); null for null or empty.
  virtual OrvYshShellItemIDList* GetParent() const;
  // The parent found through the path (which must exist).
  virtual OrvYshShellItemIDList* GetParentByPath() const;
  // The last item as a one-item list (the empty list for the empty list); null for null.
  virtual OrvYshShellItemIDList* GetLastItem() const;
  // The outermost file-system folder of the first unbroken run of them from here upwards.
  virtual OrvYshShellItemIDList* GetFileSystemTop() const;
  virtual bool GetDescriptionID(DWORD* id) const;
  virtual int32_t GetCount() const;
  virtual uint32_t GetSize() const;
  // The path in `codePage` (65530: the own encoding); a link's target with `followLinks`. Empty
  // when the list has no path. No length limit.
  virtual OrvZString GetPathZ(int32_t codePage, bool followLinks) const;
  // The path (empty without one); with `preferDisplayName` the display name instead unless that is
  // the path's own last component.
  virtual CStringW GetPathW(bool preferDisplayName) const;
  // The target of the link the list names, in `codePage`; empty when it is no link (unless forced)
  // or has no target.
  virtual OrvZString GetLinkTargetZ(int32_t codePage, bool force) const;
  // The path in the own encoding (code page 65530), marked or not.
  virtual OrvZString GetPathEncoded(bool marked) const;
  // The last component ("/" for the root); empty without a path.
  virtual CStringW GetDisplayName() const;
  // Always empty: the system keeps no type names.
  virtual CStringW GetTypeName() const;
  // SFGAO_ bits; 0 without a path.
  virtual uint32_t GetAttributes() const;
  // `*mask` keeps the attributes it asks for; false for null or without a path.
  virtual bool GetAttributesOf(uint32_t* mask) const;
  // Always 0: there is no system image list.
  virtual int32_t GetSysIconIndex(UINT flags) const;
  virtual bool HasSubFolder() const;
  virtual bool IsFileSystem() const;
  virtual bool IsFileSystemFolder() const;
  virtual bool IsFileSystemFile() const;
  virtual bool IsFileSystemLink() const;
  // The list of an existing link's target; null otherwise.
  virtual OrvYshShellItemIDList* ResolveLink() const;
  // The folder object of the list (the root for an empty or null list).
  virtual OrvYshShellFolder* GetFolder() const;
  virtual OrvYshShellFolder* GetParentFolder() const;
  // 2 upper-case hexadecimal digits per byte, terminator included; empty for null. Code page 65001.
  virtual OrvZString ToHexText() const;
  // Every byte (terminator included) mixed in as one unsigned 16-bit value.
  virtual OrvZCacheManKey GetCacheKey() const;
  // Starts enumerating the children (SHCONTF_ flags); false when the list is no folder.
  virtual bool StartEnum(DWORD flags, HWND owner);
  // The next child: one item (relative) or this list with it appended; null at the end, which also
  // ends the enumeration.
  virtual OrvYshShellItemIDList* NextChild(bool relative);
  virtual void EndEnum();
  // GetPath into a buffer of MAX_PATH characters.
  virtual bool GetPathSimple(WCHAR* buffer) const;
  // The path into `buffer` (emptied first); false without a path or when it does not fit with its
  // terminator.
  virtual bool GetPath(WCHAR* buffer, int32_t capacity) const;
  // Replaces the list by a zero-filled block of `size` bytes (0: null); answers the block.
  virtual uint8_t* Allocate(uint32_t size);
  virtual void Free();
  // Attributes, display name, type name and icon as asked by `flags`; false for null or without a
  // path.
  virtual bool GetFileInfo(SHFILEINFOW* info, UINT flags) const;
  // 0 for null, else 2 plus every item's count.
  static uint32_t SizeOf(const uint8_t* raw);
  // 0 for null or empty, else 2 plus the counts of all items but the last.
  static uint32_t ParentSizeOf(const uint8_t* raw);

  // The native path of a raw list: the items joined by "/" ("/" for the empty list); false for
  // null or an item that is no path component.
  static bool NativePathOf(const uint8_t* raw, std::string& path);
  bool GetNativePath(std::string& path) const { return NativePathOf(m_pList, path); }

 private:
  uint8_t* m_pList = nullptr;
  OrvYshShellEnumIDList* m_pEnum = nullptr;
};
