// The static functions and process-wide switches of the path classes: text rules every path class
// shares (comparison, the tagged entries of the stored form, the native form), the file-kind
// tables, operations on files and lists of files, directory listings and the small directory and
// file utilities.
//
// Forms of a path text on this system (POSIX):
// - Stored form, kept inside the path objects and written to settings files: "/" separators; a
//   directory ends with exactly one "/" ("/home/ann/Pictures/", the root "/").
// - Native form, handed to the file system and shown to the user: the stored form without a
//   trailing "/", except for the root, which stays "/". "\" is an ordinary file-name byte here and
//   is never turned into a separator; drive letters and network share names do not exist. Stored
//   data written on Windows keeps its drive letters (they simply name relative folders here), and
//   the text functions that recognise them in stored data (IsAbsolutePath) still do.
// - Path texts of the application are UTF-8 (code page 65001); the library's own wide encoding
//   (65530) and its marked form are taken wherever a path text is.
//
// Conversions between a path text and wide text are strict: a text that is not valid in its code
// page is refused, never repaired, since a repaired path names another file.
//
// The switches are plain bytes written at start-up and only read afterwards.
#pragma once

#include "OrvBasicLibs/OrvY/OrvYPathSpecTypeDefine.h"
#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZListTemplate.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "platform/CStringW.h"
#include "platform/WinTypes.h"

#include <cstdint>

class OrvYPathSpecA;
class OrvYPathSpecDirA;
class OrvYPathSpecDirR;
class OrvYPathSpecFileKind;
class OrvYPathSpecString;
class OrvYStorageFactory;
class OrvZProgress;

class OrvYPathSpecUtil : public OrvYPathSpecTypeDefine {
 public:
  // ---- Process-wide switches ----
  // Path texts compare with IsSamePathText (set by the library start-up) instead of the
  // case-insensitive CompareNoCase (at load).
  static uint8_t s_bByteCompare;
  // Storages made for paths are shared-access storages (set by the library start-up).
  static uint8_t s_bStorageFile2;
  // The byte-text caches of directories and complete paths are built in the library's own wide
  // encoding (1 at load; the application object's constructor sets 0).
  static uint8_t s_bEncodedCache;

  // ---- Path text ----
  // Equal lengths and equal bytes. Linux file names are case-sensitive and "\" is a name byte, so
  // no two different bytes match.
  static bool IsSamePathText(const OrvZString& a, const OrvZString& b);
  // Case-insensitive for ASCII letters (the C library's _stricmp): negative, 0 or positive.
  static int32_t CompareNoCase(const char* a, const char* b);
  // Index of the last "." / "/" of the text, -1 when none (or for null).
  static int32_t FindLastDot(const char* text);
  static int32_t FindLastSlash(const char* text);
  // A copy (same code page) with "/" appended when the text is not empty and does not end with "/".
  static OrvZString AppendSlash(const OrvZString& text);
  // The native form of a stored text: one trailing "/" removed unless the text is "/" alone.
  static OrvZString ToNativeForm(const OrvZString& stored);
  // The directory text setter of the directory classes: null empties `target`; otherwise the bytes
  // as they are (a marked text of the own encoding too), with "/" appended when the text is not
  // empty and does not end with "/". The target keeps its code page.
  static void StoreDirectoryText(OrvZString& target, const char* text);

  // The text in `codePage` as wide text (strict); false when it is not valid in that code page.
  // 65530 takes the own encoding, marked or not; -1 the system code page, also in the marked form.
  static bool ToWide(const char* text, int32_t codePage, CStringW& out);
  // The wide-path cache of the path classes: `cache` becomes the wide form of `text` in `codePage`,
  // or empty when the text is not valid there; returns the cache.
  static const CStringW& StoreWidePath(CStringW& cache, const char* text, int32_t codePage);
  // Wide text into `codePage` (65530: the own encoding), labelled with it; false, `out` unchanged,
  // when a character cannot be written in that code page.
  static bool FromWide(const WCHAR* wide, int32_t codePage, OrvZString& out);

