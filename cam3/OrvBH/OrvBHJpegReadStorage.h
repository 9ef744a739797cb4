// A JPEG decoder over a storage. Its block read takes bytes straight from the storage, at most the
// length given when attaching (-1: up to the end), so a decoder over a stream embedded in a larger
// file (a strip or tile of a RAW file) never reads past its data. When the storage exposes its
// content as memory, the decoder borrows that memory instead and nothing is copied.
#pragma once

#include "cam3/OrvBH/OrvBHJPEGDecoder.h"

#include <cstdint>

class OrvZStorage;

class OrvBHJpegReadStorage : public OrvBHJPEGDecoder {
 public:
  OrvBHJpegReadStorage() = default;
  ~OrvBHJpegReadStorage() override = default;

  // Attaches the storage at its current position (remembered as the start of the JPEG data) with
  // `length` bytes of data (-1: the rest of the storage). False when a storage is attached already
  // or none is given.
  bool AttachStorage(OrvZStorage* storage, int32_t length);
  // Detaches the storage and forgets the view and the headers.
  void DetachStorage();
  // Seeks the storage back to the remembered start.
  bool Rewind();

  int32_t ReadBlock(void* destination, int32_t n) override;
  // Reads the rest of the storage into one block and returns a memory-only buffer over it.
  OrvBHJReadBuffer* CreateReadBuffer() override;

  OrvZStorage* m_pStorage = nullptr;
  int32_t m_nStart = 0;
  int32_t m_nLength = -1;  // bytes of JPEG data, -1 up to the end of the storage
  int32_t m_nRead = 0;     // bytes taken from the storage by the block read
};
