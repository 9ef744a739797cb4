// One block of a file storage's read cache (OrvYStorageFile): a run of the file's bytes held either
// as a mapped view or in a buffer of its own, which a prefetch may still be filling on a pool thread.
//
// Why it is shaped as it is:
// - Blocks are shared between the storage's slots (current, prefetch, previous, head) and moved
//   among them, so they are held by shared pointers; the last holder to let go destroys the block,
//   and the destructor first takes a queued read job back or waits for a running one, so a job never
//   writes into a freed buffer.
// - A read job fills the buffer by positioned reads of the owner, reports whether every byte came and
//   raises the block's own completion flag, which waiters block on. A waiter first takes a job
//   back that has not started yet (and, when it needs the data, reads the block itself), so nobody
//   ever waits for a job that a busy or stopping pool will never run.
//   A block whose read failed or came short holds no data (HasData false): a short read is never
//   served as file bytes.
// - Buffers come from the library heap (platform::HeapAllocate) with a bounded number of retries, so
//   a shortage fails one read instead of spinning.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZThreadService.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <cstdint>

class OrvYStorageFile;

class OrvYStorageFileAsyncRead {
 public:
  // Allocation attempts for a block buffer before the read is given up.
  static constexpr int32_t ALLOCATION_TRIES = 3;

  OrvYStorageFileAsyncRead(OrvYStorageFile* owner, int32_t offset, int32_t length);
  // Takes a queued job back or waits for a running one, then unmaps the view and frees the buffer.
  ~OrvYStorageFileAsyncRead();
  OrvYStorageFileAsyncRead(const OrvYStorageFileAsyncRead&) = delete;
  OrvYStorageFileAsyncRead& operator=(const OrvYStorageFileAsyncRead&) = delete;

  // A buffer of the block's length; false when the heap refused every try.
  bool AllocateBuffer();
  // Hands the read of the whole buffer to the pool `service` as a job of class 3. False when the
  // service refused it (the block then holds no data).
  bool StartJob(const OrvZThreadService::ServiceHandle& service);
  // Waits for a pending job: 0 when the data is there (or nothing was pending), 1 when the job was
  // taken back before it started with `cancelIfNotStarted`, -1 when the read failed. Without the
  // flag, a job that had not started is taken back and the block read on the calling thread.
  int32_t WaitRead(bool cancelIfNotStarted);
  // The byte at file offset `offset` of a block with data; null when the block holds none.
  const uint8_t* DataAt(int32_t offset) const;
  // The block covers `position` (its data may still be missing).
  bool Covers(int32_t position) const { return position >= m_lOffset && position - m_lOffset < m_lLength; }
  int32_t End() const { return m_lOffset + m_lLength; }
  bool HasData() const { return m_bDone && !m_bFailed && (m_pView != nullptr || m_pBuffer != nullptr); }

  // The pool's job function: reads the block through its owner.
  static int16_t ReadJob(void* context, int32_t value);

  OrvYStorageFile* m_pOwner;
  const uint8_t* m_pView = nullptr;  // a mapped view starting at m_lOffset, or null
  uint8_t* m_pBuffer = nullptr;      // the block's own bytes when it is no view
  int32_t m_lOffset;
  int32_t m_lLength;
  bool m_bDone = false;    // the data is there or the read ended in failure
  bool m_bFailed = false;  // the read failed, came short, or was taken back
  bool m_bUsed = false;    // a read was served from the block
  std::atomic<bool> m_bJobOk{false};

 private:
  // Raised by the job when it ends.
  std::mutex m_endMutex;
  std::condition_variable m_endSignal;
  bool m_bJobEnded = false;

  OrvZThreadService::JobHandle m_job;
  OrvZThreadService::ServiceHandle m_service;
  bool m_bPending = false;
};
