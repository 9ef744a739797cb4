#include "OrvBasicLibs/OrvY/OrvYshPersistFile.h"

#include "OrvBasicLibs/OrvY/OrvYPathSpecA.h"
#include "OrvBasicLibs/OrvY/OrvYshLinkObject.h"
#include "OrvBasicLibs/OrvY/OrvYshShellItemIDList.h"
#include "platform/NativePath.h"

#include <new>
#include <string>

OrvYshPersistFile::OrvYshPersistFile(OrvYshUnknown* object) : OrvYshBase(object) {}

OrvYshBase* OrvYshPersistFile::CreateWrapper(OrvYshUnknown* object) { return new (std::nothrow) OrvYshPersistFile(object); }

bool OrvYshPersistFile::Load(const WCHAR* path, DWORD /*mode*/) {
  std::string native;
  if (!IsValid() || path == nullptr || !platform::WideToNativePath(path, native)) return false;
  return static_cast<OrvYshLinkObject*>(m_pInterface)->Load(native);
}

bool OrvYshPersistFile::LoadFromIDList(const OrvYPathSpecA& holder, DWORD mode) {
  const OrvYshShellItemIDList* list = holder.GetItemIDList();
  if (list == nullptr) return false;
  const CStringW path = list->GetPathW(false);
  if (path.IsEmpty()) return false;
  return Load(path.GetString(), mode);
}
