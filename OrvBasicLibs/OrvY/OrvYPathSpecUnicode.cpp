#include "OrvBasicLibs/OrvY/OrvYPathSpecUnicode.h"

int32_t OrvYPathSpecUnicode::s_nDefaultCodePage = OrvZStringTypeDefine::CODEPAGE_SYSTEM;

OrvYPathSpecUnicode::OrvYPathSpecUnicode() : m_nCodePage(s_nDefaultCodePage), m_bCodePageSet(false) {}

OrvYPathSpecUnicode::~OrvYPathSpecUnicode() = default;

void OrvYPathSpecUnicode::CopyValues(const OrvYPathSpecUnicode& other) {
  m_nCodePage = other.m_nCodePage;
  m_bCodePageSet = other.m_bCodePageSet;
}

int32_t OrvYPathSpecUnicode::GetCodePage() const {
  if (!m_bCodePageSet) {
    m_nCodePage = s_nDefaultCodePage;
    m_bCodePageSet = true;
  }
  return m_nCodePage;
}
