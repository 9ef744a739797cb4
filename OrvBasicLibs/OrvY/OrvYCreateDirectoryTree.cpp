#include "OrvBasicLibs/OrvY/OrvYCreateDirectoryTree.h"

#include "platform/Directory.h"
#include "platform/FileError.h"
#include "platform/ShellPath.h"

#include <string>

bool OrvYCreateDirectoryTree(const WCHAR* path) {
  if (path == nullptr || path[0] == 0) return false;
  if (PathIsRootW(path) != FALSE || PathIsDirectoryW(path) != FALSE) return true;
  std::u16string parent(path);
  if (PathRemoveFileSpecW(parent.data()) == FALSE) return false;
  parent.resize(std::char_traits<WCHAR>::length(parent.c_str()));
  if (parent.empty() || parent == path) return false;
  if (!OrvYCreateDirectoryTree(parent.c_str())) return false;
  if (CreateDirectoryW(path, nullptr) != FALSE) return true;
  // Made by somebody else since the test above: what matters is that it is a directory now.
  return GetLastError() == ERROR_ALREADY_EXISTS && PathIsDirectoryW(path) != FALSE;
}
