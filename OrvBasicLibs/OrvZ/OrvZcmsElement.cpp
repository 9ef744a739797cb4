#include "OrvBasicLibs/OrvZ/OrvZcmsElement.h"

#include "platform/Memory.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

OrvZcmsProfile::OrvZcmsElement::~OrvZcmsElement() {
  FreeBlock(m_pData);
  m_pData = nullptr;
  m_ulSize = 0;
}

uint32_t OrvZcmsProfile::OrvZcmsElement::GetTypeSignature() {
  return m_pData != nullptr && m_ulSize >= 4 ? OrvZcmsReadUInt32(m_pData) : 0;
}

uint32_t OrvZcmsProfile::OrvZcmsElement::GetSize() { return m_ulSize; }

bool OrvZcmsProfile::OrvZcmsElement::Dump(OrvZString* text) {
  const uint32_t signature = GetTypeSignature();
  OrvZString header;
  header.Format("[%c%c%c%c] total:%d bytes\r\n", static_cast<char>(signature >> 24), static_cast<char>(signature >> 16),
                static_cast<char>(signature >> 8), static_cast<char>(signature), static_cast<int32_t>(GetSize()));
  header += text->GetString();
  *text = header.GetString();
  return false;
}

bool OrvZcmsProfile::OrvZcmsElement::DumpTables(OrvZString* text) {
  text->Empty();
  return false;
}

bool OrvZcmsProfile::OrvZcmsElement::CopyTo(uint8_t* buffer, uint32_t bufferSize) {
  const uint32_t size = GetSize();
  if (bufferSize < size) return false;
  if (size > 0) {
    if (buffer == nullptr || m_pData == nullptr) return false;
    std::memcpy(buffer, m_pData, size);
  }
  return true;
}

bool OrvZcmsProfile::OrvZcmsElement::IsValid() { return true; }

uint8_t* OrvZcmsProfile::OrvZcmsElement::Detach(uint32_t* size) {
  uint8_t* data = m_pData;
  if (size != nullptr) *size = m_ulSize;
  m_pData = nullptr;
  m_ulSize = 0;
  return data;
}

void OrvZcmsProfile::OrvZcmsElement::SetTypeSignature(uint32_t signature) {
  if (m_pData != nullptr && m_ulSize >= 4) OrvZcmsWriteUInt32(m_pData, signature);
}

uint8_t* OrvZcmsProfile::OrvZcmsElement::NewBlock(uint32_t size) {
  if (size == 0) return nullptr;
  auto* block = static_cast<uint8_t*>(platform::HeapAllocate(size));
  if (block != nullptr) std::memset(block, 0, size);
  return block;
}

void OrvZcmsProfile::OrvZcmsElement::FreeBlock(uint8_t* block) {
  if (block != nullptr) platform::HeapFree(block);
}

void OrvZcmsProfile::OrvZcmsElement::TakeIf(bool take, uint8_t* data, uint32_t size) {
  if (take && data != nullptr) {
    m_pData = data;
    m_ulSize = size;
  }
}

bool OrvZcmsProfile::OrvZcmsElement::MakeDefault(uint32_t size, uint32_t signature) {
  uint8_t* block = NewBlock(size);
  if (block == nullptr) return false;
  if (signature != 0 && size >= 4) OrvZcmsWriteUInt32(block, signature);
  FreeBlock(m_pData);
  m_pData = block;
  m_ulSize = size;
  return true;
}

bool OrvZcmsProfile::OrvZcmsElement::DumpWith(OrvZString* text, const std::string& own) {
  *text = own.c_str();
  OrvZcmsElement::Dump(text);
  return true;
}

void OrvZcmsAppendFormat(std::string* text, const char* format, ...) {
  char small[256];
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(small, sizeof(small), format, args);
  va_end(args);
  if (n < 0) {
    va_end(again);
    return;
  }
  if (static_cast<size_t>(n) < sizeof(small)) {
    text->append(small, static_cast<size_t>(n));
  } else {
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), format, again);
    big.resize(static_cast<size_t>(n));
    text->append(big);
  }
  va_end(again);
}
