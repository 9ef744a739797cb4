#include "OrvBasicLibs/OrvZ/OrvZStorageWriteBack.h"

#include <algorithm>
#include <cstring>

OrvZStorageWriteBack::OrvZStorageWriteBack(OrvZStorageFile* target, bool ownTarget, int32_t bufferSize)
    : OrvZStorageFile(OrvZString()), m_pTarget(target), m_bOwnTarget(ownTarget) {
  SetCapacity(bufferSize);
  m_lStart = target != nullptr ? TargetPosition() : 0;
}

OrvZStorageWriteBack::~OrvZStorageWriteBack() { OrvZStorageWriteBack::Detach(); }

void OrvZStorageWriteBack::SetCapacity(int32_t bufferSize) {
  if (m_buffer.m_lCount == std::max(bufferSize, 0)) return;
  if (m_buffer.Create(bufferSize) == nullptr) m_buffer.Alloc(0, true);
}

int32_t OrvZStorageWriteBack::GetKind() { return KIND_WRITE_BACK; }

int32_t OrvZStorageWriteBack::Flush() {
  if (m_pTarget == nullptr) return STATUS_FAILED;
  if (m_lPending == 0) return STATUS_OK;
  int32_t taken = m_lPending;
  const int32_t status = m_pTarget->Write(m_buffer.m_pData, &taken);
  taken = std::clamp(taken, 0, m_lPending);
  // What the target took is written; only the rest stays pending, so no byte goes out twice.
  if (taken > 0 && taken < m_lPending) {
    std::memmove(m_buffer.m_pData, m_buffer.m_pData + taken, static_cast<size_t>(m_lPending - taken));
  }
  m_lPending -= taken;
  m_lStart = TargetPosition();
  if (status != STATUS_OK) return status;
  return m_lPending == 0 ? STATUS_OK : STATUS_FAILED;
}

int32_t OrvZStorageWriteBack::Write(const void* data, int32_t* length) {
  if (m_pTarget == nullptr) return STATUS_FAILED;
  const int32_t n = std::max(*length, 0);
  const int32_t capacity = m_buffer.m_lCount;
  if (n >= capacity) {
    const int32_t status = Flush();
    if (status != STATUS_OK) {
      *length = 0;
      return status;
    }
    const int32_t written = m_pTarget->Write(data, length);
    m_lStart = TargetPosition();
    return written;
  }
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  int32_t done = 0;
  while (done < n) {
    if (m_lPending >= capacity) {
      const int32_t status = Flush();
      if (status != STATUS_OK) {
        *length = done;
        return status;
      }
    }
    const int32_t piece = std::min(n - done, capacity - m_lPending);
    std::memcpy(m_buffer.m_pData + m_lPending, bytes + done, static_cast<size_t>(piece));
    m_lPending += piece;
    done += piece;
  }
  *length = n;
  return STATUS_OK;
}

int32_t OrvZStorageWriteBack::Read(void* buffer, int32_t* length) {
  if (m_pTarget == nullptr) return STATUS_FAILED;
  const int32_t flushed = Flush();
  if (flushed != STATUS_OK) {
    *length = 0;
    return flushed;
  }
  const int32_t status = m_pTarget->Read(buffer, length);
  m_lStart = TargetPosition();
  return status;
}

int32_t OrvZStorageWriteBack::Seek(int32_t offset, int32_t origin) {
  if (m_pTarget == nullptr) return STATUS_FAILED;
  int64_t index = -1;  // the buffer index of the target; -1 where it does not matter
  switch (origin) {
    case ORIGIN_START:
      index = static_cast<int64_t>(offset) - m_lStart;
      break;
    case ORIGIN_CURRENT:
      index = static_cast<int64_t>(m_lPending) + offset;
      break;
    case ORIGIN_END:
      break;
    default:
      index = m_lPending;
      break;
  }
  if (index == m_lPending) return STATUS_OK;
  // Any other target, inside the buffer or not: the pending bytes reach the target first, so
  // nothing written is dropped and nothing unwritten is counted.
  const int32_t flushed = Flush();
  if (flushed != STATUS_OK) return flushed;
  const int32_t status = m_pTarget->Seek(offset, origin);
  m_lStart = TargetPosition();
  return status;
}

int32_t OrvZStorageWriteBack::GetPosition() { return m_pTarget != nullptr ? m_lStart + m_lPending : STATUS_FAILED; }

int32_t OrvZStorageWriteBack::GetSize() {
  if (m_pTarget == nullptr) return STATUS_FAILED;
  const int32_t size = m_pTarget->GetSize();
  // Only pending bytes count beyond the target's end: a target position left behind a smaller size
  // is not data.
  return m_lPending > 0 ? std::max(size, m_lStart + m_lPending) : size;
}

int32_t OrvZStorageWriteBack::SetSize(int32_t size) {
  if (m_pTarget == nullptr) return STATUS_FAILED;
  const int32_t flushed = Flush();
  if (flushed != STATUS_OK) return flushed;
  const int32_t status = m_pTarget->SetSize(size);
  m_lStart = TargetPosition();
  return status;
}

int32_t OrvZStorageWriteBack::GetPath(OrvZString* path) {
  return m_pTarget != nullptr ? m_pTarget->GetPath(path) : STATUS_FAILED;
}

int32_t OrvZStorageWriteBack::GetCacheManKey(OrvZCacheManKey* key) {
  return m_pTarget != nullptr ? m_pTarget->GetCacheManKey(key) : STATUS_FAILED;
}

int32_t OrvZStorageWriteBack::Open(int32_t mode) {
  if (m_pTarget == nullptr) return STATUS_FAILED;
  OrvZFile4html& file = *m_pTarget;
  const int32_t status = file.Open(mode);
  m_lStart = TargetPosition();
  return status;
}

int32_t OrvZStorageWriteBack::CreateOpen(int32_t mode) {
  if (m_pTarget == nullptr) return STATUS_FAILED;
  OrvZFile4html& file = *m_pTarget;
  const int32_t status = file.CreateOpen(mode);
  m_lStart = TargetPosition();
  return status;
}

int32_t OrvZStorageWriteBack::Close() {
  const int32_t status = Flush();
  if (status != STATUS_OK || m_pTarget == nullptr) return status;
  OrvZFile4html& file = *m_pTarget;
  m_lStart = -1;
  return file.Close();
}

int32_t OrvZStorageWriteBack::Attach(OrvZStorageFile* target, bool ownTarget, int32_t bufferSize) {
  Detach();
  m_pTarget = target;
  m_bOwnTarget = ownTarget;
  SetCapacity(bufferSize);
  m_lPending = 0;
  m_lStart = target != nullptr ? TargetPosition() : 0;
  return m_lStart;
}

int32_t OrvZStorageWriteBack::Detach() {
  if (m_pTarget == nullptr) return STATUS_OK;
  const int32_t status = Flush();
  if (m_bOwnTarget) {
    OrvZFile4html& file = *m_pTarget;
    if (file.IsOpen()) file.Close();
    delete m_pTarget;
  }
  m_pTarget = nullptr;
  m_bOwnTarget = false;
  m_lPending = 0;
  return status;
}
