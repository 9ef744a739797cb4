// The stand-in of a shell folder object: the directory an item ID list names (the root for the
// empty list). Held by OrvYshShellFolder, which does the folder's work on it.
#pragma once

#include "OrvBasicLibs/OrvY/OrvYshShellItemIDList.h"
#include "OrvBasicLibs/OrvY/OrvYshUnknown.h"

#include <string>

class OrvYshFolderObject : public OrvYshUnknown {
 public:
  // `list` must have a path (the caller checked).
  explicit OrvYshFolderObject(const OrvYshShellItemIDList& list);

  OrvYshShellItemIDList m_list;  // absolute
  std::string m_path;            // its native path

 protected:
  ~OrvYshFolderObject() override;
  bool Supports(const IID& iid) const override;
};
