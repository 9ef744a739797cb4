#include "platform/Com.h"

namespace {
thread_local int t_initCount = 0;
}

HRESULT CoInitializeEx(void* /*reserved*/, DWORD /*coInit*/) { return t_initCount++ == 0 ? S_OK : S_FALSE; }

void CoUninitialize() {
  if (t_initCount > 0) --t_initCount;
}

namespace platform {
int ComInitCount() { return t_initCount; }
}  // namespace platform
