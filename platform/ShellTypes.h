// Constants and records of the shell namespace as the program passes them around: item attribute
// bits, enumeration and display-name flags, the file-information record and the data kinds of
// SHGetDataFromIDList. This system has no shell of its own; the library's path-backed stand-ins
// (OrvYsh*) answer with these values.
#pragma once

#include "platform/FileFind.h"
#include "platform/WinTypes.h"

// Item attributes (SFGAO_).
inline constexpr uint32_t SFGAO_CANCOPY = 0x00000001u;
inline constexpr uint32_t SFGAO_CANMOVE = 0x00000002u;
inline constexpr uint32_t SFGAO_CANRENAME = 0x00000010u;
inline constexpr uint32_t SFGAO_CANDELETE = 0x00000020u;
inline constexpr uint32_t SFGAO_LINK = 0x00010000u;
inline constexpr uint32_t SFGAO_READONLY = 0x00040000u;
inline constexpr uint32_t SFGAO_HIDDEN = 0x00080000u;
inline constexpr uint32_t SFGAO_VALIDATE = 0x01000000u;
inline constexpr uint32_t SFGAO_FOLDER = 0x20000000u;
inline constexpr uint32_t SFGAO_FILESYSTEM = 0x40000000u;
inline constexpr uint32_t SFGAO_HASSUBFOLDER = 0x80000000u;

// Enumeration flags (SHCONTF_).
inline constexpr DWORD SHCONTF_FOLDERS = 0x0020;
inline constexpr DWORD SHCONTF_NONFOLDERS = 0x0040;
inline constexpr DWORD SHCONTF_INCLUDEHIDDEN = 0x0080;

// Display-name flags (SHGDN_).
inline constexpr DWORD SHGDN_NORMAL = 0x0000;
inline constexpr DWORD SHGDN_INFOLDER = 0x0001;
inline constexpr DWORD SHGDN_FORADDRESSBAR = 0x4000;
inline constexpr DWORD SHGDN_FORPARSING = 0x8000;

// File-information flags (SHGFI_).
inline constexpr UINT SHGFI_DISPLAYNAME = 0x000000200;
inline constexpr UINT SHGFI_TYPENAME = 0x000000400;
inline constexpr UINT SHGFI_ATTRIBUTES = 0x000000800;
inline constexpr UINT SHGFI_SYSICONINDEX = 0x000004000;
inline constexpr UINT SHGFI_PIDL = 0x000000008;

struct SHFILEINFOW {
  void* hIcon;
  int iIcon;
  DWORD dwAttributes;
  WCHAR szDisplayName[MAX_PATH];
  WCHAR szTypeName[80];
};

// Description identifiers (SHDID_).
inline constexpr DWORD SHDID_ROOT_REGITEM = 1;
inline constexpr DWORD SHDID_FS_FILE = 2;
inline constexpr DWORD SHDID_FS_DIRECTORY = 3;
inline constexpr DWORD SHDID_FS_OTHER = 4;

// Link resolution flags (SLR_) and the path flag of a link's target (SLGP_).
inline constexpr DWORD SLR_NO_UI = 0x0001;
inline constexpr DWORD SLGP_UNCPRIORITY = 0x0002;