  // Tagged entry of the stored form: the tag, the content length n as three characters (n >> 8 as a
  // base-36 digit, then the two lower hexadecimal digits) and the n content bytes, in the content's
  // code page. Empty for a content of 0 or more than MAX_TAGGED_CONTENT bytes.
  static constexpr int32_t MAX_TAGGED_CONTENT = 9215;
  static OrvZString MakeTaggedEntry(char tag, const OrvZString& content);
  // The length that three length characters give ("0"-"9" 0-9, letters 10-35 in either case, any
  // other character 255 each).
  static int32_t ReadTaggedLength(const char* lengthCharacters);

  // ---- Relative directories ----
  // Hands the source's stored text to the target's text setter; answers the target.
  static OrvYPathSpecDirR& AssignText(OrvYPathSpecDirR& target, const OrvYPathSpecString& source);

  // ---- File kinds ----
  // Empties the list and appends one kind per extension of the file-type code (code -1 each);
  // 0xFFFF with the list empty when the code has no extensions.
  static uint16_t GetFileKinds(OrvZListTemplate<OrvYPathSpecFileKind>& kinds, int32_t fileType);
  // The code of the base format of a detailed file-type code; -1 when it has none.
  static int32_t GetBaseFileType(int32_t fileType);

  // ---- Files ----
  // Deletes the file; a read-only attribute is cleared first and set again when the file stays.
  static uint16_t DeleteFile(const OrvYPathSpecA& path);
  // Opens or creates the file for no particular use (mode 1 create new, 2 create always, 4 open
  // always); FILE_FLAG_DELETE_ON_CLOSE in `flags` removes its name at once. 0, -10501 (exists),
  // -10512 (sharing or lock violation) or -1; the handle (or INVALID_HANDLE_VALUE) goes to *out.
  static constexpr int32_t OPEN_HANDLE_EXISTS = -10501;
  static constexpr int32_t OPEN_HANDLE_SHARING = -10512;
  static int32_t OpenFileHandle(const OrvYPathSpecA& path, int32_t mode, DWORD flags, HANDLE* out);
  // The shell's form of a list of paths: every non-empty path followed by a zero, and one more
  // zero. 0xFFFF for an empty list or one without a non-empty path.
  static uint16_t BuildPathList(OrvZListTemplate<OrvYPathSpecA>& paths, OrvZBuffer<WCHAR>& out);
  // Copies or moves each source to the target at the same position, through the shell's file
  // operation (with progress when asked, asking before a target is replaced unless `confirm` is
  // false). 0 done, 1002 the user stopped it, 0xFFFF failure.
  static uint16_t ShellCopyMove(OrvZListTemplate<OrvYPathSpecA>& sources, OrvZListTemplate<OrvYPathSpecA>& targets,
                                HWND owner, OrvZString title, bool copy, bool showProgress, bool confirm);
  // Deletes the listed files through the shell with the caller's operation flags (FOF_ALLOWUNDO:
  // into the Trash). 0 done, 1002 stopped, 0xFFFF failure.
  static uint16_t ShellDelete(OrvZListTemplate<OrvYPathSpecA>& paths, HWND owner, OrvZString title, WORD flags);

