#include "OrvBasicLibs/OrvZ/OrvZStorage.h"

#include "OrvBasicLibs/OrvZ/OrvZBufferINT8U.h"
#include "OrvBasicLibs/OrvZ/OrvZCacheManKey.h"
#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace {

// Pieces in which a string of a stream of unknown size is read, so that a damaged count cannot make
// the reader allocate more than the bytes that really come.
constexpr int32_t kStringPiece = 65536;

}  // namespace

OrvZStorage::OrvZStorage() = default;

OrvZStorage::~OrvZStorage() = default;

int32_t OrvZStorage::GetKind() { return KIND_STORAGE; }

int32_t OrvZStorage::Seek(int32_t offset, int32_t origin) {
  int64_t target = m_lPosition;
  switch (origin) {
    case ORIGIN_START:
      target = offset;
      break;
    case ORIGIN_END:
      target = static_cast<int64_t>(m_lSize) - offset;
      break;
    case ORIGIN_CURRENT:
      target = static_cast<int64_t>(m_lPosition) + offset;
      break;
    default:
      break;
  }
  m_lPosition = static_cast<int32_t>(std::clamp<int64_t>(target, 0, std::max(m_lSize, 0)));
  return STATUS_OK;
}

int32_t OrvZStorage::GetPosition() { return m_lPosition; }

int32_t OrvZStorage::SetSize(int32_t size) {
  const int32_t old = m_lSize;
  m_lSize = size;
  if (size < old) Seek(m_lPosition, ORIGIN_START);
  return STATUS_OK;
}

int32_t OrvZStorage::GetSize() { return m_lSize; }

int32_t OrvZStorage::Write(const void* /*data*/, int32_t* /*length*/) { return ERR_NOT_SUPPORTED; }

int32_t OrvZStorage::Read(void* /*buffer*/, int32_t* length) {
  *length = 0;
  return ERR_NOT_SUPPORTED;
}

int32_t OrvZStorage::Flush() { return STATUS_OK; }

int32_t OrvZStorage::Suspend() { return STATUS_OK; }

int32_t OrvZStorage::CopyFrom(OrvZStorage* source, int32_t chunkSize) {
  constexpr int32_t kSourceNeeds = CAN_READ | CAN_SEEK | SIZE_KNOWN;
  constexpr int32_t kTargetNeeds = CAN_WRITE | CAN_SEEK | CAN_SET_SIZE;
  if (source == nullptr || (source->GetCapabilities() & kSourceNeeds) != kSourceNeeds ||
      (GetCapabilities() & kTargetNeeds) != kTargetNeeds) {
    return STATUS_NOTHING_DONE;
  }
  const int32_t n = source->GetSize();
  if (n <= 0) return STATUS_OK;
  if (GetSize() != n) {
    const int32_t status = SetSize(n);
    if (status != STATUS_OK) return status;
  }

  const int32_t sourcePosition = source->GetPosition();
  int32_t status = source->Seek(0, ORIGIN_START);
  int32_t targetPosition = 0;
  if (status == STATUS_OK) {
    targetPosition = GetPosition();
    status = Seek(0, ORIGIN_START);
  }
  if (status == STATUS_OK) {
    const int32_t bufferSize = chunkSize > 0 ? std::min(chunkSize, n) : n;
    OrvZBufferINT8U buffer;
    if (buffer.Create(bufferSize) == nullptr) {
      Seek(targetPosition, ORIGIN_START);
      source->Seek(sourcePosition, ORIGIN_START);
      return STATUS_NOTHING_DONE;
    }
    int32_t total = 0;
    int32_t taken = bufferSize;
    while (taken == bufferSize && total < n) {
      int32_t got = std::min(taken, n - total);
      const int32_t readStatus = source->Read(buffer.m_pData, &got);
      if (got <= 0) {
        status = readStatus != STATUS_OK ? readStatus : STATUS_FAILED;
        break;
      }
      taken = got;
      const int32_t writeStatus = Write(buffer.m_pData, &taken);
      if (writeStatus != STATUS_OK) {
        status = writeStatus;
        break;
      }
      total += taken;
      if (taken < got) {
        status = STATUS_FAILED;  // the stream took less than it was given
        break;
      }
      if (readStatus != STATUS_OK && total < n) {
        status = readStatus;  // the source ended before its own size
        break;
      }
      taken = bufferSize;
    }
    // The end-of-data status of the last read does not make a complete copy a failure.
    if (total == n) status = STATUS_OK;
  }

  const int32_t targetRestore = Seek(targetPosition, ORIGIN_START);
  const int32_t sourceRestore = source->Seek(sourcePosition, ORIGIN_START);
  if (status != STATUS_OK) return status;
  if (targetRestore != STATUS_OK) return targetRestore;
  return sourceRestore;
}

