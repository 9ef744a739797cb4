#include "OrvBasicLibs/OrvY/win/OrvYTccbSection.h"

#include "OrvBasicLibs/OrvY/OrvYGetMilliseconds.h"
#include "OrvBasicLibs/OrvY/OrvYPerformance.h"
#include "OrvBasicLibs/OrvY/win/OrvYTccb.h"
#include "OrvBasicLibs/OrvY/win/OrvYTccbFileIO.h"
#include "platform/Clock.h"

#include <algorithm>
#include <new>

OrvYTccbSection::OrvYTccbSection(OrvZMemVirtual* memory) : OrvZTccbSection(memory) {}

OrvYTccbSection::~OrvYTccbSection() {
  delete m_pOwnedFileIO;
  m_pOwnedFileIO = nullptr;
}

OrvZTccb* OrvYTccbSection::CreateTccbObject(int32_t creatorLine, const char* creatorFile) {
  return new (std::nothrow) OrvYTccb(this, creatorLine, creatorFile);
}

OrvZTccb* OrvYTccbSection::NewTccb(int32_t bytesPerPixel, const void* pattern, int32_t patternLength, int32_t position,
                                   int32_t creatorLine, const char* creatorFile) {
  return OrvZTccbSection::NewTccb(bytesPerPixel, pattern, patternLength, position, creatorLine, creatorFile, -1);
}

OrvZTccb* OrvYTccbSection::GetTccb(int32_t index) { return OrvZTccbSection::GetTccb(index); }

OrvZTccb* OrvYTccbSection::ReadTccbFile(const char* path, uint8_t flushMode, int32_t position, int32_t creatorLine,
                                        const char* creatorFile, OrvZProgress* progress) {
  return OrvZTccbSection::ReadTccbFile(path, flushMode, position, creatorLine, creatorFile, progress);
}

int32_t OrvYTccbSection::WriteBackBlocks(int32_t count, int32_t budgetMs) {
  if (count >= 0 || budgetMs < 0) return OrvZTccbSection::WriteBackBlocks(count);
  if (budgetMs == 0) return 0;
  const int64_t limit = std::max<int64_t>(static_cast<int64_t>(budgetMs) * m_lMaxWriteBackRate / 1000, 1);
  const int64_t frequency = OrvYGetCachedPerformanceFrequency();
  LARGE_INTEGER start{};
  QueryPerformanceCounter(&start);
  int32_t counted = 0;
  while (OrvZTccbSection::WriteBackBlocks(1) == 1) {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    const int64_t elapsed = frequency > 0 ? (now.QuadPart - start.QuadPart) * 1000000 / frequency : 0;
    if (elapsed < 0 || elapsed >= static_cast<int64_t>(budgetMs) * 1000) break;
    if (++counted >= limit) break;
  }
  return counted;
}

int32_t OrvYTccbSection::PreloadBlocks(int32_t count, int32_t budgetMs) {
  if (count >= 0 || budgetMs < 0) return OrvZTccbSection::PreloadBlocks(count);
  const int32_t start = OrvYGetMilliseconds();
  int32_t sum = 0;
  for (;;) {
    const int32_t loaded = OrvZTccbSection::PreloadBlocks(1);
    if (loaded < 0) return loaded;
    if (loaded == 0) break;
    sum += loaded;
    if (OrvYGetMilliseconds() - start >= budgetMs) break;
  }
  return sum;
}
