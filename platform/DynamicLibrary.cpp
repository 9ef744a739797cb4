#include "platform/DynamicLibrary.h"

#include "platform/LastError.h"
#include "platform/NativePath.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Loads per handle, so that a module that is not (or no longer) loaded is refused instead of being
// handed to the dynamic loader, for which that is undefined.
std::mutex g_mutex;
std::unordered_map<void*, int32_t> g_loads;

std::string ProgramFolder() {
  std::vector<char> path(PATH_MAX + 1);
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (n <= 0) return ".";
  const std::string full(path.data(), static_cast<size_t>(n));
  const size_t slash = full.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : full.substr(0, slash);
}

bool EndsWithDll(const std::string& name) {
  if (name.size() <= 4) return false;
  const std::string tail = name.substr(name.size() - 4);
  return tail[0] == '.' && (tail[1] | 0x20) == 'd' && (tail[2] | 0x20) == 'l' && (tail[3] | 0x20) == 'l';
}

// The Linux path of a library named the Windows way.
std::string LinuxLibraryPath(const std::string& native) {
  const size_t slash = native.rfind('/');
  std::string folder = slash == std::string::npos ? ProgramFolder() : native.substr(0, slash);
  std::string name = slash == std::string::npos ? native : native.substr(slash + 1);
  if (EndsWithDll(name)) name = "lib" + name.substr(0, name.size() - 4) + ".so";
  if (folder.empty() || folder.back() != '/') folder.push_back('/');
  return folder + name;
}

bool IsLoaded(void* handle) { return handle != nullptr && g_loads.count(handle) != 0; }

}  // namespace

HMODULE LoadLibraryW(const WCHAR* fileName) {
  if (fileName == nullptr || fileName[0] == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::string native;
  if (!platform::WideToNativePath(fileName, native)) return nullptr;  // the reason is set
  const std::string path = LinuxLibraryPath(native);

  // A name that ends in "/" names no file.
  struct stat info {};
  if (path.back() == '/' || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  std::lock_guard<std::mutex> guard(g_mutex);
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    SetLastError(ERROR_BAD_EXE_FORMAT);
    return nullptr;
  }
  ++g_loads[handle];
  return reinterpret_cast<HMODULE>(handle);
}

FARPROC GetProcAddress(HMODULE module, const char* procName) {
  void* handle = reinterpret_cast<void*>(module);
  std::lock_guard<std::mutex> guard(g_mutex);
  if (procName == nullptr || !IsLoaded(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  dlerror();
  void* address = dlsym(handle, procName);
  // dlsym also searches the libraries this one depends on; only its own exports count.
  link_map* own = nullptr;
  link_map* found = nullptr;
  Dl_info where{};
  if (address == nullptr || dlinfo(handle, RTLD_DI_LINKMAP, &own) != 0 ||
      dladdr1(address, &where, reinterpret_cast<void**>(&found), RTLD_DL_LINKMAP) == 0 || found != own) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(address);
}

BOOL FreeLibrary(HMODULE module) {
  void* handle = reinterpret_cast<void*>(module);
  std::lock_guard<std::mutex> guard(g_mutex);
  if (!IsLoaded(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (--g_loads[handle] == 0) g_loads.erase(handle);
  dlclose(handle);
  return TRUE;
}
