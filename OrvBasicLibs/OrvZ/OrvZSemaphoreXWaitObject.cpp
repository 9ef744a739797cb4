#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXWaitObject.h"

#include "OrvBasicLibs/OrvZ/OrvZListPtr.h"
#include "platform/Memory.h"

void* OrvZSemaphoreXWaitObject::operator new(size_t bytes) {
  void* block = platform::HeapAllocate(bytes);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void* OrvZSemaphoreXWaitObject::operator new(size_t bytes, const std::nothrow_t&) noexcept {
  return platform::HeapAllocate(bytes);
}

void OrvZSemaphoreXWaitObject::operator delete(void* block) noexcept { platform::HeapFree(block); }

namespace {

struct Bucket {
  OrvZSemaphoreXSpin spin;
  OrvZListPtr<OrvZSemaphoreXWaitObject> list;
};

// The pool outlives every lock: locks in static objects may still be contended while other static
// objects are destroyed, so it is never torn down.
Bucket* Buckets() {
  static Bucket* const buckets = new Bucket[OrvZSemaphoreXWaitPool::BUCKETS];
  return buckets;
}

}  // namespace

OrvZSemaphoreXWaitObject* OrvZSemaphoreXWaitPool::Take(uint32_t bucket) {
  Bucket& b = Buckets()[bucket % BUCKETS];
  b.spin.Lock();
  OrvZSemaphoreXWaitObject* waitObject = nullptr;
  if (b.list.GetCount() > 0) {
    waitObject = static_cast<OrvZSemaphoreXWaitObject*>(b.list.Remove(b.list.GetTail()));
    b.spin.Unlock();
    return waitObject;
  }
  b.list.m_bDeleteOnDestroy = true;
  b.spin.Unlock();
  return new (std::nothrow) OrvZSemaphoreXWaitObject;
}

void OrvZSemaphoreXWaitPool::Return(uint32_t bucket, OrvZSemaphoreXWaitObject* waitObject) {
  if (waitObject == nullptr) return;
  Bucket& b = Buckets()[bucket % BUCKETS];
  b.spin.Lock();
  b.list.AddTail(waitObject);
  b.spin.Unlock();
}

int32_t OrvZSemaphoreXWaitPool::GetCount(uint32_t bucket) {
  Bucket& b = Buckets()[bucket % BUCKETS];
  b.spin.Lock();
  int32_t count = b.list.GetCount();
  b.spin.Unlock();
  return count;
}

bool OrvZSemaphoreXWaitPool::Contains(const OrvZSemaphoreXWaitObject* waitObject) {
  for (uint32_t i = 0; i < BUCKETS; ++i) {
    Bucket& b = Buckets()[i];
    b.spin.Lock();
    bool found = false;
    for (int32_t k = 0; k < b.list.GetCount() && !found; ++k) found = (b.list.GetAt(k) == waitObject);
    b.spin.Unlock();
    if (found) return true;
  }
  return false;
}
