#include "OrvBasicLibs/OrvY/OrvYPathSpecR.h"

#include "OrvBasicLibs/OrvY/OrvYPathSpecUtil.h"

#include <string>

OrvYPathSpecR::OrvYPathSpecR() = default;

OrvYPathSpecR::OrvYPathSpecR(const OrvYPathSpecR& other)
    : OrvYPathSpecBase(other), m_dir(other.m_dir), m_file(other.m_file) {}

OrvYPathSpecR::~OrvYPathSpecR() = default;

void OrvYPathSpecR::Copy(const OrvYPathSpecR& other) {
  if (&other == this) return;
  CopyValues(other);
  m_dir.SetPath(other.m_dir.GetStoredText());
  m_file.CopyFile(other.m_file);
}

bool OrvYPathSpecR::IsEqual(const OrvYPathSpecR& other) const {
  return m_dir.IsEqual(other.m_dir) && m_file.IsEqualFile(other.m_file);
}

bool OrvYPathSpecR::IsSet() const { return m_file.IsSet(); }

OrvZString& OrvYPathSpecR::GetText(OrvZString& out, int32_t maxLength) const {
  OrvZString file;
  OrvZString directory;
  if (maxLength < 0) {
    m_file.GetText(file, -1);
    m_dir.GetText(directory, -1);
  } else {
    m_file.GetText(file, maxLength);
    const int32_t room = maxLength - file.GetLength() - 1;
    if (room > 0) m_dir.GetText(directory, room);
  }
  OrvZString result(directory);
  if (!result.IsEmpty()) result += '/';
  result += OrvZString(file).GetString();
  out = result;
  return out;
}

uint16_t OrvYPathSpecR::SetText(const char* text) { return SetPath(text); }

uint16_t OrvYPathSpecR::CopyTextTo(OrvZString& out) const {
  OrvZString text = m_dir.GetStoredText();
  text += m_file.GetName().GetString();
  out = text;
  return STATUS_OK;
}

uint16_t OrvYPathSpecR::SetPathW(CStringW path) {
  OrvZString converted;
  if (!OrvYPathSpecUtil::FromWide(path.GetString(), GetCodePage(), converted)) return STATUS_FAILED;
  return SetPath(converted.GetString());
}

uint16_t OrvYPathSpecR::SetPath(const char* path) {
  const std::string text = path != nullptr ? path : "";
  const int32_t slash = OrvYPathSpecUtil::FindLastSlash(text.c_str());
  if (slash < 0) {
    const uint16_t status = m_file.SetFileName(OrvZString(text.c_str(), OrvZString::WHOLE_TEXT, GetCodePage()));
    if (status != STATUS_OK) return status;
    return m_dir.SetPath(static_cast<const char*>(nullptr));
  }
  const uint16_t status =
      m_file.SetFileName(OrvZString(text.c_str() + slash + 1, OrvZString::WHOLE_TEXT, GetCodePage()));
  if (status != STATUS_OK) return status;
  return m_dir.SetPath(text.substr(0, static_cast<size_t>(slash) + 1).c_str());
}

OrvYPathSpecFile OrvYPathSpecR::GetFile() const { return m_file; }

OrvYPathSpecDirR OrvYPathSpecR::GetDir() const { return m_dir; }
