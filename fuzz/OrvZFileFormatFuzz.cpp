// Fuzz target: the "Multi purpose file format." reader over bytes from outside (a damaged or hostile
// container). The input is read as a container: its header is checked, and its chunks are walked
// to the end, reading a part of each payload, re-reading one chunk, and reading a time record where
// a chunk is long enough to hold one.
//
// Besides the sanitizers, the target checks what makes the walk safe: every chunk handed out lies
// whole inside the input, and each lies after the one before, so the walk always ends.
#include "OrvBasicLibs/OrvZ/OrvZFileFormat_Storage.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZTime.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x100000) return 0;
  const int64_t length = static_cast<int64_t>(size);
  OrvZStorageMemBrowse storage(data, static_cast<int32_t>(size));
  OrvZFileFormat_Storage reader(&storage, false);
  if (!reader.m_bOpen) return 0;

  uint8_t payload[64];
  bool reread = false;
  int32_t previous = 0;
  // More rounds than a container of this size can hold chunks: a walk that does not end shows.
  for (int64_t round = 0; round <= length / OrvZFileFormat::CHUNK_HEADER_SIZE + 2; ++round) {
    int32_t kind = 0;
    int32_t parameter = 0;
    int32_t payloadLength = 0;
    if (reader.ReadNextChunk(&kind, &parameter, &payloadLength) != 0) return 0;
    const int64_t start = reader.m_lChunkStart;
    if (payloadLength < 0 || start + OrvZFileFormat::CHUNK_HEADER_SIZE + payloadLength > length) std::abort();
    if (start < previous || (start == previous && !reread)) std::abort();
    reread = false;
    previous = reader.m_lChunkStart;
    if (payloadLength >= ORVZ_TIME_RECORD_SIZE) {
      OrvZTime time = 0;
      OrvZTimeRead(&time, &reader);
    } else if (payloadLength > 0) {
      reader.ReadData(payload, payloadLength < 64 ? payloadLength : 64);
    }
    if (round == 1) reread = reader.RereadChunk() == 0;
  }
  std::abort();  // more chunks than fit into the input
}
