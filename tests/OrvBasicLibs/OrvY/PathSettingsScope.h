// The process-wide path switches as the application sets them at start-up (UTF-8 default code page,
// byte-wise comparison, no encoded path cache), for the life of the object; the previous values
// come back at its end. Path tests hold one in their fixture.
#pragma once

#include "OrvBasicLibs/OrvY/OrvYPathSpecUnicode.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecUtil.h"

#include <cstdint>

namespace orvy_test {

class PathSettingsScope {
 public:
  PathSettingsScope()
      : m_codePage(OrvYPathSpecUnicode::s_nDefaultCodePage),
        m_byteCompare(OrvYPathSpecUtil::s_bByteCompare),
        m_encodedCache(OrvYPathSpecUtil::s_bEncodedCache) {
    OrvYPathSpecUnicode::s_nDefaultCodePage = 65001;
    OrvYPathSpecUtil::s_bByteCompare = 1;
    OrvYPathSpecUtil::s_bEncodedCache = 0;
  }
  ~PathSettingsScope() {
    OrvYPathSpecUnicode::s_nDefaultCodePage = m_codePage;
    OrvYPathSpecUtil::s_bByteCompare = m_byteCompare;
    OrvYPathSpecUtil::s_bEncodedCache = m_encodedCache;
  }
  PathSettingsScope(const PathSettingsScope&) = delete;
  PathSettingsScope& operator=(const PathSettingsScope&) = delete;

 private:
  decltype(OrvYPathSpecUnicode::s_nDefaultCodePage) m_codePage;
  decltype(OrvYPathSpecUtil::s_bByteCompare) m_byteCompare;
  decltype(OrvYPathSpecUtil::s_bEncodedCache) m_encodedCache;
};

}  // namespace orvy_test
