#include "OrvBasicLibs/OrvZ/OrvZDecompressBzip2Block.h"

#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"

#include <bzlib.h>

int OrvZDecompressBzip2Block(OrvZStorage* storage, int32_t compressedBytes, void* output, int32_t outputBytes) {
  if (storage == nullptr || output == nullptr || compressedBytes <= 0 || outputBytes <= 0) return -1;
  OrvZBuffer<char> compressed;
  if (compressed.Create(compressedBytes) == nullptr) return -1;
  int32_t length = compressedBytes;
  if (storage->Read(compressed.m_pData, &length) != 0) return -1;
  unsigned int produced = static_cast<unsigned int>(outputBytes);
  const int status = BZ2_bzBuffToBuffDecompress(static_cast<char*>(output), &produced, compressed.m_pData,
                                                static_cast<unsigned int>(length), 0, 0);
  if (status != BZ_OK || produced != static_cast<unsigned int>(outputBytes)) return -1;
  return 0;
}
