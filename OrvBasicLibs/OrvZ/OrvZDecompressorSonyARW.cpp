#include "OrvBasicLibs/OrvZ/OrvZDecompressorSonyARW.h"

#include "OrvBasicLibs/OrvZ/OrvZProgress.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXLocker.h"
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Bits dropped for a complete entry of k difference bits: code length + k.
constexpr int32_t kDropBits[9] = {3, 3, 4, 6, 7, 9, 11, 13, 15};

// The JPEG rule: v as it is when its top bit is set, else v + 1 - 2^d.
int32_t Extend(uint32_t v, int32_t d) {
  if (d == 0) return 0;
  return (v & (1u << (d - 1))) != 0 ? static_cast<int32_t>(v) : static_cast<int32_t>(v) + 1 - (1 << d);
}

// Entries by 16-bit window w, from the code: 11 -> 1 bit, 10 -> 2, 011 -> difference 0, 010 -> 3,
// 001 -> 4, then n zero bits and a 1 for n = 3 to 14 -> n + 2 difference bits; 15 zero bits ->
// -1024. Up to 8 difference bits the entry is complete (difference x 32 + k); longer ones only
// announce k.
void BuildTable(int16_t* table) {
  for (int32_t w = 0; w < 2; ++w) table[w] = static_cast<int16_t>(-1024 * 32);
  for (int32_t k = 16; k >= 9; --k) {
    // n = k - 2 zero bits then 1: the windows from 2^(15 - n) to 2^(16 - n) - 1.
    const int32_t n = k - 2;
    for (int32_t w = 1 << (15 - n); w < (1 << (16 - n)); ++w) table[w] = static_cast<int16_t>(k);
  }
  struct Code {
    int32_t bits;
    int32_t length;
    int32_t d;
  };
  static constexpr Code kCodes[] = {{3, 2, 1}, {2, 2, 2}, {3, 3, 0}, {2, 3, 3}, {1, 3, 4},
                                    {1, 4, 5}, {1, 5, 6}, {1, 6, 7}, {1, 7, 8}};
  for (const Code& code : kCodes) {
    const int32_t first = code.bits << (16 - code.length);
    const int32_t repeat = 1 << (16 - code.length - code.d);
    for (int32_t pattern = 0; pattern < (1 << code.d); ++pattern) {
      const int32_t entry = Extend(static_cast<uint32_t>(pattern), code.d) * 32 + code.d;
      for (int32_t r = 0; r < repeat; ++r) table[first + pattern * repeat + r] = static_cast<int16_t>(entry);
    }
  }
}

OrvZSemaphoreX& SharedTableLock() {
  static OrvZSemaphoreX lock;
  return lock;
}

OrvZObjContainer<OrvZDecompressorSonyARW::OrvZDCSonyARWHuffmanTable>& SharedTable() {
  static auto* table = new OrvZObjContainer<OrvZDecompressorSonyARW::OrvZDCSonyARWHuffmanTable>();
  return *table;
}

}  // namespace

OrvZObjContainer<OrvZDecompressorSonyARW::OrvZDCSonyARWHuffmanTable> OrvZDecompressorSonyARW::GetSharedTable() {
  OrvZSemaphoreXLocker locker(&SharedTableLock(), __LINE__, __FILE__);
  OrvZObjContainer<OrvZDCSonyARWHuffmanTable>& shared = SharedTable();
  if (shared.m_pContents.load() == nullptr) {
    auto* table = new (std::nothrow) OrvZDCSonyARWHuffmanTable();
    if (table != nullptr && table->Create(65536) != nullptr) {
      BuildTable(table->m_pData);
      shared.SetContents(table, sizeof(*table));
    } else {
      delete table;
    }
  }
  return shared;
}

OrvZDecompressorSonyARW::OrvZDecompressorSonyARW() = default;

OrvZDecompressorSonyARW::~OrvZDecompressorSonyARW() {
  if (m_bOpen) Close();
}

int16_t OrvZDecompressorSonyARW::Open(OrvZStorage* storage, uint64_t size, int32_t dataOffset, OrvZProgress* cancel) {
  if (m_bOpen || storage == nullptr) return -1;
  const int32_t width = static_cast<int32_t>(size & 0xFFFFFFFFu);
  const int32_t height = static_cast<int32_t>(size >> 32);
  if (width <= 0 || height <= 0 || height > INT32_MAX - 15) return -1;
  m_pStorage = storage;
  m_nWidth = width;
  m_nHeight = (height + 15) / 16 * 16;
  m_nDataPos = dataOffset;
  m_pCancel = cancel;
  const int32_t status = storage->Seek(dataOffset, OrvZStorage::ORIGIN_START);
  if (status != 0) return static_cast<int16_t>(status);
  {
    OrvZSemaphoreXLocker locker(this, __LINE__, __FILE__);
    m_Table = GetSharedTable();
    auto* table = static_cast<OrvZDCSonyARWHuffmanTable*>(m_Table.m_pContents.load());
    if (table == nullptr) return -3;
    m_pTable = table->m_pData;
  }
  m_bOpen = true;
  m_bEnd = false;
  m_nBitBuffer = 0;
  m_nBitCount = 0;
  return 0;
}

