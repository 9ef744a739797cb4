#include "OrvBasicLibs/OrvZ/OrvZPixelCopyFastAccess.h"

int16_t OrvZPixelCopyMgr::OrvZPixelCopyFastAccess::Compare(const OrvZPixelCopyFastAccess& other) const {
  return m_Key == other.m_Key && m_bPresent == other.m_bPresent ? 0 : -1;
}
