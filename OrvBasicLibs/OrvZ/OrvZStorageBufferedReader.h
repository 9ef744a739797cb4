// A line reader over a storage for the text-file readers (the ini-style files above all). It
// fetches the storage a block at a time and hands out lines, so a reader of many short lines costs
// a few storage reads instead of one per byte.
//
// Why it is shaped as it is:
// - A line ends at CR or LF; when the byte after that terminator is the other of the two, it belongs
//   to the same break (CR LF and LF CR are one break, CR CR and LF LF two). The end of the data ends
//   the last line without a terminator.
// - It keeps a logical position of its own (the next byte a line starts at). A caller can step back
//   to a remembered position (SetPosition) to read a line again, which the ini parser does with a
//   header that belongs to the next section.
// - The destructor seeks the storage to the logical position, so after reading the storage stands
//   just after the consumed text and a caller can go on reading other data behind it.
//
// Used by one thread at a time, like the storage it reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class OrvZStorage;

class OrvZStorageBufferedReader {
 public:
  static constexpr int32_t DEFAULT_BLOCK_SIZE = 4096;

  // Starts at the storage's current position with an empty window.
  explicit OrvZStorageBufferedReader(OrvZStorage* storage);
  ~OrvZStorageBufferedReader();
  OrvZStorageBufferedReader(const OrvZStorageBufferedReader&) = delete;
  OrvZStorageBufferedReader& operator=(const OrvZStorageBufferedReader&) = delete;

  // The next line without its terminator into *line; false at the end of the data (or when the
  // storage cannot be read any further), with *line emptied.
  bool ReadLine(std::string* line);
  // Skips a UTF-8 byte-order mark when the next three bytes are one; true when it did.
  bool SkipUtf8ByteOrderMark();

  int32_t GetPosition() const { return m_position; }
  // Moves the logical position (for reading a line again); false, unchanged, for a negative position
  // or one ahead of both the logical position and the size of the storage.
  bool SetPosition(int32_t position);

  // The process-wide block size of new readers (values below 16 are taken as 16).
  static void SetDefaultBlockSize(int32_t bytes);

 private:
  // The byte at the logical position into *out without consuming it; false at the end of the data.
  bool Peek(char* out);
  // Makes the window hold the logical position; false when nothing is left to read there.
  bool Refill();

  OrvZStorage* m_storage;
  int32_t m_position;
  std::vector<char> m_buffer;
  int32_t m_windowStart;
  int32_t m_windowEnd;
  int32_t m_blockSize;
};
