#include "platform/ShellFileOperation.h"

#include "platform/CopyFile.h"
#include "platform/FileError.h"
#include "platform/NativePath.h"
#include "platform/Trash.h"
#include "platform/WildcardMatch.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <vector>

namespace platform {

namespace {

std::atomic<ShellOperationUi*> g_ui{nullptr};

// The zero-separated list as native paths; false (ERROR_INVALID_NAME set) for a name that cannot
// be one.
bool ReadList(const WCHAR* list, std::vector<std::string>& paths) {
  paths.clear();
  if (list == nullptr) return true;
  for (const WCHAR* p = list; *p != 0; p += std::char_traits<WCHAR>::length(p) + 1) {
    std::string native;
    if (!WideToNativePath(p, native)) return false;
    paths.push_back(native);
  }
  return true;
}

// The entries a source stands for: itself when it exists or has no wildcard, else the matches of
// its last component in its folder ("." and ".." never).
std::vector<std::string> Expand(const std::string& source) {
  struct stat status;
  const size_t slash = source.rfind('/');
  const std::string last = slash == std::string::npos ? source : source.substr(slash + 1);
  if (lstat(source.c_str(), &status) == 0 || last.find_first_of("*?") == std::string::npos) return {source};
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : source.substr(0, slash));
  std::vector<std::string> matches;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return matches;
  while (const struct dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == ".." || !platform::WildcardMatch(last.c_str(), name.c_str())) continue;
    matches.push_back((folder == "/" ? "" : folder) + "/" + name);
  }
  closedir(dir);
  return matches;
}

// 0 or an errno value. Removes a file, a link or a whole folder.
int RemoveTree(const std::string& path) {
  struct stat status;
  if (lstat(path.c_str(), &status) != 0) return errno;
  if (!S_ISDIR(status.st_mode)) return unlink(path.c_str()) == 0 ? 0 : errno;
  DIR* dir = opendir(path.c_str());
  if (dir == nullptr) return errno;
  std::vector<std::string> children;
  while (const struct dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") children.push_back(path + "/" + name);
  }
  closedir(dir);
  for (const std::string& child : children) {
    const int error = RemoveTree(child);
    if (error != 0) return error;
  }
  return rmdir(path.c_str()) == 0 ? 0 : errno;
}

int MakeParents(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string parent = path.substr(0, slash);
    if (mkdir(parent.c_str(), 0777) != 0 && errno != EEXIST) return errno;
  }
  return 0;
}

