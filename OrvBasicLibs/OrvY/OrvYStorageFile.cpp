#include "OrvBasicLibs/OrvY/OrvYStorageFile.h"

#include "OrvBasicLibs/OrvY/OrvYStorageFileAsyncRead.h"
#include "OrvBasicLibs/OrvY/OrvYThreadService.h"
#include "OrvBasicLibs/OrvZ/OrvZInterlockedCounter.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXLocker.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "OrvBasicLibs/OrvZ/OrvZThreadService.h"
#include "OrvBasicLibs/OrvZ/OrvZWideTextBuffer.h"
#include "platform/CrtWideFile.h"
#include "platform/File.h"
#include "platform/GuardedCopy.h"
#include "platform/NativePath.h"
#include "platform/SystemInfo.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace {
constexpr const char* kSourceFile = "OrvBasicLibs/OrvY/OrvYStorageFile";
constexpr int32_t kFileReadJobClass = 3;
constexpr int64_t kLargestFile = 0x7FFFFFFF;

// Plain reads of all storages of the process go one at a time, so worker threads do not compete
// for the disk in this mode.
OrvZSemaphoreX& PlainReadLock() {
  static OrvZSemaphoreX* lock = new OrvZSemaphoreX();  // never destroyed: reads may run during exit
  return *lock;
}

OrvZThreadService::ServiceHandle Pool() {
  return OrvZThreadService::ServiceHandle(OrvZThreadService::DefaultService());
}

OrvZThreadService* PoolOf(const OrvZThreadService::ServiceHandle& handle) {
  return static_cast<OrvZThreadService*>(handle.m_pContents.load(std::memory_order_acquire));
}
}  // namespace

OrvYStorageFile::OrvYStorageFile(const OrvYPathSpecA& path) : OrvZStorageFile(OrvZString()), m_path(path) {
  m_bPathComplete = m_path.IsValid();
}

OrvYStorageFile::OrvYStorageFile(const OrvZString& pathText) : OrvZStorageFile(OrvZString()), m_strPathText(pathText) {}

OrvYStorageFile::~OrvYStorageFile() {
  Close();
  DropBlocks();
}

int32_t OrvYStorageFile::GetKind() { return KIND_WIN_FILE; }

bool OrvYStorageFile::WidePath(std::u16string* out) const {
  try {
    if (m_bPathComplete) {
      const CStringW& wide = m_path.GetPathW(false, false);
      *out = wide.GetString();
      return !out->empty();
    }
    const OrvZString copy(m_strPathText);
    const char* text = copy.GetString();
    if (text == nullptr || text[0] == '\0') return false;
    if (OrvZString::IsEncodedPath(text)) {
      OrvZWideTextBuffer wide;
      if (wide.SetFromEncodedPath(text) != OrvZStringTypeDefine::RESULT_OK || wide.length == 0) return false;
      out->assign(wide.GetText(), wide.length);
    } else {
      *out = platform::NativeToWidePath(text, std::strlen(text));
    }
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// ---- opening and closing ----

int32_t OrvYStorageFile::Create(int32_t mode) { return OpenFile(mode, true); }

int32_t OrvYStorageFile::Open(int32_t mode) { return OpenFile(mode, false); }

int32_t OrvYStorageFile::CreateOpen(int32_t mode) {
  if (Create(mode) == 0) return 0;
  return Open(mode);
}

int32_t OrvYStorageFile::OpenFile(int32_t mode, bool create) {
  OrvZSemaphoreXLocker lock(&m_mainLock, __LINE__, kSourceFile);
  if (m_bOpen) return STATUS_FAILED;
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  m_ulGranularity = info.dwAllocationGranularity != 0 ? info.dwAllocationGranularity : 1;
  std::u16string name;
  if (!WidePath(&name)) return STATUS_FAILED;

  HANDLE file = INVALID_HANDLE_VALUE;
  int64_t size = 0;
  switch (mode) {
    case MODE_READ:
      file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                         nullptr);
      break;
    case MODE_UPDATE:
      file = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, create ? CREATE_NEW : OPEN_EXISTING, 0,
                         nullptr);
      break;
    case MODE_WRITE:
      file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, create ? CREATE_NEW : TRUNCATE_EXISTING, 0, nullptr);
      break;
    default:
      return STATUS_FAILED;
  }
  if (file == INVALID_HANDLE_VALUE) return STATUS_FAILED;
  if (mode != MODE_WRITE) {
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(file, &length) || length.QuadPart > kLargestFile) {
      CloseHandle(file);
      return STATUS_FAILED;
    }
    size = length.QuadPart;
  }
  m_hHandle = file;
  m_llFileSize = size;
  m_lMode = mode;
  m_lPosition = 0;
  m_bOpen = true;
  if (mode == MODE_READ) {
    if (m_bUseThreadService && PoolOf(Pool()) == nullptr) m_bUseThreadService = false;
    if (m_bUseThreadService) {
      const OrvZThreadService::ServiceHandle pool = Pool();
      if (auto* service = dynamic_cast<OrvYThreadService*>(PoolOf(pool))) service->SetClassLimit(kFileReadJobClass, 2);
    }
    if (m_bUseFileMapping && size != 0) m_hMapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (!m_bBlockSizesFixed) {
      const int32_t window = m_hMapping != nullptr ? 0x100000 : 0x20000;
      m_lReadBehind = 0;
      m_lReadAhead = window;
      m_lPrefetchLength = window;
    }
  }
  if (m_bReadAnalysis) m_analizer.StartRecording(size);
  OpenFileCounter().Add(0);
  return STATUS_OK;
}

