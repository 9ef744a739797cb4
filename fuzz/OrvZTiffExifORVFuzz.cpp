// Fuzz target: maker-note bytes from outside through the own maker note's header check and the
// maker-note selection. The input becomes the value of tag 37500 of a small big-endian TIFF with a
// Make; a plain document reads it, selects its reader (the own maker note when the bytes start with
// its signature, ignoring case) and reads the maker-note directory. Whatever the selection keeps
// must be the own maker note and must agree with the header check; every reader getter then runs.
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExif.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifORV.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v >> 8);
  b[at + 1] = static_cast<uint8_t>(v);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  Put16(b, at, v >> 16);
  Put16(b, at + 2, v & 0xFFFF);
}

// Header, IFD 0 (Make "ORV", Exif pointer) at 8, Exif IFD (maker note) at 38, note bytes at 56.
std::vector<uint8_t> TiffAround(const uint8_t* note, size_t n) {
  std::vector<uint8_t> b(56, 0);
  b[0] = b[1] = 'M';
  Put16(b, 2, 42);
  Put32(b, 4, 8);
  Put16(b, 8, 2);
  Put16(b, 10, 271), Put16(b, 12, 2), Put32(b, 14, 4), b[18] = 'O', b[19] = 'R', b[20] = 'V';
  Put16(b, 22, 34665), Put16(b, 24, 4), Put32(b, 26, 1), Put32(b, 30, 38);
  Put16(b, 38, 1);
  Put16(b, 40, 37500), Put16(b, 42, 7), Put32(b, 44, static_cast<uint32_t>(n)), Put32(b, 48, 56);
  b.insert(b.end(), note, note + n);
  return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1u << 20) return 0;
  bool big = false;
  const int32_t offset = CheckOrvMakerNoteHeader(data, static_cast<int32_t>(size), &big);
  if (offset >= 0 && offset < 16) std::abort();

  OrvZTiffExifORV own;
  if (own.FindMakerNoteIFD(data, static_cast<int32_t>(size)) != offset) std::abort();

  if (size < 5) return 0;  // a maker note needs value bytes beyond the inline field
  const std::vector<uint8_t> tiff = TiffAround(data, size);
  OrvZStorageMemBrowse storage(tiff.data(), static_cast<int32_t>(tiff.size()));
  OrvZTiffExif doc;
  if (doc.Read(&storage) != 0) return 0;
  auto* reader = static_cast<OrvZTiffExif*>(doc.GetMakerNoteHolder().m_pContents.load());
  if (reader == nullptr) return 0;
  if (reader->GetClassCode() != OrvZTiffExifORV::CLASS_CODE || offset < 0) std::abort();
  auto* note = static_cast<OrvZTiffExifORV*>(reader);
  note->GetVersion();
  OrvZBufferINT8U develop;
  note->GetDevelopData(&develop);
  OrvZTiffExifTag tag;
  for (int32_t j = 0; j < note->GetMakerNoteTagCount(); ++j) {
    if (note->GetMakerNoteTagAt(&tag, j) != 0) std::abort();
  }
  int32_t end = 0;
  note->GetTiffDataEnd(&end);
  return 0;
}
