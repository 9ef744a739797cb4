#include "OrvBasicLibs/OrvZ/OrvZMemVirtualFileIO.h"

#include "platform/Memory.h"

#include <algorithm>
#include <climits>

OrvZMemVirtualFileIO::OrvZMemVirtualFileIO() = default;

OrvZMemVirtualFileIO::~OrvZMemVirtualFileIO() {
  // Not virtual dispatch here: only the portable file can still be open at this point.
  if (m_storage.Get() != nullptr) OrvZMemVirtualFileIO::Close();
}

int16_t OrvZMemVirtualFileIO::Create(const char* path, uint64_t size) {
  if (m_storage.Get() != nullptr) return ORVZ_VMFILE_ALREADY_OPEN;
  if (size > 0xFFFFFFFFull) return ORVZ_VMFILE_CANNOT_OPEN;
  m_path.Attach(new OrvZString(OrvZString::FromPath(path)));
  auto* storage = new OrvZFileStorage(*m_path.Get());
  if (storage->Exists()) {
    delete storage;
    return ORVZ_VMFILE_EXISTS;
  }
  const int32_t status = storage->Create(OrvZFile4html::MODE_UPDATE);
  if (status != 0) {
    delete storage;
    return static_cast<int16_t>(status);
  }
  m_storage.Attach(storage);
  m_size = 0;
  return Expand(size);
}

int16_t OrvZMemVirtualFileIO::Open(const char* path, uint64_t expectedSize) {
  if (m_storage.Get() != nullptr) return ORVZ_VMFILE_ALREADY_OPEN;
  m_path.Attach(new OrvZString(OrvZString::FromPath(path)));
  auto* storage = new OrvZFileStorage(*m_path.Get());
  if (!storage->Exists() || storage->Open(OrvZFile4html::MODE_UPDATE) != 0) {
    delete storage;
    return ORVZ_VMFILE_CANNOT_OPEN;
  }
  int64_t size = 0;
  const int32_t status = storage->GetSize64(&size);
  if (status != 0) {
    storage->Close();
    delete storage;
    return static_cast<int16_t>(status);
  }
  if (expectedSize != ORVZ_VMFILE_CURRENT && static_cast<uint64_t>(size) != expectedSize) {
    storage->Close();
    delete storage;
    return ORVZ_VMFILE_SIZE_DIFFERS;
  }
  m_storage.Attach(storage);
  m_size = static_cast<uint64_t>(size);
  return 0;
}

int16_t OrvZMemVirtualFileIO::Delete(const char* path) {
  OrvZFileStorage file(OrvZString::FromPath(path));
  return static_cast<int16_t>(file.Remove());
}

int16_t OrvZMemVirtualFileIO::CopyTo(const char* path) {
  if (m_storage.Get() == nullptr) return ORVZ_VMFILE_NOT_OPEN;
  constexpr uint64_t kPiece = 16384;
  auto* buffer = static_cast<uint8_t*>(platform::HeapAllocate(kPiece));
  if (buffer == nullptr) return ORVZ_VMFILE_NO_MEMORY;
  Delete(path);
  OrvZMemVirtualFileIO copy;
  int16_t status = copy.Create(path, m_size);
  for (uint64_t at = 0; status == 0 && at < m_size; at += kPiece) {
    const uint64_t n = std::min(kPiece, m_size - at);
    status = Read(buffer, n, at);
    if (status == 0) status = copy.Write(buffer, n, at);
  }
  platform::HeapFree(buffer);
  if (status == 0) status = copy.Close();
  if (status != 0) {
    if (copy.IsOpen()) copy.Close();
    copy.Delete(path);
  }
  return status;
}

int16_t OrvZMemVirtualFileIO::Close() {
  if (m_storage.Get() == nullptr) return ORVZ_VMFILE_NOT_OPEN_CLOSE;
  const int32_t status = m_storage->Close();
  m_storage.Attach(nullptr);
  return static_cast<int16_t>(status);
}

int16_t OrvZMemVirtualFileIO::Read(void* buffer, uint64_t length, uint64_t position) {
  if (m_storage.Get() == nullptr) return ORVZ_VMFILE_NOT_OPEN;
  if (position == ORVZ_VMFILE_CURRENT) return ORVZ_VMFILE_FAILED;
  if (length > INT32_MAX) return ORVZ_VMFILE_READ;
  if (position > INT64_MAX ||
      m_storage->Seek64(static_cast<int64_t>(position), OrvZFile4html::FILE_ORIGIN_START) != 0) {
    return ORVZ_VMFILE_SEEK;
  }
  int32_t done = 0;
  return static_cast<int16_t>(m_storage->OrvZFile4html::Read(buffer, static_cast<int32_t>(length), &done));
}

int16_t OrvZMemVirtualFileIO::Write(const void* buffer, uint64_t length, uint64_t position) {
  if (m_storage.Get() == nullptr) return ORVZ_VMFILE_NOT_OPEN;
  if (position == ORVZ_VMFILE_CURRENT) return ORVZ_VMFILE_FAILED;
  if (length > INT32_MAX) return ORVZ_VMFILE_WRITE;
  if (position > INT64_MAX ||
      m_storage->Seek64(static_cast<int64_t>(position), OrvZFile4html::FILE_ORIGIN_START) != 0) {
    return ORVZ_VMFILE_SEEK;
  }
  int32_t done = 0;
  return static_cast<int16_t>(m_storage->OrvZFile4html::Write(buffer, static_cast<int32_t>(length), &done));
}

int16_t OrvZMemVirtualFileIO::Flush() {
  if (m_storage.Get() == nullptr) return ORVZ_VMFILE_NOT_OPEN;
  return static_cast<int16_t>(m_storage->OrvZFile4html::Flush());
}

int16_t OrvZMemVirtualFileIO::Expand(uint64_t size) {
  if (size < m_size) return ORVZ_VMFILE_EXPAND;
  if (m_storage.Get() == nullptr) return ORVZ_VMFILE_NOT_OPEN;
  if (size > INT64_MAX) return ORVZ_VMFILE_EXPAND;
  const int32_t status = m_storage->SetSize64(static_cast<int64_t>(size));
  if (status != 0) return static_cast<int16_t>(status);
  m_size = size;
  return 0;
}

int16_t OrvZMemVirtualFileIO::Reopen() {
  Close();
  const OrvZString path(m_path.Get() != nullptr ? *m_path.Get() : OrvZString());
  return Open(path.GetString(), ORVZ_VMFILE_CURRENT);
}

uint64_t OrvZMemVirtualFileIO::GetSize() { return m_size; }
