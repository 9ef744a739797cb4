#include "OrvBasicLibs/OrvY/OrvYPathSpecFolder.h"

OrvYPathSpecFolder::OrvYPathSpecFolder() = default;

OrvYPathSpecFolder::OrvYPathSpecFolder(const OrvYPathSpecFolder& other) = default;

OrvYPathSpecFolder::~OrvYPathSpecFolder() = default;

uint16_t OrvYPathSpecFolder::SetFolderName(const OrvZString& name) {
  const OrvZString copy(name);
  return SetFolderName(copy.GetString());
}

uint16_t OrvYPathSpecFolder::SetFolderName(const char* name) {
  m_strText = name;
  return STATUS_OK;
}
