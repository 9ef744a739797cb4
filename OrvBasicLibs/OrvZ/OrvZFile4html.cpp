#include "OrvBasicLibs/OrvZ/OrvZFile4html.h"

#include "OrvBasicLibs/OrvZ/OrvZInterlockedCounter.h"
#include "OrvBasicLibs/OrvZ/OrvZWideTextBuffer.h"
#include "platform/File.h"
#include "platform/NativePath.h"

#include <cstring>
#include <new>

namespace {

// Other processes may read the file while it is open, not write it (advisory on Linux).
constexpr DWORD kShare = FILE_SHARE_READ;

bool FileSize(HANDLE file, int64_t* size) {
  LARGE_INTEGER value{0};
  if (!GetFileSizeEx(file, &value)) return false;
  *size = value.QuadPart;
  return true;
}

}  // namespace

OrvZFile4html::OrvZFile4html(const OrvZString& path) : m_strPath(path) {}

OrvZFile4html::~OrvZFile4html() {
  if (m_hFile != nullptr) OrvZFile4html::Close();
}

OrvZInterlockedCounter& OrvZFile4html::OpenFileCounter() {
  // Never destroyed: files held by static objects are still closed during exit.
  static OrvZInterlockedCounter* const counter = new OrvZInterlockedCounter;
  return *counter;
}

