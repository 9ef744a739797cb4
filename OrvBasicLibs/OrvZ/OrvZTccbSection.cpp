#include "OrvBasicLibs/OrvZ/OrvZTccbSection.h"

#include "OrvBasicLibs/OrvZ/OrvZMemVirtual.h"
#include "OrvBasicLibs/OrvZ/OrvZMemVirtualFileIO.h"
#include "OrvBasicLibs/OrvZ/OrvZMemVirtualManager.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXRecursiveLocker.h"
#include "OrvBasicLibs/OrvZ/OrvZTccb.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

constexpr const char* kFile = "OrvBasicLibs/OrvZ/OrvZTccbSection.cpp";

int32_t FloorDiv(int32_t value, int32_t divisor) {
  const int32_t q = value / divisor;
  return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? q - 1 : q;
}

OrvZTccb* AsImage(OrvZListElement* element) { return static_cast<OrvZTccb*>(element); }

struct Candidate {
  int32_t column;
  int32_t row;
  int32_t handle;
};

}  // namespace

#define ORVZ_SECTION_LOCK OrvZSemaphoreXRecursiveLocker sectionLocker(&m_lock, __LINE__, kFile)

OrvZTccbSection::OrvZTccbSection(OrvZMemVirtual* memory) : m_pMemory(memory) {}

OrvZTccbSection::~OrvZTccbSection() {
  if (m_bHasFile) Close();
  m_pMemory = nullptr;
}

OrvZTccb* OrvZTccbSection::CreateTccbObject(int32_t creatorLine, const char* creatorFile) {
  return new (std::nothrow) OrvZTccb(this, creatorLine, creatorFile);
}

int32_t OrvZTccbSection::GetTccbCount() {
  ORVZ_SECTION_LOCK;
  return m_images.GetCount();
}

OrvZTccb* OrvZTccbSection::GetTccb(int32_t index) {
  ORVZ_SECTION_LOCK;
  const int32_t count = m_images.GetCount();
  if (index < 0) index = count - 1;
  if (index < 0 || index >= count) return nullptr;
  return AsImage(m_images.GetAt(index));
}

bool OrvZTccbSection::Insert(OrvZTccb* image, int32_t position) {
  if (position < 0) {
    m_images.AddTail(image);
    return true;
  }
  return m_images.InsertAt(image, position) == 0;
}

void OrvZTccbSection::Destroy(OrvZTccb* image, bool force) {
  if (!force && image->m_lHandles > 0) {
    image->m_bDeletePending = true;
    return;
  }
  delete image;
}

OrvZTccb* OrvZTccbSection::NewTccb(int32_t bytesPerPixel, const void* pattern, int32_t patternLength, int32_t position,
                                   int32_t creatorLine, const char* creatorFile, int32_t fillHandle) {
  ORVZ_SECTION_LOCK;
  if (position >= 0 && position > m_images.GetCount()) return nullptr;
  OrvZTccb* image = CreateTccbObject(creatorLine, creatorFile);
  if (image == nullptr) return nullptr;
  if (image->Create(bytesPerPixel, pattern, patternLength, fillHandle) != 0 || !Insert(image, position)) {
    delete image;
    return nullptr;
  }
  return image;
}

int16_t OrvZTccbSection::DeleteTccb(OrvZTccb* image) {
  ORVZ_SECTION_LOCK;
  if (m_pMemory != nullptr) m_lPeakBlocks = std::max(m_lPeakBlocks, m_pMemory->GetInUseCount());
  if (image == nullptr || m_images.RemoveMember(image) == nullptr) {
    return ORVZ_TCCB_NOT_IN_SECTION;
  }
  Destroy(image, false);
  if (m_bMaintainAfterDelete && m_pMemory != nullptr) m_pMemory->MaintenanceVMFile();
  return 0;
}

