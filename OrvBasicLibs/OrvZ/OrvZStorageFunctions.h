// Free functions beside the byte stream: copying between two streams, passing over a section, and
// making the file stream of a path.
#pragma once

#include <cstdint>

class OrvZStorage;
class OrvZStorageFile;

// Copies `count` bytes (0 or less: everything from the source's position to its end) from the
// source's position to the destination's, `chunkSize` bytes at a time (at least 1); both positions
// advance by what moved. -1 for a null stream, nothing to copy, a chunk size below 1 or no buffer;
// the first nonzero status of a read or a write as it is; -1 for a short read or write; else 0.
int32_t OrvZCopyStorage(OrvZStorage* source, OrvZStorage* destination, int32_t count, int32_t chunkSize);

// A new, unopened file stream for the path text (a marked wide path, or the file system's byte
// name), owned by the caller; null when it cannot be allocated.
OrvZStorageFile* OrvZCreateStorageFile(const char* path);

// Passes over `length` bytes from the position, a section whose length comes from a file: by a seek
// where the stream can seek and knows its size, else by reading small pieces, never by loading the
// section into memory (the length is the file's claim). 0 when all were passed; -1 for a null stream
// or a negative length (nothing read); ERR_END_OF_DATA of OrvZStorage when the stream ends first
// (the position then stands at the end); a seek or read status otherwise.
int32_t OrvZStorageSkip(OrvZStorage* storage, int32_t length);
