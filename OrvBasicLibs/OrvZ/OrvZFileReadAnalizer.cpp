#include "OrvBasicLibs/OrvZ/OrvZFileReadAnalizer.h"

#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXRecursiveLocker.h"
#include "OrvBasicLibs/OrvZ/OrvZStringEx2.h"

#include <algorithm>

static_assert(sizeof(OrvZFileReadAnalizer::_BLOCK) == 44, "block records are eleven 32-bit values");

namespace {

constexpr const char* kFile = "OrvBasicLibs/OrvZ/OrvZFileReadAnalizer.cpp";
constexpr double kChanceUnknown = 0.8;
constexpr double kPlanThreshold = 0.4;
// Largest number of block records: their bytes must stay countable in 32 bits.
constexpr int64_t kMaxBlocks = 0x7FFFFFFF / static_cast<int64_t>(sizeof(OrvZFileReadAnalizer::_BLOCK));

int64_t Clamp(int64_t value, int64_t low, int64_t high) { return std::max(low, std::min(value, high)); }

}  // namespace

OrvZFileReadAnalizer::OrvZFileReadAnalizer(int32_t blockSize)
    : m_lBlockSize(blockSize >= 1 ? blockSize : DEFAULT_BLOCK_SIZE) {}

OrvZFileReadAnalizer::~OrvZFileReadAnalizer() { m_bRecording = false; }

OrvZFileReadAnalizer::_BLOCK OrvZFileReadAnalizer::NewBlock() const {
  return _BLOCK{m_lBlockSize, 0, 0, {{NEXT_FREE, 0}, {NEXT_FREE, 0}, {NEXT_FREE, 0}, {NEXT_FREE, 0}}};
}

int32_t OrvZFileReadAnalizer::Reset(int32_t blockSize) {
  OrvZSemaphoreXRecursiveLocker lock(&m_lock, __LINE__, kFile);
  const int64_t span = int64_t{m_blocks.m_lCount} * m_lBlockSize;
  m_blocks.Alloc(0, true);
  m_lLastBlock = -1;
  m_lBlockSize = blockSize >= 1 ? blockSize : DEFAULT_BLOCK_SIZE;
  if (span <= 0) return 0;
  return PrepareBlocksLocked((span - 1) / m_lBlockSize);
}

int32_t OrvZFileReadAnalizer::PrepareBlocks(int32_t lastIndex) {
  OrvZSemaphoreXRecursiveLocker lock(&m_lock, __LINE__, kFile);
  return PrepareBlocksLocked(lastIndex);
}

int32_t OrvZFileReadAnalizer::PrepareBlocksLocked(int64_t lastIndex) {
  if (lastIndex < m_blocks.m_lCount) return 0;
  if (lastIndex >= kMaxBlocks) return ERR_NO_MEMORY;
  const int32_t count = static_cast<int32_t>(lastIndex + 1);
  OrvZBuffer<_BLOCK> grown;
  if (grown.Alloc(count, true) == nullptr) return ERR_NO_MEMORY;
  int32_t i = 0;
  for (; i < m_blocks.m_lCount; ++i) grown.m_pData[i] = m_blocks.m_pData[i];
  for (; i < count; ++i) grown.m_pData[i] = NewBlock();
  std::swap(m_blocks.m_pData, grown.m_pData);
  std::swap(m_blocks.m_lCount, grown.m_lCount);
  std::swap(m_blocks.m_bOwned, grown.m_bOwned);
  return 0;
}

int32_t OrvZFileReadAnalizer::StartRecording(int64_t fileSize) {
  OrvZSemaphoreXRecursiveLocker lock(&m_lock, __LINE__, kFile);
  if (m_bRecording) return 1;
  if (fileSize > 0) {
    const int32_t status = PrepareBlocksLocked((fileSize - 1) / m_lBlockSize);
    if (status != 0) return status;
  }
  m_lLastBlock = -1;
  m_bRecording = true;
  return 0;
}

int32_t OrvZFileReadAnalizer::StopRecording(bool recordClose) {
  OrvZSemaphoreXRecursiveLocker lock(&m_lock, __LINE__, kFile);
  if (!m_bRecording) return 1;
  m_bRecording = false;
  if (recordClose && m_lLastBlock >= 0) AddNext(m_lLastBlock, NEXT_CLOSE, 1);
  return 0;
}