int16_t OrvZTccbSection::Close() {
  ORVZ_SECTION_LOCK;
  const int32_t count = m_images.GetCount();
  for (int32_t i = 0; i < count; ++i) {
    OrvZListElement* head = m_images.RemoveHead();
    if (head == nullptr) break;
    Destroy(AsImage(head), true);
  }
  if (m_bHasFile) {
    OrvZMemVirtualFileIO io;
    io.Delete(m_tcsPath.c_str());
  }
  m_bHasFile = false;
  return 0;
}

void OrvZTccbSection::SetCallbacks(DecodeCallback decode, EncodeCallback encode) {
  ORVZ_SECTION_LOCK;
  m_pDecode = decode;
  m_pEncode = encode;
}

bool OrvZTccbSection::CallTccbCallbacks() {
  ORVZ_SECTION_LOCK;
  const int32_t count = m_images.GetCount();
  int64_t last = -1;
  for (;;) {
    OrvZTccb* next = nullptr;
    for (int32_t i = 0; i < count; ++i) {
      OrvZTccb* image = AsImage(m_images.GetAt(i));
      if (image == nullptr) break;
      const int64_t id = static_cast<uint32_t>(image->GetId());
      if (id >= last + 1 && (next == nullptr || id < static_cast<uint32_t>(next->GetId()))) next = image;
    }
    if (next == nullptr) return true;
    last = static_cast<uint32_t>(next->GetId());
    if (next->m_pCallback != nullptr && next->m_pCallback(next->m_pCallbackValue, next) == 0) return false;
  }
}

OrvZTccb* OrvZTccbSection::DupTccb(OrvZTccb* source, int32_t position, int32_t creatorLine, const char* creatorFile) {
  ORVZ_SECTION_LOCK;
  if (position >= 0 && position > m_images.GetCount()) return nullptr;
  if (source == nullptr) source = GetTccb(-1);
  if (source == nullptr) return nullptr;
  const bool own = creatorLine > 0 && creatorFile != nullptr;
  OrvZTccb* image =
      CreateTccbObject(own ? creatorLine : source->GetCreatorLine(), own ? creatorFile : source->GetCreatorFile());
  if (image == nullptr) return nullptr;
  if (image->Dup(source) != 0 || !Insert(image, position)) {
    delete image;
    return nullptr;
  }
  return image;
}

OrvZTccb* OrvZTccbSection::DupTccbRect(const _ORVZRECT& rect, OrvZTccb* source, bool clearMargins, int32_t position,
                                       int32_t creatorLine, const char* creatorFile) {
  ORVZ_SECTION_LOCK;
  if (position >= 0 && position > m_images.GetCount()) return nullptr;
  if (source == nullptr) source = GetTccb(-1);
  if (source == nullptr) return nullptr;
  const bool own = creatorLine > 0 && creatorFile != nullptr;
  OrvZTccb* image =
      CreateTccbObject(own ? creatorLine : source->GetCreatorLine(), own ? creatorFile : source->GetCreatorFile());
  if (image == nullptr) return nullptr;
  if (image->Dup(source, rect, clearMargins) != 0 || !Insert(image, position)) {
    delete image;
    return nullptr;
  }
  return image;
}

