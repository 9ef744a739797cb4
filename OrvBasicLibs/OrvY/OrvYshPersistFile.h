// Wrapper of the persist-file interface (IPersistFile) of a shell link: what loads a link from a
// file. On this system the link is a symbolic link and loading reads it.
#pragma once

#include "OrvBasicLibs/OrvY/OrvYshBase.h"
#include "platform/WinTypes.h"

class OrvYPathSpecA;

class OrvYshPersistFile : public OrvYshBase {
 public:
  explicit OrvYshPersistFile(OrvYshUnknown* object);

  // The registry's factory for IID_IPersistFile.
  static OrvYshBase* CreateWrapper(OrvYshUnknown* object);

  // Loads the link at the path (the access mode has no meaning here); false for null, without an
  // object, or when the path is no symbolic link.
  bool Load(const WCHAR* path, DWORD mode);
  // Loads the link at the path of the item ID list the complete path holds; false when it holds
  // none or the list has no path.
  bool LoadFromIDList(const OrvYPathSpecA& holder, DWORD mode);
};
