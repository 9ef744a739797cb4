#include "OrvBasicLibs/OrvY/win/OrvYTccbFileIO.h"

#include "OrvBasicLibs/OrvY/OrvYPerformance.h"
#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXLocker.h"
#include "OrvBasicLibs/OrvZ/OrvZStringTypeDefine.h"
#include "OrvBasicLibs/OrvZ/OrvZWideTextBuffer.h"
#include "platform/Clock.h"
#include "platform/NativePath.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kFile = "OrvBasicLibs/OrvY/win/OrvYTccbFileIO.cpp";

int64_t Ticks() {
  LARGE_INTEGER counter{};
  QueryPerformanceCounter(&counter);
  return counter.QuadPart;
}

// Moves all `length` bytes; false on an error or when the file ends first.
bool ReadAll(int fd, uint8_t* buffer, uint64_t length, uint64_t position) {
  while (length > 0) {
    const ssize_t n = pread(fd, buffer, length, static_cast<off_t>(position));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    buffer += n;
    length -= static_cast<uint64_t>(n);
    position += static_cast<uint64_t>(n);
  }
  return true;
}

bool WriteAll(int fd, const uint8_t* buffer, uint64_t length, uint64_t position) {
  while (length > 0) {
    const ssize_t n = pwrite(fd, buffer, length, static_cast<off_t>(position));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    buffer += n;
    length -= static_cast<uint64_t>(n);
    position += static_cast<uint64_t>(n);
  }
  return true;
}

// Where a read or write starts: the given offset, or the descriptor's own position for
// ORVZ_VMFILE_CURRENT; false when that position cannot be had or the offset is beyond what the
// system's file offsets can express.
bool TransferStart(int file, uint64_t position, uint64_t* at) {
  if (position == ORVZ_VMFILE_CURRENT) {
    const off_t current = lseek(file, 0, SEEK_CUR);
    if (current < 0) return false;
    *at = static_cast<uint64_t>(current);
    return true;
  }
  *at = position;
  return position <= INT64_MAX;
}

}  // namespace

OrvYTccbFileIO::OrvYTccbFileIO() = default;

OrvYTccbFileIO::~OrvYTccbFileIO() {
  if (m_hFile >= 0) OrvYTccbFileIO::Close();
}

bool OrvYTccbFileIO::NativePathOf(const char* path, std::string* native) {
  native->clear();
  if (path == nullptr) return false;
  if (OrvZString::IsEncodedPath(path)) {
    OrvZWideTextBuffer wide;
    if (wide.SetFromEncodedPath(path) != OrvZStringTypeDefine::RESULT_OK) return false;
    const std::u16string text(wide.GetText(), wide.length);
    return platform::WideToNativePath(text.c_str(), *native);
  }
  native->assign(path);
  return true;
}

