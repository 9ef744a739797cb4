#include "OrvBasicLibs/OrvZ/OrvZDecompressorCanon.h"

#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "platform/Memory.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr int32_t kReadBlock = 65536;
constexpr int32_t kLookupSize = 65536;
constexpr int32_t kProbeBytes = 16384;

int32_t WrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t ClampToInt32(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, 0, INT32_MAX)); }

}  // namespace

// Per set: 16 counts of codes of length 1 to 16, then the symbols in code order.
const uint8_t OrvZDecompressorCanon::s_FirstTables[3][29] = {
    {0, 1, 4, 2, 3, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 3, 5, 6, 2, 7, 1, 8, 9, 0, 10, 11, 255},
    {0, 2, 2, 3, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0, 0, 3, 2, 4, 1, 5, 0, 6, 7, 9, 8, 10, 11, 255},
    {0, 0, 6, 3, 1, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 5, 7, 4, 8, 3, 9, 2, 0, 10, 1, 11, 255},
};

// clang-format off
const uint8_t OrvZDecompressorCanon::s_SecondTables[3][180] = {
    {0, 2, 2, 2, 1, 4, 2, 1, 2, 5, 1, 1, 0, 0, 0, 139, 3, 4, 2, 5, 1, 6, 7, 8, 18, 19, 17, 20, 9, 21, 34, 0, 33, 22, 10, 240, 35, 23, 36, 49, 50, 24, 25, 51, 37, 65, 52, 66, 53, 81, 54, 55, 56, 41, 121, 38, 26, 57, 86, 87, 40, 39, 82, 85, 88, 67, 118, 89, 119, 84, 97, 249, 113, 120, 117, 150, 151, 73, 183, 83, 215, 116, 182, 152, 71, 72, 149, 105, 153, 145, 250, 184, 104, 181, 185, 214, 247, 216, 103, 70, 69, 148, 137, 248, 129, 213, 246, 180, 136, 177, 42, 68, 114, 217, 135, 102, 212, 245, 58, 167, 115, 169, 168, 134, 98, 199, 101, 200, 201, 161, 244, 209, 233, 90, 146, 133, 166, 231, 147, 232, 193, 198, 122, 100, 225, 74, 106, 230, 179, 241, 211, 165, 138, 178, 154, 186, 132, 164, 99, 229, 197, 243, 210, 196, 130, 170, 218, 228, 242, 202, 131, 163, 162, 195, 234, 194, 226, 227, 255, 255},
    {0, 2, 2, 1, 4, 1, 4, 1, 3, 3, 1, 0, 0, 0, 0, 140, 2, 3, 1, 4, 5, 18, 17, 6, 19, 7, 8, 20, 34, 9, 33, 0, 35, 21, 49, 50, 10, 22, 240, 36, 51, 65, 66, 25, 23, 37, 24, 81, 52, 67, 82, 41, 53, 97, 57, 113, 98, 54, 83, 38, 56, 26, 55, 129, 39, 145, 121, 85, 69, 40, 114, 89, 161, 177, 68, 105, 84, 88, 209, 250, 87, 225, 241, 185, 73, 71, 99, 106, 249, 86, 70, 168, 42, 74, 120, 153, 58, 117, 116, 134, 101, 193, 118, 182, 150, 214, 137, 133, 201, 245, 149, 180, 199, 247, 138, 151, 184, 115, 183, 216, 217, 135, 167, 122, 72, 130, 132, 234, 244, 166, 197, 90, 148, 164, 198, 146, 195, 104, 181, 200, 228, 229, 230, 233, 162, 163, 227, 194, 102, 103, 147, 170, 212, 213, 231, 248, 136, 154, 215, 119, 196, 100, 226, 152, 165, 202, 218, 232, 243, 246, 169, 178, 179, 242, 210, 131, 186, 211, 255, 255},
    {0, 0, 6, 2, 1, 3, 3, 2, 5, 1, 2, 2, 8, 10, 0, 117, 4, 5, 3, 6, 2, 7, 1, 8, 9, 18, 19, 20, 17, 21, 10, 22, 23, 240, 0, 34, 33, 24, 35, 25, 36, 50, 49, 37, 51, 56, 55, 52, 53, 54, 57, 121, 87, 88, 89, 40, 86, 120, 39, 65, 41, 119, 38, 66, 118, 153, 26, 85, 152, 151, 249, 72, 84, 150, 137, 71, 183, 73, 250, 117, 104, 182, 103, 105, 185, 184, 216, 82, 215, 136, 181, 116, 81, 70, 217, 248, 58, 214, 135, 69, 122, 149, 213, 246, 134, 180, 169, 148, 83, 42, 168, 67, 245, 247, 212, 102, 167, 90, 68, 138, 201, 232, 200, 231, 154, 106, 115, 74, 97, 199, 244, 198, 101, 233, 114, 230, 113, 145, 147, 166, 218, 146, 133, 98, 243, 197, 178, 164, 132, 186, 100, 165, 179, 210, 129, 229, 211, 170, 196, 202, 242, 177, 228, 209, 131, 99, 234, 195, 226, 130, 241, 163, 194, 161, 193, 227, 162, 225, 255, 255},
};
// clang-format on