int32_t OrvZStorage::GetCapabilities() { return CAPS_ALL; }

int32_t OrvZStorage::GetPath(OrvZString* /*path*/) { return STATUS_FAILED; }

const uint8_t* OrvZStorage::GetDirectBuffer(int32_t* remaining) {
  if (remaining != nullptr) *remaining = 0;
  return nullptr;
}

int32_t OrvZStorage::GetCacheManKey(OrvZCacheManKey* /*key*/) {
  OrvZDebug::AddTraceLog("OrvZStorage::GetCacheManKey() : the storage class %d must implement this operation\n",
                         GetKind());
  return STATUS_FAILED;
}

int32_t OrvZStorage::SetReadBlockSizes(int32_t /*first*/, int32_t /*second*/, int32_t /*third*/) {
  return STATUS_FAILED;
}

int32_t OrvZStorage::ResetReadRange() { return STATUS_FAILED; }

int32_t OrvZStorage::GetReadRange(int32_t* /*lowest*/, int32_t* /*highest*/, int32_t* /*third*/, int32_t* /*fourth*/) {
  return STATUS_FAILED;
}

int32_t OrvZStorage::SetReadAnalizer(OrvZObjContainer<OrvZFileReadAnalizer> /*analizer*/) { return STATUS_FAILED; }

int32_t OrvZStorage::EnableReadAnalysis(bool /*on*/) { return STATUS_FAILED; }

// ---- Helpers ----

int32_t OrvZStorage::ReadExact(void* buffer, int32_t n) {
  int32_t got = n;
  const int32_t status = Read(buffer, &got);
  if (status != STATUS_OK) return status;
  return got < n ? STATUS_FAILED : STATUS_OK;
}

int32_t OrvZStorage::WriteExact(const void* data, int32_t n) {
  int32_t taken = n;
  const int32_t status = Write(data, &taken);
  if (status != STATUS_OK) return status;
  return taken < n ? STATUS_FAILED : STATUS_OK;
}

int32_t OrvZStorage::ReadByte(uint8_t* out) {
  int32_t n = 1;
  return Read(out, &n);
}

int32_t OrvZStorage::ReadChar(char* out) {
  char value = 0;
  int32_t n = 1;
  const int32_t status = Read(&value, &n);
  *out = value;
  return status;
}

int32_t OrvZStorage::ReadInt16(int16_t* out) {
  uint8_t bytes[2] = {0, 0};
  int32_t n = 2;
  const int32_t status = Read(bytes, &n);
  if (status == STATUS_OK) *out = static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
  return status;
}

int32_t OrvZStorage::ReadInt32(int32_t* out) {
  uint8_t bytes[4] = {0, 0, 0, 0};
  int32_t n = 4;
  const int32_t status = Read(bytes, &n);
  if (status == STATUS_OK) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | bytes[i];
    *out = static_cast<int32_t>(value);
  }
  return status;
}

