#include "OrvBasicLibs/OrvY/win/OrvYMemAlloc.h"

#include "OrvBasicLibs/OrvY/OrvYMemoryStatus.h"

#include <cmath>
#include <sys/mman.h>
#include <unistd.h>

namespace {

uint64_t PageSize() {
  static const uint64_t page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
  return page;
}

// Gives back the whole pages inside [address, address + size).
void DropPages(void* address, uint64_t size) {
  const uint64_t page = PageSize();
  const uint64_t start = (reinterpret_cast<uint64_t>(address) + page - 1) / page * page;
  const uint64_t end = (reinterpret_cast<uint64_t>(address) + size) / page * page;
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
}

}  // namespace

OrvYMemAlloc::OrvYMemAlloc() = default;

OrvYMemAlloc::~OrvYMemAlloc() { FreeAll(); }

void* OrvYMemAlloc::AllocRaw(uint64_t n) {
  const uint64_t total = OrvYGetTotalPhysicalMemory();
  uint64_t size = total;
  if (m_dRatio >= 0.0) {
    const double widened = std::ceil(static_cast<double>(n) * m_dRatio - 1e-10);
    const uint64_t extra = widened >= 9.2233720368547758e18 ? INT64_MAX : static_cast<uint64_t>(widened);
    const uint64_t c = extra > UINT64_MAX - n ? UINT64_MAX : extra + n;
    size = c < n ? n : std::min(c, total);
  }
  m_ullReservedSize = size;
  if (m_ullByteCap != 0 && size > m_ullByteCap) {
    size = m_ullByteCap;
    m_ullReservedSize = size;
  }
  if (size < n || size == 0) return nullptr;
  void* address = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (address == MAP_FAILED) return nullptr;
  m_reservations.push_back({address, size});
  return address;
}

void* OrvYMemAlloc::ReallocRaw(void* address, uint64_t newSize, uint64_t oldSize) {
  uint64_t reserved = 0;
  for (const Reservation& r : m_reservations) {
    if (r.address == address) reserved = r.size;
  }
  if (newSize > oldSize) return newSize > reserved ? nullptr : address;
  DropPages(static_cast<uint8_t*>(address) + newSize, oldSize - newSize);
  return address;
}

void OrvYMemAlloc::FreeRaw(void* address, uint64_t /*size*/) {
  for (auto it = m_reservations.begin(); it != m_reservations.end(); ++it) {
    if (it->address == address) {
      munmap(it->address, it->size);
      m_reservations.erase(it);
      return;
    }
  }
}

void OrvYMemAlloc::Commit(void* /*address*/, uint64_t /*size*/) {}

void OrvYMemAlloc::Decommit(void* address, uint64_t size) { DropPages(address, size); }

bool OrvYMemAlloc::MayMove() { return false; }

int16_t OrvYMemAlloc::SetLimits(double ratio, uint64_t byteCap) {
  m_dRatio = ratio;
  m_ullByteCap = byteCap;
  return 0;
}

uint64_t OrvYMemAlloc::GetLimit() { return m_ullByteCap; }

int32_t OrvYMemAlloc::GetAvailableMemory() { return OrvYGetMemoryStatus(); }
