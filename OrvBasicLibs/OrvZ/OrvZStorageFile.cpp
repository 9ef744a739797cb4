#include "OrvBasicLibs/OrvZ/OrvZStorageFile.h"

#include "OrvBasicLibs/OrvZ/OrvZFileQuery.h"

OrvZStorageFile::OrvZStorageFile(const OrvZString& path) : OrvZFile4html(path) {
  if (OrvZFileIdentityKey(path, &m_key) != 0) m_key = OrvZCacheManKey();
}

OrvZStorageFile::~OrvZStorageFile() = default;

int32_t OrvZStorageFile::MapFileStatus(int32_t status) {
  switch (status) {
    case 0:
      return STATUS_OK;
    case -10521:
      return ERR_NO_MEMORY;
    case FILE_ERR_SEEK:
      return ERR_SEEK;
    case -10516:
      return ERR_READ_STOPPED;
    case FILE_ERR_WRITE_SHORT:
      return ERR_WRITE_STOPPED;
    case -10511:
      return ERR_FILE;
    case FILE_ERR_READ_SHORT:
      return ERR_END_OF_DATA;
    default:
      return ERR_OUT_OF_RANGE;
  }
}

void OrvZStorageFile::ReadBackPosition() {
  // Without an open file nothing moved: the kept position stays.
  if (!IsOpen()) return;
  int32_t position = 0;
  m_lFilePosition = File().Tell(&position) == 0 ? position : -1;
}

void OrvZStorageFile::Advance(int32_t count) {
  if (m_lFilePosition >= 0 && static_cast<int64_t>(m_lFilePosition) + count <= INT32_MAX) {
    m_lFilePosition += count;
  } else {
    ReadBackPosition();
  }
}

int32_t OrvZStorageFile::GetKind() { return KIND_FILE; }

int32_t OrvZStorageFile::Seek(int32_t offset, int32_t origin) {
  if (IsOpen() && ((origin == ORIGIN_START && offset >= 0 && offset == m_lFilePosition) ||
                   (origin == ORIGIN_CURRENT && offset == 0))) {
    return STATUS_OK;
  }
  const int32_t fileOrigin = origin == ORIGIN_END       ? FILE_ORIGIN_END
                             : origin == ORIGIN_CURRENT ? FILE_ORIGIN_CURRENT
                                                        : FILE_ORIGIN_START;
  const int32_t status = File().Seek(offset, fileOrigin);
  if (status != 0) {
    ReadBackPosition();
    return MapFileStatus(status);
  }
  if (origin == ORIGIN_START) {
    m_lFilePosition = offset;
  } else if (origin == ORIGIN_CURRENT) {
    Advance(offset);
  } else {
    ReadBackPosition();
  }
  return STATUS_OK;
}

int32_t OrvZStorageFile::GetPosition() { return m_lFilePosition; }

int32_t OrvZStorageFile::SetSize(int32_t size) {
  const int32_t status = File().SetSize(size);
  int32_t position = 0;
  if (File().Tell(&position) == 0) m_lFilePosition = position;
  return MapFileStatus(status);
}

int32_t OrvZStorageFile::GetSize() {
  int32_t size = 0;
  return File().GetSize(&size) == 0 ? size : 0;
}

int32_t OrvZStorageFile::Write(const void* data, int32_t* length) {
  int32_t count = 0;
  const int32_t status = File().Write(data, *length, &count);
  *length = count;
  if (status == 0) {
    Advance(count);
    return STATUS_OK;
  }
  ReadBackPosition();
  return MapFileStatus(status);
}

int32_t OrvZStorageFile::Read(void* buffer, int32_t* length) {
  int32_t count = 0;
  const int32_t status = File().Read(buffer, *length, &count);
  *length = count;
  if (status == 0 || status == FILE_ERR_READ_SHORT) {
    Advance(count);
    return status == 0 ? STATUS_OK : ERR_END_OF_DATA;
  }
  ReadBackPosition();
  return MapFileStatus(status);
}

int32_t OrvZStorageFile::Flush() { return OrvZFile4html::Flush(); }

int32_t OrvZStorageFile::Create(int32_t mode) {
  const int32_t status = OrvZFile4html::Create(mode);
  if (status == 0) m_lFilePosition = 0;
  return status;
}

int32_t OrvZStorageFile::Open(int32_t mode) {
  const int32_t status = OrvZFile4html::Open(mode);
  if (status == 0) m_lFilePosition = 0;
  return status;
}

int32_t OrvZStorageFile::GetPath(OrvZString* path) {
  *path = m_strPath;
  return STATUS_OK;
}

int32_t OrvZStorageFile::GetCacheManKey(OrvZCacheManKey* key) {
  if (key == nullptr || (m_key.m_key1.m_ulKey == 0 && m_key.m_key2.m_ulKey == 0)) return STATUS_FAILED;
  *key = m_key;
  return STATUS_OK;
}

bool OrvZStorageFile::SetCacheManKey(const OrvZCacheManKey& key) {
  if (m_key.m_key1.m_ulKey != 0 || m_key.m_key2.m_ulKey != 0) return false;
  m_key = key;
  return true;
}
