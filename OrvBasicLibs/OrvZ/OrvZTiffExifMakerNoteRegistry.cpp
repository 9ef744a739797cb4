#include "OrvBasicLibs/OrvZ/OrvZTiffExifMakerNoteRegistry.h"

#include "OrvBasicLibs/OrvZ/OrvZTiffExifWithMakerNote.h"

#include <map>
#include <mutex>
#include <strings.h>

namespace {

std::mutex& TableLock() {
  static std::mutex lock;
  return lock;
}

std::map<int32_t, OrvZTiffExifMakerNoteRegistry::Constructor>& Table() {
  static std::map<int32_t, OrvZTiffExifMakerNoteRegistry::Constructor> table;
  return table;
}

struct MakeRule {
  const char* make;
  size_t compared;
  int32_t classCode;
};

// In this order; the first match decides. Prefixes such as "PENTA" and "SAMSUN" already match.
constexpr MakeRule kMakeRules[] = {
    {"CANON", 5, OrvZTiffExifMakerNoteRegistry::CLASS_CANON},
    {"NIKON", 5, OrvZTiffExifMakerNoteRegistry::CLASS_NIKON},
    {"PENTAX", 5, OrvZTiffExifMakerNoteRegistry::CLASS_PENTAX},
    {"SAMSUNG", 6, OrvZTiffExifMakerNoteRegistry::CLASS_PENTAX},
    {"pentax ricoh imaging", 20, OrvZTiffExifMakerNoteRegistry::CLASS_PENTAX},
    {"RICOH IMAGING COMPANY, LTD.", 27, OrvZTiffExifMakerNoteRegistry::CLASS_PENTAX},
    {"OLYMPUS", 6, OrvZTiffExifMakerNoteRegistry::CLASS_OLYMPUS},
    {"Minolta Co., Ltd.", 17, OrvZTiffExifMakerNoteRegistry::CLASS_MINOLTA},
    {"KONICA MINOLTA", 14, OrvZTiffExifMakerNoteRegistry::CLASS_MINOLTA},
    {"SONY", 4, OrvZTiffExifMakerNoteRegistry::CLASS_SONY_ARW},
    {"FUJIFILM", 8, OrvZTiffExifMakerNoteRegistry::CLASS_FUJI},
    {"Panasonic", 9, OrvZTiffExifMakerNoteRegistry::CLASS_PANASONIC},
};

}  // namespace

OrvZTiffExifMakerNoteRegistry::Constructor OrvZTiffExifMakerNoteRegistry::Register(int32_t classCode,
                                                                                   Constructor constructor) {
  std::lock_guard<std::mutex> guard(TableLock());
  auto& table = Table();
  Constructor previous = nullptr;
  auto found = table.find(classCode);
  if (found != table.end()) {
    previous = found->second;
    table.erase(found);
  }
  if (constructor != nullptr) table.emplace(classCode, constructor);
  return previous;
}

OrvZTiffExifMakerNoteRegistry::Constructor OrvZTiffExifMakerNoteRegistry::Find(int32_t classCode) {
  std::lock_guard<std::mutex> guard(TableLock());
  auto found = Table().find(classCode);
  return found != Table().end() ? found->second : nullptr;
}

OrvZTiffExifWithMakerNote* OrvZTiffExifMakerNoteRegistry::Create(int32_t classCode, const OrvZTiffExif& document) {
  Constructor constructor = Find(classCode);
  return constructor != nullptr ? constructor(document) : nullptr;
}

int32_t OrvZTiffExifMakerNoteRegistry::ClassForMake(const char* make) {
  if (make == nullptr) return -1;
  for (const MakeRule& rule : kMakeRules) {
    if (strncasecmp(make, rule.make, rule.compared) == 0) return rule.classCode;
  }
  return -1;
}
