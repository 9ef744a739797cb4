#include "OrvBasicLibs/OrvZ/OrvZHuffmanChunk.h"

#include "OrvBasicLibs/OrvZ/OrvZByteOrder.h"
#include "OrvBasicLibs/OrvZ/OrvZFileFormat.h"
#include "OrvBasicLibs/OrvZ/OrvZHuffman.h"
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemoryWrite.h"

#include <cstring>

namespace {

constexpr int32_t kCopyPiece = 32768;
constexpr uint8_t kFormStored = 0;
constexpr uint8_t kFormCoded = 1;

int32_t GetInt32(const uint8_t* bytes, bool bigEndian) {
  const int32_t v = OrvZGetInt32LE(bytes);
  return bigEndian ? static_cast<int32_t>(OrvZSwap32(static_cast<uint32_t>(v))) : v;
}

// Decodes the coded stream at the source's position (bounded by `end`) into `output`.
int32_t DecodeInto(OrvZStorage* source, int32_t end, OrvZStorage* output, int32_t interval) {
  OrvZHuffman coder;
  coder.BeginDecode(source, end);
  int32_t countdown = interval;
  for (;;) {
    int32_t symbol = 0;
    if (coder.DecodeSymbol(&symbol) != 0) return -1;
    if (symbol == OrvZHuffman::SYMBOL_END) return 0;
    const uint8_t byte = static_cast<uint8_t>(symbol);
    int32_t length = 1;
    const int32_t status = output->Write(&byte, &length);
    if (status != 0) return status;
    if (length != 1) return -1;
    if (interval > 0) {
      if (countdown == 0) {
        coder.RebuildTree();
        countdown = interval;
      }
      coder.UpdateModel(symbol);
      --countdown;
    }
  }
}

// The body of OrvZHuffmanReadChunk from `start`; the caller restores the position on failure.
int32_t ReadChunk(OrvZStorage* source, int32_t start, OrvZStorage* output, int32_t kind, int32_t parameter,
                  uint8_t* byteOrder, int32_t* parameterOut, bool readFileHeader) {
  bool bigEndian = false;
  int64_t chunkStart = start;
  if (readFileHeader) {
    uint8_t header[OrvZFileFormat::HEADER_SIZE];
    const int32_t status = source->ReadExact(header, OrvZFileFormat::HEADER_SIZE);
    if (status != 0) return status;
    if (std::memcmp(header, "ORV ", 4) != 0) return -1;
    const int32_t order = GetInt32(header + 64, false);
    bigEndian = order != 0;
    if (byteOrder != nullptr) *byteOrder = bigEndian ? 1 : 0;
    if (GetInt32(header + 68, bigEndian) != OrvZFileFormat::FORMAT_VERSION) return -1;
    const int32_t firstChunk = GetInt32(header + 72, bigEndian);
    // A first chunk inside the file header, or before it, is damage.
    if (firstChunk < OrvZFileFormat::HEADER_SIZE) return -1;
    chunkStart = int64_t{start} + firstChunk;
  } else {
    if (byteOrder == nullptr) return -1;
    bigEndian = *byteOrder != 0;
  }

  int32_t chunk[5];  // length, 1, kind, parameter, header length
  for (;;) {
    if (chunkStart < 0 || chunkStart > 0x7FFFFFFF) return -1;
    int32_t status = source->Seek(static_cast<int32_t>(chunkStart), OrvZStorage::ORIGIN_START);
    if (status != 0) return status;
    uint8_t bytes[OrvZFileFormat::CHUNK_HEADER_SIZE];
    status = source->ReadExact(bytes, OrvZFileFormat::CHUNK_HEADER_SIZE);
    if (status != 0) return status;
    for (int k = 0; k < 5; ++k) chunk[k] = GetInt32(bytes + 4 * k, bigEndian);
    if (chunk[1] == 1 && chunk[2] == kind && (parameter == -1 || chunk[3] == parameter)) break;
    if (chunk[0] < OrvZFileFormat::CHUNK_HEADER_SIZE) return -1;  // the walk would stand still
    chunkStart += chunk[0];
  }

  const int32_t length = chunk[0];
  const int32_t headerLength = chunk[4];
  const int64_t chunkEnd = chunkStart + length;
  // The form byte must lie inside the chunk, behind a whole header.
  if (headerLength < OrvZFileFormat::CHUNK_HEADER_SIZE || int64_t{length} - headerLength < 1 || chunkEnd > 0x7FFFFFFF) {
    return -1;
  }
  int32_t status = source->Seek(static_cast<int32_t>(chunkStart + headerLength), OrvZStorage::ORIGIN_START);
  if (status != 0) return status;
  uint8_t form = 0;
  status = source->ReadExact(&form, 1);
  if (status != 0) return status;
  const int32_t payload = length - headerLength;
  if (form == kFormCoded) {
    if (payload <= 4) return -1;
    uint8_t bytes[4];
    status = source->ReadExact(bytes, 4);
    if (status != 0) return status;
    const int32_t interval = GetInt32(bytes, bigEndian);
    if (interval == 0) return -1;
    status = DecodeInto(source, static_cast<int32_t>(chunkEnd), output, interval);
    if (status != 0) return status;
  } else if (form == kFormStored) {
    if (payload > 1) {
      status = output->WriteFrom(source, payload - 1, kCopyPiece);
      if (status != 0) return status;
    }
  } else {
    return -1;
  }
  if (parameterOut != nullptr) *parameterOut = chunk[3];
  return source->Seek(static_cast<int32_t>(chunkEnd), OrvZStorage::ORIGIN_START);
}

}  // namespace

