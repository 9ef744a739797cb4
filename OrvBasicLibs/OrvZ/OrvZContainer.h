// An owned byte block with its length, base of the metadata elements that carry raw bytes (IPTC
// records, image resources). The block always holds one zero byte after the data, so that text
// data is also a C string.
//
// When a block cannot be allocated the container is left empty (length 0, no block): it never
// claims bytes it does not hold.
#pragma once

#include <cstdint>

class OrvZContainer {
 public:
  OrvZContainer() = default;
  // A copy owns a block of its own.
  OrvZContainer(const OrvZContainer& other);
  OrvZContainer& operator=(const OrvZContainer& other);

  // A new container holding a copy of this one's bytes; null when the container itself cannot be
  // allocated (an empty container when only its block cannot).
  virtual OrvZContainer* Clone() const;
  virtual ~OrvZContainer();
  virtual int32_t GetSize() const { return m_lLength; }

  // Replaces the data by a copy of `length` bytes (a negative length counts as 0; a null `bytes`
  // leaves them zero). The source may lie in this container's own block.
  void SetData(const void* bytes, int32_t length);

  int32_t m_lLength = 0;
  uint8_t* m_pData = nullptr;  // m_lLength + 1 bytes, the last one zero; null when empty
  bool m_bOwns = false;        // the block was allocated here and is freed here

 private:
  void FreeBlock();
};
