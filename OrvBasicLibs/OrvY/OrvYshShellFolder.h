// Wrapper of a shell folder (IShellFolder): on this system a directory, reached through its item
// ID list. Lists given to it are relative to the folder; the root folder (NewDesktop) takes
// absolute lists. Attributes, names, find data and enumeration come from the file system (see
// OrvYshShellItemIDList.h).
#pragma once

#include "OrvBasicLibs/OrvY/OrvYshBase.h"
#include "platform/CStringW.h"
#include "platform/FileFind.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <string>

class OrvYshFolderObject;
class OrvYshShellEnumIDList;
class OrvYshShellItemIDList;

class OrvYshShellFolder : public OrvYshBase {
 public:
  // Takes over one reference of a folder object.
  explicit OrvYshShellFolder(OrvYshUnknown* object);

  // The root folder ("/"); null when memory is short.
  static OrvYshShellFolder* NewDesktop();
  // A second wrapper sharing this folder object; null without one.
  OrvYshShellFolder* Duplicate();
  // The sub-folder a relative list names; null when it is no directory.
  OrvYshShellFolder* BindToFolder(const OrvYshShellItemIDList& relative);
  // The order of two relative lists, item by item (a list that is the start of the other first):
  // negative, 0 or positive; 0 also when either has no path.
  int32_t CompareIDs(const OrvYshShellItemIDList& first, const OrvYshShellItemIDList& second);
  // `*mask` keeps the attributes of the item that it asks for; false when the list has no path.
  bool GetAttributesOf(const OrvYshShellItemIDList& relative, uint32_t* mask);
  // SHGDN_FORPARSING or SHGDN_FORADDRESSBAR: the full path (with SHGDN_INFOLDER the name alone);
  // otherwise the item's name ("/" for the root). Empty when the list has no path.
  CStringW GetDisplayNameOf(const OrvYshShellItemIDList& relative, DWORD flags);
  // An enumeration of the folder's children (SHCONTF_ flags); null when the folder is no directory.
  OrvYshShellEnumIDList* EnumObjects(DWORD flags, HWND owner);
  // SHDID_FS_DIRECTORY or SHDID_FS_FILE of an existing item (needs shell version 4.70).
  bool GetDescriptionID(const OrvYshShellItemIDList& relative, DWORD* id);
  // The item's attributes, times, size and name (needs shell version 4.70).
  bool GetFindData(const OrvYshShellItemIDList& relative, WIN32_FIND_DATAW* data);
  // The list of an existing item named by a path: absolute on the root folder, relative to this
  // folder otherwise; null when nothing exists there.
  OrvYshShellItemIDList* ParseDisplayName(const WCHAR* name, HWND owner);
  // Renames the item to `name` (one component, not replacing another item); the new relative
  // list, or null.
  OrvYshShellItemIDList* SetNameOf(const OrvYshShellItemIDList& relative, const WCHAR* name, DWORD flags, HWND owner);

  // The SFGAO_ attributes of the item at an absolute native path. SFGAO_HASSUBFOLDER costs a look
  // into the folder and is found only when asked for.
  static uint32_t AttributesOfPath(const std::string& path, bool withSubFolders);

 private:
  OrvYshFolderObject* Folder() const;
  // The native path of this folder followed by a relative list.
  bool PathOf(const OrvYshShellItemIDList& relative, std::string& path) const;
};
