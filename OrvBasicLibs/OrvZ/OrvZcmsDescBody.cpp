#include "OrvBasicLibs/OrvZ/OrvZcmsDescBody.h"

#include "OrvBasicLibs/OrvZ/OrvZcmsNumbers.h"
#include "platform/Memory.h"

#include <algorithm>
#include <cstring>

void OrvZcmsDescBody::Attach(uint8_t* body, uint32_t available) {
  Release();
  m_pBody = body;
  m_ulAvailable = body != nullptr ? available : 0;
  m_bOwned = false;
}

void OrvZcmsDescBody::Release() {
  if (m_bOwned && m_pBody != nullptr) platform::HeapFree(m_pBody);
  m_pBody = nullptr;
  m_ulAvailable = 0;
  m_bOwned = false;
}

uint32_t OrvZcmsDescBody::GetAsciiCount() const { return Inside(0, 4) ? OrvZcmsReadUInt32(m_pBody) : 0; }

const char* OrvZcmsDescBody::GetAscii() const {
  const uint64_t n = GetAsciiCount();
  if (n == 0 || !Inside(4, n)) return nullptr;
  const char* text = reinterpret_cast<const char*>(m_pBody + 4);
  return std::memchr(text, 0, static_cast<size_t>(n)) != nullptr ? text : nullptr;
}

uint32_t OrvZcmsDescBody::GetUnicodeLanguage() const {
  const uint64_t n = GetAsciiCount();
  return Inside(n + 4, 4) ? OrvZcmsReadUInt32(m_pBody + n + 4) : 0;
}

uint32_t OrvZcmsDescBody::GetUnicodeCount() const {
  const uint64_t n = GetAsciiCount();
  return Inside(n + 8, 4) ? OrvZcmsReadUInt32(m_pBody + n + 8) : 0;
}

uint16_t OrvZcmsDescBody::GetScriptCode() const {
  const uint64_t at = static_cast<uint64_t>(GetAsciiCount()) + 2 * static_cast<uint64_t>(GetUnicodeCount()) + 12;
  return Inside(at, 2) ? OrvZcmsReadUInt16(m_pBody + at) : 0;
}

uint8_t OrvZcmsDescBody::GetScriptCount() const {
  const uint64_t at = static_cast<uint64_t>(GetAsciiCount()) + 2 * static_cast<uint64_t>(GetUnicodeCount()) + 14;
  return Inside(at, 1) ? m_pBody[at] : 0;
}

const char* OrvZcmsDescBody::GetMacDescription() const {
  const uint64_t at = static_cast<uint64_t>(GetAsciiCount()) + 2 * static_cast<uint64_t>(GetUnicodeCount()) + 15;
  if (GetScriptCount() == 0 || !Inside(at, 67)) return nullptr;
  const char* text = reinterpret_cast<const char*>(m_pBody + at);
  return std::memchr(text, 0, 67) != nullptr ? text : nullptr;
}

uint64_t OrvZcmsDescBody::GetBodySize() const {
  if (!Inside(0, 4)) return UINT64_MAX;
  const uint64_t n = OrvZcmsReadUInt32(m_pBody);
  if (!Inside(n + 8, 4)) return UINT64_MAX;
  const uint64_t m = OrvZcmsReadUInt32(m_pBody + n + 8);
  return n + 2 * m + 82;
}

void OrvZcmsDescBody::SetScriptCount(uint8_t value) {
  const uint64_t at = static_cast<uint64_t>(GetAsciiCount()) + 2 * static_cast<uint64_t>(GetUnicodeCount()) + 14;
  if (Inside(at, 1)) m_pBody[at] = value;
}

bool OrvZcmsDescBody::ResizeAscii(uint32_t n) {
  const bool readable = GetBodySize() <= m_ulAvailable;
  const uint64_t m = readable ? GetUnicodeCount() : 0;
  const uint64_t size = static_cast<uint64_t>(n) + 2 * m + 82;
  if (size > UINT32_MAX) return false;
  auto* body = static_cast<uint8_t*>(platform::HeapAllocate(static_cast<size_t>(size)));
  if (body == nullptr) return false;
  std::memset(body, 0, static_cast<size_t>(size));
  OrvZcmsWriteUInt32(body, n);
  if (readable) {
    const uint64_t oldN = GetAsciiCount();
    // Unicode language, count and text; ScriptCode code and count.
    std::memcpy(body + n + 4, m_pBody + oldN + 4, static_cast<size_t>(8 + 2 * m));
    std::memcpy(body + n + 2 * m + 12, m_pBody + oldN + 2 * m + 12, 3);
    const uint8_t scriptCount = m_pBody[oldN + 2 * m + 14];
    if (scriptCount != 0) {
      std::memcpy(body + n + 2 * m + 15, m_pBody + oldN + 2 * m + 15, std::min<size_t>(scriptCount, 67));
    }
  }
  Release();
  m_pBody = body;
  m_ulAvailable = static_cast<uint32_t>(size);
  m_bOwned = true;
  return true;
}

bool OrvZcmsDescBody::SetAscii(const char* text) {
  const size_t length = text != nullptr ? std::strlen(text) : 0;
  if (length == 0) return ResizeAscii(0);
  if (length >= UINT32_MAX - 100 || !ResizeAscii(static_cast<uint32_t>(length + 1))) return false;
  std::memcpy(m_pBody + 4, text, length + 1);
  return true;
}

bool OrvZcmsDescBody::SetMacDescription(const char* text) {
  if (m_pBody == nullptr && !ResizeAscii(0)) return false;
  const uint64_t at = static_cast<uint64_t>(GetAsciiCount()) + 2 * static_cast<uint64_t>(GetUnicodeCount()) + 14;
  if (!Inside(at, 68)) return false;
  const size_t length = text != nullptr ? std::strlen(text) : 0;
  const uint8_t count = length == 0 ? 0 : static_cast<uint8_t>(std::min<size_t>(length + 1, 67));
  m_pBody[at] = count;
  std::memset(m_pBody + at + 1, 0, 67);
  if (count > 1) std::memcpy(m_pBody + at + 1, text, count - 1u);
  return true;
}