void OrvZDecompressorSonyARW::FillBitBuffer(OrvZDCSonyARWReader* reader) {
  if (m_nBitCount > 15) return;
  uint32_t bits = m_nBitCount == 0 ? 0 : m_nBitBuffer >> (32 - m_nBitCount);
  while (m_nBitCount <= 24) {
    uint8_t byte = 0;
    if (!reader->GetByte(&byte)) break;
    bits = (bits << 8) | byte;
    m_nBitCount += 8;
  }
  m_nBitBuffer = m_nBitCount == 0 ? 0 : bits << (32 - m_nBitCount);
}

bool OrvZDecompressorSonyARW::DropBits(int32_t n) {
  if (n > m_nBitCount) {
    m_bEnd.store(true, std::memory_order_relaxed);
    return false;
  }
  m_nBitBuffer = n >= 32 ? 0 : m_nBitBuffer << n;
  m_nBitCount -= n;
  return true;
}

int16_t OrvZDecompressorSonyARW::DecodeAll() {
  if (!m_bOpen) return -1;
  // An image once published stays: readers may hold its rows.
  if (m_pImageData.load(std::memory_order_acquire) != nullptr) return 0;
  const int64_t count = int64_t{m_nWidth} * m_nHeight;
  if (count > INT32_MAX) return -3;
  auto* image = new (std::nothrow) OrvZDCSonyARWBuffer();
  if (image == nullptr) return -3;
  if (image->Create(static_cast<int32_t>(count)) == nullptr) {
    delete image;
    return -3;
  }
  uint16_t* values = image->m_pData;
  const int32_t width = m_nWidth;
  const int32_t height = m_nHeight;
  // The last row is never coded into; it is zero rather than whatever the allocation held.
  std::memset(values + static_cast<size_t>(height - 1) * static_cast<size_t>(width), 0, sizeof(uint16_t) * width);
  int16_t result = 0;
  {
    OrvZDCSonyARWReader reader(m_pStorage);
    uint16_t sum = 0;
    for (int32_t x = width - 1; x >= 0 && result == 0; --x) {
      if (m_pCancel != nullptr && m_pCancel->IsCancel()) {
        result = 1;
        break;
      }
      for (int32_t r = 0; r <= height; r += 2) {
        if (r == height) r = 1;
        FillBitBuffer(&reader);
        const int32_t entry = m_pTable[m_nBitBuffer >> 16];
        const int32_t k = entry & 31;
        int32_t difference = 0;
        bool ok = true;
        if (k <= 8) {
          difference = entry >> 5;
          ok = DropBits(kDropBits[k]);
        } else {
          ok = DropBits(k - 1);
          FillBitBuffer(&reader);
          const uint32_t v = m_nBitBuffer >> (32 - k);
          ok = ok && DropBits(k);
          difference = Extend(v, k);
        }
        if (!ok) {
          result = static_cast<int16_t>(OrvZStorage::ERR_END_OF_DATA);
          break;
        }
        sum = static_cast<uint16_t>(sum + difference);
        if (r < height - 1) values[static_cast<size_t>(r) * width + x] = sum;
      }
    }
  }
  if (result != 0) {
    delete image;
    return result;
  }
  m_Image.SetContents(image, sizeof(*image));
  m_pImageData.store(values, std::memory_order_release);
  return 0;
}

const uint16_t* OrvZDecompressorSonyARW::GetLine(int32_t row) {
  if (!m_bOpen || row < 0 || row >= m_nHeight) return nullptr;
  const uint16_t* values = m_pImageData.load(std::memory_order_acquire);
  if (values == nullptr) {
    if (m_bEnd.load(std::memory_order_acquire)) return nullptr;
    OrvZSemaphoreXLocker locker(this, __LINE__, __FILE__);
    values = m_pImageData.load(std::memory_order_acquire);
    if (values == nullptr) {
      if (m_bEnd.load(std::memory_order_relaxed)) return nullptr;
      if (DecodeAll() != 0) {
        m_bEnd.store(true, std::memory_order_release);
        return nullptr;
      }
      values = m_pImageData.load(std::memory_order_relaxed);
    }
  }
  return values + static_cast<size_t>(row) * static_cast<size_t>(m_nWidth);
}

int16_t OrvZDecompressorSonyARW::Close() {
  if (!m_bOpen) return -1;
  m_pImageData.store(nullptr, std::memory_order_release);
  m_Image.SetContents(nullptr, 0);
  m_Table.SetContents(nullptr, 0);
  m_pTable = nullptr;
  m_pCancel = nullptr;
  m_bOpen = false;
  return 0;
}
