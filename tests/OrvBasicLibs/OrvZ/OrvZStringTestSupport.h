// Helpers of the byte-string tests: the size of every heap block the library asks for (so a test
// can see where a text was placed), and scopes that set the two process-wide code-page settings
// and put them back.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "platform/CodePage.h"
#include "platform/Memory.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

namespace orvztest {

// Serves from the C heap, like the default allocator, and remembers the requested size of every
// block that is still live.
class BlockSizeRecorder : public platform::Allocator {
 public:
  BlockSizeRecorder() : m_previous(platform::SetAllocator(this)) {}
  ~BlockSizeRecorder() override { platform::SetAllocator(m_previous); }
  BlockSizeRecorder(const BlockSizeRecorder&) = delete;
  BlockSizeRecorder& operator=(const BlockSizeRecorder&) = delete;

  void* Allocate(size_t bytes) override {
    void* block = std::malloc(bytes == 0 ? 1 : bytes);
    std::lock_guard<std::mutex> guard(m_mutex);
    m_sizes[block] = bytes;
    return block;
  }
  void Free(void* block) override {
    {
      std::lock_guard<std::mutex> guard(m_mutex);
      m_sizes.erase(block);
    }
    std::free(block);
  }
  // The requested size of a live block allocated while recording; 0 for anything else.
  size_t SizeOf(const void* block) const {
    std::lock_guard<std::mutex> guard(m_mutex);
    auto it = m_sizes.find(block);
    return it == m_sizes.end() ? 0 : it->second;
  }

 private:
  mutable std::mutex m_mutex;
  std::map<const void*, size_t> m_sizes;
  platform::Allocator* m_previous;
};

class DefaultCodePageScope {
 public:
  explicit DefaultCodePageScope(int32_t codePage) : m_previous(OrvZString::GetDefaultCodePage()) {
    OrvZString::SetDefaultCodePage(codePage);
  }
  ~DefaultCodePageScope() { OrvZString::SetDefaultCodePage(m_previous); }
  DefaultCodePageScope(const DefaultCodePageScope&) = delete;
  DefaultCodePageScope& operator=(const DefaultCodePageScope&) = delete;

 private:
  int32_t m_previous;
};

class AnsiCodePageScope {
 public:
  explicit AnsiCodePageScope(UINT codePage) : m_previous(GetACP()), m_set(platform::SetAnsiCodePage(codePage)) {}
  ~AnsiCodePageScope() { platform::SetAnsiCodePage(m_previous); }
  AnsiCodePageScope(const AnsiCodePageScope&) = delete;
  AnsiCodePageScope& operator=(const AnsiCodePageScope&) = delete;
  bool IsSet() const { return m_set; }

 private:
  UINT m_previous;
  bool m_set;
};

// Bytes as "93 FA 96 7B" for readable failure messages.
inline std::string HexBytes(const std::string& bytes) {
  std::string out;
  char piece[8];
  for (unsigned char c : bytes) {
    std::snprintf(piece, sizeof piece, out.empty() ? "%02X" : " %02X", c);
    out += piece;
  }
  return out;
}

}  // namespace orvztest
