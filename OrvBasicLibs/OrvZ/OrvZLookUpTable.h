// A byte table that either owns its block or borrows another table's (the colour look-up sets let
// their second and third channel tables share the first one's 64 KB). Only an owned block is freed
// on destruction. Copying a table is left to the owners of the sets that hold them.
#pragma once

#include <cstdint>

class OrvZLookUpTable {
 public:
  OrvZLookUpTable() = default;
  OrvZLookUpTable(const OrvZLookUpTable&) = delete;
  OrvZLookUpTable& operator=(const OrvZLookUpTable&) = delete;
  ~OrvZLookUpTable();

  // An owned, zeroed block of `size` bytes in place of what the table held (an owned block of the
  // same size is kept and zeroed). False, the table then empty, when memory runs out.
  bool Allocate(int32_t size);
  // Borrows the other table's bytes (not owned; the other table must outlive the borrowing).
  void Share(const OrvZLookUpTable& other);
  // Frees an owned block; the table is empty afterwards.
  void Free();

  bool m_bOwner = false;
  uint8_t* m_pData = nullptr;
  int32_t m_lSize = 0;
};
