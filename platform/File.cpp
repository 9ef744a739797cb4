#include "platform/File.h"

#include "platform/FileTime.h"
#include "platform/NativePath.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

// ---- Objects behind handles ----

struct KernelObject {
  virtual ~KernelObject() = default;
};

struct FileObject : KernelObject {
  FileObject(int descriptor, bool read, bool write) : fd(descriptor), canRead(read), canWrite(write) {}
  ~FileObject() override { close(fd); }
  const int fd;
  const bool canRead;
  const bool canWrite;
  std::mutex lock;        // serialises the transfers that share the position
  int64_t position = 0;  // guarded by lock
};

struct MappingObject : KernelObject {
  MappingObject(int descriptor, uint64_t bytes) : fd(descriptor), size(bytes) {}
  ~MappingObject() override { close(fd); }
  const int fd;  // its own descriptor: views may be made after the file handle was closed
  const uint64_t size;
};

// Handle values are multiples of 4 from 4 up and never reused, so a stale handle finds nothing
// instead of another object; INVALID_HANDLE_VALUE and null are never issued.
class HandleTable {
 public:
  HANDLE Add(std::shared_ptr<KernelObject> object) {
    std::lock_guard<std::mutex> guard(m_lock);
    const uintptr_t value = m_next;
    m_next += 4;
    m_objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
  }

  template <class T>
  std::shared_ptr<T> Find(HANDLE handle) {
    std::lock_guard<std::mutex> guard(m_lock);
    const auto found = m_objects.find(reinterpret_cast<uintptr_t>(handle));
    if (found == m_objects.end()) return nullptr;
    return std::dynamic_pointer_cast<T>(found->second);
  }

  // The object goes when the last transfer that still uses it ends.
  bool Remove(HANDLE handle) {
    std::shared_ptr<KernelObject> object;
    std::lock_guard<std::mutex> guard(m_lock);
    const auto found = m_objects.find(reinterpret_cast<uintptr_t>(handle));
    if (found == m_objects.end()) return false;
    object = std::move(found->second);
    m_objects.erase(found);
    return true;
  }

 private:
  std::mutex m_lock;
  std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> m_objects;
  uintptr_t m_next = 4;
};

// Never destroyed: handles may still be closed by destructors of static objects at exit.
HandleTable& Handles() {
  static HandleTable* const table = new HandleTable;
  return *table;
}

// Start address -> length of every view that is mapped.
struct ViewTable {
  std::mutex lock;
  std::map<uintptr_t, size_t> views;
};

ViewTable& Views() {
  static ViewTable* const table = new ViewTable;
  return *table;
}