int32_t OrvZStorage::ReadInt64(int64_t* out) {
  uint8_t bytes[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  int32_t n = 8;
  const int32_t status = Read(bytes, &n);
  if (status == STATUS_OK) {
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[i];
    *out = static_cast<int64_t>(value);
  }
  return status;
}

int32_t OrvZStorage::ReadString(OrvZString* out) {
  // The count is read whole: a cut count would be taken for a small one.
  uint8_t prefix[4] = {0, 0, 0, 0};
  int32_t status = ReadExact(prefix, 4);
  if (status != STATUS_OK) return status;
  const int32_t count =
      static_cast<int32_t>(static_cast<uint32_t>(prefix[0]) | (static_cast<uint32_t>(prefix[1]) << 8) |
                           (static_cast<uint32_t>(prefix[2]) << 16) | (static_cast<uint32_t>(prefix[3]) << 24));
  if (count < 0) return ERR_OUT_OF_RANGE;
  if (count == 0) {
    out->Empty();
    return STATUS_OK;
  }

  if ((GetCapabilities() & SIZE_KNOWN) != 0) {
    const int64_t left = static_cast<int64_t>(GetSize()) - GetPosition();
    if (count > left) return ERR_END_OF_DATA;
    OrvZBufferINT8U buffer;
    if (buffer.Create(count + 1) == nullptr) return ERR_NO_MEMORY;
    int32_t got = count;
    status = Read(buffer.m_pData, &got);
    if (status != STATUS_OK) return status;
    if (got < count) return ERR_END_OF_DATA;
    buffer.m_pData[count] = 0;
    try {
      out->SetString(reinterpret_cast<const char*>(buffer.m_pData), count);
    } catch (const std::bad_alloc&) {
      return ERR_NO_MEMORY;
    }
    return STATUS_OK;
  }

  // No size to check the count against: the text grows only with bytes that came.
  OrvZBufferINT8U piece;
  if (piece.Create(std::min(kStringPiece, count)) == nullptr) return ERR_NO_MEMORY;
  try {
    std::string text;
    bool ended = false;  // a zero byte ends the text; the rest of the count is still read
    for (int32_t have = 0; have < count;) {
      const int32_t want = std::min(piece.m_lCount, count - have);
      int32_t got = want;
      status = Read(piece.m_pData, &got);
      if (status != STATUS_OK) return status;
      if (got < want) return ERR_END_OF_DATA;
      if (!ended) {
        const void* zero = std::memchr(piece.m_pData, 0, static_cast<size_t>(got));
        const size_t keep = zero != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - piece.m_pData)
                                            : static_cast<size_t>(got);
        text.append(reinterpret_cast<const char*>(piece.m_pData), keep);
        ended = zero != nullptr;
      }
      have += got;
    }
    *out = text.c_str();
  } catch (const std::bad_alloc&) {
    return ERR_NO_MEMORY;
  }
  return STATUS_OK;
}

int32_t OrvZStorage::WriteByte(int32_t value) {
  const uint8_t byte = static_cast<uint8_t>(value);
  int32_t n = 1;
  return Write(&byte, &n);
}

int32_t OrvZStorage::WriteInt16(int32_t value) {
  const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
  int32_t n = 2;
  return Write(bytes, &n);
}

int32_t OrvZStorage::WriteInt32(int32_t value) { return WriteUInt32(static_cast<uint32_t>(value)); }

int32_t OrvZStorage::WriteUInt32(uint32_t value) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  int32_t n = 4;
  return Write(bytes, &n);
}

int32_t OrvZStorage::WriteString(const char* text) {
  const size_t length = text != nullptr ? std::strlen(text) : 0;
  if (length > static_cast<size_t>(INT32_MAX)) return STATUS_FAILED;
  const int32_t status = WriteInt32(static_cast<int32_t>(length));
  if (status != STATUS_OK) return status;
  int32_t n = static_cast<int32_t>(length);
  return Write(text != nullptr ? text : "", &n);
}

int32_t OrvZStorage::WriteText(const char* text) {
  if (text == nullptr || text[0] == '\0') return STATUS_OK;
  const size_t length = std::strlen(text);
  if (length > static_cast<size_t>(INT32_MAX)) return STATUS_FAILED;
  return WriteExact(text, static_cast<int32_t>(length));
}

int32_t OrvZStorage::WriteLine(const char* text) {
  if (text != nullptr) {
    const int32_t status = WriteText(text);
    if (status != STATUS_OK) return status;
  }
  int32_t n = 2;
  Write("\r\n", &n);
  return n == 2 ? STATUS_OK : STATUS_FAILED;
}

int32_t OrvZStorage::WriteFrom(OrvZStorage* source, int32_t count, int32_t chunkSize) {
  if (source == nullptr || count < 0) return STATUS_FAILED;
  const int64_t left = static_cast<int64_t>(source->GetSize()) - source->GetPosition();
  if (left < count) return STATUS_FAILED;
  const int32_t amount = count > 0 ? count : static_cast<int32_t>(std::max<int64_t>(left, 0));
  if (amount == 0) return STATUS_OK;
  const int32_t bufferSize = chunkSize > 0 && chunkSize <= amount ? chunkSize : amount;
  OrvZBufferINT8U buffer;
  if (buffer.Create(bufferSize) == nullptr) return STATUS_FAILED;
  int32_t remaining = amount;
  while (remaining > 0) {
    int32_t got = std::min(bufferSize, remaining);
    int32_t status = source->Read(buffer.m_pData, &got);
    if (status != STATUS_OK) return status;
    if (got <= 0) return STATUS_FAILED;  // a source that delivers nothing would loop for ever
    int32_t taken = got;
    status = Write(buffer.m_pData, &taken);
    if (status != STATUS_OK) return status;
    if (taken != got) return STATUS_FAILED;  // bytes were read and not written: not a success
    remaining -= got;
  }
  return STATUS_OK;
}
