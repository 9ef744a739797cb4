#include "OrvBasicLibs/OrvZ/OrvZStorageCacheBlock.h"

#include "OrvBasicLibs/OrvZ/OrvZStorageCacheBlockElement.h"

#include <algorithm>
#include <cstring>
#include <new>

OrvZStorageCacheBlock::OrvZStorageCacheBlock(OrvZStorage* source, int32_t blockSize, int32_t maxBlocks)
    : OrvZStorageFilter(source), m_lBlockSize(blockSize), m_lMaxBlocks(maxBlocks) {
  m_blocks.m_bDeleteOnDestroy = true;
}

OrvZStorageCacheBlock::~OrvZStorageCacheBlock() { OrvZStorageCacheBlock::Clear(); }

int32_t OrvZStorageCacheBlock::GetKind() { return KIND_CACHE_BLOCK; }

int32_t OrvZStorageCacheBlock::Clear() {
  m_blocks.RemoveAll();
  m_scratch.Alloc(0, true);
  return STATUS_OK;
}

bool OrvZStorageCacheBlock::GetCacheOnWrite() { return m_bCacheOnWrite; }
void OrvZStorageCacheBlock::SetCacheOnWrite(bool on) { m_bCacheOnWrite = on; }
bool OrvZStorageCacheBlock::GetPromoteOnWrite() { return m_bPromoteOnWrite; }
void OrvZStorageCacheBlock::SetPromoteOnWrite(bool on) { m_bPromoteOnWrite = on; }

OrvZStorageCacheBlockElement* OrvZStorageCacheBlock::Find(int64_t index) {
  for (OrvZListElement* at = m_blocks.GetHead(); at != nullptr && at != &m_blocks.m_sentinel; at = at->m_pNext) {
    OrvZStorageCacheBlockElement* element = static_cast<OrvZStorageCacheBlockElement*>(at);
    if (element->m_lIndex == index) return element;
  }
  return nullptr;
}

void OrvZStorageCacheBlock::MoveToFront(OrvZStorageCacheBlockElement* element) {
  if (m_blocks.GetHead() == element) return;
  m_blocks.Remove(element);
  m_blocks.AddHead(element);
}

void OrvZStorageCacheBlock::Drop(OrvZStorageCacheBlockElement* element) {
  m_blocks.Remove(element);
  delete element;
}

void OrvZStorageCacheBlock::Cache(int64_t index, const uint8_t* bytes, int32_t count) {
  if (m_lMaxBlocks < 1 || count < 1) return;
  OrvZStorageCacheBlockElement* element = new (std::nothrow) OrvZStorageCacheBlockElement;
  if (element == nullptr) return;
  if (element->m_bytes.Create(count) == nullptr) {
    delete element;
    return;
  }
  std::memcpy(element->m_bytes.m_pData, bytes, static_cast<size_t>(count));
  element->m_lIndex = static_cast<int32_t>(index);
  while (m_blocks.GetCount() >= m_lMaxBlocks) Drop(static_cast<OrvZStorageCacheBlockElement*>(m_blocks.GetTail()));
  m_blocks.AddHead(element);
}

