#include "OrvBasicLibs/OrvY/OrvYThreadServiceWithWindowsShell.h"

#include "platform/Com.h"

OrvYThreadServiceWithWindowsShell::OrvYThreadServiceWithWindowsShell() = default;

OrvYThreadServiceWithWindowsShell::~OrvYThreadServiceWithWindowsShell() { Stop(); }

void OrvYThreadServiceWithWindowsShell::WorkerLoop(WorkerThread* worker) {
  const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (result == S_OK) OrvYThreadService::WorkerLoop(worker);
  CoUninitialize();
}
