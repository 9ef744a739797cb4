#include "cam3/OrvBH/OrvBHJpegReadStorage.h"

#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "cam3/OrvBH/OrvBHJReadSimpleBuffer.h"
#include "platform/Memory.h"

#include <algorithm>

bool OrvBHJpegReadStorage::AttachStorage(OrvZStorage* storage, int32_t length) {
  if (m_pStorage != nullptr || storage == nullptr) return false;
  m_pStorage = storage;
  m_nStart = storage->GetPosition();
  m_nLength = length;
  m_nRead = 0;
  m_nStatus = 0;
  m_nPadded = 0;
  int32_t remaining = 0;
  const uint8_t* direct = storage->GetDirectBuffer(&remaining);
  if (direct != nullptr && remaining > 0) {
    const int32_t n = length >= 0 ? std::min(length, remaining) : remaining;
    BorrowView(direct, n);
  }
  return true;
}

void OrvBHJpegReadStorage::DetachStorage() {
  ResetHeaders();
  m_pStorage = nullptr;
  m_bBorrowed = false;
  m_pCur = m_pEnd = m_pData;
}

bool OrvBHJpegReadStorage::Rewind() {
  if (m_pStorage == nullptr) return false;
  m_nRead = 0;
  return m_pStorage->Seek(m_nStart, OrvZStorage::ORIGIN_START) == 0;
}

int32_t OrvBHJpegReadStorage::ReadBlock(void* destination, int32_t n) {
  if (m_bBorrowed) return OrvBHJReadBuffer::ReadBlock(destination, n);
  if (m_pStorage == nullptr || n <= 0) {
    SetStatus(STATUS_END_OF_DATA);
    return 0;
  }
  int32_t want = n;
  if (m_nLength >= 0) want = std::min(want, m_nLength - m_nRead);
  if (want <= 0) {
    SetStatus(STATUS_END_OF_DATA);
    return 0;
  }
  int32_t got = want;
  int32_t status = 0;
  if (destination != nullptr) {
    status = m_pStorage->Read(destination, &got);
  } else {
    const int32_t before = m_pStorage->GetPosition();
    status = m_pStorage->Seek(want, OrvZStorage::ORIGIN_CURRENT);
    got = m_pStorage->GetPosition() - before;
    if (status == 0 && got < want) status = OrvZStorage::ERR_END_OF_DATA;
  }
  if (got < 0) got = 0;
  m_nRead += got;
  if (status != 0) SetStatus(static_cast<uint16_t>(status));
  if (got == 0 && status == 0) SetStatus(STATUS_END_OF_DATA);
  return got;
}

OrvBHJReadBuffer* OrvBHJpegReadStorage::CreateReadBuffer() {
  if (m_pStorage == nullptr) return nullptr;
  int32_t rest = m_pStorage->GetSize() - m_pStorage->GetPosition();
  if (m_nLength >= 0) rest = std::min(rest, m_nLength - m_nRead);
  if (rest <= 0) return nullptr;
  uint8_t* block = static_cast<uint8_t*>(platform::HeapAllocate(static_cast<size_t>(rest)));
  if (block == nullptr) return nullptr;
  if (m_pStorage->ReadExact(block, rest) != 0) {
    platform::HeapFree(block);
    return nullptr;
  }
  m_nRead += rest;
  return new OrvBHJReadSimpleBuffer(block, rest);
}
