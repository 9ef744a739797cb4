#include "platform/GuardedCopy.h"

#include <csetjmp>
#include <csignal>
#include <cstring>
#include <mutex>

namespace platform {
namespace {

// volatile: the stores around the copy must happen although memcpy itself never reads them.
thread_local sigjmp_buf* volatile t_guard = nullptr;
struct sigaction g_previous {};

void OnBusError(int signal, siginfo_t* info, void* context) {
  if (t_guard != nullptr) {
    sigjmp_buf* guard = t_guard;
    t_guard = nullptr;
    siglongjmp(*guard, 1);
  }
  // Not a guarded copy: hand the fault to whoever handled it before us.
  if ((g_previous.sa_flags & SA_SIGINFO) != 0 && g_previous.sa_sigaction != nullptr) {
    g_previous.sa_sigaction(signal, info, context);
    return;
  }
  if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN && g_previous.sa_handler != nullptr) {
    g_previous.sa_handler(signal);
    return;
  }
  // Returning re-runs the faulting access, which now ends the process as it would have without us.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(SIGBUS, &fallback, nullptr);
}

void InstallHandler() {
  struct sigaction action {};
  action.sa_sigaction = OnBusError;
  sigemptyset(&action.sa_mask);
  // SA_NODEFER: leaving the handler by siglongjmp must not leave SIGBUS blocked, and this way the
  // copy needs no signal-mask system call.
  action.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK;
  sigaction(SIGBUS, &action, &g_previous);
}

}  // namespace

DWORD GuardedMemCopy(void* destination, const void* source, size_t bytes) {
  if (bytes == 0) return 0;
  static std::once_flag installed;
  std::call_once(installed, InstallHandler);

  sigjmp_buf guard;
  sigjmp_buf* volatile outer = t_guard;
  if (sigsetjmp(guard, 0) != 0) {
    t_guard = outer;
    return EXCEPTION_IN_PAGE_ERROR;
  }
  t_guard = &guard;
  std::memcpy(destination, source, bytes);
  t_guard = outer;
  return 0;
}

}  // namespace platform
