#include "OrvBasicLibs/OrvY/OrvYshBase.h"

#include "OrvBasicLibs/OrvY/OrvYshWrapperRegistry.h"

OrvYshBase::OrvYshBase(OrvYshUnknown* object) : m_pInterface(object) {}

OrvYshBase::~OrvYshBase() {
  if (m_pInterface != nullptr && m_pInterface->Release() == 0) m_pInterface = nullptr;
}

uint32_t OrvYshBase::AddRef() { return m_pInterface != nullptr ? m_pInterface->AddRef() : 0; }

OrvYshBase* OrvYshBase::QueryWrapper(const IID& iid) {
  if (m_pInterface == nullptr) return nullptr;
  OrvYshUnknown* object = m_pInterface->QueryInterface(iid);
  if (object == nullptr) return nullptr;
  OrvYshBase* wrapper = OrvYshWrapperRegistry::Wrap(iid, object);
  if (wrapper == nullptr) object->Release();
  return wrapper;
}