void OrvYStorageFile::DropBlocks() {
  m_current.reset();
  m_prefetch.reset();
  m_previous.reset();
  m_head.reset();
}

int32_t OrvYStorageFile::Close() {
  OrvZSemaphoreXLocker lock(&m_mainLock, __LINE__, kSourceFile);
  if (!m_bOpen) return STATUS_FAILED;
  // Blocks wait for (or take back) their pending reads before the handle goes.
  DropBlocks();
  if (m_hMapping != nullptr) CloseHandle(m_hMapping);
  m_hMapping = nullptr;
  CloseHandle(m_hHandle);
  m_hHandle = nullptr;
  OpenFileCounter().Sub(0);
  m_bOpen = false;
  if (m_bReadAnalysis) {
    m_analizer.StopRecording(true);
    if (StoredAnalizer() != nullptr) SetReadAnalizer(m_storedAnalizer);
  }
  return STATUS_OK;
}

// ---- position and size ----

int32_t OrvYStorageFile::Seek(int32_t offset, int32_t origin) {
  OrvZSemaphoreXLocker lock(&m_mainLock, __LINE__, kSourceFile);
  return SeekLocked(offset, origin);
}

int32_t OrvYStorageFile::SeekLocked(int32_t offset, int32_t origin) {
  if (!m_bOpen) return ERR_SEEK;
  int64_t target = offset;
  if (origin == ORIGIN_END) target = m_llFileSize + offset;
  if (origin == ORIGIN_CURRENT) target = static_cast<int64_t>(m_lPosition) + offset;
  if (target < 0 || target > INT32_MAX || (m_lMode == MODE_READ && target > m_llFileSize)) return ERR_SEEK;
  m_lPosition = static_cast<int32_t>(target);
  return STATUS_OK;
}

int32_t OrvYStorageFile::GetPosition() {
  OrvZSemaphoreXLocker lock(&m_mainLock, __LINE__, kSourceFile);
  return m_bOpen ? m_lPosition : -1;
}

int32_t OrvYStorageFile::SetSize(int32_t /*size*/) { return ERR_NOT_SUPPORTED; }

int32_t OrvYStorageFile::GetSize() {
  OrvZSemaphoreXLocker lock(&m_mainLock, __LINE__, kSourceFile);
  if (!m_bOpen) return -1;
  return m_llFileSize <= INT32_MAX ? static_cast<int32_t>(m_llFileSize) : -2;
}

// ---- writing ----