OrvZDecompressorCanon::OrvZDecompressorCanon() = default;

OrvZDecompressorCanon::~OrvZDecompressorCanon() {
  Close();
  if (m_pTree != nullptr) platform::HeapFree(m_pTree);
}

bool OrvZDecompressorCanon::MakeTree(TreeNode* nodes, int32_t capacity, const uint8_t* table, int32_t symbolCount) {
  std::memset(nodes, 0, sizeof(TreeNode) * static_cast<size_t>(capacity));
  int32_t used = 1;
  uint32_t code = 0;
  int32_t index = 0;
  for (int32_t length = 1; length <= 16; ++length) {
    for (int32_t n = 0; n < table[length - 1] && index < symbolCount; ++n, ++index, ++code) {
      TreeNode* node = &nodes[0];
      for (int32_t bit = length - 1; bit >= 0; --bit) {
        const uint32_t side = (code >> bit) & 1;
        if (node->m_pChild[side] == nullptr) {
          if (used == capacity) return false;
          node->m_pChild[side] = &nodes[used++];
        }
        node = node->m_pChild[side];
      }
      node->m_nSymbol = table[16 + index];
    }
    code <<= 1;
  }
  return true;
}

void OrvZDecompressorCanon::FillLookupTable(_CanonHuffmanTableItem* lookup, const TreeNode* node, int32_t depth,
                                            uint32_t code) {
  if (node->m_pChild[0] == nullptr && node->m_pChild[1] == nullptr) {
    if (depth == 0) return;
    const uint32_t first = code << (16 - depth);
    const uint32_t last = ((code + 1) << (16 - depth)) - 1;
    for (uint32_t w = first; w <= last; ++w) {
      lookup[w].m_nValue = node->m_nSymbol;
      lookup[w].m_nLength = static_cast<int16_t>(depth);
    }
    return;
  }
  if (depth >= 16) return;
  for (uint32_t side = 0; side < 2; ++side) {
    if (node->m_pChild[side] != nullptr) FillLookupTable(lookup, node->m_pChild[side], depth + 1, (code << 1) | side);
  }
}

int16_t OrvZDecompressorCanon::Open(OrvZStorage* storage, const uint32_t* header, int32_t headerCount, void* user) {
  m_nBlockStart = 0;
  if (storage == nullptr || header == nullptr || headerCount < 12) return -1;
  Close();
  m_pUser = user;
  m_nDataStart = storage->GetPosition();
  const int32_t set = static_cast<int32_t>(std::min<uint32_t>(header[0], 2));
  if (m_pTree == nullptr) m_pTree = static_cast<TreePool*>(platform::HeapAllocate(sizeof(TreePool)));
  if (m_pTree == nullptr) return -3;
  for (int32_t t = 0; t < 2; ++t) {
    if (m_HuffmanTable[t].m_pData == nullptr && m_HuffmanTable[t].Create(kLookupSize) == nullptr) return -3;
    std::memset(m_HuffmanTable[t].m_pData, 0, sizeof(_CanonHuffmanTableItem) * kLookupSize);
  }
  if (m_ReadBuffer.m_pData == nullptr && m_ReadBuffer.Create(kReadBlock) == nullptr) return -3;
  MakeTree(m_pTree->m_First, 32, s_FirstTables[set], 13);
  MakeTree(m_pTree->m_Second, 512, s_SecondTables[set], 164);
  FillLookupTable(m_HuffmanTable[0].m_pData, &m_pTree->m_First[0], 0, 0);
  FillLookupTable(m_HuffmanTable[1].m_pData, &m_pTree->m_Second[0], 0, 0);
  m_nBlockStart = ClampToInt32(int64_t{header[2]} + m_nDataStart);
  m_nBase[0] = m_nBase[1] = 512;
  m_nBitBuffer = 0;
  m_nBitCount = 0;
  m_nRealBits = 0;
  m_nCarry = 0;
  m_nPixel = 0;
  m_nRow = 0;
  m_nReadPos = 0;
  m_nReadSize = 0;
  m_bDataEnded = false;
  m_bSkipNext = false;
  m_nReadError = 0;
  m_nMissingFrom = -1;
  m_nStatus = 0;
  m_pStorage = storage;
  return 0;
}

