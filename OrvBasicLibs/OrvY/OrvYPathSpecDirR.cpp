#include "OrvBasicLibs/OrvY/OrvYPathSpecDirR.h"

#include "OrvBasicLibs/OrvY/OrvYPathSpecFile.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecR.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecUtil.h"

OrvYPathSpecDirR::OrvYPathSpecDirR() = default;

OrvYPathSpecDirR::OrvYPathSpecDirR(const OrvYPathSpecDirR& other) = default;

OrvYPathSpecDirR::~OrvYPathSpecDirR() = default;

uint16_t OrvYPathSpecDirR::SetText(const char* text) { return SetPath(text); }

uint16_t OrvYPathSpecDirR::SetPathW(CStringW path) {
  OrvZString converted;
  if (!OrvYPathSpecUtil::FromWide(path.GetString(), GetCodePage(), converted)) return STATUS_FAILED;
  return SetPath(converted);
}

uint16_t OrvYPathSpecDirR::SetPath(const OrvZString& path) {
  const OrvZString copy(path);
  return SetPath(copy.GetString());
}

uint16_t OrvYPathSpecDirR::SetPath(const char* path) {
  OrvYPathSpecUtil::StoreDirectoryText(m_strText, path);
  return STATUS_OK;
}

OrvYPathSpecR OrvYPathSpecDirR::operator+(const OrvYPathSpecFile& file) const {
  OrvYPathSpecR result;
  result.m_dir.Copy(*this);
  result.m_file.CopyFile(file);
  return result;
}

OrvYPathSpecDirR OrvYPathSpecDirR::operator+(const OrvYPathSpecString& other) const {
  OrvZString text(m_strText);
  text += OrvZString(other.m_strText).GetString();
  OrvYPathSpecDirR result;
  result.SetPath(text.GetString());
  return result;
}
