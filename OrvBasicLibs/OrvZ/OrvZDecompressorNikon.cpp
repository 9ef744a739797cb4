#include "OrvBasicLibs/OrvZ/OrvZDecompressorNikon.h"

#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "platform/Memory.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kReadBlock = 65536;
constexpr int32_t kLookupSize = 65536;

// Adds without the undefined behaviour of a signed overflow: damaged data may push the predictors
// anywhere, and the result then only needs to be defined.
int32_t WrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

// 16 counts of codes of length 1 to 16, then 16 symbols in code order.
const uint8_t OrvZDecompressorNikon::s_Tables[TABLE_COUNT][32] = {
    {0, 1, 5, 1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0, 5, 4, 3, 6, 2, 7, 1, 0, 8, 9, 11, 10, 12, 0, 0, 0},
    {0, 1, 4, 2, 3, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 4, 6, 3, 7, 2, 8, 1, 9, 0, 10, 11, 12, 0, 0, 0},
    {0, 1, 4, 3, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0, 5, 6, 4, 7, 8, 3, 9, 2, 1, 0, 10, 11, 12, 13, 14, 0},
    {0, 1, 4, 2, 2, 3, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 7, 6, 8, 5, 9, 4, 10, 3, 11, 12, 2, 0, 1, 13, 14, 0},
    {0, 1, 5, 1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0, 57, 90, 56, 39, 22, 5, 4, 3, 2, 1, 0, 11, 12, 12, 0, 0},
    {0, 1, 5, 1, 1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 8, 92, 75, 58, 41, 7, 6, 5, 4, 3, 2, 1, 0, 13, 14, 0},
};

OrvZDecompressorNikon::OrvZDecompressorNikon() = default;

OrvZDecompressorNikon::~OrvZDecompressorNikon() { FreeTree(); }

void OrvZDecompressorNikon::FreeTree() {
  if (m_pTree != nullptr) platform::HeapFree(m_pTree);
  m_pTree = nullptr;
}

bool OrvZDecompressorNikon::MakeHuffmanTree(int32_t table) {
  FreeTree();
  m_pTree = static_cast<TreePool*>(platform::HeapAllocate(sizeof(TreePool)));
  if (m_pTree == nullptr) return false;
  std::memset(m_pTree, 0, sizeof(TreePool));
  m_pTree->m_pNext = &m_pTree->m_Nodes[1];
  TreeNode* const end = m_pTree->m_Nodes + 32;
  const uint8_t* counts = s_Tables[table];
  const uint8_t* symbols = counts + 16;
  uint32_t code = 0;
  int32_t index = 0;
  for (int32_t length = 1; length <= 16; ++length) {
    for (int32_t n = 0; n < counts[length - 1] && index < 16; ++n, ++index, ++code) {
      TreeNode* node = &m_pTree->m_Nodes[0];
      for (int32_t bit = length - 1; bit >= 0; --bit) {
        const uint32_t side = (code >> bit) & 1;
        if (node->m_pChild[side] == nullptr) {
          if (m_pTree->m_pNext == end) return true;  // the fixed tables never come here
          node->m_pChild[side] = m_pTree->m_pNext++;
        }
        node = node->m_pChild[side];
      }
      node->m_nSymbol = symbols[index];
      ++m_pTree->m_nLeaves;
    }
    code <<= 1;
  }
  return true;
}

bool OrvZDecompressorNikon::BuildLookupTable() {
  if (m_HuffmanTable.m_pData == nullptr && m_HuffmanTable.Create(kLookupSize) == nullptr) return false;
  std::memset(m_HuffmanTable.m_pData, 0, sizeof(_NikonHuffmanTableItem) * kLookupSize);
  FillLookupTable(&m_pTree->m_Nodes[0], 0, 0);
  return true;
}

void OrvZDecompressorNikon::FillLookupTable(const TreeNode* node, int32_t depth, uint32_t code) {
  const bool leaf = node->m_pChild[0] == nullptr && node->m_pChild[1] == nullptr;
  if (leaf && depth > 0) {
    const uint32_t first = code << (16 - depth);
    const uint32_t last = ((code + 1) << (16 - depth)) - 1;
    for (uint32_t w = first; w <= last; ++w) {
      m_HuffmanTable.m_pData[w].m_nValue = node->m_nSymbol;
      m_HuffmanTable.m_pData[w].m_nLength = static_cast<int16_t>(depth);
    }
    return;
  }
  if (depth >= 16) {
    m_HuffmanTable.m_pData[code & 0xFFFF].m_nLength = -1;
    return;
  }
  for (uint32_t side = 0; side < 2; ++side) {
    if (node->m_pChild[side] != nullptr) FillLookupTable(node->m_pChild[side], depth + 1, (code << 1) | side);
  }
}

uint8_t OrvZDecompressorNikon::NextByte(bool* real) {
  *real = false;
  if (m_nReadPos < 0) return 0;
  if (m_nReadPos >= m_nReadSize) {
    int32_t length = kReadBlock;
    const int32_t status = m_pStorage->Read(m_ReadBuffer.m_pData, &length);
    if ((status == 0 || status == OrvZStorage::ERR_END_OF_DATA) && length > 0) {
      m_nReadPos = 0;
      m_nReadSize = std::min(length, kReadBlock);
    } else {
      m_nReadPos = -1;
      m_nReadSize = -1;
      m_nReadError = static_cast<int16_t>(status);
      return 0;
    }
  }
  *real = true;
  return m_ReadBuffer.m_pData[m_nReadPos++];
}

