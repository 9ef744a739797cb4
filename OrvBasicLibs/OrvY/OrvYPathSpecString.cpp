#include "OrvBasicLibs/OrvY/OrvYPathSpecString.h"

#include "OrvBasicLibs/OrvY/OrvYPathSpecUtil.h"

OrvYPathSpecString::OrvYPathSpecString() : m_strText("", OrvZString::WHOLE_TEXT, GetCodePage()) {}

OrvYPathSpecString::OrvYPathSpecString(const OrvYPathSpecString& other)
    : OrvYPathSpecBase(other), m_strText(other.m_strText) {
  if (!other.m_strText.codePageSet) m_strText.SetCodePage(GetCodePage());
}

OrvYPathSpecString::~OrvYPathSpecString() = default;

void OrvYPathSpecString::Copy(const OrvYPathSpecString& other) {
  if (&other == this) return;
  CopyValues(other);
  m_strText = other.m_strText;
}

bool OrvYPathSpecString::IsEqual(const OrvYPathSpecString& other) const {
  if (OrvYPathSpecUtil::s_bByteCompare != 0) return OrvYPathSpecUtil::IsSamePathText(m_strText, other.m_strText);
  const OrvZString mine(m_strText);
  const OrvZString theirs(other.m_strText);
  return OrvYPathSpecUtil::CompareNoCase(mine.GetString(), theirs.GetString()) == 0;
}

bool OrvYPathSpecString::IsNotEqual(const OrvYPathSpecString& other) const { return !IsEqual(other); }

bool OrvYPathSpecString::IsSet() const { return !m_strText.IsEmpty(); }

OrvZString& OrvYPathSpecString::GetText(OrvZString& out, int32_t maxLength) const {
  OrvZString text = OrvYPathSpecUtil::ToNativeForm(m_strText);
  if (maxLength >= 0) text = text.Left(maxLength);
  out = text.GetString();
  out.SetCodePage(GetCodePage());
  return out;
}

uint16_t OrvYPathSpecString::SetText(const char* text) {
  m_strText = text;
  return STATUS_OK;
}

uint16_t OrvYPathSpecString::CopyTextTo(OrvZString& out) const {
  out = m_strText;
  return STATUS_OK;
}

CStringW OrvYPathSpecString::GetTextW(int32_t maxLength) const {
  OrvZString text;
  GetText(text, maxLength);
  CStringW wide;
  if (!OrvYPathSpecUtil::ToWide(OrvZString(text).GetString(), GetCodePage(), wide)) return CStringW();
  return wide;
}
