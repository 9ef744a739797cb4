#include "OrvBasicLibs/OrvY/OrvYshShellLink.h"

#include "OrvBasicLibs/OrvY/OrvYshLinkObject.h"
#include "OrvBasicLibs/OrvY/OrvYshPersistFile.h"
#include "OrvBasicLibs/OrvY/OrvYshShellItemIDList.h"
#include "OrvBasicLibs/OrvY/OrvYshWrapperRegistry.h"
#include "platform/FileAttributes.h"
#include "platform/NativePath.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

OrvYshLinkObject* NewLinkObject() { return new (std::nothrow) OrvYshLinkObject(); }

}  // namespace

OrvYshShellLink::OrvYshShellLink() : OrvYshBase(NewLinkObject()) {}

OrvYshShellLink::OrvYshShellLink(OrvYshUnknown* object) : OrvYshBase(object) {}

OrvYshBase* OrvYshShellLink::CreateWrapper(OrvYshUnknown* object) { return new (std::nothrow) OrvYshShellLink(object); }

void OrvYshShellLink::RegisterWrapper() { OrvYshWrapperRegistry::RegisterStandardWrappers(); }

OrvYshShellItemIDList* OrvYshShellLink::GetIDList() {
  if (!IsValid()) return nullptr;
  auto* link = static_cast<OrvYshLinkObject*>(m_pInterface);
  return link->m_loaded ? OrvYshShellItemIDList::FromNativePath(link->m_target) : nullptr;
}

CStringW OrvYshShellLink::GetPath() {
  if (!IsValid()) return CStringW();
  auto* link = static_cast<OrvYshLinkObject*>(m_pInterface);
  if (!link->m_loaded) return CStringW();
  const std::u16string wide = platform::NativeToWidePath(link->m_target.data(), link->m_target.size());
  return CStringW(wide.data(), static_cast<int>(wide.size()));
}

bool OrvYshShellLink::GetPathToBuffer(WCHAR* buffer, int32_t capacity) {
  if (buffer == nullptr || capacity < 1) return false;
  buffer[0] = 0;
  const CStringW path = GetPath();
  if (path.IsEmpty() || path.GetLength() + 1 > capacity) return false;
  std::memcpy(buffer, path.GetString(), (static_cast<size_t>(path.GetLength()) + 1) * sizeof(WCHAR));
  return true;
}

bool OrvYshShellLink::Load(const WCHAR* path, DWORD mode) {
  RegisterWrapper();
  std::unique_ptr<OrvYshBase> persist(QueryWrapper(IID_IPersistFile));
  auto* file = dynamic_cast<OrvYshPersistFile*>(persist.get());
  return file != nullptr && file->Load(path, mode);
}

bool OrvYshShellLink::LoadFromIDList(const OrvYPathSpecA& holder, DWORD mode) {
  RegisterWrapper();
  std::unique_ptr<OrvYshBase> persist(QueryWrapper(IID_IPersistFile));
  auto* file = dynamic_cast<OrvYshPersistFile*>(persist.get());
  return file != nullptr && file->LoadFromIDList(holder, mode);
}

bool OrvYshShellLink::Resolve(uint32_t /*timeout*/, DWORD /*flags*/, HWND /*owner*/) {
  if (!IsValid()) return false;
  auto* link = static_cast<OrvYshLinkObject*>(m_pInterface);
  if (!link->m_loaded) return false;
  const std::u16string wide = platform::NativeToWidePath(link->m_target.data(), link->m_target.size());
  return GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES;
}
