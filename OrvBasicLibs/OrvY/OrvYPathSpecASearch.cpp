// The companion files of a complete path: the entries of its directory that share its base name.
#include "OrvBasicLibs/OrvY/OrvYPathSpecA.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecUtil.h"
#include "platform/CFileFind.h"

#include <string>

int16_t OrvYPathSpecA::SearchSameNameFiles(OrvZListTemplate<OrvYPathSpecA>& out, bool sameLength,
                                           bool withKind) const {
  OrvYPathSpecFile file;
  GetFile(file);
  OrvZString reference = file.GetBaseName();
  if (withKind) reference += file.m_kind.GetText().GetString();
  const int32_t length = reference.GetLength();
  OrvYPathSpecDirA directory;
  GetDirectory(directory);
  std::u16string folder(directory.GetPathW(true, false).GetString());
  if (folder.empty() || folder.back() != u'/') folder += u'/';
  CStringW name;
  if (!OrvYPathSpecUtil::ToWide(reference.GetString(), file.GetCodePage(), name)) return -1;
  const std::u16string pattern = folder + name.GetString() + u".*";
  CFileFind find;
  BOOL more = find.FindFile(pattern.c_str());
  if (more == FALSE) return -1;
  while (more != FALSE) {
    more = find.FindNextFile();
    const std::u16string found = folder + find.GetFileName().GetString();
    OrvYPathSpecA entry;
    if (entry.SetPathW(CStringW(found.data(), static_cast<int>(found.size()))) != STATUS_OK) continue;
    if (sameLength && entry.m_file.GetBaseName().GetLength() != length) continue;
    out.AddTail(entry);
  }
  return 0;
}