uint8_t OrvZDecompressorCanon::NextByte(bool* real) {
  *real = false;
  for (;;) {
    if (m_nReadPos >= m_nReadSize) {
      if (m_bDataEnded) return 0;
      int32_t length = kReadBlock;
      const int32_t status = m_pStorage->Read(m_ReadBuffer.m_pData, &length);
      if (length <= 0) {
        m_bDataEnded = true;
        m_nReadError = status;
        return 0;
      }
      m_nReadPos = 0;
      m_nReadSize = std::min(length, kReadBlock);
    }
    const uint8_t byte = m_ReadBuffer.m_pData[m_nReadPos++];
    if (m_bSkipNext) {
      m_bSkipNext = false;
      continue;
    }
    m_bSkipNext = byte == 0xFF;
    *real = true;
    return byte;
  }
}

void OrvZDecompressorCanon::FillBitBuffer() {
  if (m_nBitCount > 24) return;
  uint32_t bits = m_nBitCount == 0 ? 0 : m_nBitBuffer >> (32 - m_nBitCount);
  while (m_nBitCount <= 24) {
    bool real = false;
    bits = (bits << 8) | NextByte(&real);
    m_nBitCount += 8;
    if (real) m_nRealBits += 8;
  }
  m_nBitBuffer = m_nBitCount == 32 ? bits : bits << (32 - m_nBitCount);
}

void OrvZDecompressorCanon::DropBits(int32_t n, int64_t value) {
  if (n > m_nRealBits && m_nMissingFrom < 0) {
    m_nMissingFrom = value;
    m_nStatus = static_cast<int16_t>(m_nReadError != 0 ? m_nReadError : OrvZStorage::ERR_END_OF_DATA);
  }
  m_nRealBits = std::max(m_nRealBits - n, 0);
  m_nBitBuffer <<= n;
  m_nBitCount -= n;
  FillBitBuffer();
}

int32_t OrvZDecompressorCanon::TakeSymbol(int32_t table, int64_t value) {
  const _CanonHuffmanTableItem& item = m_HuffmanTable[table].m_pData[m_nBitBuffer >> 16];
  // A window that begins no code holds length 0: symbol 0, and nothing is consumed.
  if (item.m_nLength <= 0) return 0;
  DropBits(item.m_nLength, value);
  return item.m_nValue;
}

void OrvZDecompressorCanon::DecodeBlocks(int32_t width) {
  uint16_t* out = m_pRows;
  for (int32_t block = 0; block < width / 8; ++block) {
    int32_t coefficients[64] = {};
    const int64_t blockStart = m_nPixel;
    int32_t c = 0;
    int32_t table = 0;
    while (c < 64) {
      const int32_t s = TakeSymbol(table, blockStart + c);
      table = 1;
      int32_t i = c + (s >> 4);
      if (s == 0) {
        if (c > 0) break;
      } else if (s == 0xFF) {
        i = c;
      } else if ((s & 15) != 0) {
        const int32_t len = s & 15;
        int32_t v = static_cast<int32_t>(m_nBitBuffer >> (32 - len));
        DropBits(len, blockStart + c);
        if ((v & (1 << (len - 1))) == 0) v += 1 - (1 << len);
        if (i < 64) coefficients[i] = v;
      }
      c = i + 1;
    }
    coefficients[0] = WrapAdd(coefficients[0], m_nCarry);
    m_nCarry = coefficients[0];
    for (int32_t k = 0; k < 64; ++k) {
      if (m_nPixel % width == 0) m_nBase[0] = m_nBase[1] = 512;
      ++m_nPixel;
      m_nBase[k & 1] = WrapAdd(m_nBase[k & 1], coefficients[k]);
      *out++ = static_cast<uint16_t>(m_nBase[k & 1]);
    }
  }
}

