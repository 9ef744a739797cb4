// Wrapper of a shell link (IShellLinkW): on this system a symbolic link. A link is loaded from its
// path (through the persist-file interface, as on Windows) and then tells its target.
#pragma once

#include "OrvBasicLibs/OrvY/OrvYshBase.h"
#include "platform/CStringW.h"
#include "platform/WinTypes.h"

#include <cstdint>

class OrvYPathSpecA;
class OrvYshShellItemIDList;

class OrvYshShellLink : public OrvYshBase {
 public:
  // A new, unloaded link.
  OrvYshShellLink();
  explicit OrvYshShellLink(OrvYshUnknown* object);

  // The registry's factory for IID_IShellLinkW, and its registration (once per process).
  static OrvYshBase* CreateWrapper(OrvYshUnknown* object);
  static void RegisterWrapper();

  // The target's item ID list; null when no link is loaded.
  OrvYshShellItemIDList* GetIDList();
  // The target's absolute path; empty when no link is loaded.
  CStringW GetPath();
  // The target into `buffer` (emptied first); false when no link is loaded or it does not fit.
  bool GetPathToBuffer(WCHAR* buffer, int32_t capacity);
  // Loads the link at `path` / at the path of the list the complete path holds.
  bool Load(const WCHAR* path, DWORD mode);
  bool LoadFromIDList(const OrvYPathSpecA& holder, DWORD mode);
  // True when the loaded link's target exists (no user interface is ever shown; the time-out has
  // nothing to wait for).
  bool Resolve(uint32_t timeout, DWORD flags, HWND owner);
};
