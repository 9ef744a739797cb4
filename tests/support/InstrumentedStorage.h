// A file stream for tests whose bytes live in memory and which counts what is asked of it, so a test
// can show how many reads and writes a cache or write-back stream really makes, and can make the
// stream misbehave on purpose (refuse reads, take only part of a write, fail seeks).
//
// It behaves as the file streams do: Seek follows fseek (ORIGIN_END adds the offset to the size, a
// target before the start fails with ERR_SEEK, one beyond the end is allowed), a read that comes
// short answers ERR_END_OF_DATA with the bytes that came, a write extends the data (a gap is zeros).
// It is an OrvZStorageFile so that it can also be the target of OrvZStorageWriteBack; its file
// interface is not used.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZStorageFile.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace orvtest {

class InstrumentedStorage : public OrvZStorageFile {
 public:
  explicit InstrumentedStorage(std::string bytes = std::string())
      : OrvZStorageFile(OrvZString()), m_data(bytes.begin(), bytes.end()) {}
  // Hands its bytes to *finalBytes (when set), so a test can see what reached a stream that was
  // deleted by its owner.
  ~InstrumentedStorage() override {
    if (finalBytes != nullptr) *finalBytes = Bytes();
  }

  int32_t Seek(int32_t offset, int32_t origin) override {
    ++seeks;
    if (failSeeks) return ERR_SEEK;
    int64_t target = 0;
    switch (origin) {
      case ORIGIN_START:
        target = offset;
        break;
      case ORIGIN_END:
        target = static_cast<int64_t>(m_data.size()) + offset;
        break;
      case ORIGIN_CURRENT:
        target = static_cast<int64_t>(m_position) + offset;
        break;
      default:
        target = offset;
        break;
    }
    if (target < 0 || target > INT32_MAX) return ERR_SEEK;
    m_position = static_cast<int32_t>(target);
    return STATUS_OK;
  }
  int32_t GetPosition() override { return m_position; }
  int32_t GetSize() override { return static_cast<int32_t>(m_data.size()); }
  int32_t SetSize(int32_t size) override {
    if (size < 0) return ERR_OUT_OF_RANGE;
    m_data.resize(static_cast<size_t>(size), 0);
    return STATUS_OK;
  }

  int32_t Read(void* buffer, int32_t* length) override {
    ++reads;
    if (failReadsFrom >= 0 && reads > failReadsFrom) {
      *length = 0;
      return ERR_FILE;
    }
    const int64_t left = std::max<int64_t>(static_cast<int64_t>(m_data.size()) - m_position, 0);
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(std::max(*length, 0), left));
    if (n > 0) std::memcpy(buffer, m_data.data() + m_position, static_cast<size_t>(n));
    m_position += n;
    bytesRead += n;
    const bool cut = n < *length;
    *length = n;
    return cut ? ERR_END_OF_DATA : STATUS_OK;
  }

  int32_t Write(const void* data, int32_t* length) override {
    ++writes;
    writeSizes.push_back(*length);
    int32_t n = std::max(*length, 0);
    int32_t status = STATUS_OK;
    if (writeLimit >= 0 && n > writeLimit) {
      n = writeLimit;
      status = limitStatus;
    }
    if (n > 0) {
      const size_t end = static_cast<size_t>(m_position) + static_cast<size_t>(n);
      if (end > m_data.size()) m_data.resize(end, 0);
      std::memcpy(m_data.data() + m_position, data, static_cast<size_t>(n));
    }
    m_position += n;
    bytesWritten += n;
    *length = n;
    return status;
  }

  int32_t GetCapabilities() override { return capabilities; }
  int32_t Flush() override {
    ++flushes;
    return STATUS_OK;
  }

  std::string Bytes() const { return std::string(m_data.begin(), m_data.end()); }
  void ResetCounts() {
    reads = writes = seeks = flushes = 0;
    bytesRead = bytesWritten = 0;
    writeSizes.clear();
  }

  int32_t reads = 0;
  int32_t writes = 0;
  int32_t seeks = 0;
  int32_t flushes = 0;
  int64_t bytesRead = 0;
  int64_t bytesWritten = 0;
  std::vector<int32_t> writeSizes;  // the length offered to each write

  int32_t failReadsFrom = -1;       // reads after this many answer ERR_FILE with nothing (-1: never)
  int32_t writeLimit = -1;          // a write takes at most this many bytes (-1: all)
  int32_t limitStatus = STATUS_OK;  // the status of a write cut by writeLimit
  bool failSeeks = false;
  int32_t capabilities = CAPS_ALL;
  std::string* finalBytes = nullptr;  // receives the bytes when the stream is destroyed

 private:
  std::vector<uint8_t> m_data;
  int32_t m_position = 0;
};

}  // namespace orvtest