int32_t OrvYStorageFile::Write(const void* data, int32_t* length) {
  OrvZSemaphoreXLocker lock(&m_mainLock, __LINE__, kSourceFile);
  if (!m_bOpen || *length < 0 || static_cast<int64_t>(m_lPosition) + *length > INT32_MAX) return ERR_WRITE_STOPPED;
  LARGE_INTEGER at{};
  at.QuadPart = m_lPosition;
  if (!SetFilePointerEx(m_hHandle, at, nullptr, FILE_BEGIN)) return ERR_WRITE_STOPPED;
  DWORD written = 0;
  if (!WriteFile(m_hHandle, data, static_cast<DWORD>(*length), &written, nullptr)) {
    *length = 0;
    return ERR_WRITE_STOPPED;
  }
  const bool whole = static_cast<int32_t>(written) == *length;
  *length = static_cast<int32_t>(written);
  m_lPosition += static_cast<int32_t>(written);
  m_llFileSize = std::max<int64_t>(m_llFileSize, m_lPosition);
  return whole ? STATUS_OK : ERR_WRITE_STOPPED;
}

int32_t OrvYStorageFile::Flush() {
  OrvZSemaphoreXLocker lock(&m_mainLock, __LINE__, kSourceFile);
  return m_bOpen ? STATUS_OK : FILE_ERR_NOT_OPEN;
}

// ---- reading ----

bool OrvYStorageFile::ReadFileAt(int32_t offset, void* buffer, int32_t length) {
  OrvZSemaphoreXLocker lock(&m_readLock, __LINE__, kSourceFile);
  LARGE_INTEGER at{};
  at.QuadPart = offset;
  if (!SetFilePointerEx(m_hHandle, at, nullptr, FILE_BEGIN)) return false;
  DWORD done = 0;
  return ReadFile(m_hHandle, buffer, static_cast<DWORD>(length), &done, nullptr) &&
         static_cast<int32_t>(done) == length;
}

int32_t OrvYStorageFile::Read(void* buffer, int32_t* length) {
  OrvZSemaphoreXLocker lock(&m_mainLock, __LINE__, kSourceFile);
  if (*length < 0) {
    *length = 0;
    return STATUS_FAILED;
  }
  if (!m_bOpen) {
    *length = 0;
    return ERR_SEEK;
  }
  return BlockRead(static_cast<uint8_t*>(buffer), length);
}

int32_t OrvYStorageFile::BlockRead(uint8_t* buffer, int32_t* length) {
  int32_t n = *length;
  if (n < 0) {
    *length = 0;
    return STATUS_FAILED;
  }
  if (n == 0) return STATUS_OK;
  int32_t preset = STATUS_OK;
  const int32_t position = m_lPosition;
  if (static_cast<int64_t>(position) + n > m_llFileSize) {
    preset = ERR_END_OF_DATA;
    n = static_cast<int32_t>(std::max<int64_t>(m_llFileSize - position, 0));
    if (n == 0) {
      *length = 0;
      return preset;
    }
  }
  if (m_lAskedLow < 0 || m_lAskedLow > position) m_lAskedLow = position;
  m_lAskedHigh = std::max(m_lAskedHigh, position + n - 1);
  if (m_bReadAnalysis) m_analizer.RecordRead(position, n);

  const Block prefetchBefore = m_prefetch;
  const uint8_t* data = nullptr;
  Block* slots[] = {&m_current, &m_previous, &m_head, &m_prefetch};
  for (Block* slot : slots) {
    Block block = *slot;
    if (!block || !block->Covers(position)) continue;
    if (block->WaitRead(false) != 0 || !block->HasData()) continue;
    data = block->DataAt(position);
    n = std::min(n, block->End() - position);
    block->m_bUsed = true;
    if (slot == &m_prefetch) {
      // A prefetch hit: the prefetched block becomes current, the previous one goes to the head
      // slot when it starts near the file's start, else it is dropped.
      if (m_previous && m_previous->m_lOffset <= HEAD_LIMIT) m_head = m_previous;
      m_previous = m_current;
      m_current = m_prefetch;
      m_prefetch.reset();
      ++m_lPrefetchHits;
      ++m_lPrefetchTries;
      PrefetchDecision();
    }
    break;
  }

  if (data == nullptr) {
    int32_t start = std::max(position - m_lReadBehind, 0);
    int32_t end =
        static_cast<int32_t>(std::min<int64_t>(m_llFileSize, static_cast<int64_t>(position) + m_lReadAhead + n));
    if (OrvZFileReadAnalizer* stored = StoredAnalizer()) {
      int64_t planStart = 0;
      int64_t planLength = 0;
      if (stored->PlanRead(position, n, &planStart, &planLength, nullptr, nullptr, 4096,
                           n + m_lReadAhead + m_lReadBehind) == 0 &&
          planStart >= 0 && planStart <= position) {
        start = static_cast<int32_t>(planStart);
        end = static_cast<int32_t>(std::min<int64_t>(m_llFileSize, planStart + planLength));
      }
    }
    if (m_previous && m_previous->m_lOffset <= HEAD_LIMIT) {
      m_head = m_previous;
    } else {
      m_prefetch = m_previous;
    }
    m_previous = m_current;
    m_current.reset();
    int32_t readStart = 0;
    int32_t readLength = 0;
    if (SubtractHeld(start, end, &readStart, &readLength) &&
        StartAsyncRead(&m_current, readLength, readStart, false) == STATUS_OK) {
      if (m_current->Covers(position) && m_current->HasData()) {
        data = m_current->DataAt(position);
        n = std::min(n, m_current->End() - position);
        m_current->m_bUsed = true;
      }
      if (m_prefetch) {
        ++m_lPrefetchTries;
        if (prefetchBefore && prefetchBefore->m_bUsed) ++m_lPrefetchHits;
      }
      PrefetchDecision();
    }
    if (data == nullptr) {
      *length = 0;
      return preset == ERR_END_OF_DATA ? ERR_END_OF_DATA : ERR_READ_STOPPED;
    }
  }

  // A page of a mapped file that vanished faults here; it ends the read instead of the process.
  if (platform::GuardedMemCopy(buffer, data, static_cast<size_t>(n)) != 0) {
    *length = 0;
    return ERR_READ_STOPPED;
  }
  m_lPosition = position + n;
  if (n < *length && preset == STATUS_OK) {
    int32_t rest = *length - n;
    const int32_t status = BlockRead(buffer + n, &rest);
    *length = n + rest;
    return status;
  }
  *length = n;
  return preset;
}

