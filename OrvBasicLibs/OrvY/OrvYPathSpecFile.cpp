#include "OrvBasicLibs/OrvY/OrvYPathSpecFile.h"

#include "OrvBasicLibs/OrvY/OrvYPathSpecDirR.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecUtil.h"

#include <string>

OrvYPathSpecFile::OrvYPathSpecFile() = default;

OrvYPathSpecFile::OrvYPathSpecFile(const OrvZString& fileName) { SetFileName(fileName); }

OrvYPathSpecFile::OrvYPathSpecFile(const char* fileName) { SetFileName(fileName); }

OrvYPathSpecFile::OrvYPathSpecFile(const CStringW& fileName) {
  OrvZString converted;
  if (OrvYPathSpecUtil::FromWide(fileName.GetString(), GetCodePage(), converted)) SetFileName(converted);
}

OrvYPathSpecFile::OrvYPathSpecFile(const OrvYPathSpecFile& other) : OrvYPathSpecString(other), m_kind(other.m_kind) {}

OrvYPathSpecFile::~OrvYPathSpecFile() = default;

OrvZString& OrvYPathSpecFile::GetText(OrvZString& out, int32_t maxLength) const {
  OrvZString kind;
  m_kind.GetText(kind, maxLength);
  const int32_t kindLength = kind.GetLength();
  OrvZString base;
  if (maxLength > 0 && maxLength - kindLength < 1) {
    out = kind;
    return out;
  }
  OrvYPathSpecString::GetText(base, maxLength > 0 ? maxLength - kindLength : maxLength);
  base += kind;
  out = base;
  return out;
}

uint16_t OrvYPathSpecFile::SetText(const char* text) { return SetFileName(text); }

uint16_t OrvYPathSpecFile::CopyTextTo(OrvZString& out) const {
  out = GetName();
  return STATUS_OK;
}

void OrvYPathSpecFile::CopyFile(const OrvYPathSpecFile& other) {
  if (&other == this) return;
  OrvYPathSpecString::Copy(other);
  m_kind.Copy(other.m_kind);
}

bool OrvYPathSpecFile::IsEqualFile(const OrvYPathSpecFile& other) const {
  return OrvYPathSpecString::IsEqual(other) && m_kind.IsEqual(other.m_kind);
}

uint16_t OrvYPathSpecFile::SetFileName(const OrvZString& fileName) {
  const OrvZString copy(fileName);
  const std::string text = copy.GetString();
  const int32_t dot = OrvYPathSpecUtil::FindLastDot(text.c_str());
  if (dot < 0) {
    const uint16_t status = SetNameString(copy);
    if (status == STATUS_OK) ClearKind();
    return status;
  }
  OrvYPathSpecFileKind kind(text.c_str() + dot);
  uint16_t status = SetKind(kind);
  if (status == STATUS_OK) status = SetNameString(copy.Left(dot));
  return status;
}

uint16_t OrvYPathSpecFile::SetFileName(const char* fileName) {
  return SetFileName(OrvZString(fileName != nullptr ? fileName : "", OrvZString::WHOLE_TEXT, GetCodePage()));
}

uint16_t OrvYPathSpecFile::SetNameString(const OrvZString& name) {
  const OrvZString copy(name);
  if (copy.IsEmpty()) {
    m_strText = "";
  } else if (copy.GetCodePage() == GetCodePage()) {
    m_strText = copy.GetString();
  } else {
    int16_t error = 0;
    const OrvZString converted = copy.ConvertCodePage(GetCodePage(), copy.GetCodePage(), &error);
    m_strText = converted.GetString();
  }
  m_strText.SetCodePage(GetCodePage());
  return STATUS_OK;
}

uint16_t OrvYPathSpecFile::SetNameText(const char* name) {
  m_strText = name;
  m_strText.SetCodePage(GetCodePage());
  return STATUS_OK;
}

OrvZString OrvYPathSpecFile::GetName() const {
  OrvZString name(m_strText);
  const OrvZString kind(m_kind.m_strText);
  if (kind.IsEmpty()) return name;
  if (kind.GetCodePage() == name.GetCodePage()) {
    name += kind.GetString();
  } else {
    int16_t error = 0;
    name += kind.ConvertCodePage(name.GetCodePage(), kind.GetCodePage(), &error).GetString();
  }
  return name;
}

OrvZString OrvYPathSpecFile::GetBaseName() const { return GetStoredText(); }

uint16_t OrvYPathSpecFile::SetKind(const OrvYPathSpecFileKind& kind) {
  m_kind.Copy(kind);
  return STATUS_OK;
}

OrvYPathSpecFileKind OrvYPathSpecFile::GetKind() const { return m_kind; }

uint16_t OrvYPathSpecFile::SetFileTypeCode(int32_t code) { return m_kind.SetCode(code); }

int32_t OrvYPathSpecFile::GetFileTypeCode() const { return m_kind.GetCode(); }

uint16_t OrvYPathSpecFile::Clear() {
  OrvYPathSpecString::SetText(nullptr);
  return ClearKind();
}

uint16_t OrvYPathSpecFile::ClearKind() { return m_kind.Clear(); }

void OrvYPathSpecFile::MakeExtensionUpper() { m_kind.MakeUpper(); }

void OrvYPathSpecFile::MakeExtensionLower() { m_kind.MakeLower(); }

OrvYPathSpecDirR OrvYPathSpecFile::ToRelativeDirectory() const {
  OrvYPathSpecDirR directory;
  const OrvZString base = GetBaseName();
  directory.SetPath(base.GetString());
  return directory;
}
