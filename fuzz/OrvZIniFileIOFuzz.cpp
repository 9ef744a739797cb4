// Fuzz target: the ini-style text reader over bytes from outside (a damaged or hostile settings,
// preset or cache file). The first input byte chooses the reader: bit 0 the fast reader into
// hash-ordered sections, else the plain one; bit 1 the twin mode (file code page 932).
//
// Besides the sanitizers, the target checks the reader's promises: the storage stands within the
// input afterwards; what was read writes out and reads back to the same number of sections (the
// plain reader merges repeated names, so it is compared after a first round trip); and every key
// read is found again by its own look-up.
#include "OrvBasicLibs/OrvZ/OrvZIniFileIO.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemoryWrite.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

int32_t ReadInto(OrvZIniFileIO& file, const uint8_t* data, int32_t length, bool fast) {
  OrvZStorageMemBrowse source(data, length);
  const int32_t status = fast ? file.ReadFast(&source) : file.Read(&source);
  if (source.GetPosition() < 0 || source.GetPosition() > length) std::abort();
  return status;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 0x100000) return 0;
  const bool fast = (data[0] & 1) != 0;
  OrvZIniFileIO file;
  file.SetMemoryCodePage(65001);
  file.SetFileCodePage((data[0] & 2) != 0 ? 932 : 65001);
  if (ReadInto(file, data + 1, static_cast<int32_t>(size - 1), fast) != 0) {
    if (file.GetSectionCount() != 0) std::abort();
    return 0;
  }
  for (int32_t i = 0; i < file.GetSectionCount(); ++i) {
    const OrvZIniFileIOSection* section = file.GetSectionAt(i);
    for (int32_t j = 0; j < section->GetCount(); ++j) {
      OrvZString key;
      section->GetItem(j, &key, nullptr);
      if (section->GetValue(key.GetString(), nullptr, nullptr) != 0) std::abort();
    }
  }
  OrvZStorageMemoryWrite written;
  if (file.Write(&written, true) != 0) std::abort();
  OrvZIniFileIO again;
  again.SetMemoryCodePage(65001);
  again.SetFileCodePage(65001);
  if (ReadInto(again, written.GetData(), written.GetSize(), fast) != 0) std::abort();
  OrvZStorageMemoryWrite rewritten;
  if (again.Write(&rewritten, true) != 0) std::abort();
  OrvZIniFileIO third;
  third.SetMemoryCodePage(65001);
  third.SetFileCodePage(65001);
  if (ReadInto(third, rewritten.GetData(), rewritten.GetSize(), fast) != 0) std::abort();
  if (third.GetSectionCount() != again.GetSectionCount()) std::abort();
  return 0;
}
