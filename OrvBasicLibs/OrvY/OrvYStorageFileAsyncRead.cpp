#include "OrvBasicLibs/OrvY/OrvYStorageFileAsyncRead.h"

#include "OrvBasicLibs/OrvY/OrvYStorageFile.h"
#include "OrvBasicLibs/OrvZ/OrvZMemRetry.h"
#include "OrvBasicLibs/OrvZ/OrvZThreadServiceJob.h"
#include "platform/File.h"
#include "platform/Memory.h"

namespace {
constexpr int32_t kFileReadJobClass = 3;

template <class T>
T* ContentsOf(const OrvZObjContainer<T>& holder) {
  return static_cast<T*>(holder.m_pContents.load(std::memory_order_acquire));
}
}  // namespace

OrvYStorageFileAsyncRead::OrvYStorageFileAsyncRead(OrvYStorageFile* owner, int32_t offset, int32_t length)
    : m_pOwner(owner), m_lOffset(offset), m_lLength(length) {}

OrvYStorageFileAsyncRead::~OrvYStorageFileAsyncRead() {
  WaitRead(true);
  if (m_pView != nullptr) UnmapViewOfFile(m_pView);
  if (m_pBuffer != nullptr) platform::HeapFree(m_pBuffer);
}

bool OrvYStorageFileAsyncRead::AllocateBuffer() {
  const uint32_t bytes = static_cast<uint32_t>(m_lLength);
  for (int32_t attempt = 0; attempt < ALLOCATION_TRIES; ++attempt) {
    m_pBuffer = static_cast<uint8_t*>(platform::HeapAllocate(bytes));
    if (m_pBuffer != nullptr) {
      if (attempt > 0) OrvZMemRetryNotify(static_cast<uint32_t>(attempt), bytes, false);
      return true;
    }
  }
  OrvZMemRetryNotify(static_cast<uint32_t>(ALLOCATION_TRIES), bytes, true);
  return false;
}

bool OrvYStorageFileAsyncRead::StartJob(const OrvZThreadService::ServiceHandle& service) {
  OrvZThreadService* pool = ContentsOf(service);
  if (pool == nullptr) return false;
  m_service = service;
  m_bPending = true;
  if (pool->InsertJob(&m_job, &ReadJob, this, 0, kFileReadJobClass, -1, -1) != 0) {
    m_bPending = false;
    m_bDone = true;
    m_bFailed = true;
    m_service = OrvZThreadService::ServiceHandle();
    return false;
  }
  return true;
}

int16_t OrvYStorageFileAsyncRead::ReadJob(void* context, int32_t /*value*/) {
  auto* block = static_cast<OrvYStorageFileAsyncRead*>(context);
  const bool ok = block->m_pOwner->ReadFileAt(block->m_lOffset, block->m_pBuffer, block->m_lLength);
  block->m_bJobOk.store(ok, std::memory_order_release);
  {
    std::lock_guard<std::mutex> guard(block->m_endMutex);
    block->m_bJobEnded = true;
  }
  block->m_endSignal.notify_all();
  return ok ? 0 : -1;
}

int32_t OrvYStorageFileAsyncRead::WaitRead(bool cancelIfNotStarted) {
  if (!m_bPending) return m_bFailed ? -1 : 0;
  int32_t result = 0;
  OrvZThreadService* pool = ContentsOf(m_service);
  OrvZThreadServiceJob* job = ContentsOf(m_job);
  // A job still queued (or dropped by a stopping pool) will not run: never wait for it.
  const bool notRun = (pool != nullptr && pool->CancelJob(m_job) == 0) || job == nullptr || job->IsCancelled();
  if (notRun) {
    if (cancelIfNotStarted) {
      result = 1;
    } else {
      result = m_pOwner->ReadFileAt(m_lOffset, m_pBuffer, m_lLength) ? 0 : -1;
    }
  } else {
    std::unique_lock<std::mutex> lock(m_endMutex);
    m_endSignal.wait(lock, [this] { return m_bJobEnded; });
    result = m_bJobOk.load(std::memory_order_acquire) ? 0 : -1;
  }
  m_job = OrvZThreadService::JobHandle();
  m_service = OrvZThreadService::ServiceHandle();
  m_bPending = false;
  m_bDone = true;
  m_bFailed = result != 0;
  return result;
}

const uint8_t* OrvYStorageFileAsyncRead::DataAt(int32_t offset) const {
  if (!HasData() || !Covers(offset)) return nullptr;
  const uint8_t* data = m_pView != nullptr ? m_pView : m_pBuffer;
  return data + (offset - m_lOffset);
}