bool OrvZDecompressorCanon::HasLowBits() {
  switch (m_nCameraId) {
    case 0x1140000:
    case 0x1190000:
    case 0x1210000:
    case 0x1290000:
    case 0x1310000:
    case 0x1370000:
    case 0x1400000:
    case 0x1668000:
    case 0x80000168:
    case 0x80000170:
      return true;
    case 0x1100000:
    case 0x1110000:
    case 0x1120000:
    case 0x3010000:
    case 0x4040000:
      return false;
    default:
      break;
  }
  OrvZBuffer<uint8_t> probe;
  if (probe.Create(kProbeBytes) == nullptr) return false;
  const int32_t position = m_pStorage->GetPosition();
  int32_t length = kProbeBytes;
  m_pStorage->Read(probe.m_pData, &length);
  m_pStorage->Seek(position, OrvZStorage::ORIGIN_START);
  for (int32_t i = 0; i + 1 < length; ++i) {
    if (probe.m_pData[i] == 0xFF && probe.m_pData[i + 1] != 0) return true;
  }
  return false;
}

int16_t OrvZDecompressorCanon::GetLine(uint16_t* out, int32_t width, int32_t height) {
  if (m_pStorage == nullptr || m_pTree == nullptr || out == nullptr) return -1;
  // Widths whose eight-row buffer or low-bit read cannot be sized in 32 bits are refused.
  if (width <= 0 || width % 8 != 0 || width > INT32_MAX / 8) return -1;
  if (m_pRows == nullptr) {
    const size_t bytes = sizeof(uint16_t) * 8 * static_cast<size_t>(width);
    m_pRows = static_cast<uint16_t*>(platform::HeapAllocate(bytes));
    if (m_pRows == nullptr) return -3;
    std::memset(m_pRows, 0, bytes);
    m_nWidth = width;
    m_bLowBits = HasLowBits();
    const int64_t area = m_bLowBits ? int64_t{width} * std::max(height, 0) / 4 : 0;
    m_pStorage->Seek(ClampToInt32(m_nBlockStart + area), OrvZStorage::ORIGIN_START);
    FillBitBuffer();
  } else if (width != m_nWidth) {
    // The eight-row buffer was sized for the first width.
    return -1;
  }
  if (m_nRow % 8 == 0) {
    DecodeBlocks(width);
    if (m_bLowBits) {
      const int32_t want = width * 2;
      int32_t length = 0;
      int32_t status = OrvZStorage::ERR_NO_MEMORY;
      if (m_LowBitBuffer.m_lCount >= want || m_LowBitBuffer.Create(want) != nullptr) {
        const int32_t position = m_pStorage->GetPosition();
        status = m_pStorage->Seek(ClampToInt32(m_nDataStart + int64_t{width} * m_nRow / 4), OrvZStorage::ORIGIN_START);
        if (status == 0) {
          length = want;
          status = m_pStorage->Read(m_LowBitBuffer.m_pData, &length);
        }
        m_pStorage->Seek(position, OrvZStorage::ORIGIN_START);
      }
      if (length == want) {
        for (int32_t j = 0; j < want; ++j) {
          const uint8_t byte = m_LowBitBuffer.m_pData[j];
          for (int32_t r = 0; r < 4; ++r) {
            uint16_t& value = m_pRows[4 * j + r];
            value = static_cast<uint16_t>(value * 4 + ((byte >> (2 * r)) & 3));
          }
        }
      } else {
        const int64_t groupStart = int64_t{m_nRow} * width;
        if (m_nMissingFrom < 0 || groupStart < m_nMissingFrom) {
          m_nMissingFrom = groupStart;
          m_nStatus = static_cast<int16_t>(status != 0 ? status : OrvZStorage::ERR_END_OF_DATA);
        }
      }
    }
  }
  const uint16_t* row = m_pRows + static_cast<size_t>(m_nRow % 8) * static_cast<size_t>(width);
  const int32_t shift = m_bLowBits ? 0 : 2;
  for (int32_t x = 0; x < width; ++x) out[x] = static_cast<uint16_t>(row[x] << shift);
  const int64_t rowStart = int64_t{m_nRow} * width;
  ++m_nRow;
  if (m_nMissingFrom >= 0 && m_nMissingFrom < rowStart + width) return m_nStatus;
  return 0;
}

int16_t OrvZDecompressorCanon::Close() {
  if (m_pRows != nullptr) platform::HeapFree(m_pRows);
  m_pRows = nullptr;
  m_pStorage = nullptr;
  m_pUser = nullptr;
  return 0;
}
