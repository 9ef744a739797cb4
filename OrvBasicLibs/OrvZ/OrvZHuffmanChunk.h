// Storing data as one Huffman chunk of a "Multi purpose file format." container, and finding and
// decoding such a chunk again. Develop-parameter files, print templates, 3D colour maps and lens
// data are kept this way; the chunk reader is also the tagged-record reader of the colour maps.
//
// Chunk payload: a form byte, then for the coded form (1) the rebuild interval as 32 bits in the
// container's byte order and the coded stream, for the stored form (0) the data bytes unchanged.
// The writer codes first and keeps the data plainly when coding does not pay (coded size + 4 not
// below the data size), unless told to compress always.
//
// The reader trusts nothing it finds: the chunk walk ends at a chunk length below 20, a coded
// stream is read no further than its chunk, and damaged codes end in -1, never in a crash or a
// loop. On any failure the source is put back where it was.
#pragma once

#include <cstdint>

class OrvZStorage;

// Codes the content of `source` (from its position, which callers keep at the start, to its end)
// and writes it as one chunk (kind, parameter) at the position of `output`, after a 76-byte file
// header when `writeFileHeader`. 0; -1 for an interval of 0 (nothing written); the status of the
// first failing write or of the coding.
int32_t OrvZHuffmanWriteChunk(OrvZStorage* source, OrvZStorage* output, bool alwaysCompress, int32_t interval,
                              int32_t kind, int32_t parameter, bool writeFileHeader);

// Finds, from the position of `source`, the first chunk of `kind` whose parameter is `parameter`
// (-1: any) and writes its decoded content to `output`. With `readFileHeader` a file header is read
// first and *byteOrder receives its byte order (1 big-endian, 0 little-endian); without it
// *byteOrder must be given and says the order. *parameterOut (when given) receives the chunk's
// parameter. 0 with the source after the chunk; otherwise the source is back at its position and
// the answer is -1 (bad header, no such chunk, damaged chunk or codes) or the failing storage
// operation's status.
int32_t OrvZHuffmanReadChunk(OrvZStorage* source, OrvZStorage* output, int32_t kind, int32_t parameter,
                             uint8_t* byteOrder, int32_t* parameterOut, bool readFileHeader);

// The tagged-record reader of the colour maps and lens data: the same reader under the name their
// code uses (tag = chunk kind, record ID = chunk parameter, -1 for any).
inline int32_t OrvZReadTaggedRecord(OrvZStorage* source, OrvZStorage* output, int32_t tag, int32_t recordId,
                                    uint8_t* byteOrder, int32_t* recordIdOut, bool readFileHeader) {
  return OrvZHuffmanReadChunk(source, output, tag, recordId, byteOrder, recordIdOut, readFileHeader);
}
