// One entry of a profile's tag table as the profile keeps it in memory: the 12 bytes of the file
// entry unchanged (signature, offset from the profile start, size; each big-endian), followed by
// the signature of the tag whose data this entry shares, in machine order (0: data of its own).
// The profile writer makes shared tags this way; the reader always leaves the link 0.
#pragma once

#include <cstdint>

struct OrvZcmsTagEntry {
  uint8_t entry[12];
  uint32_t link;

  // Signature, offset 0, size 0, no link.
  void Init(uint32_t signature);
  // Signature, offset and size; the link stays.
  void CopyFrom(const OrvZcmsTagEntry& other);
  // Signature, offset, size and link.
  void CopyWithLink(const OrvZcmsTagEntry& other);
  uint32_t GetSignature() const;
  uint32_t GetOffset() const;
  void SetOffset(uint32_t offset);
  uint32_t GetSize() const;
  void SetSize(uint32_t size);
  uint32_t GetLink() const { return link; }
  void SetLink(uint32_t signature) { link = signature; }
  // firstData <= offset < fileSize, offset + size >= firstData and offset + size <= fileSize, the
  // sum taken without wrapping.
  bool IsInside(uint32_t fileSize, uint32_t firstData) const;
};

static_assert(sizeof(OrvZcmsTagEntry) == 16, "the table is an array of 16-byte records");