int16_t OrvYTccbFileIO::Create(const char* path, uint64_t size) {
  if (m_hFile >= 0) return ORVZ_VMFILE_ALREADY_OPEN;
  std::string native;
  if (!NativePathOf(path, &native) || native.empty()) return ORVZ_VMFILE_CANNOT_OPEN;
  const int fd = open(native.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno == EEXIST ? ORVZ_VMFILE_EXISTS : ORVZ_VMFILE_CANNOT_OPEN;
  // Delete on close: the name goes now, the space when the descriptor closes.
  unlink(native.c_str());
  m_hFile = fd;
  m_ullSize = 0;
  m_size = 0;
  m_nativePath = native;
  m_path.Attach(new OrvZString(OrvZString::FromPath(path)));
  return Expand(size);
}

int16_t OrvYTccbFileIO::Open(const char* path, uint64_t expectedSize) {
  if (m_hFile >= 0) return ORVZ_VMFILE_ALREADY_OPEN;
  std::string native;
  if (!NativePathOf(path, &native) || native.empty()) return ORVZ_VMFILE_CANNOT_OPEN;
  const int fd = open(native.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return ORVZ_VMFILE_CANNOT_OPEN;
  struct stat status {};
  if (fstat(fd, &status) != 0) {
    close(fd);
    return ORVZ_VMFILE_FAILED;
  }
  if (expectedSize != ORVZ_VMFILE_CURRENT && static_cast<uint64_t>(status.st_size) != expectedSize) {
    close(fd);
    return ORVZ_VMFILE_SIZE_DIFFERS;
  }
  m_hFile = fd;
  m_ullSize = static_cast<uint64_t>(status.st_size);
  m_size = m_ullSize;
  m_nativePath = native;
  m_path.Attach(new OrvZString(OrvZString::FromPath(path)));
  return 0;
}

int16_t OrvYTccbFileIO::Delete(const char* path) {
  std::string native;
  if (!NativePathOf(path, &native) || native.empty()) return ORVZ_VMFILE_FAILED;
  if (unlink(native.c_str()) == 0 || errno == ENOENT) return 0;
  return ORVZ_VMFILE_FAILED;
}

int16_t OrvYTccbFileIO::CopyTo(const char* path) {
  if (m_hFile < 0) return ORVZ_VMFILE_NOT_OPEN;
  std::string native;
  if (!NativePathOf(path, &native) || native.empty()) return ORVZ_VMFILE_CANNOT_OPEN;
  constexpr uint64_t kPiece = 16384;
  uint8_t buffer[kPiece];
  unlink(native.c_str());
  const int copy = open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (copy < 0) return ORVZ_VMFILE_NOT_OPEN;
  int16_t status = 0;
  for (uint64_t at = 0; status == 0 && at < m_ullSize; at += kPiece) {
    const uint64_t n = std::min(kPiece, m_ullSize - at);
    if (!ReadAll(m_hFile, buffer, n, at)) {
      status = ORVZ_VMFILE_READ;
    } else if (!WriteAll(copy, buffer, n, at)) {
      status = ORVZ_VMFILE_WRITE;
    }
  }
  if (close(copy) != 0 && status == 0) status = ORVZ_VMFILE_WRITE;
  if (status != 0) unlink(native.c_str());
  return status;
}

int16_t OrvYTccbFileIO::Close() {
  if (m_hFile < 0) return ORVZ_VMFILE_NOT_OPEN_CLOSE;
  close(m_hFile);
  m_hFile = -1;
  return 0;
}

void OrvYTccbFileIO::Count(bool write, uint64_t position, uint64_t bytes, int64_t ticks) {
  static const int64_t frequency = OrvYGetCachedPerformanceFrequency();
  const uint64_t micros =
      frequency > 0 && ticks > 0 ? static_cast<uint64_t>(ticks) * 1000000ull / static_cast<uint64_t>(frequency) : 0;
  const bool scattered = position != m_ullNextPosition;
  if (write) {
    m_ullBytesWritten += bytes;
    ++m_ullWrites;
    m_ullWriteTime += micros;
    if (scattered) {
      m_ullScatteredBytesWritten += bytes;
      ++m_ullScatteredWrites;
      m_ullLastScatteredWriteTime = micros;
    }
  } else {
    m_ullBytesRead += bytes;
    ++m_ullReads;
    m_ullReadTime += micros;
    if (scattered) {
      m_ullScatteredBytesRead += bytes;
      ++m_ullScatteredReads;
      m_ullLastScatteredReadTime = micros;
    }
  }
  m_ullNextPosition = position + bytes;
}

int16_t OrvYTccbFileIO::Read(void* buffer, uint64_t length, uint64_t position) {
  if (m_hFile < 0) return ORVZ_VMFILE_NOT_OPEN;
  uint64_t at = 0;
  if (!TransferStart(m_hFile, position, &at)) return ORVZ_VMFILE_SEEK;
  const int64_t start = m_bStatistics ? Ticks() : 0;
  if (!ReadAll(m_hFile, static_cast<uint8_t*>(buffer), length, at)) return ORVZ_VMFILE_READ;
  if (position == ORVZ_VMFILE_CURRENT) lseek(m_hFile, static_cast<off_t>(at + length), SEEK_SET);
  if (m_bStatistics) Count(false, at, length, Ticks() - start);
  return 0;
}

int16_t OrvYTccbFileIO::Write(const void* buffer, uint64_t length, uint64_t position) {
  if (m_hFile < 0) return ORVZ_VMFILE_NOT_OPEN;
  uint64_t at = 0;
  if (!TransferStart(m_hFile, position, &at)) return ORVZ_VMFILE_SEEK;
  const int64_t start = m_bStatistics ? Ticks() : 0;
  if (!WriteAll(m_hFile, static_cast<const uint8_t*>(buffer), length, at)) return ORVZ_VMFILE_WRITE;
  if (position == ORVZ_VMFILE_CURRENT) lseek(m_hFile, static_cast<off_t>(at + length), SEEK_SET);
  if (m_bStatistics) Count(true, at, length, Ticks() - start);
  return 0;
}

int16_t OrvYTccbFileIO::Flush() {
  if (m_hFile < 0) return ORVZ_VMFILE_NOT_OPEN;
  fdatasync(m_hFile);
  return 0;
}

int16_t OrvYTccbFileIO::Expand(uint64_t size) {
  OrvZSemaphoreXLocker locker(&m_lock, __LINE__, kFile);
  if (m_hFile < 0) return ORVZ_VMFILE_NOT_OPEN;
  if (size == m_ullSize) return 0;
  if (size > INT64_MAX) return ORVZ_VMFILE_EXPAND;
  if (size > m_ullSize) {
    // Reserve the blocks now: a sparse extension would hide a full disk until a later write.
    int result = 0;
    do {
      result = posix_fallocate(m_hFile, static_cast<off_t>(m_ullSize), static_cast<off_t>(size - m_ullSize));
    } while (result == EINTR);
    if (result != 0) {
      // Give back whatever was reserved before the failure.
      if (ftruncate(m_hFile, static_cast<off_t>(m_ullSize)) != 0) {
      }
      return ORVZ_VMFILE_EXPAND;
    }
  } else if (ftruncate(m_hFile, static_cast<off_t>(size)) != 0) {
    return ORVZ_VMFILE_EXPAND;
  }
  m_ullSize = size;
  m_size = size;
  struct stat status {};
  if (fstat(m_hFile, &status) != 0 || static_cast<uint64_t>(status.st_size) != size) {
    OrvZDebug::Assert(0, kFile, __LINE__, "inconsistent virtual-memory file size", true, 0, nullptr,
                      "OrvYTccbFileIO::Expand");
  }
  return 0;
}

int16_t OrvYTccbFileIO::Reopen() { return 0; }

uint64_t OrvYTccbFileIO::GetSize() { return m_ullSize; }