int32_t OrvZFileReadAnalizer::RecordRead(int64_t offset, int64_t length) {
  OrvZSemaphoreXRecursiveLocker lock(&m_lock, __LINE__, kFile);
  if (!m_bRecording) return 1;
  if (length <= 0 || offset < 0) return 0;
  const int64_t last = offset + length - 1;
  const int64_t first = offset / m_lBlockSize;
  const int64_t final = last / m_lBlockSize;
  const int32_t status = PrepareBlocksLocked(final);
  if (status != 0) return status;
  for (int64_t b = first; b <= final; ++b) {
    _BLOCK& block = m_blocks.m_pData[b];
    const int64_t s = offset - b * m_lBlockSize;
    const int64_t e = last - b * m_lBlockSize;
    block.Start = s < 1 ? 0 : static_cast<int32_t>(std::min<int64_t>(block.Start, s));
    block.End = e >= m_lBlockSize - 1 ? m_lBlockSize - 1 : static_cast<int32_t>(std::max<int64_t>(block.End, e));
    if (b != m_lLastBlock && m_lLastBlock >= 0) AddNext(m_lLastBlock, static_cast<int32_t>(b), 1);
    m_lLastBlock = static_cast<int32_t>(b);
  }
  return 0;
}

void OrvZFileReadAnalizer::AddNext(int32_t block, int32_t next, int32_t count) {
  OrvZSemaphoreXRecursiveLocker lock(&m_lock, __LINE__, kFile);
  if (block < 0 || block >= m_blocks.m_lCount) return;
  int32_t(*slots)[2] = m_blocks.m_pData[block].Next;
  for (int k = 0; k < 4; ++k) {
    if (slots[k][0] == next) {
      slots[k][1] += count;
      return;
    }
  }
  int chosen = -1;
  for (int k = 0; k < 4 && chosen < 0; ++k) {
    if (slots[k][0] == NEXT_FREE) chosen = k;
  }
  if (chosen < 0) {
    chosen = 0;
    for (int k = 1; k < 4; ++k) {
      if (slots[k][1] < slots[chosen][1]) chosen = k;
    }
  }
  slots[chosen][0] = next;
  slots[chosen][1] = count;
}

int32_t OrvZFileReadAnalizer::Merge(OrvZFileReadAnalizer* other) {
  if (other == nullptr) return -1;
  // A copy of the other's records, taken under its lock alone.
  OrvZBuffer<_BLOCK> copy;
  int32_t otherSize;
  {
    OrvZSemaphoreXRecursiveLocker lock(&other->m_lock, __LINE__, kFile);
    otherSize = other->m_lBlockSize;
    if (other->m_blocks.m_lCount > 0) {
      if (copy.Alloc(other->m_blocks.m_lCount, true) == nullptr) return ERR_NO_MEMORY;
      for (int32_t i = 0; i < copy.m_lCount; ++i) copy.m_pData[i] = other->m_blocks.m_pData[i];
    }
  }
  OrvZSemaphoreXRecursiveLocker lock(&m_lock, __LINE__, kFile);
  if (otherSize != m_lBlockSize) return -1;
  if (copy.m_lCount > 0) {
    const int32_t status = PrepareBlocksLocked(copy.m_lCount - 1);
    if (status != 0) return status;
  }
  if (copy.m_lCount <= 0 || m_blocks.m_lCount <= 0) return -1;
  for (int32_t i = 0; i < copy.m_lCount; ++i) {
    const _BLOCK& theirs = copy.m_pData[i];
    if (theirs.Start >= m_lBlockSize) continue;
    _BLOCK& ours = m_blocks.m_pData[i];
    ours.Start = std::min(ours.Start, theirs.Start);
    ours.End = std::max(ours.End, theirs.End);
    ours.Max = std::max(ours.Max, theirs.End - theirs.Start + 1);
    for (int k = 0; k < 4; ++k) {
      if (theirs.Next[k][0] != NEXT_FREE) AddNext(i, theirs.Next[k][0], theirs.Next[k][1]);
    }
  }
  return 0;
}

