#include "OrvBasicLibs/OrvZ/OrvZMemCopy.h"

#include "OrvBasicLibs/OrvZ/OrvZMemException.h"
#include "platform/GuardedCopy.h"

void OrvZMemCopy(void* destination, const void* source, int32_t count) {
  if (count <= 0) return;
  const DWORD code = platform::GuardedMemCopy(destination, source, static_cast<size_t>(count));
  if (code == EXCEPTION_IN_PAGE_ERROR) throw OrvZMemException(code);
}
