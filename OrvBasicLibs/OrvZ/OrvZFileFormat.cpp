#include "OrvBasicLibs/OrvZ/OrvZFileFormat.h"

#include "OrvBasicLibs/OrvZ/OrvZByteOrder.h"
#include "OrvBasicLibs/OrvZ/OrvZFileQuery.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "OrvBasicLibs/OrvZ/OrvZWideTextBuffer.h"
#include "platform/CrtWideFile.h"
#include "platform/File.h"
#include "platform/Memory.h"

#include <sys/stat.h>

#include <cstring>

namespace {

constexpr char kSignature[] = "ORV Multi purpose file format.\x1A";  // 31 bytes, then zeros

int32_t Swap(int32_t v) { return static_cast<int32_t>(OrvZSwap32(static_cast<uint32_t>(v))); }

FILE* OpenNative(const char* path, const char* mode) {
  OrvZString native;
  if (!OrvZNativePathFromText(path, &native) || native.IsEmpty()) return nullptr;
  return std::fopen(native.GetString(), mode);
}

}  // namespace

void OrvZFileFormatMakeHeader(void* header) {
  uint8_t* bytes = static_cast<uint8_t*>(header);
  std::memset(bytes, 0, OrvZFileFormat::HEADER_SIZE);
  std::memcpy(bytes, kSignature, sizeof kSignature - 1);
  OrvZPutInt32LE(bytes + 64, 0);
  OrvZPutInt32LE(bytes + 68, OrvZFileFormat::FORMAT_VERSION);
  OrvZPutInt32LE(bytes + 72, OrvZFileFormat::HEADER_SIZE);
}

FILE* OrvZOpenCFile(const char* path, int32_t mode) {
  // Other writers are not locked out: share modes are advisory on this system.
  switch (mode) {
    case 1:
      return OpenNative(path, "rb");
    case 2:
      return OpenNative(path, "rb+");
    case 3:
      return OpenNative(path, "wb");
    default:
      return nullptr;
  }
}

OrvZFileFormat::OrvZFileFormat() = default;

OrvZFileFormat::~OrvZFileFormat() {
  if (m_bInChunk && m_bWriting) EndChunk();
  if (m_bOpen && m_pFile != nullptr) {
    std::fclose(m_pFile);
    m_pFile = nullptr;
  }
  FreeFileName();
}

void OrvZFileFormat::FreeFileName() {
  if (m_pszFileName != nullptr) platform::HeapFree(m_pszFileName);
  m_pszFileName = nullptr;
}

// ---- file primitives ----

int32_t OrvZFileFormat::FileCreateNew(const char* path) {
  if (m_pFile != nullptr) return ERR_CREATE;
  // Exclusive creation: an existing file is never touched, whether or not it could be read.
  m_pFile = OpenNative(path, "wbx");
  if (m_pFile == nullptr) return ERR_CREATE;
  SetFileName(path);
  return 0;
}

int32_t OrvZFileFormat::FileOpenRead(const char* path) {
  if (m_pFile != nullptr) return ERR_OPEN;
  m_pFile = OrvZOpenCFile(path, 1);
  if (m_pFile == nullptr) return ERR_OPEN;
  SetFileName(path);
  return 0;
}

int32_t OrvZFileFormat::FileOpenWrite(const char* path) {
  if (m_pFile != nullptr) return ERR_OPEN;
  m_pFile = OrvZOpenCFile(path, 3);
  if (m_pFile == nullptr) return ERR_OPEN;
  SetFileName(path);
  return 0;
}

int32_t OrvZFileFormat::FileClose() {
  if (m_pFile == nullptr) return ERR_CLOSE;
  std::fclose(m_pFile);
  m_pFile = nullptr;
  FreeFileName();
  return 0;
}

int32_t OrvZFileFormat::FileWrite(const void* data, int32_t n) {
  if (m_pFile == nullptr || n <= 0 || data == nullptr) return ERR_WRITE;
  return std::fwrite(data, static_cast<size_t>(n), 1, m_pFile) == 1 ? 0 : ERR_WRITE;
}

int32_t OrvZFileFormat::FileRead(void* buffer, int32_t n) {
  if (m_pFile == nullptr || n <= 0 || buffer == nullptr) return ERR_READ;
  return std::fread(buffer, static_cast<size_t>(n), 1, m_pFile) == 1 ? 0 : ERR_READ;
}

int32_t OrvZFileFormat::FileRemove(const char* path) {
  OrvZWideTextBuffer wide;
  if (path == nullptr || !OrvZString::IsEncodedPath(path) ||
      wide.SetFromEncodedPath(path) != OrvZStringTypeDefine::RESULT_OK || wide.length == 0) {
    return ERR_REMOVE;
  }
  return _wremove(wide.GetText()) == 0 ? 0 : ERR_REMOVE;
}

