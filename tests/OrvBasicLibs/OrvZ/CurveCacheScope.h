// Switches the process-wide curve cache on for one test (as the application's start-up does) and
// leaves it off and empty afterwards, so tests of one program do not see each other's curves.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZCnvPolyLineCache.h"

#include <cstdint>

namespace orvtest {

inline void EmptyCurveCache() {
  while (CurveCache().DelBottom(false) == 0) {
  }
}

class CurveCacheScope {
 public:
  explicit CurveCacheScope(int32_t limit = 128) {
    EmptyCurveCache();
    SetCurveCacheLimit(limit);
  }
  ~CurveCacheScope() {
    SetCurveCacheLimit(0);
    EmptyCurveCache();
  }
  CurveCacheScope(const CurveCacheScope&) = delete;
  CurveCacheScope& operator=(const CurveCacheScope&) = delete;
};

}  // namespace orvtest
