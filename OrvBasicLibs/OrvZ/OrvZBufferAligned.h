// The buffer for numeric and pixel data: OrvZBuffer<T> with N bytes of storage inside the object
// and aligned heap blocks.
//
// Small tables and scratch lines (N is 128 nearly everywhere) then need no heap block, no counter
// lock and no shortage handling; larger arrays get a heap block aligned for vector code. N is a
// byte capacity, not an element count.
//
// Where the elements go (Alloc), by the alignment field:
// - 0, automatic: inline when the bytes are below 4096 and fit N; otherwise the heap, aligned to 16
//   bytes below 4096 bytes and to 256 from 4096 on. The alignment so chosen at the first heap
//   allocation stays, so a buffer that once needed the heap never goes back to its inline storage.
// - 1, no alignment needed: inline whenever the bytes fit N, else the heap.
// - anything else (a power of two; vectorised line code sets 32): always the heap, with that
//   alignment and the owner's offset.
// An aligned heap block is never handed away (Detach).
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "OrvBasicLibs/OrvZ/OrvZMemException.h"
#include "platform/GuardedCopy.h"
#include "platform/Memory.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

// The element type's name in the buffer's diagnostics ("OrvZBufferAligned<unsigned char,128>").
// Integers and wide characters keep their Windows spelling (32-bit integers `long`, 64-bit ones
// `__int64`, wide characters `wchar_t`), so a diagnostic names the same instance on every platform.
// Other types get the compiler's spelling; a record that wants another text (such as
// "struct _ORVZPIXEL48") specialises this template beside its definition.
template <class T>
struct OrvZBufferElementName {
  static std::string Get() {
    const std::string_view signature = __PRETTY_FUNCTION__;  // "... [with T = <name>; ...]"
    const size_t start = signature.find("T = ");
    if (start == std::string_view::npos) return "?";
    const size_t end = signature.find_first_of(";]", start);
    return std::string(signature.substr(start + 4, end - start - 4));
  }
};

#define ORVZ_BUFFER_ELEMENT_NAME(type, text)  \
  template <>                                 \
  struct OrvZBufferElementName<type> {        \
    static std::string Get() { return text; } \
  }
ORVZ_BUFFER_ELEMENT_NAME(char, "char");
ORVZ_BUFFER_ELEMENT_NAME(signed char, "signed char");
ORVZ_BUFFER_ELEMENT_NAME(unsigned char, "unsigned char");
ORVZ_BUFFER_ELEMENT_NAME(short, "short");
ORVZ_BUFFER_ELEMENT_NAME(unsigned short, "unsigned short");
ORVZ_BUFFER_ELEMENT_NAME(char16_t, "wchar_t");
ORVZ_BUFFER_ELEMENT_NAME(int32_t, "long");
ORVZ_BUFFER_ELEMENT_NAME(uint32_t, "unsigned long");
ORVZ_BUFFER_ELEMENT_NAME(int64_t, "__int64");
ORVZ_BUFFER_ELEMENT_NAME(uint64_t, "unsigned __int64");
ORVZ_BUFFER_ELEMENT_NAME(float, "float");
ORVZ_BUFFER_ELEMENT_NAME(double, "double");
#undef ORVZ_BUFFER_ELEMENT_NAME

template <class T, int N>
class OrvZBufferAligned : public OrvZBuffer<T> {
  static_assert(N > 0, "N is the byte capacity of the inline storage");
  using Base = OrvZBuffer<T>;

 public:
  OrvZBufferAligned() = default;
  // A copy would show the source's inline storage; owners construct empty and assign.
  OrvZBufferAligned(const OrvZBufferAligned&) = delete;

  // Replaces the block by a copy of the source's used elements (see UsedOrCount), allocated with
  // the library default retry limit and this buffer's own owned flag. Plain data is copied with
  // the guarded copy, so source memory that cannot be read (a mapped file cut short) throws
  // OrvZMemException; this buffer then holds its new, partly copied block. Elements with their own
  // assignment are assigned one by one.
  OrvZBufferAligned& operator=(const OrvZBufferAligned& source) {
    if (this == &source) return *this;
    const int32_t n = source.UsedOrCount();
    this->m_lUsedCount = -1;
    this->m_lRetryCount = OrvZBufferDefaultRetryCount;
    T* data = this->Alloc(n, this->m_bOwned);
    if (this->m_ppPointer != nullptr) *this->m_ppPointer = data;
    if (data == nullptr || source.m_pData == nullptr) return *this;
    if constexpr (std::is_trivially_copyable_v<T>) {
      const DWORD code = platform::GuardedMemCopy(data, source.m_pData, static_cast<size_t>(n) * sizeof(T));
      if (code != 0) throw OrvZMemException(code);
    } else {
      for (int32_t i = 0; i < n; ++i) data[i] = source.m_pData[i];
    }
    return *this;
  }

