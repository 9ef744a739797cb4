// A memory view that can own its bytes: it starts on a caller's block (writes change the caller's
// bytes) or empty, and SetSize gives it a zero-filled buffer of its own, into which the bytes it
// viewed are copied. Copies of the stream share that buffer (a counted OrvZStorageMemBuffer), so
// they see each other's writes until one of them changes its size and so takes a buffer of its own;
// the buffer goes when the last stream lets go of it.
//
// Writing never grows the stream: a user sets the size first. Reads and writes at or beyond the end
// answer ERR_END_OF_DATA with *length 0; a transfer that passes the end is cut and still answers 0.
// Position and Seek are the base class's. A block given to the constructor or to Attach must be
// writable and outlive the view. Streams sharing one buffer must not write from two threads at once.
//
// Class code KIND_MEMORY, capabilities CAPS_ALL.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBufferINT8U.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"

#include <cstdint>

class OrvZStorageMemory : public OrvZStorageMemBrowse {
 public:
  // The owned bytes, shared between copies of a stream.
  class OrvZStorageMemBuffer : public OrvZObjContents {
   public:
    OrvZBufferINT8U m_buffer;
  };

  // Views the caller's block (null: nothing), without an owned buffer.
  OrvZStorageMemory(void* data, int32_t length);
  // Shares the other stream's owned buffer and views all of it, position 0; a stream without an
  // owned buffer gives a copy that views nothing.
  OrvZStorageMemory(const OrvZStorageMemory& other);
  OrvZStorageMemory& operator=(const OrvZStorageMemory&) = delete;
  ~OrvZStorageMemory() override;

  int32_t GetKind() override;
  // n > 0: a new zero-filled buffer of n bytes holding the first bytes viewed so far; 0: no buffer,
  // an empty stream. The position is clamped. ERR_NO_MEMORY (nothing changed) for a negative size or
  // when the buffer cannot be had. Other streams sharing the old buffer keep it.
  int32_t SetSize(int32_t size) override;
  // Into the viewed bytes, within the size.
  int32_t Write(const void* data, int32_t* length) override;
  int32_t GetCapabilities() override;

  OrvZObjContainer<OrvZStorageMemBuffer> m_container;  // the owned buffer, or empty
};
