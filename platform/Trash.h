// The freedesktop.org Trash: where a delete that can be undone puts things. A trashed file or
// folder moves to $XDG_DATA_HOME/Trash/files (default ~/.local/share) under a free name, and
// info/<that name>.trashinfo records its former place and the time of deletion:
//   [Trash Info]
//   Path=/home/user/Pictures/IMG%200001.JPG
//   DeletionDate=2024-03-01T12:34:56
// The info file is created first and exclusively, so two deletions never take the same name; a
// taken name gets ".2", ".3" ... appended. Restoring is moving the file back to Path.
// Things on another file system than the Trash are not trashed (ERROR_NOT_SAME_DEVICE): they
// stay where they are rather than be copied.
#pragma once

#include <string>

namespace platform {

// The Trash folder ($XDG_DATA_HOME/Trash or $HOME/.local/share/Trash); false without either.
bool GetTrashDirectory(std::string& trash);

// Moves the file or folder at the absolute native path into the Trash; the name it got there goes
// to *trashedName when given. False with the last error set; nothing moves then.
bool MoveToTrash(const std::string& path, std::string* trashedName = nullptr);

}  // namespace platform
