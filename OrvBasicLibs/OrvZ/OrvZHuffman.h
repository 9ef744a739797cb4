// Adaptive Huffman coding of a byte stream. Coder and decoder start from the same two-symbol tree
// (the end symbol and the escape that introduces a byte not seen yet) and change it identically
// after every symbol, so no code table is ever stored: the coded stream alone is enough to decode.
//
// The tree is kept with the sibling property (node weights never increase from the root at index
// 0 upwards; the two children of a node lie at consecutive indexes, the first odd), so updating
// after a symbol is a walk from its leaf to the root with at most one swap per level. A rebuild
// interval bounds the weights: every `interval` symbols the leaf weights are halved and the tree is
// rebuilt; an interval below 1 turns adaptation off altogether (symbols keep the weight 0 they were
// added with, and codes grow with every new byte).
//
// The stored format (bit order, tree operations, rebuild points) is fixed by files written before:
// codes are sent most significant bit first, bytes fill from their top bit, and the stream ends
// with the end symbol padded with zero bits to a whole byte.
//
// A coder object serves one stream at a time and one thread.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZHuffmanReader.h"

#include <cstdint>

class OrvZStorage;

class OrvZHuffman {
 public:
  static constexpr int32_t SYMBOL_END = 256;
  static constexpr int32_t SYMBOL_ESCAPE = 257;
  static constexpr int32_t SYMBOL_COUNT = 258;
  static constexpr int32_t NODE_COUNT = 2 * SYMBOL_COUNT - 1;

  struct _NODE {
    uint32_t weight;
    int32_t parent;    // -1 for the root
    bool childIsLeaf;  // the node is a leaf
    int32_t child;     // a leaf's symbol, else the index of the first (odd) child
  };

  OrvZHuffman();
  // Puts the input storage, when there is one, just after the bytes the decoder consumed.
  virtual ~OrvZHuffman();
  OrvZHuffman(const OrvZHuffman&) = delete;
  OrvZHuffman& operator=(const OrvZHuffman&) = delete;

  // Codes every byte of `source` (its size, from its current position; callers pass it at its
  // start) and the end symbol into `output`. An interval of 0 is refused (0xFFFF) unless
  // `allowZero`. The source is left after the bytes read. 0; 0xFFFF when the source cannot be read
  // to its size; the status of the first failing write of `output` (the coded stream is then
  // incomplete).
  int32_t EncodeStorage(OrvZStorage* source, OrvZStorage* output, int32_t interval, bool allowZero);

  // Decoding: reads the coded stream of `input` from its current position; `end` bounds the
  // reading (-1: the end of the storage).
  void BeginDecode(OrvZStorage* input, int32_t end);
  // The next symbol (0 to 256). 0xFFFF when the data ends or is damaged (an escape for a byte the
  // tree holds already).
  int32_t DecodeSymbol(int32_t* symbol);

  // The tree operations, shared by both directions.
  void InitTree();
  // Adds the leaf of `symbol` below the lightest node. -1 (tree unchanged) when the symbol is in
  // the tree already or the tree is full.
  int32_t AddNode(int32_t symbol);
  void UpdateModel(int32_t symbol);
  void RebuildTree();
  // Sends the code of `symbol`, or the escape code and the byte for a symbol not in the tree (which
  // is then added).
  void EncodeSymbol(int32_t symbol);
  // Appends the `count` (at most 24) lowest bits of `bits`, most significant first.
  void PutBits(uint32_t bits, int32_t count);

  // The node array and leaf table, for checks of the tree's shape.
  const _NODE* GetNodes() const { return m_nodes; }
  int32_t GetLeaf(int32_t symbol) const { return m_leaf[symbol]; }
  int32_t GetNextFreeNode() const { return m_lNextFree; }

 private:
  void SwapNodes(int32_t a, int32_t b);
  void LinkChildren(int32_t index);
  void WriteByte(uint8_t byte);
  // Bits for the decoder, refilled a byte at a time.
  int32_t GetBit(uint32_t* bit);

  int32_t m_leaf[SYMBOL_COUNT];
  int32_t m_lNextFree = 0;
  _NODE m_nodes[NODE_COUNT];
  OrvZStorage* m_pOutput = nullptr;
  OrvZHuffmanReader m_input;
  uint32_t m_ulBitBuffer = 0;  // pending bits at the top
  int32_t m_lBitCount = 0;
  int32_t m_lWriteStatus = 0;  // first failing write of the coder
};
