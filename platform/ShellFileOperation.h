// The shell's copy, move and delete of lists of files and folders (SHFileOperationW).
//
// Lists are wide paths, each zero-terminated, ended by one more zero. A last component with "*" or
// "?" that names no existing entry is expanded as a pattern in its folder ("dir/*" is the folder's
// contents). Folders are copied, moved and deleted with everything in them; missing parents of a
// target are created.
//
// - FO_DELETE with FOF_ALLOWUNDO moves each item into the Trash (platform/Trash.h); without it the
//   item is removed for good.
// - FO_COPY / FO_MOVE: with FOF_MULTIDESTFILES each source goes to the target at the same position
//   (the lists must be of equal length); otherwise the one target is a folder that receives every
//   source under its own name. FOF_ALLOWUNDO has nothing to record for them.
// - Questions: the user is asked through the installed ShellOperationUi before an item is deleted
//   (unless FOF_NOCONFIRMATION) and before an existing target is replaced (unless
//   FOF_NOCONFIRMATION), and the UI may cancel before each item. Without a UI every question is
//   answered "no": nothing is deleted or replaced unasked.
// - A declined replacement skips that item; a declined delete, or a cancel, stops the operation.
//   Either sets fAnyOperationsAborted, and the call then returns 0, as the shell does for an
//   operation the user stopped.
// - The first item that fails stops the operation; the call returns its Windows error code. What
//   was done before stays done.
// - FOF_RENAMEONCOLLISION and FOF_WANTMAPPINGHANDLE are not offered (ERROR_INVALID_PARAMETER).
#pragma once

#include "platform/WinTypes.h"

inline constexpr UINT FO_MOVE = 0x0001;
inline constexpr UINT FO_COPY = 0x0002;
inline constexpr UINT FO_DELETE = 0x0003;

using FILEOP_FLAGS = WORD;
inline constexpr FILEOP_FLAGS FOF_MULTIDESTFILES = 0x0001;
inline constexpr FILEOP_FLAGS FOF_SILENT = 0x0004;
inline constexpr FILEOP_FLAGS FOF_RENAMEONCOLLISION = 0x0008;
inline constexpr FILEOP_FLAGS FOF_NOCONFIRMATION = 0x0010;
inline constexpr FILEOP_FLAGS FOF_WANTMAPPINGHANDLE = 0x0020;
inline constexpr FILEOP_FLAGS FOF_ALLOWUNDO = 0x0040;
inline constexpr FILEOP_FLAGS FOF_FILESONLY = 0x0080;
inline constexpr FILEOP_FLAGS FOF_SIMPLEPROGRESS = 0x0100;
inline constexpr FILEOP_FLAGS FOF_NOCONFIRMMKDIR = 0x0200;
inline constexpr FILEOP_FLAGS FOF_NOERRORUI = 0x0400;

struct SHFILEOPSTRUCTW {
  HWND hwnd;
  UINT wFunc;
  const WCHAR* pFrom;
  const WCHAR* pTo;
  FILEOP_FLAGS fFlags;
  BOOL fAnyOperationsAborted;
  void* hNameMappings;
  const WCHAR* lpszProgressTitle;
};

// 0 when every item was done or the user stopped (see fAnyOperationsAborted), else a Windows error.
int SHFileOperationW(SHFILEOPSTRUCTW* operation);

namespace platform {

// What the user interface answers for a running shell operation. Paths are native (UTF-8).
class ShellOperationUi {
 public:
  virtual ~ShellOperationUi() = default;
  // Asked before each item; true stops the operation there. `flags` are the operation's, so a UI
  // can stay invisible for FOF_SILENT.
  virtual bool IsCancelled(UINT function, FILEOP_FLAGS flags) = 0;
  // Whether `path` is to be deleted (into the Trash when `toTrash`).
  virtual bool ConfirmDelete(const char* path, bool toTrash) = 0;
  // Whether the existing `target` is to be replaced by `source`.
  virtual bool ConfirmReplace(const char* source, const char* target) = 0;
};

// Installs the UI (null: none) and answers the one installed before.
ShellOperationUi* SetShellOperationUi(ShellOperationUi* ui);

}  // namespace platform
