// A section of this system's image manager: it owns the paging-file object the manager made for it
// and paces idle-time write-back and preload by a time budget, so that the program stays
// responsive while it writes dirty blocks ahead of need or pulls paged-out blocks back in.
//
// The write-back budget assumes at most 500 blocks per second, so a short budget never starts more
// writes than fit into it.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbSection.h"

#include <cstdint>

class OrvYTccbFileIO;

class OrvYTccbSection : public OrvZObjContents, public OrvZTccbSection {
 public:
  explicit OrvYTccbSection(OrvZMemVirtual* memory);
  // Deletes the owned paging-file object.
  ~OrvYTccbSection() override;

  OrvZTccb* CreateTccbObject(int32_t creatorLine, const char* creatorFile) override;

  OrvZTccb* NewTccb(int32_t bytesPerPixel, const void* pattern, int32_t patternLength, int32_t position,
                    int32_t creatorLine, const char* creatorFile);
  OrvZTccb* GetTccb(int32_t index);
  // The image record of a tiled-image file (OrvZTccbSection::ReadTccbFile).
  OrvZTccb* ReadTccbFile(const char* path, uint8_t flushMode, int32_t position, int32_t creatorLine,
                         const char* creatorFile, OrvZProgress* progress);

  // A count of 0 or more, or a negative budget: that many blocks (all for a negative count).
  // Otherwise blocks one by one until `budgetMs` has passed or the rate limit is reached; the
  // number written within the budget.
  int32_t WriteBackBlocks(int32_t count, int32_t budgetMs);
  // Likewise for preloading; a budget of 0 still preloads one block. The number read, or the
  // negative result of the last attempt.
  int32_t PreloadBlocks(int32_t count, int32_t budgetMs);

  OrvYTccbFileIO* m_pOwnedFileIO = nullptr;
  int32_t m_lMaxWriteBackRate = 500;
};
