#include "OrvBasicLibs/OrvZ/OrvZColorProfileCacheElement.h"

OrvZCacheMan<OrvZColorProfileCacheElement>& ColorProfileCache() {
  static OrvZCacheMan<OrvZColorProfileCacheElement> cache;
  return cache;
}