int64_t OrvZFileReadAnalizer::ExtendEnd(int64_t offset, double threshold) {
  OrvZSemaphoreXRecursiveLocker lock(&m_lock, __LINE__, kFile);
  const int64_t n = m_blocks.m_lCount;
  int64_t i = offset / m_lBlockSize;
  double chance = 1.0;
  for (;;) {
    double p = kChanceUnknown;
    if (i >= 0 && i < n && IsRead(static_cast<int32_t>(i))) {
      const _BLOCK& block = m_blocks.m_pData[i];
      int64_t total = 0;
      int64_t forward = 0;
      for (const auto& slot : block.Next) {
        if (slot[0] == NEXT_FREE) continue;
        total += slot[1];
        if (slot[0] == i + 1) forward += slot[1];
      }
      if (total < 1 || forward < 1) break;
      p = static_cast<double>(forward) / static_cast<double>(total);
    }
    chance *= p;
    // A chance that has sunk to nothing ends the walk whatever the threshold.
    if (chance < threshold || chance <= 0.0) break;
    ++i;
  }
  int64_t result;
  if (i >= 0 && i < n - 1 && IsRead(static_cast<int32_t>(i))) {
    result = i * m_lBlockSize + m_blocks.m_pData[i].End;
  } else {
    result = (i + 1) * m_lBlockSize - 1;
  }
  return std::max(result, offset);
}

int64_t OrvZFileReadAnalizer::ExtendStart(int64_t offset, double threshold) {
  OrvZSemaphoreXRecursiveLocker lock(&m_lock, __LINE__, kFile);
  const int64_t n = m_blocks.m_lCount;
  int64_t i = offset / m_lBlockSize;
  double chance = 1.0;
  if (i > 0) {
    while (i < n && IsRead(static_cast<int32_t>(i))) {
      const _BLOCK& block = m_blocks.m_pData[i];
      int64_t total = 0;
      int64_t back = 0;
      for (const auto& slot : block.Next) {
        if (slot[0] == NEXT_FREE) continue;
        total += slot[1];
        if (slot[0] == i - 1) back += slot[1];
      }
      if (back < 1) break;
      chance *= static_cast<double>(back) / static_cast<double>(total);
      if (chance < threshold) break;
      --i;
      if (i < 1) break;
    }
  }
  int64_t result = i * m_lBlockSize;
  if (i >= 0 && i < n && IsRead(static_cast<int32_t>(i))) result += m_blocks.m_pData[i].Start;
  return std::min(result, offset);
}

int32_t OrvZFileReadAnalizer::PlanRead(int64_t offset, int64_t length, int64_t* readStart, int64_t* readLength,
                                       int64_t* nextStart, int64_t* nextLength, int32_t minLength, int32_t maxLength) {
  OrvZSemaphoreXRecursiveLocker lock(&m_lock, __LINE__, kFile);
  return PlanReadLocked(offset, length, readStart, readLength, nextStart, nextLength, minLength, maxLength);
}

