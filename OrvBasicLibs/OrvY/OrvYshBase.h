// Base of the wrappers of the shell's interfaces: holds one interface object (on this system a
// stand-in, OrvYshUnknown) with one reference, taken over from whoever made it. A wrapper without
// an object answers every operation with its neutral result (null, false, 0, empty text).
#pragma once

#include "OrvBasicLibs/OrvY/OrvYshUnknown.h"
#include "platform/Guid.h"

#include <cstdint>

class OrvYshBase {
 public:
  // Takes over one reference of `object` (null: none).
  explicit OrvYshBase(OrvYshUnknown* object);
  OrvYshBase(const OrvYshBase&) = delete;
  OrvYshBase& operator=(const OrvYshBase&) = delete;
  // Releases the reference once.
  virtual ~OrvYshBase();

  bool IsValid() const { return m_pInterface != nullptr; }
  // One more reference; the new count (0 without an object).
  uint32_t AddRef();
  // The registered wrapper of the object's `iid` interface, or null (no reference is left behind
  // when no wrapper is registered for it).
  OrvYshBase* QueryWrapper(const IID& iid);

  OrvYshUnknown* m_pInterface;
};
