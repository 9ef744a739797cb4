// The sparse block table of a tiled image: block rows from a first row, each with the
// virtual-memory handles of a run of block columns from its own first column. -1 marks a position
// without a block (it reads as the image's fill block). The table grows in every direction as
// blocks are stored, so an image has no fixed extent and negative coordinates cost nothing.
//
// No lock: the image's lock (and, for copies, the section's) guards it.
#pragma once

#include <cstdint>
#include <vector>

class OrvZMemVirtual;

class OrvZTccbBlock {
 public:
  struct Row {
    int32_t first = 0;
    std::vector<int32_t> handles;
  };

  OrvZTccbBlock() = default;
  virtual ~OrvZTccbBlock() = default;

  // The handle at a position, -1 where there is none.
  int32_t GetTableEntry(int32_t column, int32_t row) const;
  // Stores a handle, growing the table.
  void SetBlockIndex(int32_t column, int32_t row, int32_t handle);
  // A copy of `source`'s whole table with one more reference to every block; the first failing
  // reference is the status (the entries not copied by then hold -1).
  int16_t Dup(const OrvZTccbBlock& source, OrvZMemVirtual* memory);
  // The same for the blocks of a range (columns and rows, ends exclusive).
  int16_t Dup(const OrvZTccbBlock& source, OrvZMemVirtual* memory, int32_t firstColumn, int32_t firstRow,
              int32_t endColumn, int32_t endRow);

  int32_t m_lFirstRow = 0;
  int32_t m_lRowCount = 0;
  std::vector<Row> m_rows;
};
