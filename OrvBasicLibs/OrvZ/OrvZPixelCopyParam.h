// The develop parameters' holder of a pixel-copy set: a shared-object container whose object is
// the set (or none). Copying the holder shares the set. Two holders are equal when both are empty,
// or when both hold a set and the sets compare equal (OrvZPixelCopyFastAccess::Compare).
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"
#include "OrvBasicLibs/OrvZ/OrvZPixelCopyFastAccess.h"

class OrvZPixelCopyParam : public OrvZObjContainer<OrvZPixelCopyMgr::OrvZPixelCopyFastAccess> {
 public:
  OrvZPixelCopyParam() = default;
  OrvZPixelCopyParam(const OrvZPixelCopyParam& other) = default;
  OrvZPixelCopyParam& operator=(const OrvZPixelCopyParam& other) = default;

  // The set held, or null. Read without taking the lock: callers serialise changes of a holder.
  const OrvZPixelCopyMgr::OrvZPixelCopyFastAccess* GetSet() const {
    return static_cast<const OrvZPixelCopyMgr::OrvZPixelCopyFastAccess*>(m_pContents.load(std::memory_order_acquire));
  }

  bool IsSameAs(const OrvZPixelCopyParam& other) const {
    const OrvZPixelCopyMgr::OrvZPixelCopyFastAccess* mine = GetSet();
    const OrvZPixelCopyMgr::OrvZPixelCopyFastAccess* theirs = other.GetSet();
    if (mine == nullptr || theirs == nullptr) return mine == theirs;
    return mine->Compare(*theirs) == 0;
  }
};
