#include "OrvBasicLibs/OrvY/OrvYPathSpecFileKind.h"

#include "OrvBasicLibs/OrvY/OrvYPathSpecFileTypeTable.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecUtil.h"

OrvYPathSpecFileKind::OrvYPathSpecFileKind() : m_strText("", OrvZString::WHOLE_TEXT, GetCodePage()) {}

OrvYPathSpecFileKind::OrvYPathSpecFileKind(const char* text)
    : m_strText(text != nullptr ? text : "", OrvZString::WHOLE_TEXT, GetCodePage()) {}

OrvYPathSpecFileKind::OrvYPathSpecFileKind(const OrvYPathSpecFileKind& other)
    : OrvYPathSpecUnicode(), OrvYPathSpecTypeDefine(), m_strText(other.m_strText), m_nCode(other.m_nCode) {}

OrvYPathSpecFileKind::~OrvYPathSpecFileKind() = default;

void OrvYPathSpecFileKind::Copy(const OrvYPathSpecFileKind& other) {
  if (&other == this) return;
  m_strText = other.m_strText;
  m_nCode = other.m_nCode;
}

bool OrvYPathSpecFileKind::IsEqual(const OrvYPathSpecFileKind& other) const {
  const OrvZString mine(m_strText);
  const OrvZString theirs(other.m_strText);
  return OrvYPathSpecUtil::CompareNoCase(mine.GetString(), theirs.GetString()) == 0;
}

bool OrvYPathSpecFileKind::IsNotEqual(const OrvYPathSpecFileKind& other) const { return !IsEqual(other); }

OrvZString& OrvYPathSpecFileKind::GetText(OrvZString& out, int32_t maxLength) const {
  OrvZString text(m_strText);
  if (maxLength >= 0) text = text.Left(maxLength);
  out = text.GetString();
  out.SetCodePage(GetCodePage());
  return out;
}

uint16_t OrvYPathSpecFileKind::AssignText(const char* text) { return SetText(text); }

uint16_t OrvYPathSpecFileKind::CopyTextTo(OrvZString& out) const {
  out = GetText();
  return STATUS_OK;
}

uint16_t OrvYPathSpecFileKind::SetText(const char* text) {
  m_strText = text;
  m_strText.SetCodePage(GetCodePage());
  m_nCode = FILETYPE_NONE;
  return STATUS_OK;
}

OrvZString OrvYPathSpecFileKind::GetText() const { return OrvZString(m_strText); }

uint16_t OrvYPathSpecFileKind::Clear() { return SetText(nullptr); }

void OrvYPathSpecFileKind::MakeUpper() { m_strText.MakeUpper(); }

void OrvYPathSpecFileKind::MakeLower() { m_strText.MakeLower(); }

int32_t OrvYPathSpecFileKind::GetFileType() const {
  const OrvZString text(m_strText);
  return LookUpFileType(text.GetString());
}

uint16_t OrvYPathSpecFileKind::SetCode(int32_t code) {
  m_nCode = code;
  return STATUS_OK;
}

int32_t OrvYPathSpecFileKind::GetCode() const { return m_nCode; }

int32_t OrvYPathSpecFileKind::LookUpFileType(const char* extension) {
  if (extension == nullptr || extension[0] == '\0') return FILETYPE_NO_EXTENSION;
  for (const OrvYPathSpecFileTypeEntry& entry : kOrvYPathSpecFileTypes) {
    if (OrvYPathSpecUtil::CompareNoCase(extension, entry.extension) == 0) return entry.fileType;
  }
  return FILETYPE_NONE;
}