bool OrvYStorageFile::SubtractHeld(int32_t start, int32_t end, int32_t* outStart, int32_t* outLength) const {
  *outStart = 0;
  *outLength = 0;
  if (end <= start) return false;
  // Half-open ranges still to read; each held block cuts the ranges it overlaps in two.
  std::vector<std::pair<int32_t, int32_t>> ranges{{start, end}};
  for (const Block* slot : {&m_current, &m_prefetch, &m_previous, &m_head}) {
    const Block& block = *slot;
    if (!block || block->m_lLength <= 0 || (block->m_bDone && block->m_bFailed)) continue;
    std::vector<std::pair<int32_t, int32_t>> next;
    for (const auto& range : ranges) {
      if (range.second <= block->m_lOffset || range.first >= block->End()) {
        next.push_back(range);
        continue;
      }
      if (range.first < block->m_lOffset) next.emplace_back(range.first, block->m_lOffset);
      if (range.second > block->End()) next.emplace_back(block->End(), range.second);
    }
    ranges.swap(next);
  }
  if (ranges.empty()) return false;
  int32_t low = ranges.front().first;
  int32_t high = ranges.front().second;
  for (const auto& range : ranges) {
    low = std::min(low, range.first);
    high = std::max(high, range.second);
  }
  *outStart = low;
  *outLength = high - low;
  return true;
}

int32_t OrvYStorageFile::StartAsyncRead(Block* slot, int32_t length, int32_t offset, bool asynchronous) {
  if (offset == -1) offset = m_lPosition;
  if (length < 1 || offset < 0 || static_cast<int64_t>(offset) + length > m_llFileSize) return STATUS_FAILED;
  if (m_lReadLow < 0 || m_lReadLow > offset) m_lReadLow = offset;
  m_lReadHigh = std::max(m_lReadHigh, offset + length - 1);
  Block block;
  try {
    if (m_hMapping != nullptr) {
      const int32_t aligned = offset - static_cast<int32_t>(static_cast<uint32_t>(offset) % m_ulGranularity);
      block = std::make_shared<OrvYStorageFileAsyncRead>(this, aligned, length + (offset - aligned));
      block->m_pView = static_cast<const uint8_t*>(MapViewOfFile(
          m_hMapping, FILE_MAP_READ, 0, static_cast<DWORD>(aligned), static_cast<size_t>(block->m_lLength)));
      if (block->m_pView == nullptr) return STATUS_FAILED;
      block->m_bDone = true;
    } else {
      block = std::make_shared<OrvYStorageFileAsyncRead>(this, offset, length);
      if (!block->AllocateBuffer()) return STATUS_FAILED;
      if (asynchronous) {
        // A prefetch: read by a job of the process-wide pool while the caller goes on.
        if (!block->StartJob(Pool())) return STATUS_FAILED;
      } else {
        bool ok = false;
        if (m_bAsyncRead || m_bUseThreadService) {
          ok = ReadFileAt(offset, block->m_pBuffer, length);
        } else {
          OrvZSemaphoreXLocker plain(&PlainReadLock(), __LINE__, kSourceFile);
          ok = ReadFileAt(offset, block->m_pBuffer, length);
        }
        if (!ok) return STATUS_FAILED;  // a short read is never kept as file data
        block->m_bDone = true;
      }
    }
  } catch (const std::bad_alloc&) {
    return STATUS_FAILED;
  }
  *slot = block;
  m_lPosition = block->End();
  return STATUS_OK;
}