void OrvZDecompressorNikon::LoadWord() {
  bool real0 = false;
  bool real1 = false;
  const uint32_t b0 = NextByte(&real0);
  const uint32_t b1 = NextByte(&real1);
  m_nBitBuffer |= ((b0 << 8) | b1) << (16 - m_nBitCount);
  m_nBitCount += 16;
  m_nRealBits += (real0 ? 8 : 0) + (real1 ? 8 : 0);
}

void OrvZDecompressorNikon::DropBits(int32_t n) {
  if (n > m_nRealBits) m_bOverrun = true;
  m_nRealBits = std::max(m_nRealBits - n, 0);
  m_nBitBuffer = n >= 32 ? 0 : m_nBitBuffer << n;
  m_nBitCount -= n;
  if (m_nBitCount < 16) LoadWord();
}

uint32_t OrvZDecompressorNikon::TakeBits(int32_t n) {
  if (n <= 0) return 0;
  const uint32_t v = m_nBitBuffer >> (32 - n);
  DropBits(n);
  return v;
}

int16_t OrvZDecompressorNikon::Open(OrvZStorage* storage, const _NikonDecodeParam* param, int32_t table) {
  if (storage == nullptr || table < 0 || table > 3) return -1;
  // A decoder opened again starts from the state of a new one.
  m_pStorage = nullptr;
  m_pCurve = nullptr;
  m_nSplitRow = INT_MAX;
  m_nSplitTable = table;
  if (param != nullptr && param->m_nSplit >= 1 && param->m_nSplit <= INT_MAX - 1) {
    m_nSplitRow = param->m_nSplit;
    if (table == 0) m_nSplitTable = 4;
    if (table == 2) m_nSplitTable = 5;
  }
  if (!MakeHuffmanTree(table)) return -3;
  m_nOutShift = table == 0 ? 2 : 0;
  if (m_ReadBuffer.m_pData == nullptr && m_ReadBuffer.Create(kReadBlock) == nullptr) {
    FreeTree();
    return -3;
  }
  m_nRow = 0;
  m_nBitBuffer = 0;
  m_nBitCount = 0;
  m_nRealBits = 0;
  m_bOverrun = false;
  m_nReadPos = 0;
  m_nReadSize = 0;
  m_nReadError = 0;
  std::fill(std::begin(m_nVPred), std::end(m_nVPred), 0);
  std::fill(std::begin(m_nHPred), std::end(m_nHPred), 0);
  m_pStorage = storage;
  LoadWord();
  if (param != nullptr && param->m_bValid) {
    m_pCurve = &param->m_Curve;
    std::copy(std::begin(param->m_nStart), std::end(param->m_nStart), std::begin(m_nVPred));
  }
  if (!BuildLookupTable()) {
    FreeTree();
    m_pStorage = nullptr;
    return -3;
  }
  return 0;
}

int16_t OrvZDecompressorNikon::DecodeLine(int16_t* out, int32_t count) {
  if (m_pTree == nullptr || m_pStorage == nullptr) return -1;
  if (m_nRow == m_nSplitRow) {
    if (!MakeHuffmanTree(m_nSplitTable) || !BuildLookupTable()) {
      FreeTree();
      return -3;
    }
  }
  const bool split = m_nRow >= m_nSplitRow;
  const uint16_t* curve = nullptr;
  int32_t curveLength = 0;
  if (m_pCurve != nullptr && m_pCurve->m_pData != nullptr && m_pCurve->UsedOrCount() >= 1) {
    curve = m_pCurve->m_pData;
    curveLength = m_pCurve->UsedOrCount();
  }
  const _NikonHuffmanTableItem* lookup = m_HuffmanTable.m_pData;
  const int32_t parity = (m_nRow & 1) * 2;
  for (int32_t i = 0; i < count; ++i) {
    const _NikonHuffmanTableItem& item = lookup[m_nBitBuffer >> 16];
    if (item.m_nLength > 0) DropBits(item.m_nLength);
    const int32_t symbol = item.m_nValue;
    int32_t v = 0;
    if (!split) {
      const int32_t len = symbol;
      if (len > 0) {
        v = static_cast<int32_t>(TakeBits(len));
        if ((v & (1 << (len - 1))) == 0) v -= (1 << len) - 1;
      }
    } else {
      const int32_t len = symbol & 15;
      const int32_t shl = symbol >> 4;
      if (len - shl > 0) v = static_cast<int32_t>(TakeBits(len - shl));
      if (len > 0) {
        if (shl > 0) {
          v = ((2 * v + 1) << shl) >> 1;
          if ((v & (1 << (len - 1))) == 0) v -= 1 << len;
        } else if ((v & (1 << (len - 1))) == 0) {
          v -= (1 << len) - 1;
        }
      }
    }
    if (i < 2) {
      m_nVPred[parity + i] = WrapAdd(m_nVPred[parity + i], v);
      m_nHPred[i] = m_nVPred[parity + i];
    } else {
      m_nHPred[i & 1] = WrapAdd(m_nHPred[i & 1], v);
    }
    const int32_t t = std::max(m_nHPred[i & 1], 0);
    if (curve != nullptr) {
      out[i] = static_cast<int16_t>(t < curveLength ? curve[t] : curve[curveLength - 1]);
    } else {
      out[i] = static_cast<int16_t>(static_cast<uint32_t>(t) << m_nOutShift);
    }
  }
  ++m_nRow;
  if (m_bOverrun) return m_nReadError != 0 ? m_nReadError : static_cast<int16_t>(OrvZStorage::ERR_END_OF_DATA);
  return 0;
}

int16_t OrvZDecompressorNikon::Close() {
  FreeTree();
  m_pStorage = nullptr;
  return 0;
}
