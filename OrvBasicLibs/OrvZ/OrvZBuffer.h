// The library's owning array of T: one heap block of a given number of elements.
//
// It is not a growable vector: a new size replaces the block (Alloc keeps no contents). What it
// adds over a plain array is what the rest of the program relies on when memory is short:
// - an allocation can be retried after waits of 10, 20, 30 ... ms up to a retry limit, and a
//   shortage (or a success that needed retries) is told to the application's callback;
// - every heap block is counted in the process-wide buffer memory counter;
// - the buffer can mirror its block into an outside pointer variable (the pointer slot), and can
//   hand the block away (Detach).
// Failure is a null result, never an exception. Owners read and index the fields directly.
//
// Element storage: types that need no construction are left uninitialised; class types are
// constructed in order and destroyed in reverse order before their block goes. Blocks come from
// platform::HeapAllocate. Byte sizes are 32-bit (the counter's and the callback's unit); a request
// whose size does not fit is refused as a shortage instead of being cut to a smaller block.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBase.h"
#include "OrvBasicLibs/OrvZ/OrvZBufferBase.h"
#include "OrvBasicLibs/OrvZ/OrvZInterlockedCounter.h"
#include "OrvBasicLibs/OrvZ/OrvZMemRetry.h"
#include "platform/Memory.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

// Retry limit of every buffer that is not given one: 0, a single attempt.
extern int32_t OrvZBufferDefaultRetryCount;

namespace orvz_buffer_detail {

inline constexpr uint64_t kMaxBytes = 0xFFFFFFFFu;

template <class T>
void DestroyElements(T* elements, int32_t n) {
  if constexpr (!std::is_trivially_destructible_v<T>) {
    for (int32_t i = n; i-- > 0;) elements[i].~T();
  }
}

// Constructs n elements in raw storage, in order. When a constructor throws, the elements already
// built are destroyed again and the answer is false.
template <class T>
bool ConstructElements(T* elements, int32_t n) {
  if constexpr (std::is_trivially_default_constructible_v<T>) {
    return true;
  } else {
    int32_t built = 0;
    try {
      for (; built < n; ++built) ::new (static_cast<void*>(elements + built)) T;
    } catch (...) {
      DestroyElements(elements, built);
      return false;
    }
    return true;
  }
}

}  // namespace orvz_buffer_detail

template <class T>
class OrvZBuffer : public OrvZBufferBase {
  static_assert(alignof(T) <= alignof(std::max_align_t), "heap blocks are aligned only for scalar types");

 public:
  OrvZBuffer() = default;
  // Allocates n elements at once (none when n <= 0), with `retries` further attempts after a failed
  // one (a negative value: the library default); the result is in m_pData (null on a shortage).
  OrvZBuffer(int32_t n, bool owned, int32_t retries)
      : m_lRetryCount(retries < 0 ? OrvZBufferDefaultRetryCount : retries) {
    OrvZBuffer::Alloc(n, owned);
  }
  // A buffer of its own: the source's elements by the used-count rule, with the source's retry
  // limit, owning its block.
  OrvZBuffer(const OrvZBuffer& source) : m_lRetryCount(source.m_lRetryCount) {
    const int32_t n = source.UsedOrCount();
    OrvZBuffer::Alloc(n, true);
    CopyElements(source, n);
  }
  // Replaces the block by a copy of the source's used elements (see UsedOrCount). The copy always
  // allocates with the library default retry limit and takes over the source's owned flag.
  OrvZBuffer& operator=(const OrvZBuffer& source) {
    if (this == &source) return *this;
    const int32_t n = source.UsedOrCount();
    m_lUsedCount = -1;
    m_lRetryCount = OrvZBufferDefaultRetryCount;
    T* data = Alloc(n, source.m_bOwned);
    if (m_ppPointer != nullptr) *m_ppPointer = data;
    CopyElements(source, n);
    return *this;
  }

  // The four virtual operations, in this order in every buffer class.

  // Lets the block go: 0, or -1 when the buffer holds nothing (then nothing changes). The owned
  // flag is not consulted; callers do. When the pointer slot exists but was cleared by its owner,
  // the block is taken to be released elsewhere: it is neither freed nor subtracted.
  virtual int16_t DeleteFunc() {
    if (m_pData == nullptr) return -1;
    if (m_ppPointer == nullptr || *m_ppPointer != nullptr) {
      orvz_buffer_detail::DestroyElements(m_pData, m_lCount);
      platform::HeapFree(m_pData);
      OrvZBufferMemCounter().Sub(static_cast<int64_t>(m_lCount) * static_cast<int64_t>(sizeof(T)));
    }
    Emptied();
    return 0;
  }

