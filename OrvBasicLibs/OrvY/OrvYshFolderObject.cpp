#include "OrvBasicLibs/OrvY/OrvYshFolderObject.h"

OrvYshFolderObject::OrvYshFolderObject(const OrvYshShellItemIDList& list) : m_list(list) {
  m_list.GetNativePath(m_path);
}

OrvYshFolderObject::~OrvYshFolderObject() = default;

bool OrvYshFolderObject::Supports(const IID& iid) const { return IsEqualGUID(iid, IID_IShellFolder); }
