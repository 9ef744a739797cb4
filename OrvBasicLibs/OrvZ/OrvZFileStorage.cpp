#include "OrvBasicLibs/OrvZ/OrvZFileStorage.h"

OrvZFileStorage::OrvZFileStorage(const OrvZString& path) : OrvZFile4html(path) {}

OrvZFileStorage::~OrvZFileStorage() = default;

int32_t OrvZFileStorage::FilePosition() {
  int32_t position = 0;
  OrvZFile4html& file = *this;
  return file.Tell(&position) == 0 ? position : 0;
}

int32_t OrvZFileStorage::Seek(int32_t offset, int32_t origin) {
  const int32_t fileOrigin = origin == ORIGIN_END       ? FILE_ORIGIN_END
                             : origin == ORIGIN_CURRENT ? FILE_ORIGIN_CURRENT
                                                        : FILE_ORIGIN_START;
  return OrvZFile4html::Seek(offset, fileOrigin);
}

int32_t OrvZFileStorage::GetPosition() { return FilePosition(); }

int32_t OrvZFileStorage::SetSize(int32_t size) { return OrvZFile4html::SetSize(size); }

int32_t OrvZFileStorage::GetSize() {
  int32_t size = 0;
  OrvZFile4html& file = *this;
  return file.GetSize(&size) == 0 ? size : 0;
}

int32_t OrvZFileStorage::Write(const void* data, int32_t* length) {
  const int32_t before = FilePosition();
  OrvZFile4html& file = *this;
  const int32_t status = file.Write(data, *length, nullptr);
  *length = FilePosition() - before;
  return status;
}

int32_t OrvZFileStorage::Read(void* buffer, int32_t* length) {
  const int32_t before = FilePosition();
  OrvZFile4html& file = *this;
  const int32_t status = file.Read(buffer, *length, nullptr);
  *length = FilePosition() - before;
  return status;
}
