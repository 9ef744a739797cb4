// Symbolic links, which stand for the shell's link files on this system.
#pragma once

#include <string>

namespace platform {

// The target text of the symbolic link at the native path, as stored in the link (possibly
// relative to the link's folder); false when the path is no symbolic link or cannot be read.
bool ReadSymbolicLink(const std::string& path, std::string& target);

}  // namespace platform
