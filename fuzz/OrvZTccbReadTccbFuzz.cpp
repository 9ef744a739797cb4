// Fuzz target: tiled-image records read from a container that came from outside (a damaged or
// hostile file). The input is the container; every chunk is read as a record into one section,
// with one reference table across the chunks as a reader of a whole container would use it.
//
// Besides the sanitizers, the target checks the reader's promise that a refused record leaves
// nothing behind: the section holds exactly the images that were returned, and no block stays
// locked or allocated once they are deleted.
#include "OrvBasicLibs/OrvZ/OrvZFileFormat_Storage.h"
#include "OrvBasicLibs/OrvZ/OrvZMemVirtual.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZTccb.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbManager.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbRefTable.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbSection.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

// The run's own folder for the paging file, removed at exit (after the manager, made later, is gone).
struct RunFolder {
  RunFolder() {
    std::error_code error;
    path = std::filesystem::temp_directory_path(error) / ("tccb-record-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path, error);
  }
  ~RunFolder() {
    std::error_code error;
    std::filesystem::remove_all(path, error);
  }
  std::filesystem::path path;
};

// One manager and section for the whole run.
OrvZTccbSection* Section() {
  static RunFolder folder;
  static OrvZTccbManager manager;
  static OrvZTccbSection* section = [] {
    if (manager.Init(64ll * 65536, nullptr, 0, 65536) != 0) std::abort();
    OrvZTccbSection* made = manager.CreateSection(0, "fuzz", folder.path.string().c_str(), nullptr, 4096ll * 65536);
    if (made == nullptr) std::abort();
    return made;
  }();
  return section;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x100000) return 0;
  OrvZTccbSection* section = Section();
  const int32_t blocksBefore = section->GetVirtualMemory()->GetInUseCount();
  OrvZStorageMemBrowse storage(data, static_cast<int32_t>(size));
  OrvZFileFormat_Storage container(&storage, false);
  OrvZTccbRefTable table;
  int32_t read = 0;
  for (int chunk = 0; chunk < 16 && container.ReadNextChunk(nullptr, nullptr, nullptr) == 0; ++chunk) {
    // Several records may follow each other in one chunk.
    for (int record = 0; record < 4; ++record) {
      OrvZTccb* image = section->ReadTccb(&container, 0, -1, __LINE__, __FILE__, nullptr, &table);
      if (image == nullptr) break;
      ++read;
    }
  }
  if (section->GetTccbCount() != read) std::abort();
  while (section->GetTccbCount() > 0) section->DeleteTccb(section->GetTccb(0));
  if (section->GetVirtualMemory()->GetInUseCount() != blocksBefore) std::abort();
  return 0;
}
