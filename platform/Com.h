// COM apartment set-up. The program uses no COM objects on Linux, so initialising COM creates
// nothing; what is kept is the per-thread bookkeeping that callers test: the first initialisation
// of a thread answers S_OK, every further one S_FALSE (and must be matched by CoUninitialize as
// well), and CoUninitialize undoes one initialisation.
#pragma once

#include "platform/WinTypes.h"

inline constexpr DWORD COINIT_MULTITHREADED = 0x0;
inline constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;

HRESULT CoInitializeEx(void* reserved, DWORD coInit);
void CoUninitialize();

namespace platform {
// Initialisations of the calling thread not yet undone.
int ComInitCount();
}  // namespace platform