int32_t OrvZHuffmanWriteChunk(OrvZStorage* source, OrvZStorage* output, bool alwaysCompress, int32_t interval,
                              int32_t kind, int32_t parameter, bool writeFileHeader) {
  if (interval == 0 || source == nullptr || output == nullptr) return -1;
  const int32_t start = source->GetPosition();
  OrvZStorageMemoryWrite coded;
  OrvZHuffman coder;
  int32_t status = coder.EncodeStorage(source, &coded, interval, false);
  if (status != 0) return status;
  const int64_t codedSize = coded.GetSize();
  const int64_t dataSize = int64_t{source->GetPosition()} - start;
  const bool useCoded = alwaysCompress || codedSize + 4 < dataSize;
  const int64_t chunkLength = OrvZFileFormat::CHUNK_HEADER_SIZE + 1 + (useCoded ? 4 + codedSize : dataSize);
  if (chunkLength > 0x7FFFFFFF) return -1;

  if (writeFileHeader) {
    uint8_t header[OrvZFileFormat::HEADER_SIZE];
    OrvZFileFormatMakeHeader(header);
    status = output->WriteExact(header, OrvZFileFormat::HEADER_SIZE);
    if (status != 0) return status;
  }
  uint8_t head[OrvZFileFormat::CHUNK_HEADER_SIZE + 5];
  OrvZPutInt32LE(head, static_cast<int32_t>(chunkLength));
  OrvZPutInt32LE(head + 4, 1);
  OrvZPutInt32LE(head + 8, kind);
  OrvZPutInt32LE(head + 12, parameter);
  OrvZPutInt32LE(head + 16, OrvZFileFormat::CHUNK_HEADER_SIZE);
  head[20] = useCoded ? kFormCoded : kFormStored;
  OrvZPutInt32LE(head + 21, interval);
  status = output->WriteExact(head, OrvZFileFormat::CHUNK_HEADER_SIZE + (useCoded ? 5 : 1));
  if (status != 0) return status;
  if (useCoded) {
    status = coded.Seek(0, OrvZStorage::ORIGIN_START);
    if (status != 0) return status;
    return output->WriteFrom(&coded, static_cast<int32_t>(codedSize), kCopyPiece);
  }
  if (dataSize == 0) return 0;
  status = source->Seek(start, OrvZStorage::ORIGIN_START);
  if (status != 0) return status;
  return output->WriteFrom(source, static_cast<int32_t>(dataSize), kCopyPiece);
}

int32_t OrvZHuffmanReadChunk(OrvZStorage* source, OrvZStorage* output, int32_t kind, int32_t parameter,
                             uint8_t* byteOrder, int32_t* parameterOut, bool readFileHeader) {
  if (source == nullptr || output == nullptr) return -1;
  const int32_t start = source->GetPosition();
  const int32_t status = ReadChunk(source, start, output, kind, parameter, byteOrder, parameterOut, readFileHeader);
  if (status != 0) source->Seek(start, OrvZStorage::ORIGIN_START);
  return status;
}
