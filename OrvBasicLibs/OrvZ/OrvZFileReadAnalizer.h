// Learns how files of one kind are read, to plan read-ahead. A file is divided into blocks of a
// fixed size; for each block the analyser records which part of it was read and which block was
// read next (four successor slots with counts). From these statistics PlanRead widens a request
// to the range the reads of the past say will be needed soon, and may offer a second, separate
// range that is likely to be read next (a jump elsewhere in the file).
//
// A file storage owns one analyser per open file and records its reads; analysers that outlive a
// file are shared per name through OrvZFileReadAnalizerDataBase, and a storage merges its per-file
// analyser into the shared one it holds. Storages on several threads may merge into one shared
// analyser and plan from it at the same time, so every operation holds the analyser's own lock
// (the shared-object lock that accessors hold too) for its whole run. Merge copies the other
// analyser's records under that analyser's lock first and then works under its own, so it never
// holds two analysers' locks at once.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZListElement.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"

#include <cstdint>

class OrvZStringEx2;

class OrvZFileReadAnalizer : public OrvZObjContents, public OrvZListElement {
 public:
  static constexpr int32_t DEFAULT_BLOCK_SIZE = 65536;
  static constexpr int32_t NEXT_FREE = -2;   // successor slot not in use
  static constexpr int32_t NEXT_CLOSE = -1;  // the file was closed after this block
  static constexpr int32_t ERR_NO_MEMORY = -10003;

  struct _BLOCK {
    int32_t Start;       // lowest in-block offset read; the block size while never read
    int32_t End;         // highest in-block offset read; 0 while never read
    int32_t Max;         // largest range one merged analyser read in this block
    int32_t Next[4][2];  // (next block, count); next NEXT_FREE: free slot
  };

  // No blocks, no last block, recording closed. A block size below 1 is taken as 65536.
  explicit OrvZFileReadAnalizer(int32_t blockSize = DEFAULT_BLOCK_SIZE);
  ~OrvZFileReadAnalizer() override;

  // Empties the records and takes a new block size, then prepares blocks for the same byte span
  // as before. 0 or ERR_NO_MEMORY.
  int32_t Reset(int32_t blockSize);

  // 1 (nothing done) when recording is open. Otherwise prepares the blocks of a file of that size
  // (ERR_NO_MEMORY leaves recording closed) and opens recording; a new read sequence begins, so the
  // first read does not count as following the last read of an earlier file. 0.
  int32_t StartRecording(int64_t fileSize);
  // 1 when recording is not open. Closes it; with `recordClose` adds the succession (last block,
  // close). 0.
  int32_t StopRecording(bool recordClose);
  // Records a read of `length` bytes at `offset` while recording is open: the range read in each
  // block it touches and the successions between them. 0; 1 when not recording; ERR_NO_MEMORY
  // when the blocks cannot grow (the read is not recorded).
  int32_t RecordRead(int64_t offset, int64_t length);
  // Makes sure blocks 0 to lastIndex exist (new ones never read). 0 or ERR_NO_MEMORY.
  int32_t PrepareBlocks(int32_t lastIndex);
  // Adds `count` to the slot of `block` for `next`; takes the first free slot for a new successor,
  // or overwrites the slot with the smallest count (the first among equals) when all are used.
  void AddNext(int32_t block, int32_t next, int32_t count);
  // Adds the other analyser's records to these. -1 for null or another block size, or when either
  // has no blocks; ERR_NO_MEMORY when this one cannot grow (nothing changes). 0.
  int32_t Merge(OrvZFileReadAnalizer* other);

  // How far a read ending at `offset` is likely to go on forwards, and how far one starting there is
  // likely to have come from, by the chance `threshold` (0.4 in use).
  int64_t ExtendEnd(int64_t offset, double threshold);
  int64_t ExtendStart(int64_t offset, double threshold);
  // Plans the read of `length` bytes at `offset`: the range to read (never shorter than the request,
  // at least minLength, at most maxLength unless the request itself is longer) and, when asked for,
  // a further range likely to be read next (start -1 and length 0 when there is none). Outputs may
  // be null. Always 0.
  int32_t PlanRead(int64_t offset, int64_t length, int64_t* readStart, int64_t* readLength, int64_t* nextStart,
                   int64_t* nextLength, int32_t minLength, int32_t maxLength);

  // The statistics as a text table (replacing *text). -1 for a null text, 1 when no block was
  // read, 0 otherwise.
  int32_t MakeReport(OrvZStringEx2* text);

  int32_t GetBlockSize() const { return m_lBlockSize; }
  int32_t GetBlockCount() const { return m_blocks.m_lCount; }
  // Block `index`, or null; for checks and reports (read under the caller's care).
  const _BLOCK* GetBlock(int32_t index) const {
    return index >= 0 && index < m_blocks.m_lCount ? &m_blocks.m_pData[index] : nullptr;
  }
  int32_t GetLastBlock() const { return m_lLastBlock; }
  bool IsRecording() const { return m_bRecording; }

 private:
  bool IsRead(int32_t index) const { return m_blocks.m_pData[index].Start < m_lBlockSize; }
  _BLOCK NewBlock() const;
  int32_t PrepareBlocksLocked(int64_t lastIndex);
  int32_t PlanReadLocked(int64_t offset, int64_t length, int64_t* readStart, int64_t* readLength, int64_t* nextStart,
                         int64_t* nextLength, int32_t minLength, int32_t maxLength);

  int32_t m_lBlockSize;
  OrvZBuffer<_BLOCK> m_blocks;
  int32_t m_lLastBlock = -1;
  bool m_bRecording = false;
};
