#include "OrvBasicLibs/OrvY/OrvYshEnumObject.h"

#include "OrvBasicLibs/OrvY/OrvYshUnknown.h"
#include "platform/File.h"
#include "platform/FileFind.h"

OrvYshEnumObject::OrvYshEnumObject(const std::string& folder, DWORD flags) : m_folder(folder), m_flags(flags) {}

OrvYshEnumObject::~OrvYshEnumObject() {
  if (m_find != nullptr && m_find != INVALID_HANDLE_VALUE) FindClose(m_find);
}

bool OrvYshEnumObject::Supports(const IID& iid) const { return IsEqualGUID(iid, IID_IEnumIDList); }