int32_t OrvZFileFormat::FileRename(const char* oldPath, const char* newPath) {
  OrvZWideTextBuffer from;
  OrvZWideTextBuffer to;
  if (oldPath == nullptr || newPath == nullptr || !OrvZString::IsEncodedPath(oldPath) ||
      !OrvZString::IsEncodedPath(newPath) || from.SetFromEncodedPath(oldPath) != OrvZStringTypeDefine::RESULT_OK ||
      to.SetFromEncodedPath(newPath) != OrvZStringTypeDefine::RESULT_OK || from.length == 0 || to.length == 0) {
    return ERR_RENAME;
  }
  // As the run time's rename, an existing file of the new name is not replaced.
  return MoveFileW(from.GetText(), to.GetText()) ? 0 : ERR_RENAME;
}

int32_t OrvZFileFormat::SetFileName(const char* path) {
  FreeFileName();
  if (path == nullptr || *path == '\0') return 0;
  const size_t n = std::strlen(path) + 1;
  m_pszFileName = static_cast<char*>(platform::HeapAllocate(n));
  if (m_pszFileName != nullptr) std::memcpy(m_pszFileName, path, n);
  return 0;
}

int32_t OrvZFileFormat::FileTell(int32_t* offset) {
  if (m_pFile == nullptr) return ERR_TELL;
  const long position = std::ftell(m_pFile);
  if (position < 0 || position > 0x7FFFFFFF) return ERR_TELL;
  if (offset != nullptr) *offset = static_cast<int32_t>(position);
  return 0;
}

int32_t OrvZFileFormat::FileSeek(int32_t offset) {
  if (m_pFile == nullptr || offset < 0) return ERR_SEEK;
  return std::fseek(m_pFile, offset, SEEK_SET) == 0 ? 0 : ERR_SEEK;
}

