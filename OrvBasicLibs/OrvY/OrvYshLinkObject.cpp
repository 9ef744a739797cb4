#include "OrvBasicLibs/OrvY/OrvYshLinkObject.h"

#include "OrvBasicLibs/OrvZ/OrvZGetFullPathNameUTF8.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "platform/SymbolicLink.h"

OrvYshLinkObject::~OrvYshLinkObject() = default;

bool OrvYshLinkObject::Supports(const IID& iid) const {
  return IsEqualGUID(iid, IID_IShellLinkW) || IsEqualGUID(iid, IID_IPersistFile);
}

bool OrvYshLinkObject::Load(const std::string& linkPath) {
  m_loaded = false;
  m_target.clear();
  std::string target;
  if (linkPath.empty() || linkPath[0] != '/' || !platform::ReadSymbolicLink(linkPath, target)) return false;
  if (target[0] != '/') target = linkPath.substr(0, linkPath.rfind('/') + 1) + target;
  OrvZString full;
  if (OrvZGetFullPathNameUTF8(OrvZString(target.c_str()), &full) == 0) return false;
  m_target = full.GetString();
  while (m_target.size() > 1 && m_target.back() == '/') m_target.pop_back();
  m_loaded = true;
  return true;
}
