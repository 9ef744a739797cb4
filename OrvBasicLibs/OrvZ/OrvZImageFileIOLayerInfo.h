// Extra information that travels with one layer when drawing objects and image bodies are saved to
// and loaded from storages: a pair of integers, a list of integer pairs with one overall pair, twenty
// numbered byte blocks, two fixed-size opaque records with set flags, and one more integer. Savers
// and loaders use block 2 for one signed 32-bit value of the saved object's header.
//
// The whole interface is virtual in a fixed order and CopyFrom reads the other record only through
// it, so any object with the same interface can be a source. Holders own their record, copy it with
// Clone and delete it through the virtual destructor. Nothing throws: failures are the status codes
// below (allocation failures become ERR_ARGUMENT). No lock; one thread at a time.
#pragma once

#include <cstdint>

class OrvZImageFileIOLayerInfo {
 public:
  static constexpr int32_t ERR_ARGUMENT = -10001;  // bad entry index, missing destination, no memory
  static constexpr int32_t ERR_BLOCK = -10002;     // block index outside 0..19, or a block without data
  static constexpr int32_t ERR_NOT_SET = -10005;   // a record read before it was set
  static constexpr int32_t BLOCK_COUNT = 20;
  static constexpr int32_t RECORD_A_SIZE = 60;
  static constexpr int32_t RECORD_B_SIZE = 268;

  OrvZImageFileIOLayerInfo();
  virtual ~OrvZImageFileIOLayerInfo();
  OrvZImageFileIOLayerInfo(const OrvZImageFileIOLayerInfo&) = delete;
  OrvZImageFileIOLayerInfo& operator=(const OrvZImageFileIOLayerInfo&) = delete;

  virtual int32_t SetPair(int32_t first, int32_t second);
  virtual int32_t GetPair(int32_t* first, int32_t* second);
  // Replaces both entry arrays by count zeroed entries.
  virtual int32_t SetEntryCount(int32_t count);
  virtual int32_t GetEntryCount();
  // Index -1 is the overall pair.
  virtual int32_t SetEntry(int32_t first, int32_t second, int32_t index);
  virtual int32_t GetEntry(int32_t* first, int32_t* second, int32_t index);
  virtual int32_t GetDataSize(int32_t index);
  // Copies the block's recorded size in bytes into `destination`.
  virtual int32_t GetData(int32_t index, void* destination);
  // Releases the block; with a source keeps a copy of `size` bytes; records `size` either way.
  virtual int32_t SetData(int32_t index, const void* source, int32_t size);
  // Pair, entries (not the overall pair) and the non-empty blocks of `other`; answers this record.
  virtual OrvZImageFileIOLayerInfo* CopyFrom(OrvZImageFileIOLayerInfo* other);
  virtual int32_t SetRecordA(const void* source);
  virtual int32_t GetRecordA(void* destination);
  virtual int32_t SetValue(int32_t value);
  virtual int32_t GetValue();
  virtual int32_t SetRecordB(const void* source);
  virtual int32_t GetRecordB(void* destination);
  // The initial state, without releasing anything held (for fresh storage only).
  virtual void Reset();
  // A deep copy, or null when memory runs out.
  virtual OrvZImageFileIOLayerInfo* Clone();

 private:
  void ReleaseAll();

  int32_t m_first = 0;
  int32_t m_second = 0;
  int32_t m_entryCount = 0;
  int32_t* m_entryFirsts = nullptr;
  int32_t* m_entrySeconds = nullptr;
  int32_t m_overallFirst = 0;
  int32_t m_overallSecond = 0;
  int32_t m_blockSizes[BLOCK_COUNT] = {};
  uint8_t* m_blocks[BLOCK_COUNT] = {};
  uint8_t m_recordA[RECORD_A_SIZE] = {};
  uint8_t m_recordASet = 0;
  uint8_t m_recordB[RECORD_B_SIZE] = {};
  uint8_t m_recordBSet = 0;
  int32_t m_value = 0;
};
