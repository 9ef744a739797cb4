#include "OrvBasicLibs/OrvZ/OrvZHuffman.h"

#include "OrvBasicLibs/OrvZ/OrvZStorage.h"

OrvZHuffman::OrvZHuffman() { InitTree(); }

OrvZHuffman::~OrvZHuffman() { m_input.Detach(); }

void OrvZHuffman::InitTree() {
  for (int32_t& leaf : m_leaf) leaf = -1;
  for (_NODE& node : m_nodes) node = _NODE{0, -1, false, 0};
  m_nodes[0] = _NODE{2, -1, false, 1};
  m_nodes[1] = _NODE{1, 0, true, SYMBOL_END};
  m_nodes[2] = _NODE{1, 0, true, SYMBOL_ESCAPE};
  m_leaf[SYMBOL_END] = 1;
  m_leaf[SYMBOL_ESCAPE] = 2;
  m_lNextFree = 3;
}

void OrvZHuffman::LinkChildren(int32_t index) {
  const _NODE& node = m_nodes[index];
  if (node.childIsLeaf) {
    m_leaf[node.child] = index;
  } else {
    m_nodes[node.child].parent = index;
    m_nodes[node.child + 1].parent = index;
  }
}

int32_t OrvZHuffman::AddNode(int32_t symbol) {
  if (symbol < 0 || symbol >= SYMBOL_COUNT || m_leaf[symbol] != -1) return -1;
  if (m_lNextFree + 2 > NODE_COUNT) return -1;
  const int32_t lightest = m_lNextFree - 1;
  m_nodes[lightest + 1] = m_nodes[lightest];
  m_nodes[lightest + 1].parent = lightest;
  LinkChildren(lightest + 1);
  m_nodes[lightest].childIsLeaf = false;
  m_nodes[lightest].child = lightest + 1;
  m_nodes[lightest + 2] = _NODE{0, lightest, true, symbol};
  m_leaf[symbol] = lightest + 2;
  m_lNextFree += 2;
  return 0;
}

void OrvZHuffman::SwapNodes(int32_t a, int32_t b) {
  _NODE& x = m_nodes[a];
  _NODE& y = m_nodes[b];
  const _NODE kept = x;
  x.weight = y.weight;
  x.childIsLeaf = y.childIsLeaf;
  x.child = y.child;
  y.weight = kept.weight;
  y.childIsLeaf = kept.childIsLeaf;
  y.child = kept.child;
  LinkChildren(a);
  LinkChildren(b);
}

void OrvZHuffman::UpdateModel(int32_t symbol) {
  int32_t index = m_leaf[symbol];
  while (index >= 0) {
    const uint32_t weight = ++m_nodes[index].weight;
    // The lowest index of the run of lighter nodes before this one; the root never moves.
    int32_t j = index;
    while (j - 1 >= 1 && m_nodes[j - 1].weight < weight) --j;
    if (j != index) {
      SwapNodes(index, j);
      index = j;
    }
    index = m_nodes[index].parent;
  }
}

void OrvZHuffman::RebuildTree() {
  const int32_t used = m_lNextFree;
  // Leaves to the top indexes in their order, weights halved (rounded up).
  int32_t j = used - 1;
  for (int32_t i = used - 1; i >= 0; --i) {
    if (!m_nodes[i].childIsLeaf) continue;
    m_nodes[j] = m_nodes[i];
    m_nodes[j].weight = (m_nodes[j].weight + 1) / 2;
    --j;
  }
  // Internal nodes from the bottom up, each sorted in among those made before it.
  for (int32_t i = used - 2; j >= 0; i -= 2, --j) {
    const uint32_t weight = m_nodes[i].weight + m_nodes[i + 1].weight;
    int32_t k = j + 1;
    while (k < used && weight < m_nodes[k].weight) ++k;
    --k;
    for (int32_t m = j; m < k; ++m) m_nodes[m] = m_nodes[m + 1];
    m_nodes[k] = _NODE{weight, -1, false, i};
  }
  m_nodes[0].parent = -1;
  for (int32_t i = 0; i < used; ++i) LinkChildren(i);
}

void OrvZHuffman::WriteByte(uint8_t byte) {
  if (m_pOutput == nullptr) return;
  int32_t length = 1;
  int32_t status = m_pOutput->Write(&byte, &length);
  if (status == 0 && length != 1) status = -1;
  if (status != 0 && m_lWriteStatus == 0) m_lWriteStatus = status;
}