int16_t OrvZTccbSection::Optimize(OrvZTccb* first, OrvZTccb* second, const _ORVZRECT* rect, bool collect,
                                  bool includePagedOut, const _ORVZRECT* placement, OrvZMemVirtualRemap* remap) {
  ORVZ_SECTION_LOCK;
  if (first == nullptr || m_pMemory == nullptr) return ORVZ_TCCB_FAILED;
  OrvZMemVirtual* memory = m_pMemory;
  _ORVZRECT area{};
  if (rect != nullptr) {
    area = *rect;
  } else {
    first->GetValidRect(&area);
  }
  std::vector<Candidate> candidates;
  auto candidate = [&](int32_t column, int32_t row, int32_t handle) {
    if (!includePagedOut && memory->IsPagedOut(handle)) return;
    candidates.push_back({column, row, handle});
  };
  try {
    if (second != nullptr) {
      int32_t bColumn0 = 0;
      int32_t bRow0 = 0;
      if (placement != nullptr) {
        const int32_t dx = placement->left - area.left;
        const int32_t dy = placement->top - area.top;
        _ORVZRECT inB{std::max(area.left + dx, placement->left), std::max(area.top + dy, placement->top),
                      std::min(area.right + dx, placement->right), std::min(area.bottom + dy, placement->bottom)};
        if (OrvZRectIsEmpty(inB)) return 0;
        area = {inB.left - dx, inB.top - dy, inB.right - dx, inB.bottom - dy};
        bColumn0 = FloorDiv(placement->left, second->GetBlockWidth());
        bRow0 = FloorDiv(placement->top, second->GetBlockHeight());
      }
      const _ORVZRECT range = first->GetBlockRange(area);
      if (placement == nullptr) {
        bColumn0 = range.left;
        bRow0 = range.top;
      }
      for (int32_t r = range.top; r < range.bottom && !OrvZRectIsEmpty(area); ++r) {
        for (int32_t c = range.left; c < range.right; ++c) {
          const int32_t bc = bColumn0 + (c - range.left);
          const int32_t br = bRow0 + (r - range.top);
          const int32_t ha = first->GetTableEntry(c, r);
          const int32_t hb = second->GetTableEntry(bc, br);
          if (ha < 0 || hb < 0 || ha == hb) continue;
          const int32_t survivor = memory->MergeBlocks(ha, hb, includePagedOut, remap);
          if (survivor >= 0) {
            first->SetBlockIndex(c, r, survivor);
            second->SetBlockIndex(bc, br, survivor);
          } else if (collect) {
            candidate(c, r, ha);
          }
        }
      }
      const int32_t fa = first->m_lFillHandle;
      const int32_t fb = second->m_lFillHandle;
      if (fa >= 0 && fb >= 0 && fa != fb) {
        const int32_t survivor = memory->MergeBlocks(fa, fb, includePagedOut, remap);
        if (survivor >= 0) {
          first->m_lFillHandle = survivor;
          second->m_lFillHandle = survivor;
        }
      }
      if (!collect) return 0;
    } else if (!OrvZRectIsEmpty(area)) {
      const _ORVZRECT range = first->GetBlockRange(area);
      for (int32_t r = range.top; r < range.bottom; ++r) {
        for (int32_t c = range.left; c < range.right; ++c) {
          const int32_t handle = first->GetTableEntry(c, r);
          if (handle >= 0) candidate(c, r, handle);
        }
      }
    }
  } catch (const std::bad_alloc&) {
    return ORVZ_VM_NO_MEMORY;
  }

  // Offers candidates i and j to the merge; both take the survivor.
  auto merge = [&](Candidate& a, Candidate& b) {
    const int32_t survivor = memory->MergeBlocks(a.handle, b.handle, includePagedOut, remap);
    if (survivor < 0) return false;
    a.handle = survivor;
    b.handle = survivor;
    first->SetBlockIndex(a.column, a.row, survivor);
    first->SetBlockIndex(b.column, b.row, survivor);
    return true;
  };
  if (candidates.size() < 30) {
    for (size_t i = 0; i < candidates.size(); ++i) {
      for (size_t j = i + 1; j < candidates.size(); ++j) {
        if (candidates[i].handle != candidates[j].handle) merge(candidates[i], candidates[j]);
      }
    }
    return 0;
  }
  std::vector<std::vector<Candidate*>> lists;
  try {
    lists.resize(2048);
    for (Candidate& c : candidates) {
      const uint32_t h = static_cast<uint32_t>(memory->GetCheckSum(c.handle, true, includePagedOut));
      lists[(h ^ (h >> 16)) & 2047].push_back(&c);
    }
  } catch (const std::bad_alloc&) {
    return ORVZ_VM_NO_MEMORY;
  }
  for (std::vector<Candidate*>& list : lists) {
    if (list.size() < 2) continue;
    std::stable_sort(list.begin(), list.end(),
                     [](const Candidate* a, const Candidate* b) { return a->handle < b->handle; });
    for (size_t j = 0; j < list.size();) {
      bool mergedAny = false;
      for (size_t k = j + 1; k < list.size();) {
        if (list[k]->handle == list[j]->handle) {
          ++k;
          continue;
        }
        const int32_t tried = list[k]->handle;
        if (merge(*list[j], *list[k])) {
          mergedAny = true;
          ++k;
        } else {
          ++k;
          while (k < list.size() && list[k]->handle == tried) ++k;
        }
      }
      const int32_t handle = list[j]->handle;
      ++j;
      if (!mergedAny) {
        while (j < list.size() && list[j]->handle == handle) ++j;
      }
    }
  }
  return 0;
}

