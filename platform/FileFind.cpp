#include "platform/FileFind.h"

#include "platform/FileAttributes.h"
#include "platform/FileError.h"
#include "platform/NativePath.h"
#include "platform/WildcardMatch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

struct Search {
  DIR* directory = nullptr;  // null for a pattern without wildcards (its one entry was reported)
  std::string pattern;       // the last component
};

constexpr uintptr_t kFirstHandle = 0x4F000000u;

std::mutex& TableMutex() {
  static std::mutex mutex;
  return mutex;
}

std::unordered_map<uintptr_t, Search>& Table() {
  static auto* table = new std::unordered_map<uintptr_t, Search>();
  return *table;
}

uintptr_t g_nextHandle = kFirstHandle;

bool HasWildcards(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

void Describe(int directoryFd, const char* name, unsigned char type, WIN32_FIND_DATAW& data) {
  std::memset(&data, 0, sizeof(data));
  struct stat status;
  bool known = false;
  bool isLink = type == DT_LNK;
  struct stat own;
  if (fstatat(directoryFd, name, &own, AT_SYMLINK_NOFOLLOW) == 0) {
    isLink = S_ISLNK(own.st_mode);
    status = own;
    known = true;
    if (isLink && fstatat(directoryFd, name, &own, 0) == 0) status = own;
  }
  if (known) {
    data.dwFileAttributes = platform::FileAttributesFromStatus(status, name, isLink);
    platform::FileTimesOf(directoryFd, name, isLink && !S_ISLNK(status.st_mode) ? 0 : AT_SYMLINK_NOFOLLOW,
                          &data.ftCreationTime, &data.ftLastAccessTime, &data.ftLastWriteTime);
    if (!S_ISDIR(status.st_mode)) {
      const auto size = static_cast<uint64_t>(status.st_size);
      data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
      data.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
    }
  } else {
    struct stat fake {};
    fake.st_mode = (type == DT_DIR ? S_IFDIR : S_IFREG) | S_IWUSR;
    data.dwFileAttributes = platform::FileAttributesFromStatus(fake, name, isLink);
  }
  const std::u16string wide = platform::NativeToWidePath(name, std::strlen(name));
  const size_t units = wide.size() < MAX_PATH - 1 ? wide.size() : MAX_PATH - 1;
  std::memcpy(data.cFileName, wide.data(), units * sizeof(WCHAR));
  data.cFileName[units] = 0;
}

// The next matching entry of an open search: 1 found, 0 at the end, -1 on a read error (errno).
int NextEntry(Search& search, WIN32_FIND_DATAW& data) {
  if (search.directory == nullptr) return 0;
  for (;;) {
    errno = 0;
    const struct dirent* entry = readdir(search.directory);
    if (entry == nullptr) return errno == 0 ? 0 : -1;
    if (!platform::WildcardMatch(search.pattern.c_str(), entry->d_name)) continue;
    Describe(dirfd(search.directory), entry->d_name, entry->d_type, data);
    return 1;
  }
}

HANDLE Register(Search&& search) {
  std::lock_guard<std::mutex> guard(TableMutex());
  const uintptr_t value = g_nextHandle++;
  Table()[value] = std::move(search);
  return reinterpret_cast<HANDLE>(value);
}

}  // namespace

HANDLE FindFirstFileW(const WCHAR* fileName, WIN32_FIND_DATAW* findData) {
  std::string native;
  if (findData == nullptr || !platform::WideToNativePath(fileName, native)) {
    if (findData == nullptr) SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const size_t slash = native.rfind('/');
  const std::string directory = slash == std::string::npos ? std::string(".")
                                : slash == 0                 ? std::string("/")
                                                             : native.substr(0, slash);
  Search search;
  search.pattern = slash == std::string::npos ? native : native.substr(slash + 1);
  if (search.pattern.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) {
    SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : platform::ErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  if (!HasWildcards(search.pattern)) {
    struct stat status;
    const bool found = fstatat(dirfd(dir), search.pattern.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
    if (found) Describe(dirfd(dir), search.pattern.c_str(), DT_UNKNOWN, *findData);
    closedir(dir);
    if (!found) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return INVALID_HANDLE_VALUE;
    }
    return Register(std::move(search));
  }
  search.directory = dir;
  const int first = NextEntry(search, *findData);
  if (first <= 0) {
    const int error = errno;
    closedir(dir);
    SetLastError(first == 0 ? ERROR_FILE_NOT_FOUND : platform::ErrorFromErrno(error));
    return INVALID_HANDLE_VALUE;
  }
  return Register(std::move(search));
}

BOOL FindNextFileW(HANDLE findFile, WIN32_FIND_DATAW* findData) {
  Search* search = nullptr;
  {
    std::lock_guard<std::mutex> guard(TableMutex());
    auto it = Table().find(reinterpret_cast<uintptr_t>(findFile));
    if (it != Table().end()) search = &it->second;
  }
  // A search is used by one thread at a time, as on Windows; only the table is shared.
  if (search == nullptr || findData == nullptr) {
    SetLastError(search == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const int next = NextEntry(*search, *findData);
  if (next > 0) return TRUE;
  SetLastError(next == 0 ? ERROR_NO_MORE_FILES : platform::ErrorFromErrno(errno));
  return FALSE;
}

BOOL FindClose(HANDLE findFile) {
  Search search;
  {
    std::lock_guard<std::mutex> guard(TableMutex());
    auto it = Table().find(reinterpret_cast<uintptr_t>(findFile));
    if (it == Table().end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    search = std::move(it->second);
    Table().erase(it);
  }
  if (search.directory != nullptr) closedir(search.directory);
  return TRUE;
}