int32_t OrvZStorageCacheBlock::Read(void* buffer, int32_t* length) {
  const int32_t n = *length;
  if (n < 1 || m_lBlockSize < 1) return OrvZStorageFilter::Read(buffer, length);
  if (m_pSource == nullptr) return ERR_NO_SOURCE;
  uint8_t* out = static_cast<uint8_t*>(buffer);
  const int64_t s = m_lBlockSize;
  const int64_t c = m_lFilterPosition;
  const int64_t first = c / s;
  const int64_t last = (c + n - 1) / s;
  int64_t d = 0;
  for (int64_t i = first; i <= last; ++i) {
    const int64_t f = i == first ? c - i * s : 0;
    const int64_t e = i == last ? c + n - i * s : s;
    const int64_t g = e - f;

    OrvZStorageCacheBlockElement* cached = Find(i);
    if (cached != nullptr) {
      if (cached->m_bytes.m_lCount >= e) {
        std::memcpy(out + d, cached->m_bytes.m_pData + f, static_cast<size_t>(g));
        MoveToFront(cached);
        d += g;
        continue;
      }
      Drop(cached);  // shorter than needed: the source may have grown since
    }

    if (f > 0 || e < s) {
      // Needed in part: the whole block goes through the scratch block, and is cached from there.
      if (m_scratch.m_pData == nullptr) m_scratch.Create(m_lBlockSize);
      if (m_scratch.m_pData != nullptr) {
        if (OrvZStorageFilter::Seek(static_cast<int32_t>(c + d - f), ORIGIN_START) != STATUS_OK) break;
        int32_t o = m_lBlockSize;
        const int32_t status = OrvZStorageFilter::Read(m_scratch.m_pData, &o);
        if (status != STATUS_OK && status != ERR_END_OF_DATA) break;
        o = std::clamp(o, 0, m_lBlockSize);
        if (o > 0) Cache(i, m_scratch.m_pData, o);
        if (o == s) {
          std::memcpy(out + d, m_scratch.m_pData + f, static_cast<size_t>(g));
          d += g;
          continue;
        }
        if (f >= o) break;
        if (o < e) {
          std::memcpy(out + d, m_scratch.m_pData + f, static_cast<size_t>(o - f));
          d += o - f;
          break;
        }
        std::memcpy(out + d, m_scratch.m_pData + f, static_cast<size_t>(g));
        d += g;
        continue;
      }
      // No scratch block: only the bytes needed, straight into the caller's buffer.
      if (OrvZStorageFilter::Seek(static_cast<int32_t>(c + d), ORIGIN_START) != STATUS_OK) break;
      int32_t got = static_cast<int32_t>(g);
      if (OrvZStorageFilter::Read(out + d, &got) != STATUS_OK) break;
      d += std::clamp<int64_t>(got, 0, g);
      if (got < g) break;
      continue;
    }

    // Needed whole: read straight into the caller's buffer and cached from there.
    if (OrvZStorageFilter::Seek(static_cast<int32_t>(c + d), ORIGIN_START) != STATUS_OK) break;
    int32_t got = m_lBlockSize;
    const int32_t status = OrvZStorageFilter::Read(out + d, &got);
    if (status != STATUS_OK && status != ERR_END_OF_DATA) break;
    got = std::clamp(got, 0, m_lBlockSize);
    if (got > 0) Cache(i, out + d, got);
    d += got;
    if (got < s) break;
  }
  *length = static_cast<int32_t>(d);
  OrvZStorageFilter::Seek(static_cast<int32_t>(c + d), ORIGIN_START);
  return d > 0 ? STATUS_OK : STATUS_FAILED;
}

int32_t OrvZStorageCacheBlock::Write(const void* data, int32_t* length) {
  if (m_lBlockSize < 1) return OrvZStorageFilter::Write(data, length);
  const int64_t c = m_lFilterPosition;
  const int32_t status = OrvZStorageFilter::Write(data, length);
  const int64_t m = status == ERR_NO_SOURCE ? 0 : *length;
  if (m > 0) {
    // Every byte the source took is brought into the cached blocks, whatever the status said.
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    const int64_t s = m_lBlockSize;
    const int64_t first = c / s;
    const int64_t last = (c + m - 1) / s;
    int64_t done = 0;
    for (int64_t i = first; i <= last; ++i) {
      const int64_t f = i == first ? c - i * s : 0;
      const int64_t e = i == last ? c + m - i * s : s;
      const int64_t g = e - f;
      OrvZStorageCacheBlockElement* cached = Find(i);
      if (cached != nullptr) {
        if (cached->m_bytes.m_lCount >= e) {
          std::memcpy(cached->m_bytes.m_pData + f, bytes + done, static_cast<size_t>(g));
          if (m_bPromoteOnWrite) MoveToFront(cached);
        } else {
          Drop(cached);
        }
      } else if (f == 0 && e == s && m_bCacheOnWrite) {
        Cache(i, bytes + done, m_lBlockSize);
      }
      done += g;
    }
  }
  return status;
}