bool OrvZFile4html::WideName(std::u16string* out) const {
  try {
    const OrvZString copy(m_strPath);  // the text pointer lasts through one replacement only
    const char* text = copy.GetString();
    if (text == nullptr || text[0] == '\0') return false;
    if (OrvZString::IsEncodedPath(text)) {
      OrvZWideTextBuffer wide;
      if (wide.SetFromEncodedPath(text) != OrvZStringTypeDefine::RESULT_OK || wide.length == 0) return false;
      out->assign(wide.GetText(), wide.length);
    } else {
      *out = platform::NativeToWidePath(text, std::strlen(text));
    }
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

int32_t OrvZFile4html::OpenWith(uint32_t access, uint32_t disposition, int32_t mode, int32_t failure) {
  std::u16string name;
  if (!WideName(&name)) return failure;
  const HANDLE file = CreateFileW(name.c_str(), access, kShare, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return failure;
  m_hFile = file;
  m_lMode = mode;
  OpenFileCounter().Add(0);
  return 0;
}

OrvZString OrvZFile4html::GetPath() { return m_strPath; }

int32_t OrvZFile4html::GetMode() { return m_lMode; }

int32_t OrvZFile4html::Create(int32_t mode) {
  if (Exists()) return FILE_ERR_EXISTS;
  if (m_hFile != nullptr) return FILE_ERR_ALREADY_OPEN;
  switch (mode) {
    case MODE_READ:  // "rb" cannot create: only a file that appeared meanwhile opens
      return OpenWith(GENERIC_READ, OPEN_EXISTING, mode, FILE_ERR_CREATE_FAILED);
    case MODE_UPDATE:
      return OpenWith(GENERIC_READ | GENERIC_WRITE, CREATE_NEW, mode, FILE_ERR_CREATE_FAILED);
    case MODE_WRITE:
      return OpenWith(GENERIC_WRITE, CREATE_NEW, mode, FILE_ERR_CREATE_FAILED);
    default:
      return FILE_ERR_UNKNOWN_MODE;
  }
}

int32_t OrvZFile4html::Remove() {
  std::u16string name;
  if (!WideName(&name) || !DeleteFileW(name.c_str())) return FILE_ERR_REMOVE;
  return 0;
}

int32_t OrvZFile4html::Open(int32_t mode) {
  if (!Exists()) return FILE_ERR_NOT_FOUND;
  if (m_hFile != nullptr) return FILE_ERR_ALREADY_OPEN;
  switch (mode) {
    case MODE_READ:
      return OpenWith(GENERIC_READ, OPEN_EXISTING, mode, FILE_ERR_OPEN_FAILED);
    case MODE_UPDATE:
      return OpenWith(GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, mode, FILE_ERR_OPEN_FAILED);
    case MODE_WRITE:
      return OpenWith(GENERIC_WRITE, CREATE_ALWAYS, mode, FILE_ERR_OPEN_FAILED);
    default:
      return FILE_ERR_UNKNOWN_MODE;
  }
}

int32_t OrvZFile4html::Close() {
  if (m_hFile == nullptr) return FILE_ERR_NOT_OPEN;
  CloseHandle(m_hFile);
  m_hFile = nullptr;
  OpenFileCounter().Sub(0);
  return 0;
}

int32_t OrvZFile4html::Flush() { return m_hFile != nullptr ? 0 : FILE_ERR_NOT_OPEN; }

int32_t OrvZFile4html::CreateOpen(int32_t mode) {
  const int32_t status = Create(mode);
  return status == 0 ? 0 : Open(mode);
}

int32_t OrvZFile4html::Write(const void* data, int32_t length, int32_t* done) {
  if (m_hFile == nullptr) return FILE_ERR_NOT_OPEN;
  const DWORD wanted = length > 0 ? static_cast<DWORD>(length) : 0;
  DWORD moved = 0;
  if (wanted > 0) WriteFile(m_hFile, data, wanted, &moved, nullptr);
  if (done != nullptr) *done = static_cast<int32_t>(moved);
  return moved < wanted ? FILE_ERR_WRITE_SHORT : 0;
}

int32_t OrvZFile4html::Read(void* buffer, int32_t length, int32_t* done) {
  if (m_hFile == nullptr) return FILE_ERR_NOT_OPEN;
  const DWORD wanted = length > 0 ? static_cast<DWORD>(length) : 0;
  DWORD moved = 0;
  if (wanted > 0) ReadFile(m_hFile, buffer, wanted, &moved, nullptr);
  if (done != nullptr) *done = static_cast<int32_t>(moved);
  return moved < wanted ? FILE_ERR_READ_SHORT : 0;
}

int32_t OrvZFile4html::Write64(const void* data, int32_t length, int64_t* done) {
  int32_t moved = 0;
  const int32_t status = Write(data, length, &moved);
  if (done != nullptr) *done = moved;
  return status;
}

int32_t OrvZFile4html::Read64(void* buffer, int32_t length, int64_t* done) {
  int32_t moved = 0;
  const int32_t status = Read(buffer, length, &moved);
  if (done != nullptr) *done = moved;
  return status;
}

int32_t OrvZFile4html::SeekFile(int32_t offset, int32_t origin) { return Seek64(offset, origin); }

int32_t OrvZFile4html::Tell(int32_t* position) {
  int64_t wide = 0;
  const int32_t status = Tell64(&wide);
  if (status != 0) return status;
  if (wide > INT32_MAX) return FILE_ERR_SEEK;
  *position = static_cast<int32_t>(wide);
  return 0;
}

int32_t OrvZFile4html::Seek64(int64_t offset, int32_t origin) {
  if (m_hFile == nullptr) return FILE_ERR_NOT_OPEN;
  DWORD method = FILE_BEGIN;
  switch (origin) {
    case FILE_ORIGIN_START:
      method = FILE_BEGIN;
      break;
    case FILE_ORIGIN_END:
      method = FILE_END;
      break;
    case FILE_ORIGIN_CURRENT:
      method = FILE_CURRENT;
      break;
    default:
      return FILE_ERR_SEEK;
  }
  return SetFilePointerEx(m_hFile, LARGE_INTEGER{offset}, nullptr, method) ? 0 : FILE_ERR_SEEK;
}

int32_t OrvZFile4html::Tell64(int64_t* position) {
  if (m_hFile == nullptr) return FILE_ERR_NOT_OPEN;
  LARGE_INTEGER value{0};
  if (!SetFilePointerEx(m_hFile, LARGE_INTEGER{0}, &value, FILE_CURRENT)) return FILE_ERR_SEEK;
  *position = value.QuadPart;
  return 0;
}

int32_t OrvZFile4html::SetSizeFile(int32_t size) { return SetSize64(size); }

int32_t OrvZFile4html::GetSize(int32_t* size) {
  int64_t wide = 0;
  const int32_t status = GetSize64(&wide);
  if (status != 0) return status;
  if (wide > INT32_MAX) return m_hFile != nullptr ? FILE_ERR_SIZE : FILE_ERR_STATUS;
  *size = static_cast<int32_t>(wide);
  return 0;
}

int32_t OrvZFile4html::SetSize64(int64_t size) {
  if (m_hFile == nullptr) return FILE_ERR_NOT_OPEN;
  int64_t length = 0;
  if (!FileSize(m_hFile, &length)) return FILE_ERR_SET_SIZE;
  if (length == size) return 0;
  if (length > size) return FILE_ERR_SET_SIZE;
  const uint8_t zero = 0;
  DWORD written = 0;
  if (!SetFilePointerEx(m_hFile, LARGE_INTEGER{size - 1}, nullptr, FILE_BEGIN) ||
      !WriteFile(m_hFile, &zero, 1, &written, nullptr) || written != 1) {
    return FILE_ERR_SET_SIZE;
  }
  return 0;
}

int32_t OrvZFile4html::GetSize64(int64_t* size) {
  if (m_hFile != nullptr) {
    int64_t length = 0;
    if (!FileSize(m_hFile, &length)) return FILE_ERR_SIZE;
    *size = length;
    return 0;
  }
  std::u16string name;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!WideName(&name) || !GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &data)) return FILE_ERR_STATUS;
  *size = static_cast<int64_t>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
  return 0;
}

bool OrvZFile4html::Exists() {
  std::u16string name;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  return WideName(&name) && GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &data);
}

int32_t OrvZFile4html::Rename(OrvZFile4html* target) {
  std::u16string from;
  std::u16string to;
  if (target == nullptr || !WideName(&from) || !target->WideName(&to) || !MoveFileW(from.c_str(), to.c_str())) {
    return FILE_ERR_RENAME;
  }
  return 0;
}

int32_t OrvZFile4html::Reopen() {
  if (m_lMode == 0) return FILE_ERR_NOT_OPEN;
  int64_t position = 0;
  int32_t status = Tell64(&position);
  if (status != 0) return status;
  status = Close();
  if (status != 0) return status;
  if (m_lMode == MODE_WRITE) {
    // Opening "wb" again would empty the file; read and write it as it stands instead.
    if (!Exists()) return FILE_ERR_NOT_FOUND;
    status = OpenWith(GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, MODE_WRITE, FILE_ERR_OPEN_FAILED);
  } else {
    status = Open(m_lMode);
  }
  if (status != 0) return status;
  return Seek64(position, FILE_ORIGIN_START);
}

bool OrvZFile4html::WasOpened() { return m_lMode != 0; }
