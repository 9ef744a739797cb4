// The stand-in of a shell enumeration object: a running listing of one directory with the
// enumeration flags (folders, non-folders, hidden items). Held by OrvYshShellEnumIDList.
#pragma once

#include "OrvBasicLibs/OrvY/OrvYshUnknown.h"
#include "platform/WinTypes.h"

#include <string>

class OrvYshEnumObject : public OrvYshUnknown {
 public:
  OrvYshEnumObject(const std::string& folder, DWORD flags);

  std::string m_folder;       // native path of the listed directory
  DWORD m_flags;              // SHCONTF_ flags
  HANDLE m_find = nullptr;    // the running listing; null before the first item
  bool m_started = false;     // the listing was started (and may have ended)
  bool m_reportedSkip = false;  // a name that is no path component was logged

 protected:
  ~OrvYshEnumObject() override;
  bool Supports(const IID& iid) const override;
};
