#include "OrvBasicLibs/OrvY/OrvYshUnknown.h"

OrvYshUnknown::~OrvYshUnknown() = default;

uint32_t OrvYshUnknown::AddRef() { return m_refs.fetch_add(1) + 1; }

uint32_t OrvYshUnknown::Release() {
  const uint32_t count = m_refs.fetch_sub(1) - 1;
  if (count == 0) delete this;
  return count;
}

OrvYshUnknown* OrvYshUnknown::QueryInterface(const IID& iid) {
  if (!IsEqualGUID(iid, IID_IUnknown) && !Supports(iid)) return nullptr;
  AddRef();
  return this;
}