void OrvYStorageFile::PrefetchDecision() {
  if (!m_bAsyncRead) return;
  if (m_lPrefetchHits + 3 <= (3 * m_lPrefetchTries) / 4) {
    // Too few prefetched blocks were used: prefetching costs more than it brings.
    m_lPrefetchHits = 0;
    m_lPrefetchTries = 65535;
    m_lPrefetchLength = 0;
    return;
  }
  int64_t start = m_current ? m_current->End() : m_lPosition;
  int64_t length = std::min<int64_t>(m_llFileSize - start, m_lPrefetchLength);
  OrvZFileReadAnalizer* stored = StoredAnalizer();
  if (stored != nullptr && m_lPrefetchLength > 0) {
    int64_t nextStart = -1;
    int64_t nextLength = 0;
    const int64_t offset = m_current ? m_current->m_lOffset : 0;
    const int64_t span = m_current ? m_current->m_lLength : 1;
    stored->PlanRead(offset, span, nullptr, nullptr, &nextStart, &nextLength, 4096, m_lPrefetchLength);
    start = nextStart;
    length = nextStart < 0 ? 0 : std::min<int64_t>(m_llFileSize - start, nextLength);
  }
  if (length <= 0) return;
  Block kept = m_prefetch;
  m_prefetch.reset();
  int32_t readStart = 0;
  int32_t readLength = 0;
  if (!SubtractHeld(static_cast<int32_t>(start), static_cast<int32_t>(start + length), &readStart, &readLength)) {
    m_prefetch = kept;
    return;
  }
  const int32_t position = m_lPosition;
  StartAsyncRead(&m_prefetch, readLength, readStart, true);
  m_lPosition = position;
}

// ---- statistics and analysis ----

int32_t OrvYStorageFile::SetReadBlockSizes(int32_t readBehind, int32_t readAhead, int32_t prefetchLength) {
  m_lReadBehind = readBehind;
  m_lReadAhead = readAhead;
  m_lPrefetchLength = prefetchLength;
  m_bBlockSizesFixed = true;
  return STATUS_OK;
}

int32_t OrvYStorageFile::ResetReadRange() {
  m_lAskedLow = m_lAskedHigh = m_lReadLow = m_lReadHigh = -1;
  return STATUS_OK;
}

int32_t OrvYStorageFile::GetReadRange(int32_t* askedLow, int32_t* askedHigh, int32_t* readLow, int32_t* readHigh) {
  if (askedLow != nullptr) *askedLow = m_lAskedLow;
  if (askedHigh != nullptr) *askedHigh = m_lAskedHigh;
  if (readLow != nullptr) *readLow = m_lReadLow;
  if (readHigh != nullptr) *readHigh = m_lReadHigh;
  return STATUS_OK;
}

OrvZFileReadAnalizer* OrvYStorageFile::StoredAnalizer() const {
  return static_cast<OrvZFileReadAnalizer*>(m_storedAnalizer.m_pContents.load(std::memory_order_acquire));
}

int32_t OrvYStorageFile::EnableReadAnalysis(bool on) {
  m_bReadAnalysis = on;
  if (!m_bOpen) return STATUS_OK;
  const int32_t result = on ? m_analizer.StartRecording(m_llFileSize) : m_analizer.StopRecording(false);
  return result <= 0 ? result : STATUS_OK;
}

