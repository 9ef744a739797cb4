// The file-kind tables of OrvYPathSpecUtil: the extensions of a file type and the base format of a
// detailed file-type code.
#include "OrvBasicLibs/OrvY/OrvYPathSpecFileKind.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecFileTypeTable.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecUtil.h"

uint16_t OrvYPathSpecUtil::GetFileKinds(OrvZListTemplate<OrvYPathSpecFileKind>& kinds, int32_t fileType) {
  kinds.RemoveAll();
  // The program's own file kinds 500 to 510 are never offered by extension.
  if (fileType >= FILETYPE_ZRP && fileType <= FILETYPE_ZRI) return STATUS_FAILED;
  for (const OrvYPathSpecFileTypeEntry& entry : kOrvYPathSpecFileTypes) {
    if (entry.fileType == fileType) kinds.AddTail(OrvYPathSpecFileKind(entry.extension));
  }
  return kinds.GetCount() > 0 ? STATUS_OK : STATUS_FAILED;
}

int32_t OrvYPathSpecUtil::GetBaseFileType(int32_t fileType) {
  static constexpr int32_t kTiff[] = {100, 200, 210, 220, 230, 240, 250, 260, 270, 280, 300, 348, 400};
  static constexpr int32_t kJpeg[] = {101, 201, 211, 221, 231, 241, 251, 261, 271, 281, 301, 349, 401, 610};
  static constexpr int32_t kRaw[] = {110, 262, 292};
  static constexpr int32_t kDng[] = {120, 121};
  static constexpr int32_t kSelf[] = {102, 111, 150, 202, 204, 205, 212, 213, 222, 232, 242, 252, 272, 273, 282,
                                      283, 302, 313, 314, 322, 332, 333, 340, 341, 352, 360, 370, 384, 600};
  for (const int32_t code : kTiff) {
    if (code == fileType) return FILETYPE_TIFF;
  }
  for (const int32_t code : kJpeg) {
    if (code == fileType) return FILETYPE_JPEG;
  }
  for (const int32_t code : kRaw) {
    if (code == fileType) return FILETYPE_RAW;
  }
  for (const int32_t code : kDng) {
    if (code == fileType) return FILETYPE_DNG;
  }
  for (const int32_t code : kSelf) {
    if (code == fileType) return fileType;
  }
  return FILETYPE_NONE;
}
