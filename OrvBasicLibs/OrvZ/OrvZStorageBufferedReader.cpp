#include "OrvBasicLibs/OrvZ/OrvZStorageBufferedReader.h"

#include "OrvBasicLibs/OrvZ/OrvZStorage.h"

#include <atomic>

namespace {

std::atomic<int32_t> g_defaultBlockSize{OrvZStorageBufferedReader::DEFAULT_BLOCK_SIZE};

}  // namespace

OrvZStorageBufferedReader::OrvZStorageBufferedReader(OrvZStorage* storage)
    : m_storage(storage),
      m_position(storage != nullptr ? storage->GetPosition() : 0),
      m_windowStart(m_position),
      m_windowEnd(m_position),
      m_blockSize(g_defaultBlockSize.load(std::memory_order_relaxed)) {
  if (m_position < 0) m_position = m_windowStart = m_windowEnd = 0;
}

OrvZStorageBufferedReader::~OrvZStorageBufferedReader() {
  if (m_storage != nullptr) m_storage->Seek(m_position, OrvZStorage::ORIGIN_START);
}

void OrvZStorageBufferedReader::SetDefaultBlockSize(int32_t bytes) {
  g_defaultBlockSize.store(bytes < 16 ? 16 : bytes, std::memory_order_relaxed);
}

bool OrvZStorageBufferedReader::SetPosition(int32_t position) {
  // Going back over text already read is always possible, also on a stream that cannot tell its size.
  if (m_storage == nullptr || position < 0) return false;
  if (position > m_position && position > m_storage->GetSize()) return false;
  m_position = position;
  return true;
}

bool OrvZStorageBufferedReader::Refill() {
  if (m_position >= m_windowStart && m_position < m_windowEnd) return true;
  if (m_storage == nullptr) return false;
  m_buffer.resize(static_cast<size_t>(m_blockSize));
  m_windowStart = m_windowEnd = m_position;
  if (m_storage->Seek(m_position, OrvZStorage::ORIGIN_START) != 0 || m_storage->GetPosition() != m_position) {
    return false;
  }
  int32_t length = m_blockSize;
  m_storage->Read(m_buffer.data(), &length);
  // Whatever came is served; a status on a short read (the end of the data) ends the text there.
  if (length <= 0 || length > m_blockSize) return false;
  m_windowEnd = m_windowStart + length;
  return true;
}

bool OrvZStorageBufferedReader::Peek(char* out) {
  if (!Refill()) return false;
  *out = m_buffer[static_cast<size_t>(m_position - m_windowStart)];
  return true;
}

bool OrvZStorageBufferedReader::ReadLine(std::string* line) {
  line->clear();
  char c = 0;
  if (!Peek(&c)) return false;
  for (;;) {
    ++m_position;
    if (c == '\r' || c == '\n') {
      char next = 0;
      if (Peek(&next) && next != c && (next == '\r' || next == '\n')) ++m_position;
      return true;
    }
    line->push_back(c);
    if (!Peek(&c)) return true;
  }
}

bool OrvZStorageBufferedReader::SkipUtf8ByteOrderMark() {
  static const char kMark[3] = {'\xEF', '\xBB', '\xBF'};
  const int32_t start = m_position;
  for (char expected : kMark) {
    char c = 0;
    if (!Peek(&c) || c != expected) {
      m_position = start;
      return false;
    }
    ++m_position;
  }
  return true;
}
