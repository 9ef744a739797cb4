// A two-and-a-half-dimensional colour look-up table: over a grid of (N1 + 1) x (N2 + 1) nodes on
// a pair of colour coordinates (the a and b of L*a*b*), each node holds a new pair and a gain for
// the third coordinate (One stands for a gain of 1.0, Max is the largest element value). With the
// grid come the limits it was built for and two index tables that turn a coordinate into a cell
// and a remainder (1/256 of a cell) without a division per pixel.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZCacheManKey.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"

#include <cstdint>

template <class T, int N1, int N2, int One, int Max>
class OrvZColor25DLUT : public OrvZObjContents {
 public:
  static constexpr int32_t COLUMNS = N1 + 1;  // nodes along the first coordinate
  static constexpr int32_t ROWS = N2 + 1;     // nodes along the second coordinate
  static constexpr int16_t STATUS_NO_MEMORY = -10003;

  struct _INDEX_REMAINDER {
    int16_t cell;       // 0 .. N - 2
    int16_t remainder;  // 0 .. 255, in 1/256 of a cell
  };

  OrvZColor25DLUT() = default;
  ~OrvZColor25DLUT() override = default;
  OrvZColor25DLUT(const OrvZColor25DLUT&) = delete;
  OrvZColor25DLUT& operator=(const OrvZColor25DLUT&) = delete;

  // Node (row r, column c): first output, second output, gain * One.
  T* Node(int32_t r, int32_t c) { return m_Grid[r * COLUMNS + c]; }
  const T* Node(int32_t r, int32_t c) const { return m_Grid[r * COLUMNS + c]; }

  // From the range fields: entry v of the first table (0 <= v < first range) holds
  // cell (v * (N1 - 1)) / range and remainder ((v * (N1 - 1)) mod range) * 256 / range, in truncating
  // 32-bit arithmetic; the second table likewise over the second range. 0, or -10003 when either
  // table cannot be allocated (a range of 0 or less has none); nothing is filled then.
  int16_t MakeIndexTables() {
    if (m_FirstIndex.Alloc(m_lFirstRange, true) == nullptr || m_SecondIndex.Alloc(m_lSecondRange, true) == nullptr) {
      m_FirstIndex.Alloc(0, true);
      m_SecondIndex.Alloc(0, true);
      return STATUS_NO_MEMORY;
    }
    Fill(m_FirstIndex, m_lFirstRange, N1 - 1);
    Fill(m_SecondIndex, m_lSecondRange, N2 - 1);
    return 0;
  }

  T m_Grid[ROWS * COLUMNS][3] = {};
  int32_t m_lFirstMin = 0;
  int32_t m_lFirstMax = 0;
  int32_t m_lFirstRange = 0;
  int32_t m_lSecondMin = 0;
  int32_t m_lSecondMax = 0;
  int32_t m_lSecondRange = 0;
  OrvZBuffer<_INDEX_REMAINDER> m_FirstIndex;
  OrvZBuffer<_INDEX_REMAINDER> m_SecondIndex;
  OrvZCacheManKey m_Key;

 private:
  static void Fill(OrvZBuffer<_INDEX_REMAINDER>& table, int32_t range, int32_t cells) {
    for (int32_t v = 0; v < range; ++v) {
      const int32_t scaled = v * cells;
      table.m_pData[v].cell = static_cast<int16_t>(scaled / range);
      table.m_pData[v].remainder = static_cast<int16_t>((scaled % range) * 256 / range);
    }
  }
};