void OrvZHuffman::PutBits(uint32_t bits, int32_t count) {
  if (count <= 0) return;
  const uint32_t value = bits & ((count >= 32 ? 0u : 1u << count) - 1u);
  m_ulBitBuffer |= value << (32 - m_lBitCount - count);
  m_lBitCount += count;
  while (m_lBitCount > 8) {
    WriteByte(static_cast<uint8_t>(m_ulBitBuffer >> 24));
    m_ulBitBuffer <<= 8;
    m_lBitCount -= 8;
  }
}

void OrvZHuffman::EncodeSymbol(int32_t symbol) {
  const bool known = m_leaf[symbol] >= 0;
  // The path from the leaf up to the root; sent root first.
  uint8_t path[NODE_COUNT];
  int32_t depth = 0;
  for (int32_t node = known ? m_leaf[symbol] : m_leaf[SYMBOL_ESCAPE]; node > 0; node = m_nodes[node].parent) {
    path[depth++] = (node & 1) == 0 ? 1 : 0;
  }
  while (depth > 0) {
    const int32_t piece = depth < 24 ? depth : 24;
    uint32_t bits = 0;
    for (int32_t k = 0; k < piece; ++k) bits = (bits << 1) | path[--depth];
    PutBits(bits, piece);
  }
  if (!known) {
    PutBits(static_cast<uint32_t>(symbol), 8);
    AddNode(symbol);
  }
}

int32_t OrvZHuffman::EncodeStorage(OrvZStorage* source, OrvZStorage* output, int32_t interval, bool allowZero) {
  if (interval == 0 && !allowZero) return -1;
  if (source == nullptr || output == nullptr) return -1;
  InitTree();
  m_pOutput = output;
  m_ulBitBuffer = 0;
  m_lBitCount = 0;
  m_lWriteStatus = 0;
  m_input.Attach(source);
  const int32_t n = source->GetSize();
  int32_t countdown = interval;
  int32_t status = 0;
  for (int32_t i = 0; i < n; ++i) {
    uint8_t byte;
    if (m_input.ReadByte(&byte) != 0) {
      status = -1;
      break;
    }
    EncodeSymbol(byte);
    if (interval > 0) {
      if (countdown == 0) {
        RebuildTree();
        countdown = interval;
      }
      UpdateModel(byte);
      --countdown;
    }
  }
  if (status == 0) {
    EncodeSymbol(SYMBOL_END);
    while (m_lBitCount > 8) {
      WriteByte(static_cast<uint8_t>(m_ulBitBuffer >> 24));
      m_ulBitBuffer <<= 8;
      m_lBitCount -= 8;
    }
    if (m_lBitCount > 0 && m_lWriteStatus == 0) WriteByte(static_cast<uint8_t>(m_ulBitBuffer >> 24));
    m_ulBitBuffer = 0;
    m_lBitCount = 0;
    status = m_lWriteStatus;
  }
  m_input.Detach();
  m_pOutput = nullptr;
  return status;
}

void OrvZHuffman::BeginDecode(OrvZStorage* input, int32_t end) {
  InitTree();
  m_input.Attach(input);
  m_input.SetEnd(end);
  m_ulBitBuffer = 0;
  m_lBitCount = 0;
}

int32_t OrvZHuffman::GetBit(uint32_t* bit) {
  if (m_lBitCount == 0) {
    uint8_t byte;
    if (m_input.ReadByte(&byte) != 0) return -1;
    m_ulBitBuffer = uint32_t{byte} << 24;
    m_lBitCount = 8;
  }
  *bit = m_ulBitBuffer >> 31;
  m_ulBitBuffer <<= 1;
  --m_lBitCount;
  return 0;
}

int32_t OrvZHuffman::DecodeSymbol(int32_t* symbol) {
  if (m_nodes[0].childIsLeaf) return -1;
  int32_t node = 0;
  while (!m_nodes[node].childIsLeaf) {
    uint32_t bit;
    if (GetBit(&bit) != 0) return -1;
    node = m_nodes[node].child + static_cast<int32_t>(bit);
  }
  const int32_t leafSymbol = m_nodes[node].child;
  if (leafSymbol != SYMBOL_ESCAPE) {
    *symbol = leafSymbol;
    return 0;
  }
  uint32_t value = 0;
  for (int k = 0; k < 8; ++k) {
    uint32_t bit;
    if (GetBit(&bit) != 0) return -1;
    value = (value << 1) | bit;
  }
  // A coder escapes only bytes it has not sent before: anything else is damaged data.
  if (AddNode(static_cast<int32_t>(value)) != 0) return -1;
  *symbol = static_cast<int32_t>(value);
  return 0;
}
