// Decompression of one bzip2-compressed block of raw sample data read from a storage (the sample
// blocks of some raw files are stored as bzip2 streams). The work is libbzip2's one-call
// buffer-to-buffer decompression; this function only moves the bytes and judges the result.
//
// The caller knows exactly how many bytes the block must give (the image's samples), so anything
// else is a failure: a stream that decodes to fewer bytes fails although libbzip2 is content with
// it, and a read cut short by the end of the storage fails even when some bytes came.
#pragma once

#include <cstdint>

class OrvZStorage;

// Reads `compressedBytes` bytes at the storage's position and decompresses them into `output`,
// which must receive exactly `outputBytes` bytes. 0 on success, -1 on any failure (the output may
// then hold partial data). The storage stands behind the bytes read, whatever the outcome.
int OrvZDecompressBzip2Block(OrvZStorage* storage, int32_t compressedBytes, void* output, int32_t outputBytes);