int32_t OrvZFileReadAnalizer::PlanReadLocked(int64_t offset, int64_t length, int64_t* readStart, int64_t* readLength,
                                             int64_t* nextStart, int64_t* nextLength, int32_t minLength,
                                             int32_t maxLength) {
  const int64_t n = m_blocks.m_lCount;
  const int64_t bs = m_lBlockSize;
  if (length < 1) length = 1;
  const int64_t a = offset;
  const int64_t f = a + length - 1;
  int64_t s = ExtendStart(a, kPlanThreshold);
  int64_t e = ExtendEnd(f, kPlanThreshold);

  // Within one block whose merged reads were never longer than this, the range stays that long.
  const int64_t k = s / bs;
  if (k == e / bs && k >= 0 && k < n - 1) {
    const int64_t most = m_blocks.m_pData[k].Max;
    if (most > 0 && most >= length) {
      s = std::max(s, a - most);
      e = std::min(e, a + most - 1);
    }
  }

  if (nextStart != nullptr) *nextStart = -1;
  if (nextLength != nullptr) *nextLength = 0;
  const int64_t span = e - s + 1;
  int64_t readEnd;
  bool followOn = true;
  if (span < minLength) {
    readEnd = e + (minLength - span);
  } else if (span <= maxLength) {
    readEnd = e;
  } else {
    s = std::min(s + (span - maxLength), a);
    if (e - s + 1 <= maxLength) {
      readEnd = e;
    } else {
      // The request itself is never cut; what lies beyond the first range is offered next.
      readEnd = std::max(f, s + maxLength - 1);
      followOn = false;
      if (readEnd < e) {
        if (nextStart != nullptr) *nextStart = readEnd + 1;
        if (nextLength != nullptr) *nextLength = Clamp(e - readEnd, minLength, maxLength);
      }
    }
  }

  if (followOn && nextStart != nullptr) {
    const int64_t sb = s / bs;
    const int64_t eb = readEnd / bs;
    if (eb >= 0 && eb < n) {
      const _BLOCK& block = m_blocks.m_pData[eb];
      const auto outside = [&](int64_t next) { return next < sb || next > eb; };
      int64_t sum = 0;
      for (const auto& slot : block.Next) {
        if (slot[0] != NEXT_FREE && outside(slot[0])) sum += slot[1];
      }
      if (sum > 0) {
        int32_t chosen = -1;
        double best = 0.0;
        for (const auto& slot : block.Next) {
          const int32_t next = slot[0];
          if (next < 0 || next >= n || !outside(next) || !IsRead(next)) continue;
          const double share = static_cast<double>(slot[1]) / static_cast<double>(sum);
          if (share >= kPlanThreshold && share > best) {
            best = share;
            chosen = next;
          }
        }
        if (chosen >= 0) {
          const _BLOCK& target = m_blocks.m_pData[chosen];
          int64_t nextRead = 0;
          int64_t nextRange = 0;
          if (PlanReadLocked(int64_t{chosen} * bs + target.Start, int64_t{target.End} - target.Start + 1, &nextRead,
                             &nextRange, nullptr, nullptr, minLength, maxLength) == 0) {
            *nextStart = nextRead;
            if (nextLength != nullptr) *nextLength = Clamp(nextRange, minLength, maxLength);
          }
        }
      }
    }
  }

  if (readStart != nullptr) *readStart = s;
  if (readLength != nullptr) *readLength = readEnd - s + 1;
  return 0;
}

int32_t OrvZFileReadAnalizer::MakeReport(OrvZStringEx2* text) {
  if (text == nullptr) return -1;
  OrvZSemaphoreXRecursiveLocker lock(&m_lock, __LINE__, kFile);
  *text = "";
  const int32_t n = m_blocks.m_lCount;
  bool anyRead = false;
  for (int32_t i = 0; i < n && !anyRead; ++i) anyRead = IsRead(i);
  if (!anyRead) return 1;
  text->AppendFormat("BlockSize=%d\n", m_lBlockSize);
  text->AppendFormat("Idx: StartPos- EndPos|  Start-  End| Bytes    Max NXT Reading Block(s).\n");
  text->AppendFormat("   :    absolute     |   relative  |\n");
  int32_t i = 0;
  while (i < n) {
    const _BLOCK& block = m_blocks.m_pData[i];
    if (!IsRead(i)) {
      text->AppendFormat("%3d:         -       |       -     |              NXT=   [   ]    [   ]    [   ]    [   ] \n",
                         i);
    } else {
      const int64_t base = int64_t{i} * m_lBlockSize;
      text->AppendFormat("%3d:0x%07x-%07x|0x%05x-%05x|%6d %6d NXT=", i, static_cast<unsigned>(base + block.Start),
                         static_cast<unsigned>(base + block.End), static_cast<unsigned>(block.Start),
                         static_cast<unsigned>(block.End), block.End - block.Start + 1, block.Max);
      for (const auto& slot : block.Next) {
        if (slot[0] == NEXT_FREE) {
          text->AppendFormat("   [   ] ");
        } else if (slot[0] == NEXT_CLOSE) {
          text->AppendFormat("CLS[%3d] ", slot[1]);
        } else if (slot[0] == i + 1) {
          text->AppendFormat("%3d(%3d) ", slot[0], slot[1]);
        } else {
          text->AppendFormat("%3d[%3d] ", slot[0], slot[1]);
        }
      }
      text->AppendFormat("\n");
    }
    int32_t j = i + 1;
    if (j < n && !IsRead(j)) {
      while (j < n && !IsRead(j)) ++j;
      text->AppendFormat("...\n");
    }
    i = j;
  }
  return 0;
}