bool OrvZFileFormat::ContainerSize(int64_t* size) {
  if (m_pFile == nullptr) return false;
  struct stat status;
  if (::fstat(::fileno(m_pFile), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  *size = static_cast<int64_t>(status.st_size);
  return true;
}

// ---- making and opening ----

int32_t OrvZFileFormat::WriteHeader() {
  uint8_t bytes[HEADER_SIZE];
  OrvZFileFormatMakeHeader(bytes);
  std::memcpy(m_header.signature, bytes, sizeof m_header.signature);
  m_header.byteOrder = 0;
  m_header.version = FORMAT_VERSION;
  m_header.firstChunk = HEADER_SIZE;
  return FileWrite(bytes, HEADER_SIZE);
}

int32_t OrvZFileFormat::Create(const char* path) {
  if (m_bOpen) return ERR_CREATE;
  return StartWriting(FileCreateNew(path));
}

int32_t OrvZFileFormat::CreateOverwrite(const char* path) {
  if (m_bOpen) return ERR_OPEN;
  return StartWriting(FileOpenWrite(path));
}

int32_t OrvZFileFormat::StartWriting(int32_t openStatus) {
  if (openStatus != 0) return openStatus;
  const int32_t status = WriteHeader();
  if (status != 0) {
    FileClose();
    return status;
  }
  m_bOpen = true;
  // Writing, so that a chunk left open is finished when the container goes.
  m_bWriting = true;
  m_bInChunk = false;
  m_lChunkStart = 0;
  return 0;
}

int32_t OrvZFileFormat::OpenRead(const char* path) {
  if (m_bOpen) return ERR_OPEN;
  int32_t status = FileOpenRead(path);
  if (status != 0) return status;
  uint8_t bytes[HEADER_SIZE];
  status = FileRead(bytes, HEADER_SIZE);
  if (status == 0) {
    std::memcpy(m_header.signature, bytes, sizeof m_header.signature);
    m_header.byteOrder = OrvZGetInt32LE(bytes + 64);
    m_header.version = OrvZGetInt32LE(bytes + 68);
    m_header.firstChunk = OrvZGetInt32LE(bytes + 72);
    if (m_header.byteOrder != 0) {
      m_header.byteOrder = Swap(m_header.byteOrder);
      m_header.version = Swap(m_header.version);
      m_header.firstChunk = Swap(m_header.firstChunk);
    }
    if (m_header.version != FORMAT_VERSION) status = ERR_VERSION;
  }
  if (status != 0) {
    FileClose();
    return status;
  }
  m_bOpen = true;
  m_bWriting = false;
  m_bInChunk = false;
  m_lChunkStart = 0;
  m_chunk = _CHUNKHEADER{};
  return 0;
}

int32_t OrvZFileFormat::Close() {
  if (!m_bOpen) return ERR_CLOSE;
  const int32_t status = FileClose();
  if (status != 0) return status;
  m_bOpen = false;
  m_bWriting = false;
  return 0;
}

// ---- chunks ----

int32_t OrvZFileFormat::WriteChunkHeader() {
  uint8_t bytes[CHUNK_HEADER_SIZE];
  OrvZPutInt32LE(bytes, m_chunk.length);
  OrvZPutInt32LE(bytes + 4, m_chunk.one);
  OrvZPutInt32LE(bytes + 8, m_chunk.kind);
  OrvZPutInt32LE(bytes + 12, m_chunk.parameter);
  OrvZPutInt32LE(bytes + 16, m_chunk.headerLength);
  return FileWrite(bytes, CHUNK_HEADER_SIZE);
}

int32_t OrvZFileFormat::BeginChunk(int32_t kind, int32_t parameter) {
  if (!m_bOpen || m_bInChunk) return ERR_BEGIN;
  m_chunk = _CHUNKHEADER{0, 1, kind, parameter, CHUNK_HEADER_SIZE};
  int32_t start = 0;
  int32_t status = FileTell(&start);
  if (status != 0) return status;
  m_lChunkStart = start;
  status = WriteChunkHeader();
  if (status != 0) return status;
  m_bInChunk = true;
  return 0;
}

int32_t OrvZFileFormat::WriteData(const void* data, int32_t n) {
  if (!m_bOpen || !m_bInChunk) return ERR_WRITE;
  return FileWrite(data, n);
}

int32_t OrvZFileFormat::EndChunk() {
  if (!m_bOpen || !m_bInChunk) return ERR_END;
  int32_t end = 0;
  int32_t status = FileTell(&end);
  if (status != 0) return status;
  m_chunk.length = end - m_lChunkStart;
  status = FileSeek(m_lChunkStart);
  if (status != 0) return status;
  status = WriteChunkHeader();
  if (status != 0) return status;
  status = FileSeek(end);
  if (status != 0) return status;
  m_bInChunk = false;
  return 0;
}

int32_t OrvZFileFormat::ReadNextChunk(int32_t* kind, int32_t* parameter, int32_t* payloadLength) {
  if (!m_bOpen) return ERR_NEXT;
  // A first chunk inside the file header would be the header read as a chunk, and one at 0 could
  // never become the current chunk (0 means "before the first"): the walk would repeat it forever.
  if (m_lChunkStart == 0 && m_header.firstChunk < HEADER_SIZE) return ERR_READ;
  const int64_t next =
      m_lChunkStart == 0 ? int64_t{m_header.firstChunk} : int64_t{m_lChunkStart} + int64_t{m_chunk.length};
  if (next < 0 || next > 0x7FFFFFFF - CHUNK_HEADER_SIZE) return ERR_READ;
  int64_t size = 0;
  const bool sizeKnown = ContainerSize(&size);
  if (sizeKnown && next + CHUNK_HEADER_SIZE > size) return ERR_READ;  // no further chunk
  int32_t status = FileSeek(static_cast<int32_t>(next));
  if (status != 0) return status;
  uint8_t bytes[CHUNK_HEADER_SIZE];
  status = FileRead(bytes, CHUNK_HEADER_SIZE);
  if (status != 0) return status;
  _CHUNKHEADER chunk{OrvZGetInt32LE(bytes), OrvZGetInt32LE(bytes + 4), OrvZGetInt32LE(bytes + 8), OrvZGetInt32LE(bytes + 12),
                     OrvZGetInt32LE(bytes + 16)};
  if (IsBigEndian()) {
    chunk.length = Swap(chunk.length);
    chunk.one = Swap(chunk.one);
    chunk.kind = Swap(chunk.kind);
    chunk.parameter = Swap(chunk.parameter);
    chunk.headerLength = Swap(chunk.headerLength);
  }
  // A length below a header would make the walk stand still or go backwards; one past the end
  // belongs to a cut file. Either ends the walk without making the chunk current.
  if (chunk.length < CHUNK_HEADER_SIZE || next + chunk.length > 0x7FFFFFFF) return ERR_READ;
  if (sizeKnown && next + chunk.length > size) return ERR_READ;
  m_lChunkStart = static_cast<int32_t>(next);
  m_chunk = chunk;
  if (kind != nullptr) *kind = chunk.kind;
  if (parameter != nullptr) *parameter = chunk.parameter;
  if (payloadLength != nullptr) *payloadLength = chunk.length - CHUNK_HEADER_SIZE;
  return 0;
}

int32_t OrvZFileFormat::ReadData(void* buffer, int32_t n) {
  if (!m_bOpen) return ERR_READ;
  return FileRead(buffer, n);
}

int32_t OrvZFileFormat::RereadChunk() {
  if (m_chunk.length == 0) return ERR_REREAD;
  m_chunk.length = 0;
  return 0;
}

// ---- queries ----

int32_t OrvZFileFormat::GetFileSize() {
  if (m_pFile == nullptr) return ERR_READ;
  if (m_bWriting) std::fflush(m_pFile);  // bytes still in the run time's buffer count too
  struct stat status;
  if (::fstat(::fileno(m_pFile), &status) != 0 || status.st_size > 0x7FFFFFFF) return ERR_READ;
  return static_cast<int32_t>(status.st_size);
}
