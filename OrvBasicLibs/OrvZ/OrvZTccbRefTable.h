// The reference table of tiled-image records: pairs of (block handle of the section's store,
// container position of the packed entry that holds that block). A writer looks blocks up by
// handle, so a block shared by several images or records of one container is stored once and
// referred to afterwards; a reader looks entries up by position, so a reference shares the block it
// already read instead of reading it again. One table serves one container (or one record) and one
// thread.
//
// The pairs are searched linearly from the first; tables stay small (one pair per distinct block).
// A reader that refuses a record truncates the table back to where it stood before the record, so
// no pair names a block of an image that was deleted.
#pragma once

#include <cstdint>

class OrvZTccbRefTable {
 public:
  OrvZTccbRefTable() = default;
  ~OrvZTccbRefTable();
  OrvZTccbRefTable(const OrvZTccbRefTable&) = delete;
  OrvZTccbRefTable& operator=(const OrvZTccbRefTable&) = delete;

  // 0 and the position of the first pair with that handle, or -1 when there is none.
  int16_t FindHandle(int32_t handle, int32_t* position) const;
  // 0 and the handle of the first pair with that position, or -1 (0xFFFF) when there is none.
  int16_t FindPosition(int32_t position, int32_t* handle) const;
  // Appends a pair; the array grows by 1024 pairs when full. 0, or -1 without memory.
  int16_t Add(int32_t handle, int32_t position);
  int32_t GetCount() const { return m_lCount; }
  // Forgets the pairs from `count` on.
  void Truncate(int32_t count);

 private:
  struct Pair {
    int32_t handle;
    int32_t position;
  };
  Pair* m_pPairs = nullptr;
  int32_t m_lCount = 0;
  int32_t m_lCapacity = 0;
};