  // ---- Directory listings ----
  // Filter of SearchFiles: true accepts the candidate.
  using SearchFilter = bool (*)(const OrvYPathSpecA& candidate, void* data);
  // Results of the listings.
  static constexpr int16_t SEARCH_FOUND = 0;
  static constexpr int16_t SEARCH_STOPPED = 1;
  static constexpr int16_t SEARCH_EMPTY = 1001;
  static constexpr int16_t SEARCH_FAILED = -1;
  // The files below `directory` (depth 0: the directory alone; n: n levels of sub-folders; below
  // 0: all), found through the file system, with their times and size; `kinds` (`kindCount` of
  // them; fewer than 1 accepts every file) filter by extension. Hidden files are listed. 0 when a
  // file was appended at this level or below, else -1.
  static int16_t SearchFilesFast(OrvZListTemplate<OrvYPathSpecA>& out, const OrvYPathSpecDirA& directory,
                                 const OrvYPathSpecFileKind* kinds, int32_t kindCount, int32_t depth);
  // The files below `directory` through the shell namespace. Depth -2 lists sub-folders as entries
  // and enters none. `folders` receives the folders (mode 0: every entered folder before its
  // files; mode 1: each folder in which files were found, after them). Folders whose path relative
  // to the folder searched ("RAW/") equals an entry of `excluded` are skipped. `filter` may refuse
  // candidates; `cancel` is asked before each item. Hidden items only with `includeHidden`. With
  // `findData` each entry gets its times and size. 0, 1001 (the output list is empty), -1 (the
  // directory cannot be listed) or 1 (stopped).
  static int16_t SearchFiles(OrvZListTemplate<OrvYPathSpecA>& out, const OrvYPathSpecDirA& directory,
                             const OrvYPathSpecFileKind* kinds, int32_t kindCount, int32_t depth,
                             OrvZListTemplate<OrvYPathSpecDirA>* folders, OrvZProgress* cancel, SearchFilter filter,
                             void* filterData, bool includeHidden, int32_t folderListMode,
                             OrvZListTemplate<OrvYPathSpecDirR>* excluded, bool findData);
  // The sub-folders of `directory`: 0, 1001, -1 or 1 as SearchFiles.
  static int16_t SearchFolders(OrvZListTemplate<OrvYPathSpecDirA>& out, const OrvYPathSpecDirA& directory,
                               OrvZProgress* cancel, bool includeHidden);
  // The file-system roots whose kind bit (1 << DRIVE_ kind, low byte of `mask`) is set; with
  // `volume` only those whose file system answers. The list is emptied first. 0, or -1.
  static int16_t GetLogicalDrives(OrvZListTemplate<OrvYPathSpecDirA>& out, uint32_t mask, bool volume);

  // ---- Directory and file utilities ----
  // A name under which nothing exists: `base` + `extension`, else numbered candidates in the
  // numbering style (1: "%s_%02d%s" up to 100, then "%s_%d%s"; any other: "%s (%d)%s" from 2); at
  // most `limit` numbered candidates (negative: no limit); empty when all are taken. Free only at
  // the moment of the test: a caller that creates the file uses CreateUniqueFile.
  static OrvZString MakeUniqueName(OrvZString base, OrvZString extension, int32_t limit, int32_t& style);
  // MakeUniqueName for the directory and base name of `path` with its kind; an empty path when no
  // name is free.
  static OrvYPathSpecA MakeUniquePath(const OrvYPathSpecA& path, int32_t limit, int32_t& style);
  // Creates an empty file under the first name of the MakeUniquePath order that can be created
  // exclusively, so that two callers never get the same name; the path of the created file, or an
  // empty path.
  static OrvYPathSpecA CreateUniqueFile(const OrvYPathSpecA& path, int32_t limit, int32_t& style);
  // A copy of the path whose kind is ".THM".
  static OrvYPathSpecA GetThmCompanion(const OrvYPathSpecA& path);
  // Sets the file's last-write time to now: 0, or 0xFFFF.
  static uint16_t TouchFile(const OrvYPathSpecA& path);
  // The file's last-write time as 32-bit seconds since 1970 into `out`, or -1; answers `out`.
  static int32_t GetModifyTime(int32_t& out, const OrvYPathSpecA& path);
  // True for a text that begins with a separator ("/" or "\"), or with an ASCII letter, ":" and a
  // separator (stored texts written on Windows).
  static bool IsAbsolutePath(const char* text);
  // The user's temporary folder into `directory`: 0, or 0xFFFF (also for null).
  static uint16_t GetTempDirectory(OrvYPathSpecDirA* directory);
  // A special folder (CSIDL_ number) into `directory` as an item ID list: 0, or 0xFFFF.
  static uint16_t GetSpecialFolder(int32_t csidl, OrvYPathSpecDirA& directory);

  // ---- Storages ----
  // Installs the factory that makes storages for paths (null: none) and answers the one installed
  // before. Until the storage layer installs one, paths make no storage.
  static OrvYStorageFactory* SetStorageFactory(OrvYStorageFactory* factory);
  static OrvYStorageFactory* GetStorageFactory();
};