// Copies a file, link or folder tree; 0 or a Windows error code. An existing target file is
// replaced (the caller asked before).
DWORD CopyTree(const std::string& from, const std::string& to) {
  struct stat status;
  if (lstat(from.c_str(), &status) != 0) return ErrorFromErrno(errno);
  if (S_ISLNK(status.st_mode)) {
    std::string target(static_cast<size_t>(status.st_size) + 1, '\0');
    const ssize_t n = readlink(from.c_str(), target.data(), target.size());
    if (n < 0) return ErrorFromErrno(errno);
    target.resize(static_cast<size_t>(n));
    unlink(to.c_str());
    return symlink(target.c_str(), to.c_str()) == 0 ? 0 : ErrorFromErrno(errno);
  }
  if (!S_ISDIR(status.st_mode)) return CopyFileContents(from, to, false, true) ? 0 : GetLastError();
  if (mkdir(to.c_str(), status.st_mode & 07777) != 0 && errno != EEXIST) return ErrorFromErrno(errno);
  DIR* dir = opendir(from.c_str());
  if (dir == nullptr) return ErrorFromErrno(errno);
  std::vector<std::string> names;
  while (const struct dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  for (const std::string& name : names) {
    const DWORD error = CopyTree(from + "/" + name, to + "/" + name);
    if (error != 0) return error;
  }
  return 0;
}

DWORD MoveItem(const std::string& from, const std::string& to, bool replace) {
  const int moved = replace ? rename(from.c_str(), to.c_str())
                            : renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  if (moved == 0) return 0;
  if (errno != EXDEV) return errno == EEXIST ? ERROR_ALREADY_EXISTS : ErrorFromErrno(errno);
  const DWORD copied = CopyTree(from, to);
  if (copied != 0) return copied;
  const int removed = RemoveTree(from);
  return removed == 0 ? 0 : ErrorFromErrno(removed);
}

std::string BaseName(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path.substr(path.rfind('/') + 1);
}

bool Cancelled(const SHFILEOPSTRUCTW& op) {
  ShellOperationUi* ui = g_ui.load();
  return ui != nullptr && ui->IsCancelled(op.wFunc, op.fFlags);
}

int Delete(SHFILEOPSTRUCTW& op, const std::vector<std::string>& sources) {
  const bool toTrash = (op.fFlags & FOF_ALLOWUNDO) != 0;
  for (const std::string& source : sources) {
    for (const std::string& item : Expand(source)) {
      if (Cancelled(op)) {
        op.fAnyOperationsAborted = TRUE;
        return 0;
      }
      if ((op.fFlags & FOF_NOCONFIRMATION) == 0) {
        ShellOperationUi* ui = g_ui.load();
        if (ui == nullptr || !ui->ConfirmDelete(item.c_str(), toTrash)) {
          op.fAnyOperationsAborted = TRUE;
          return 0;
        }
      }
      if (toTrash) {
        if (!MoveToTrash(item)) return static_cast<int>(GetLastError());
      } else {
        const int error = RemoveTree(item);
        if (error != 0) return static_cast<int>(ErrorFromErrno(error));
      }
    }
  }
  return 0;
}

int CopyOrMove(SHFILEOPSTRUCTW& op, const std::vector<std::string>& sources, const std::vector<std::string>& targets) {
  const bool multiple = (op.fFlags & FOF_MULTIDESTFILES) != 0;
  if (targets.empty() || (multiple && targets.size() != sources.size()) || (!multiple && targets.size() != 1)) {
    return static_cast<int>(ERROR_INVALID_PARAMETER);
  }
  for (size_t i = 0; i < sources.size(); ++i) {
    const std::vector<std::string> items = Expand(sources[i]);
    for (const std::string& item : items) {
      if (Cancelled(op)) {
        op.fAnyOperationsAborted = TRUE;
        return 0;
      }
      // A pattern or a folder target receives the items under their own names.
      const bool intoFolder = !multiple || items.size() != 1 || item != sources[i];
      const std::string& base = multiple ? targets[i] : targets[0];
      const std::string target = intoFolder ? base + "/" + BaseName(item) : base;
      struct stat status;
      if (lstat(item.c_str(), &status) != 0) return static_cast<int>(ErrorFromErrno(errno));
      const bool exists = lstat(target.c_str(), &status) == 0;
      if (exists && (op.fFlags & FOF_NOCONFIRMATION) == 0) {
        ShellOperationUi* ui = g_ui.load();
        if (ui == nullptr || !ui->ConfirmReplace(item.c_str(), target.c_str())) {
          op.fAnyOperationsAborted = TRUE;
          continue;
        }
      }
      const int parents = MakeParents(target);
      if (parents != 0) return static_cast<int>(ErrorFromErrno(parents));
      const DWORD error = op.wFunc == FO_COPY ? CopyTree(item, target) : MoveItem(item, target, exists);
      if (error != 0) return static_cast<int>(error);
    }
  }
  return 0;
}

}  // namespace

ShellOperationUi* SetShellOperationUi(ShellOperationUi* ui) { return g_ui.exchange(ui); }

}  // namespace platform

int SHFileOperationW(SHFILEOPSTRUCTW* operation) {
  if (operation == nullptr) return static_cast<int>(ERROR_INVALID_PARAMETER);
  SHFILEOPSTRUCTW& op = *operation;
  if ((op.fFlags & (FOF_RENAMEONCOLLISION | FOF_WANTMAPPINGHANDLE)) != 0) {
    return static_cast<int>(ERROR_INVALID_PARAMETER);
  }
  std::vector<std::string> sources;
  std::vector<std::string> targets;
  if (!platform::ReadList(op.pFrom, sources) || !platform::ReadList(op.pTo, targets)) {
    return static_cast<int>(ERROR_INVALID_NAME);
  }
  if (sources.empty()) return static_cast<int>(ERROR_INVALID_PARAMETER);
  op.fAnyOperationsAborted = FALSE;
  switch (op.wFunc) {
    case FO_DELETE:
      return platform::Delete(op, sources);
    case FO_COPY:
    case FO_MOVE:
      return platform::CopyOrMove(op, sources, targets);
    default:
      return static_cast<int>(ERROR_INVALID_PARAMETER);
  }
}
