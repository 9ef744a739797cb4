#include "OrvBasicLibs/OrvZ/OrvZFileQuery.h"

#include "OrvBasicLibs/OrvZ/OrvZCacheManKey.h"
#include "OrvBasicLibs/OrvZ/OrvZGetFullPathNameUTF8.h"
#include "OrvBasicLibs/OrvZ/OrvZWideTextBuffer.h"
#include "platform/CodePage.h"
#include "platform/CrtWideFile.h"
#include "platform/File.h"
#include "platform/LastError.h"
#include "platform/NativePath.h"

#include <sys/stat.h>

#include <new>
#include <string>

bool OrvZNativePathFromText(const char* text, OrvZString* out) {
  if (text == nullptr || out == nullptr) return false;
  if (!OrvZString::IsEncodedPath(text)) {
    *out = text;
    return true;
  }
  try {
    OrvZWideTextBuffer wide;
    std::string native;
    if (wide.SetFromEncodedPath(text) != OrvZStringTypeDefine::RESULT_OK ||
        !platform::WideToNativePath(wide.GetText(), native)) {
      return false;
    }
    *out = native.c_str();
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool OrvZQueryFileStatus(const char* text, int64_t* size, int64_t* modified) {
  if (text == nullptr || *text == '\0') return false;
  if (OrvZString::IsEncodedPath(text)) {
    OrvZWideTextBuffer wide;
    if (wide.SetFromEncodedPath(text) != OrvZStringTypeDefine::RESULT_OK || wide.length == 0) return false;
    struct _stat64 status;
    if (_wstat64(wide.GetText(), &status) != 0) return false;
    if (size != nullptr) *size = status.st_size;
    if (modified != nullptr) *modified = status.st_mtime64;
    return true;
  }
  struct stat status;
  if (::stat(text, &status) != 0) return false;
  if (size != nullptr) *size = static_cast<int64_t>(status.st_size);
  if (modified != nullptr) *modified = static_cast<int64_t>(status.st_mtim.tv_sec);
  return true;
}

int16_t OrvZGetFileSizeEx(HANDLE file, int64_t* size, DWORD* lastError) {
  LARGE_INTEGER value{0};
  // Cleared first, so that an error left by an earlier call does not fail a query that succeeded.
  SetLastError(ERROR_SUCCESS);
  const BOOL ok = GetFileSizeEx(file, &value);
  // Read after the call whatever it answered: a success that leaves an error code counts as failed.
  const DWORD error = GetLastError();
  if (lastError != nullptr) *lastError = error;
  if (!ok || error != ERROR_SUCCESS) return -1;
  if (size != nullptr) *size = value.QuadPart;
  return 0;
}

int16_t OrvZFileIdentityKey(const OrvZString& path, OrvZCacheManKey* key) {
  if (key == nullptr || path.GetLength() == 0) return -1;
  OrvZString upper(path);
  upper.MakeUpper();
  key->AddString(upper.GetString());
  // The caller's text, not the upper-cased copy, names the file.
  const OrvZString name(path);
  int64_t size = 0;
  int64_t modified = 0;
  if (!OrvZQueryFileStatus(name.GetString(), &size, &modified)) return 0;
  if (OrvZString::IsEncodedPath(name.GetString())) {
    // The wide query: 64-bit time and size, each high half only when the value needs it.
    key->AddInt64(modified);
    key->AddInt64(size);
  } else {
    // The byte-string query: a time that does not fit below 0xFFFFFFFF is left out, and the size
    // contributes its low 32 bits.
    if (modified < int64_t{0xFFFFFFFF}) key->Add(static_cast<uint32_t>(modified));
    key->Add(static_cast<uint32_t>(size));
  }
  return 0;
}

int32_t OrvZGetFullPathName(const OrvZString& path, OrvZString* out) {
  if (out == nullptr) return 0;
  OrvZString full;
  const int32_t bytes = OrvZGetFullPathNameUTF8(path, &full);
  if (bytes <= 0) return 0;
  const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, full.GetString(), bytes, nullptr, 0);
  if (units <= 0) return 0;
  *out = full;
  out->SetCodePage(OrvZStringTypeDefine::CODEPAGE_UTF8);
  return units;
}
