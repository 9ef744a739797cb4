#include "platform/LogicalDrives.h"

#include "platform/FileError.h"
#include "platform/NativePath.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Mount {
  std::string device;
  std::string root;  // with a trailing "/"
  std::string type;
};

// Undoes the octal escapes of the mounts file ("\040" for a blank).
std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '7') {
      out += static_cast<char>(((text[i + 1] - '0') << 6) | ((text[i + 2] - '0') << 3) | (text[i + 3] - '0'));
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

bool IsNetwork(const std::string& type) {
  static const char* const kTypes[] = {"nfs",   "nfs4", "cifs", "smb3",       "smbfs",
                                       "ncpfs", "afs",  "9p",   "fuse.sshfs", "sshfs"};
  for (const char* t : kTypes) {
    if (type == t) return true;
  }
  return false;
}

bool IsDataFileSystem(const Mount& mount) {
  if (mount.root == "/") return true;
  if (IsNetwork(mount.type) || mount.type == "iso9660" || mount.type == "udf") return true;
  return mount.device.rfind("/dev/", 0) == 0;
}

std::vector<Mount> ReadMounts() {
  std::vector<Mount> mounts;
  std::ifstream file("/proc/self/mounts");
  std::string line;
  std::set<std::string> seen;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    Mount mount;
    std::string root;
    if (!(fields >> mount.device >> root >> mount.type)) continue;
    mount.device = Unescape(mount.device);
    mount.root = Unescape(root);
    if (mount.root.empty() || mount.root[0] != '/') continue;
    if (mount.root.back() != '/') mount.root += '/';
    if (!IsDataFileSystem(mount)) continue;
    struct stat status;
    if (stat(mount.root.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) continue;
    if (!seen.insert(mount.root).second) continue;
    mounts.push_back(mount);
  }
  if (seen.count("/") == 0) mounts.insert(mounts.begin(), Mount{"", "/", ""});
  return mounts;
}

bool IsRemovableDevice(const std::string& device) {
  // /dev/sdb1 → /sys/class/block/sdb1; a partition's disk is the directory above it.
  struct stat status;
  if (stat(device.c_str(), &status) != 0 || !S_ISBLK(status.st_mode)) return false;
  const std::string base =
      "/sys/dev/block/" + std::to_string(major(status.st_rdev)) + ":" + std::to_string(minor(status.st_rdev));
  for (const char* candidate : {"/removable", "/../removable"}) {
    std::ifstream flag(base + candidate);
    char value = '0';
    if (flag >> value) return value == '1';
  }
  return false;
}

UINT KindOf(const Mount& mount) {
  if (IsNetwork(mount.type)) return DRIVE_REMOTE;
  if (mount.type == "iso9660" || mount.type == "udf") return DRIVE_CDROM;
  if (mount.type == "tmpfs" || mount.type == "ramfs") return DRIVE_RAMDISK;
  if (IsRemovableDevice(mount.device)) return DRIVE_REMOVABLE;
  return DRIVE_FIXED;
}

bool FindMount(const WCHAR* rootPathName, Mount& found) {
  std::string root;
  if (!platform::WideToNativePath(rootPathName, root) || root.empty()) return false;
  if (root.back() != '/') root += '/';
  for (const Mount& mount : ReadMounts()) {
    if (mount.root == root) {
      found = mount;
      return true;
    }
  }
  return false;
}

void CopyText(const std::string& text, WCHAR* buffer, DWORD size) {
  if (buffer == nullptr || size == 0) return;
  const std::u16string wide = platform::NativeToWidePath(text.data(), text.size());
  const size_t units = wide.size() < size ? wide.size() : size - 1;
  std::memcpy(buffer, wide.data(), units * sizeof(WCHAR));
  buffer[units] = 0;
}

}  // namespace

DWORD GetLogicalDriveStringsW(DWORD bufferLength, WCHAR* buffer) {
  std::u16string all;
  for (const Mount& mount : ReadMounts()) {
    all += platform::NativeToWidePath(mount.root.data(), mount.root.size());
    all += u'\0';
  }
  if (all.size() + 1 > bufferLength || buffer == nullptr) return static_cast<DWORD>(all.size() + 1);
  std::memcpy(buffer, all.data(), all.size() * sizeof(WCHAR));
  buffer[all.size()] = 0;
  return static_cast<DWORD>(all.size());
}

UINT GetDriveTypeW(const WCHAR* rootPathName) {
  Mount mount;
  if (!FindMount(rootPathName, mount)) return DRIVE_NO_ROOT_DIR;
  return KindOf(mount);
}

BOOL GetVolumeInformationW(const WCHAR* rootPathName, WCHAR* volumeNameBuffer, DWORD volumeNameSize,
                           DWORD* volumeSerialNumber, DWORD* maximumComponentLength, DWORD* fileSystemFlags,
                           WCHAR* fileSystemNameBuffer, DWORD fileSystemNameSize) {
  Mount mount;
  if (!FindMount(rootPathName, mount)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  struct statvfs status;
  if (statvfs(mount.root.c_str(), &status) != 0) {
    platform::SetLastErrorFromErrno(errno);
    return FALSE;
  }
  std::string name = mount.root.substr(0, mount.root.size() - 1);
  name = name.substr(name.rfind('/') + 1);
  CopyText(name, volumeNameBuffer, volumeNameSize);
  CopyText(mount.type, fileSystemNameBuffer, fileSystemNameSize);
  if (volumeSerialNumber != nullptr) *volumeSerialNumber = static_cast<DWORD>(status.f_fsid);
  if (maximumComponentLength != nullptr) *maximumComponentLength = static_cast<DWORD>(status.f_namemax);
  if (fileSystemFlags != nullptr) {
    *fileSystemFlags = FILE_CASE_SENSITIVE_SEARCH | FILE_CASE_PRESERVED_NAMES | FILE_UNICODE_ON_DISK |
                       ((status.f_flag & ST_RDONLY) != 0 ? FILE_READ_ONLY_VOLUME : 0);
  }
  return TRUE;
}
