#include "OrvBasicLibs/OrvZ/OrvZTccbBlock.h"

#include "OrvBasicLibs/OrvZ/OrvZMemVirtual.h"

#include <algorithm>

int32_t OrvZTccbBlock::GetTableEntry(int32_t column, int32_t row) const {
  const int64_t r = static_cast<int64_t>(row) - m_lFirstRow;
  if (r < 0 || r >= m_lRowCount) return -1;
  const Row& record = m_rows[static_cast<size_t>(r)];
  const int64_t c = static_cast<int64_t>(column) - record.first;
  if (c < 0 || c >= static_cast<int64_t>(record.handles.size())) return -1;
  return record.handles[static_cast<size_t>(c)];
}

void OrvZTccbBlock::SetBlockIndex(int32_t column, int32_t row, int32_t handle) {
  if (m_lRowCount == 0) {
    m_rows.assign(1, Row());
    m_lFirstRow = row;
    m_lRowCount = 1;
  } else if (row < m_lFirstRow) {
    m_rows.insert(m_rows.begin(), static_cast<size_t>(m_lFirstRow - row), Row());
    m_lRowCount += m_lFirstRow - row;
    m_lFirstRow = row;
  } else if (row >= m_lFirstRow + m_lRowCount) {
    m_rows.resize(static_cast<size_t>(row - m_lFirstRow + 1));
    m_lRowCount = row - m_lFirstRow + 1;
  }
  Row& record = m_rows[static_cast<size_t>(row - m_lFirstRow)];
  if (record.handles.empty()) {
    record.first = column;
    record.handles.assign(1, handle);
  } else if (column < record.first) {
    record.handles.insert(record.handles.begin(), static_cast<size_t>(record.first - column), -1);
    record.handles[0] = handle;
    record.first = column;
  } else if (column >= record.first + static_cast<int32_t>(record.handles.size())) {
    record.handles.resize(static_cast<size_t>(column - record.first + 1), -1);
    record.handles.back() = handle;
  } else {
    record.handles[static_cast<size_t>(column - record.first)] = handle;
  }
}

int16_t OrvZTccbBlock::Dup(const OrvZTccbBlock& source, OrvZMemVirtual* memory) {
  return Dup(source, memory, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
}

int16_t OrvZTccbBlock::Dup(const OrvZTccbBlock& source, OrvZMemVirtual* memory, int32_t firstColumn, int32_t firstRow,
                           int32_t endColumn, int32_t endRow) {
  m_rows.clear();
  m_lRowCount = 0;
  m_lFirstRow = 0;
  if (source.m_lRowCount == 0) return 0;
  const int64_t rowStart = std::max<int64_t>(firstRow, source.m_lFirstRow);
  const int64_t rowEnd = std::min<int64_t>(endRow, static_cast<int64_t>(source.m_lFirstRow) + source.m_lRowCount);
  if (rowStart >= rowEnd) return 0;
  m_lFirstRow = static_cast<int32_t>(rowStart);
  m_lRowCount = static_cast<int32_t>(rowEnd - rowStart);
  m_rows.resize(static_cast<size_t>(m_lRowCount));
  int16_t status = 0;
  for (int64_t r = rowStart; r < rowEnd; ++r) {
    const Row& from = source.m_rows[static_cast<size_t>(r - source.m_lFirstRow)];
    Row& to = m_rows[static_cast<size_t>(r - rowStart)];
    const int64_t count = static_cast<int64_t>(from.handles.size());
    const int64_t start = std::max<int64_t>(firstColumn, from.first);
    const int64_t end = std::min<int64_t>(endColumn, static_cast<int64_t>(from.first) + count);
    if (start >= end) continue;
    to.first = static_cast<int32_t>(start);
    to.handles.assign(static_cast<size_t>(end - start), -1);
    for (int64_t c = start; c < end; ++c) {
      const int32_t handle = from.handles[static_cast<size_t>(c - from.first)];
      if (handle < 0 || status != 0) continue;
      const int32_t added = memory->AddRef(handle);
      if (added < 0) {
        status = static_cast<int16_t>(added);
        continue;
      }
      to.handles[static_cast<size_t>(c - start)] = handle;
    }
  }
  return status;
}