  // As OrvZBuffer::DeleteFunc, for the three places the elements can be: an aligned heap block
  // (freed and subtracted), the inline storage (nothing to free), or anywhere else, which only an
  // owner writing the fields can cause: that is reported, nothing is freed, and the buffer ends
  // empty all the same.
  int16_t DeleteFunc() override {
    if (this->m_pData == nullptr) return -1;
    if (this->m_ppPointer == nullptr || *this->m_ppPointer != nullptr) {
      if (m_pAligned != nullptr) {
        orvz_buffer_detail::DestroyElements(static_cast<T*>(m_pAligned), this->m_lCount);
        platform::AlignedFree(m_pAligned);
        OrvZBufferMemCounter().Sub(static_cast<int64_t>(this->m_lCount) * static_cast<int64_t>(sizeof(T)));
      } else if (this->m_pData == Inline()) {
        orvz_buffer_detail::DestroyElements(this->m_pData, this->m_lCount);
      } else {
        OrvZDebug::Assert(0, "OrvBasicLibs/OrvZ/OrvZBuffer", 1241,
                          "OrvZBufferAligned::DeleteFunc() : This line is not called.", true, 0, nullptr,
                          DeleteFuncName().c_str());
      }
    }
    this->Emptied();
    m_pAligned = nullptr;
    return 0;
  }

  // Allocates `count` elements with the library default retry count and makes `chain` (may be
  // null) the pointer slot that mirrors the new block, so the caller's variable follows it.
  T* AllocDefault(T** chain, int32_t count, bool owned) {
    this->m_ppPointer = chain;
    return this->Create(count, owned, -1);
  }

  T* Alloc(int32_t n, bool owned) override {
    if (this->m_bOwned) this->DeleteFunc();
    this->m_lCount = 0;
    this->m_pData = nullptr;
    m_pAligned = nullptr;
    if (n > 0) {
      const uint64_t bytes = static_cast<uint64_t>(n) * sizeof(T);
      if (UsesInline(bytes)) {
        T* elements = Inline();
        if (orvz_buffer_detail::ConstructElements(elements, n)) {
          this->m_pData = elements;
          this->m_lCount = n;
        } else {
          OrvZMemRetryNotify(0, static_cast<uint32_t>(bytes), true);
        }
      } else {
        // Never below the element's own alignment, whatever the owner asked for.
        const size_t alignment = m_ulAlignment > alignof(T) ? m_ulAlignment : alignof(T);
        const size_t offset = m_ulOffset;
        m_pAligned = this->AllocateCounted(n, [n, alignment, offset](size_t size) -> T* {
          T* elements = static_cast<T*>(platform::AlignedOffsetMalloc(size, alignment, offset));
          if (elements == nullptr) return nullptr;
          if (!orvz_buffer_detail::ConstructElements(elements, n)) {
            platform::AlignedFree(elements);
            return nullptr;
          }
          return elements;
        });
        this->m_pData = static_cast<T*>(m_pAligned);
      }
    }
    this->m_bOwned = owned;
    this->m_lUsedCount = -1;
    return this->m_pData;
  }

  ~OrvZBufferAligned() override {
    if (this->m_bOwned && this->m_pData != nullptr) OrvZBufferAligned::DeleteFunc();
  }

  // Ends ownership of the inline storage (answers it, or null when empty) without counting
  // anything; an aligned heap block stays owned and the answer is null.
  T* Detach() override {
    if (!this->m_bOwned || m_pAligned != nullptr) return nullptr;
    this->m_bOwned = false;
    return this->m_pData;
  }

  T* Inline() { return reinterpret_cast<T*>(m_inline); }

  void* m_pAligned = nullptr;  // block of the aligned allocator; null when inline or empty
  uint32_t m_ulAlignment = 0;  // 0 automatic, 1 none, else bytes; set before the first allocation
  uint32_t m_ulOffset = 0;     // offset inside the block that must be aligned
  alignas(T) unsigned char m_inline[N];

 private:
  // Decides between inline storage and the heap; the automatic rule fixes the alignment here.
  bool UsesInline(uint64_t bytes) {
    if (m_ulAlignment == 0) {
      if (bytes < 4096 && bytes <= static_cast<uint64_t>(N)) return true;
      // A size that cannot be allocated at all (see AllocateCounted) fixes nothing.
      if (bytes <= orvz_buffer_detail::kMaxBytes) m_ulAlignment = bytes < 4096 ? 16 : 256;
      return false;
    }
    if (m_ulAlignment == 1) return bytes <= static_cast<uint64_t>(N);
    return false;
  }

  static const std::string& DeleteFuncName() {
    static const std::string name =
        "OrvZBufferAligned<" + OrvZBufferElementName<T>::Get() + "," + std::to_string(N) + ">::DeleteFunc";
    return name;
  }
};
