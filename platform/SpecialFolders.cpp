#include "platform/SpecialFolders.h"

#include "platform/FileError.h"
#include "platform/NativePath.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

namespace {

// An environment value that names an absolute path, without trailing separators.
bool AbsoluteFromEnvironment(const char* name, std::string& path) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return false;
  path = value;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return true;
}

}  // namespace

namespace platform {

bool GetSpecialFolderPath(int csidl, std::string& path) {
  std::string home;
  const bool haveHome = AbsoluteFromEnvironment("HOME", home);
  if (csidl == CSIDL_LOCAL_APPDATA) {
    if (AbsoluteFromEnvironment("XDG_DATA_HOME", path)) return true;
    if (!haveHome) return false;
    path = (home == "/" ? "" : home) + "/.local/share";
    return true;
  }
  if (csidl == CSIDL_PERSONAL) {
    if (!haveHome) return false;
    const std::string documents = (home == "/" ? "" : home) + "/Documents";
    struct stat status;
    path = stat(documents.c_str(), &status) == 0 && S_ISDIR(status.st_mode) ? documents : home;
    return true;
  }
  return false;
}

}  // namespace platform

DWORD GetTempPathW(DWORD bufferLength, WCHAR* buffer) {
  std::string path;
  if (!AbsoluteFromEnvironment("TMPDIR", path)) path = "/tmp";
  if (path != "/") path += "/";
  const std::u16string wide = platform::NativeToWidePath(path.data(), path.size());
  if (wide.size() + 1 > bufferLength || buffer == nullptr) return static_cast<DWORD>(wide.size() + 1);
  std::memcpy(buffer, wide.c_str(), (wide.size() + 1) * sizeof(WCHAR));
  return static_cast<DWORD>(wide.size());
}
