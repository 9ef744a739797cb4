#include "OrvBasicLibs/OrvY/OrvYshShellEnumIDList.h"

#include "OrvBasicLibs/OrvY/OrvYshEnumObject.h"
#include "OrvBasicLibs/OrvY/OrvYshShellItemIDList.h"
#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "platform/File.h"
#include "platform/FileFind.h"
#include "platform/NativePath.h"
#include "platform/ShellTypes.h"

#include <memory>
#include <new>
#include <string>

OrvYshShellEnumIDList::OrvYshShellEnumIDList(OrvYshUnknown* object) : OrvYshBase(object) {}

OrvYshShellItemIDList* OrvYshShellEnumIDList::Next(const OrvYshShellItemIDList* parent) {
  if (!IsValid()) return nullptr;
  auto* state = static_cast<OrvYshEnumObject*>(m_pInterface);
  WIN32_FIND_DATAW data;
  for (;;) {
    if (!state->m_started) {
      state->m_started = true;
      const std::string pattern = state->m_folder == "/" ? "/*" : state->m_folder + "/*";
      const std::u16string wide = platform::NativeToWidePath(pattern.data(), pattern.size());
      state->m_find = FindFirstFileW(wide.c_str(), &data);
      if (state->m_find == INVALID_HANDLE_VALUE) {
        state->m_find = nullptr;
        return nullptr;
      }
    } else if (state->m_find == nullptr || FindNextFileW(state->m_find, &data) == FALSE) {
      return nullptr;
    }
    std::string name;
    if (!platform::WideToNativePath(data.cFileName, name) || name == "." || name == "..") continue;
    const bool folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if ((state->m_flags & (folder ? SHCONTF_FOLDERS : SHCONTF_NONFOLDERS)) == 0) continue;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0 && (state->m_flags & SHCONTF_INCLUDEHIDDEN) == 0) continue;
    std::unique_ptr<OrvYshShellItemIDList> item(OrvYshShellItemIDList::FromNativePath("/" + name));
    std::string check;
    if (item == nullptr || !item->GetNativePath(check)) {
      if (!state->m_reportedSkip) {
        state->m_reportedSkip = true;
        OrvZDebug::AddTraceLog("Shell listing of %s: skipped an entry whose name is not UTF-8\n",
                               state->m_folder.c_str());
      }
      continue;
    }
    if (parent == nullptr) return item.release();
    auto* absolute = new (std::nothrow) OrvYshShellItemIDList(*parent);
    if (absolute == nullptr) return nullptr;
    absolute->Append(*item);
    return absolute;
  }
}