template <class T>
std::shared_ptr<T> FindOrFail(HANDLE handle) {
  std::shared_ptr<T> object = Handles().Find<T>(handle);
  if (object == nullptr) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

// ---- Errors and names ----

BOOL FailWith(DWORD error) {
  SetLastError(error);
  return FALSE;
}

BOOL FailWithErrno() { return FailWith(platform::ErrorFromErrno(errno)); }

// The name the file system gets; false (with the reason set) for a null, empty or invalid one.
bool NativeName(const WCHAR* wide, std::string* out) {
  if (wide == nullptr || wide[0] == 0) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  return platform::WideToNativePath(wide, *out);
}

FILETIME FileTimeFrom(const timespec& time) { return platform::FileTimeFromUnix(time.tv_sec, time.tv_nsec); }

int OpenRetrying(const char* name, int flags) {
  int fd;
  do {
    fd = open(name, flags, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

HANDLE CreateFileW(const WCHAR* fileName, DWORD desiredAccess, DWORD /*shareMode*/, void* securityAttributes,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile) {
  constexpr DWORD kKnownFlags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS | FILE_FLAG_SEQUENTIAL_SCAN;
  const bool read = (desiredAccess & GENERIC_READ) != 0;
  const bool write = (desiredAccess & GENERIC_WRITE) != 0;
  if ((desiredAccess & ~(GENERIC_READ | GENERIC_WRITE)) != 0 || (!read && !write) || securityAttributes != nullptr ||
      templateFile != nullptr || (flagsAndAttributes & ~kKnownFlags) != 0 ||
      (creationDisposition == TRUNCATE_EXISTING && !write)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string name;
  if (!NativeName(fileName, &name)) return INVALID_HANDLE_VALUE;

  // Non-blocking while opening, so that a named pipe cannot hold the caller.
  const int access = (read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY) | O_CLOEXEC | O_NONBLOCK;
  int fd = -1;
  bool existed = false;
  switch (creationDisposition) {
    case CREATE_NEW:
      fd = OpenRetrying(name.c_str(), access | O_CREAT | O_EXCL);
      break;
    case CREATE_ALWAYS:
    case OPEN_ALWAYS: {
      const int existing = creationDisposition == CREATE_ALWAYS ? O_TRUNC : 0;
      // The file may come or go between the attempts; a few rounds settle it.
      for (int round = 0; round < 8 && fd < 0; ++round) {
        fd = OpenRetrying(name.c_str(), access | O_CREAT | O_EXCL);
        if (fd >= 0 || errno != EEXIST) break;
        fd = OpenRetrying(name.c_str(), access | existing);
        if (fd >= 0) existed = true;
        else if (errno != ENOENT) break;
      }
      break;
    }
    case OPEN_EXISTING:
      fd = OpenRetrying(name.c_str(), access);
      break;
    case TRUNCATE_EXISTING:
      fd = OpenRetrying(name.c_str(), access | O_TRUNC);
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return INVALID_HANDLE_VALUE;
  }
  if (fd < 0) {
    SetLastError(creationDisposition == CREATE_NEW && errno == EEXIST ? ERROR_FILE_EXISTS : platform::ErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  struct stat status {};
  if (fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
    const DWORD error = S_ISDIR(status.st_mode) ? ERROR_ACCESS_DENIED : platform::ErrorFromErrno(errno);
    close(fd);
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if ((flagsAndAttributes & FILE_FLAG_SEQUENTIAL_SCAN) != 0) posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  if ((flagsAndAttributes & FILE_FLAG_RANDOM_ACCESS) != 0) posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);

  std::shared_ptr<FileObject> object;
  try {
    object = std::make_shared<FileObject>(fd, read, write);
  } catch (const std::bad_alloc&) {
    close(fd);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return INVALID_HANDLE_VALUE;
  }
  const HANDLE handle = Handles().Add(object);
  if (creationDisposition == CREATE_ALWAYS || creationDisposition == OPEN_ALWAYS) {
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  }
  return handle;
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read, void* overlapped) {
  if (read != nullptr) *read = 0;
  if (overlapped != nullptr) return FailWith(ERROR_INVALID_PARAMETER);
  const std::shared_ptr<FileObject> object = FindOrFail<FileObject>(file);
  if (object == nullptr) return FALSE;
  if (!object->canRead) return FailWith(ERROR_ACCESS_DENIED);
  std::lock_guard<std::mutex> guard(object->lock);
  size_t done = 0;
  BOOL result = TRUE;
  while (done < toRead) {
    const ssize_t n = pread(object->fd, static_cast<char*>(buffer) + done, toRead - done,
                            static_cast<off_t>(object->position + static_cast<int64_t>(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result = FailWithErrno();
      break;
    }
    if (n == 0) break;  // end of the file
    done += static_cast<size_t>(n);
  }
  object->position += static_cast<int64_t>(done);
  if (read != nullptr) *read = static_cast<DWORD>(done);
  return result;
}

BOOL WriteFile(HANDLE file, const void* data, DWORD toWrite, DWORD* written, void* overlapped) {
  if (written != nullptr) *written = 0;
  if (overlapped != nullptr) return FailWith(ERROR_INVALID_PARAMETER);
  const std::shared_ptr<FileObject> object = FindOrFail<FileObject>(file);
  if (object == nullptr) return FALSE;
  if (!object->canWrite) return FailWith(ERROR_ACCESS_DENIED);
  std::lock_guard<std::mutex> guard(object->lock);
  size_t done = 0;
  BOOL result = TRUE;
  while (done < toWrite) {
    const ssize_t n = pwrite(object->fd, static_cast<const char*>(data) + done, toWrite - done,
                             static_cast<off_t>(object->position + static_cast<int64_t>(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      result = n == 0 ? FailWith(ERROR_DISK_FULL) : FailWithErrno();
      break;
    }
    done += static_cast<size_t>(n);
  }
  object->position += static_cast<int64_t>(done);
  if (written != nullptr) *written = static_cast<DWORD>(done);
  return result;
}

BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, LARGE_INTEGER* newPosition, DWORD moveMethod) {
  const std::shared_ptr<FileObject> object = FindOrFail<FileObject>(file);
  if (object == nullptr) return FALSE;
  std::lock_guard<std::mutex> guard(object->lock);
  int64_t base = 0;
  switch (moveMethod) {
    case FILE_BEGIN:
      break;
    case FILE_CURRENT:
      base = object->position;
      break;
    case FILE_END: {
      struct stat status {};
      if (fstat(object->fd, &status) != 0) return FailWithErrno();
      base = status.st_size;
      break;
    }
    default:
      return FailWith(ERROR_INVALID_PARAMETER);
  }
  int64_t target = 0;
  if (__builtin_add_overflow(base, distance.QuadPart, &target)) return FailWith(ERROR_INVALID_PARAMETER);
  if (target < 0) return FailWith(ERROR_NEGATIVE_SEEK);
  object->position = target;
  if (newPosition != nullptr) newPosition->QuadPart = target;
  return TRUE;
}

BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size) {
  const std::shared_ptr<FileObject> object = FindOrFail<FileObject>(file);
  if (object == nullptr) return FALSE;
  if (size == nullptr) return FailWith(ERROR_INVALID_PARAMETER);
  struct stat status {};
  if (fstat(object->fd, &status) != 0) return FailWithErrno();
  size->QuadPart = status.st_size;
  return TRUE;
}

DWORD GetFileSize(HANDLE file, DWORD* high) {
  LARGE_INTEGER size{0};
  if (!GetFileSizeEx(file, &size)) return INVALID_FILE_SIZE;
  const uint64_t value = static_cast<uint64_t>(size.QuadPart);
  if (high != nullptr) *high = static_cast<DWORD>(value >> 32);
  if (static_cast<DWORD>(value) == INVALID_FILE_SIZE) SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(value);
}

BOOL CloseHandle(HANDLE object) {
  if (!Handles().Remove(object)) return FailWith(ERROR_INVALID_HANDLE);
  return TRUE;
}

BOOL DeleteFileW(const WCHAR* fileName) {
  std::string name;
  if (!NativeName(fileName, &name)) return FALSE;
  if (unlink(name.c_str()) != 0) return FailWithErrno();
  return TRUE;
}

BOOL MoveFileW(const WCHAR* existingName, const WCHAR* newName) {
  std::string from;
  std::string to;
  if (!NativeName(existingName, &from) || !NativeName(newName, &to)) return FALSE;
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
    // EINVAL here means that the file system cannot rename without replacing; a plain rename would
    // overwrite silently, so the call fails instead.
    return FailWith(errno == EINVAL ? ERROR_NOT_SUPPORTED : platform::ErrorFromErrno(errno));
  }
  return TRUE;
}

BOOL GetFileAttributesExW(const WCHAR* fileName, GET_FILEEX_INFO_LEVELS level, void* information) {
  if (level != GetFileExInfoStandard || information == nullptr) return FailWith(ERROR_INVALID_PARAMETER);
  std::string name;
  if (!NativeName(fileName, &name)) return FALSE;
  // The attributes exactly as GetFileAttributesW reports them (hidden names, links).
  const DWORD attributes = GetFileAttributesW(fileName);
  if (attributes == INVALID_FILE_ATTRIBUTES) return FALSE;
  struct stat status {};
  if (stat(name.c_str(), &status) != 0) return FailWithErrno();
  WIN32_FILE_ATTRIBUTE_DATA* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(information);
  data->dwFileAttributes = attributes;
  data->ftCreationTime = FileTimeFrom(status.st_ctim);
  data->ftLastAccessTime = FileTimeFrom(status.st_atim);
  data->ftLastWriteTime = FileTimeFrom(status.st_mtim);
  const uint64_t size = S_ISDIR(status.st_mode) ? 0 : static_cast<uint64_t>(status.st_size);
  data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
  data->nFileSizeLow = static_cast<DWORD>(size);
  return TRUE;
}

HANDLE CreateFileMappingW(HANDLE file, void* securityAttributes, DWORD protect, DWORD maximumSizeHigh,
                          DWORD maximumSizeLow, const WCHAR* name) {
  if (securityAttributes != nullptr || protect != PAGE_READONLY) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (name != nullptr) {
    SetLastError(ERROR_NOT_SUPPORTED);  // named (shared-memory) mappings have no counterpart here
    return nullptr;
  }
  const std::shared_ptr<FileObject> object = FindOrFail<FileObject>(file);
  if (object == nullptr) return nullptr;
  if (!object->canRead) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  struct stat status {};
  if (fstat(object->fd, &status) != 0) {
    SetLastError(platform::ErrorFromErrno(errno));
    return nullptr;
  }
  const uint64_t fileSize = static_cast<uint64_t>(status.st_size);
  const uint64_t wanted = (static_cast<uint64_t>(maximumSizeHigh) << 32) | maximumSizeLow;
  const uint64_t size = wanted == 0 ? fileSize : wanted;
  if (size == 0) {
    SetLastError(ERROR_FILE_INVALID);  // an empty file cannot be mapped
    return nullptr;
  }
  if (size > fileSize) {
    SetLastError(ERROR_INVALID_PARAMETER);  // a read-only mapping cannot grow its file
    return nullptr;
  }
  const int fd = fcntl(object->fd, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) {
    SetLastError(platform::ErrorFromErrno(errno));
    return nullptr;
  }
  try {
    return Handles().Add(std::make_shared<MappingObject>(fd, size));
  } catch (const std::bad_alloc&) {
    close(fd);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
}

void* MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD offsetHigh, DWORD offsetLow, size_t bytes) {
  const std::shared_ptr<MappingObject> object = FindOrFail<MappingObject>(mapping);
  if (object == nullptr) return nullptr;
  if (desiredAccess != FILE_MAP_READ) {
    SetLastError(ERROR_ACCESS_DENIED);  // the mapping is read-only
    return nullptr;
  }
  const uint64_t offset = (static_cast<uint64_t>(offsetHigh) << 32) | offsetLow;
  if (offset % 65536 != 0) {
    SetLastError(ERROR_MAPPED_ALIGNMENT);
    return nullptr;
  }
  if (offset >= object->size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const uint64_t length = bytes == 0 ? object->size - offset : bytes;
  if (length > object->size - offset) {
    SetLastError(ERROR_ACCESS_DENIED);  // beyond the mapping
    return nullptr;
  }
  void* view = mmap(nullptr, static_cast<size_t>(length), PROT_READ, MAP_SHARED, object->fd, static_cast<off_t>(offset));
  if (view == MAP_FAILED) {
    SetLastError(platform::ErrorFromErrno(errno));
    return nullptr;
  }
  try {
    ViewTable& table = Views();
    std::lock_guard<std::mutex> guard(table.lock);
    table.views[reinterpret_cast<uintptr_t>(view)] = static_cast<size_t>(length);
  } catch (const std::bad_alloc&) {
    munmap(view, static_cast<size_t>(length));
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return view;
}

BOOL UnmapViewOfFile(const void* view) {
  size_t length = 0;
  {
    ViewTable& table = Views();
    std::lock_guard<std::mutex> guard(table.lock);
    const auto found = table.views.find(reinterpret_cast<uintptr_t>(view));
    if (found == table.views.end()) return FailWith(ERROR_INVALID_ADDRESS);
    length = found->second;
    table.views.erase(found);
  }
  munmap(const_cast<void*>(view), length);
  return TRUE;
}