int16_t OrvZTccbSection::ReserveBlocks(int32_t blocks) {
  ORVZ_SECTION_LOCK;
  if (m_pMemory == nullptr) return 0;
  OrvZMemVirtualManager* manager = m_pMemory->GetManager();
  const int32_t available = std::max(manager->m_lMaxBlockCount, manager->GetBlockCount());
  if (available - m_pMemory->GetDirtyCount() < blocks) manager->m_bPreferClean = 1;
  return 0;
}

int32_t OrvZTccbSection::WriteBackBlocks(int32_t count) {
  ORVZ_SECTION_LOCK;
  return m_pMemory != nullptr ? m_pMemory->WriteBackBlocks(count) : 0;
}

int32_t OrvZTccbSection::PreloadBlocks(int32_t count) {
  ORVZ_SECTION_LOCK;
  return m_pMemory != nullptr ? m_pMemory->PreloadBlocks(count) : 0;
}

int16_t OrvZTccbSection::MaintenanceVMFile() {
  ORVZ_SECTION_LOCK;
  return m_pMemory != nullptr ? m_pMemory->MaintenanceVMFile() : ORVZ_TCCB_FAILED;
}

bool OrvZTccbSection::HasVirtualMemory() {
  ORVZ_SECTION_LOCK;
  return m_pMemory != nullptr;
}

void* OrvZTccbSection::LockBlockRead(int32_t handle) {
  ORVZ_SECTION_LOCK;
  return m_pMemory != nullptr ? m_pMemory->LockRead(handle) : nullptr;
}

void* OrvZTccbSection::LockBlockWrite(int32_t handle, bool noCopy) {
  ORVZ_SECTION_LOCK;
  return m_pMemory != nullptr ? m_pMemory->LockWrite(handle, noCopy) : nullptr;
}

int16_t OrvZTccbSection::ReleaseBlockWrite(int32_t* handle, void* data, bool modified) {
  ORVZ_SECTION_LOCK;
  return m_pMemory != nullptr ? m_pMemory->UnlockWrite(handle, data, modified) : ORVZ_VM_BAD_HANDLE;
}

int16_t OrvZTccbSection::ReleaseBlock(int32_t handle) {
  ORVZ_SECTION_LOCK;
  return m_pMemory != nullptr ? m_pMemory->UnlockRead(handle) : ORVZ_VM_BAD_HANDLE;
}

int32_t OrvZTccbSection::AddBlockRef(int32_t handle) {
  ORVZ_SECTION_LOCK;
  return m_pMemory != nullptr ? m_pMemory->AddRef(handle) : ORVZ_VM_BAD_HANDLE;
}

int16_t OrvZTccbSection::FreeBlock(int32_t handle) {
  ORVZ_SECTION_LOCK;
  return m_pMemory != nullptr ? m_pMemory->Free(handle, true) : ORVZ_VM_BAD_HANDLE;
}

int32_t OrvZTccbSection::GetBlockSize() {
  ORVZ_SECTION_LOCK;
  return m_pMemory != nullptr ? m_pMemory->GetBlockSize() : 0;
}
