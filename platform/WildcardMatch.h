// Matching of file names against the wildcard patterns that file searches and shell operations
// take: "?" stands for one byte, "*" for any run of bytes, and "*" or "*.*" alone for every name
// (also names without a dot). Bytes compare exactly: names on this system are case-sensitive.
#pragma once

namespace platform {

bool WildcardMatch(const char* pattern, const char* name);

}  // namespace platform