int32_t OrvYStorageFile::SetReadAnalizer(OrvZObjContainer<OrvZFileReadAnalizer> analizer) {
  OrvZFileReadAnalizer* old = StoredAnalizer();
  if (old == nullptr) {
    m_storedAnalizer = analizer;
    return STATUS_OK;
  }
  const bool wasEnabled = m_bReadAnalysis;
  const int32_t stopped = EnableReadAnalysis(false);
  if (stopped != STATUS_OK) return stopped;
  old->Merge(&m_analizer);
  auto* next = static_cast<OrvZFileReadAnalizer*>(analizer.m_pContents.load(std::memory_order_acquire));
  m_analizer.Reset(next != nullptr ? next->GetBlockSize() : OrvZFileReadAnalizer::DEFAULT_BLOCK_SIZE);
  if (wasEnabled) {
    const int32_t started = EnableReadAnalysis(true);
    if (started == STATUS_OK) m_storedAnalizer = analizer;
    return started;
  }
  m_storedAnalizer = analizer;
  return STATUS_OK;
}

// ---- names and keys ----

int32_t OrvYStorageFile::GetPath(OrvZString* path) {
  if (path != nullptr) *path = m_strPathText;
  return STATUS_OK;
}

OrvZString OrvYStorageFile::GetPath() { return m_strPathText; }

int32_t OrvYStorageFile::GetCacheManKey(OrvZCacheManKey* key) {
  const bool hasKey = m_key.m_key1.m_ulKey != 0 || m_key.m_key2.m_ulKey != 0;
  if (!hasKey) {
    if (!m_bPathComplete || m_lMode != MODE_READ || key == nullptr) return STATUS_FAILED;
    OrvZCacheManKey made;
    made.AddString(m_path.GetPath(false, false).GetString());
    struct _stat64 status {};
    if (_wstat64(m_path.GetPathW(false, false).GetString(), &status) == 0) {
      made.AddInt64(status.st_mtime64);
      made.AddInt64(status.st_size);
    }
    SetCacheManKey(made);
  }
  if (key == nullptr) return STATUS_FAILED;
  *key = m_key;
  return STATUS_OK;
}

// ---- the rest of the file interface ----

int32_t OrvYStorageFile::Remove() { return STATUS_FAILED; }

int32_t OrvYStorageFile::SeekFile(int32_t offset, int32_t origin) {
  switch (origin) {
    case FILE_ORIGIN_START:
      return OrvYStorageFile::Seek(offset, ORIGIN_START);
    case FILE_ORIGIN_END:
      return OrvYStorageFile::Seek(offset, ORIGIN_END);
    case FILE_ORIGIN_CURRENT:
      return OrvYStorageFile::Seek(offset, ORIGIN_CURRENT);
    default:
      return STATUS_FAILED;
  }
}

int32_t OrvYStorageFile::Tell(int32_t* position) {
  const int32_t at = GetPosition();
  if (at < 0 || position == nullptr) return STATUS_FAILED;
  *position = at;
  return STATUS_OK;
}

int32_t OrvYStorageFile::Seek64(int64_t offset, int32_t origin) {
  if (offset < INT32_MIN || offset > INT32_MAX) return STATUS_FAILED;
  return SeekFile(static_cast<int32_t>(offset), origin);
}

int32_t OrvYStorageFile::Tell64(int64_t* position) {
  int32_t at = 0;
  const int32_t status = Tell(&at);
  if (status == STATUS_OK && position != nullptr) *position = at;
  return status;
}

int32_t OrvYStorageFile::GetSize64(int64_t* size) {
  OrvZSemaphoreXLocker lock(&m_mainLock, __LINE__, kSourceFile);
  if (!m_bOpen) return FILE_ERR_NOT_OPEN;
  if (size != nullptr) *size = m_llFileSize;
  return STATUS_OK;
}

bool OrvYStorageFile::Exists() {
  if (m_bOpen) return true;
  std::u16string name;
  if (!WidePath(&name)) return false;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  return GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &data) != FALSE;
}

int32_t OrvYStorageFile::Rename(OrvZFile4html* /*target*/) { return STATUS_FAILED; }

int32_t OrvYStorageFile::Reopen() { return STATUS_FAILED; }
