// The directory part of a complete path: existence by status, replacing the directory, and taking
// it from the path's item ID list.
#include "OrvBasicLibs/OrvY/OrvYPathSpecA.h"
#include "OrvBasicLibs/OrvY/OrvYshShellItemIDList.h"
#include "platform/CrtWideFile.h"

#include <memory>

bool OrvYPathSpecA::IsExistByStat() const {
  struct _stat64 status;
  return _wstat64(GetPathW(true, false).GetString(), &status) == 0;
}

uint16_t OrvYPathSpecA::SetDirectory(const OrvYPathSpecDirA& directory) {
  if (!directory.IsSet()) return STATUS_FAILED;
  EmptyCaches();
  m_dir.CopyFrom(directory);
  return STATUS_OK;
}

void OrvYPathSpecA::UpdateDirectoryFromItemIDList() const {
  EmptyCaches();
  if (m_itemIDList.Get() == nullptr) return;
  const std::unique_ptr<OrvYshShellItemIDList> parent(m_itemIDList.Get()->GetParent());
  if (parent != nullptr) m_dir.SetItemIDList(*parent, true);
}