  // Replaces the block by a new one of n elements (none when n <= 0); the old block is released
  // only when it was owned. Answers the new block or null; does not touch the pointer slot.
  virtual T* Alloc(int32_t n, bool owned) {
    if (m_bOwned) DeleteFunc();
    m_lCount = 0;
    if (n <= 0) {
      m_pData = nullptr;
    } else {
      m_pData = AllocateCounted(n, [n](size_t bytes) -> T* {
        T* elements = static_cast<T*>(platform::HeapAllocate(bytes));
        if (elements == nullptr) return nullptr;
        if (!orvz_buffer_detail::ConstructElements(elements, n)) {
          platform::HeapFree(elements);
          return nullptr;
        }
        return elements;
      });
    }
    m_bOwned = owned;
    m_lUsedCount = -1;
    return m_pData;
  }

  virtual ~OrvZBuffer() {
    if (m_bOwned && m_pData != nullptr) OrvZBuffer::DeleteFunc();
  }

  // Hands the owned block to the caller, who then releases it (elements and HeapFree) and whose
  // bytes it no longer counts in the buffer statistics. The buffer still shows the block but will
  // not free it. Null when the buffer does not own what it shows.
  virtual T* Detach() {
    if (!m_bOwned) return nullptr;
    m_bOwned = false;
    // An empty buffer has no block in the counter; subtracting one would corrupt its figures.
    if (m_pData != nullptr) {
      OrvZBufferMemCounter().Sub(static_cast<int64_t>(m_lCount) * static_cast<int64_t>(sizeof(T)));
    }
    return m_pData;
  }

  // Allocates through Alloc with `retries` further attempts after a failed one (a negative value:
  // the library default) and mirrors the result, also a null one, into the pointer slot.
  T* Create(int32_t n, bool owned = true, int32_t retries = -1) {
    m_lRetryCount = retries < 0 ? OrvZBufferDefaultRetryCount : retries;
    T* data = Alloc(n, owned);
    if (m_ppPointer != nullptr) *m_ppPointer = data;
    return data;
  }

  // Number of elements that count as filled: the used count when it lies within the block, else
  // the whole count.
  int32_t UsedOrCount() const { return m_lUsedCount >= 0 && m_lUsedCount <= m_lCount ? m_lUsedCount : m_lCount; }

  T* m_pData = nullptr;
  int32_t m_lCount = 0;
  bool m_bOwned = true;
  T** m_ppPointer = nullptr;  // outside variable that mirrors m_pData; may be null
  int32_t m_lRetryCount = OrvZBufferDefaultRetryCount;
  int32_t m_lUsedCount = -1;  // -1: all of m_lCount

 protected:
  // The attempt loop of every heap allocation. `attempt(bytes)` answers a block of n constructed
  // elements or null. Each attempt is added to the counter before it is tried (so peaks include
  // refused requests) and subtracted again when it fails.
  template <class Attempt>
  T* AllocateCounted(int32_t n, Attempt attempt) {
    const uint64_t wide = static_cast<uint64_t>(n) * sizeof(T);
    if (wide > orvz_buffer_detail::kMaxBytes) {
      // No block of this size can be counted or reported, and retrying cannot help.
      OrvZMemRetryNotify(0, static_cast<uint32_t>(orvz_buffer_detail::kMaxBytes), true);
      return nullptr;
    }
    const uint32_t bytes = static_cast<uint32_t>(wide);
    uint32_t retries = 0;
    T* data = nullptr;
    for (;;) {
      OrvZBufferMemCounter().Add(bytes);
      try {
        data = attempt(static_cast<size_t>(bytes));
      } catch (...) {  // an allocator that throws has simply failed
        data = nullptr;
      }
      if (data != nullptr) {
        m_lCount = n;
        break;
      }
      OrvZBufferMemCounter().Sub(bytes);
      if (static_cast<int64_t>(retries) >= m_lRetryCount) break;
      ++retries;
      OrvZSleep(10 * retries);
    }
    if (retries > 0 || data == nullptr) OrvZMemRetryNotify(retries, bytes, data == nullptr);
    return data;
  }

  // The end state of a release: nothing held, the pointer slot cleared.
  void Emptied() {
    m_pData = nullptr;
    m_lCount = 0;
    if (m_ppPointer != nullptr) *m_ppPointer = nullptr;
    m_lUsedCount = -1;
  }

 private:
  void CopyElements(const OrvZBuffer& source, int32_t n) {
    if (m_pData == nullptr || source.m_pData == nullptr) return;
    for (int32_t i = 0; i < n; ++i) m_pData[i] = source.m_pData[i];
  }
};
