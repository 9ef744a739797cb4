// The roots of the machine's file systems, as the drive functions of Windows report drives: the
// mount points of /proc/self/mounts that hold real data, each with a trailing "/" ("/" itself,
// "/media/user/CARD/" ...). Kernel and pseudo file systems (proc, sysfs, cgroup, devpts, tmpfs
// and their kind) and mount points that are not directories (files bound into containers) are
// left out; a mount point met twice is listed once.
// Kinds: network file systems are remote, iso9660 and udf CD-ROM, ramfs and tmpfs (the root only)
// RAM disks, a block device whose disk the kernel marks removable is removable, all others fixed.
#pragma once

#include "platform/WinTypes.h"

inline constexpr UINT DRIVE_UNKNOWN = 0;
inline constexpr UINT DRIVE_NO_ROOT_DIR = 1;
inline constexpr UINT DRIVE_REMOVABLE = 2;
inline constexpr UINT DRIVE_FIXED = 3;
inline constexpr UINT DRIVE_REMOTE = 4;
inline constexpr UINT DRIVE_CDROM = 5;
inline constexpr UINT DRIVE_RAMDISK = 6;

inline constexpr DWORD FILE_CASE_SENSITIVE_SEARCH = 0x00000001;
inline constexpr DWORD FILE_CASE_PRESERVED_NAMES = 0x00000002;
inline constexpr DWORD FILE_UNICODE_ON_DISK = 0x00000004;
inline constexpr DWORD FILE_READ_ONLY_VOLUME = 0x00080000;

// The roots, each zero-terminated, and one more zero at the end; answers the length without that
// last zero, or the size needed (with it) when the buffer is too small. 0 on failure.
DWORD GetLogicalDriveStringsW(DWORD bufferLength, WCHAR* buffer);

// The kind of a root ("/" or a mount point, trailing "/" optional); DRIVE_NO_ROOT_DIR for a path
// that is no mount point.
UINT GetDriveTypeW(const WCHAR* rootPathName);

// TRUE when the file system of the root answers: its volume name (the mount point's last
// component, "" for "/"), serial number, longest component, flags and file-system type. Every
// output may be null; texts are cut to their buffers.
BOOL GetVolumeInformationW(const WCHAR* rootPathName, WCHAR* volumeNameBuffer, DWORD volumeNameSize,
                           DWORD* volumeSerialNumber, DWORD* maximumComponentLength, DWORD* fileSystemFlags,
                           WCHAR* fileSystemNameBuffer, DWORD fileSystemNameSize);
