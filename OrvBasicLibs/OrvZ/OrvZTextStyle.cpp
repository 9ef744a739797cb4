#include "OrvBasicLibs/OrvZ/OrvZTextStyle.h"

OrvZTextStyle::OrvZTextStyle(const OrvZTextStyle& source) { CopyFrom(source); }

OrvZTextStyle& OrvZTextStyle::operator=(const OrvZTextStyle& source) {
  if (this != &source) CopyFrom(source);
  return *this;
}

OrvZTextStyle::~OrvZTextStyle() = default;

void OrvZTextStyle::CopyFrom(const OrvZTextStyle& source) {
  // Through a copy, so that the two names' locks are never held together.
  const OrvZString name(source.m_strFaceName);
  m_strFaceName = name.GetString();
  m_lSize = source.m_lSize;
  m_ulFlags = source.m_ulFlags;
  m_sColorR = source.m_sColorR;
  m_sColorG = source.m_sColorG;
  m_sColorB = source.m_sColorB;
  m_sEffectColorR = source.m_sEffectColorR;
  m_sEffectColorG = source.m_sEffectColorG;
  m_sEffectColorB = source.m_sEffectColorB;
}
