#include "OrvBasicLibs/OrvY/OrvYshWrapperRegistry.h"

#include "OrvBasicLibs/OrvY/OrvYshPersistFile.h"
#include "OrvBasicLibs/OrvY/OrvYshShellLink.h"

#include <mutex>
#include <vector>

namespace {

struct Entry {
  IID iid;
  OrvYshWrapperRegistry::Factory factory;
};

std::mutex& TableLock() {
  static std::mutex lock;
  return lock;
}

std::vector<Entry>& Table() {
  static auto* table = new std::vector<Entry>();
  return *table;
}

}  // namespace

void OrvYshWrapperRegistry::Register(const IID& iid, Factory factory) {
  std::lock_guard<std::mutex> guard(TableLock());
  std::vector<Entry>& table = Table();
  for (const Entry& entry : table) {
    if (IsEqualGUID(entry.iid, iid)) return;
  }
  // Grown in steps of 10 entries, as the table was sized.
  if (table.size() == table.capacity()) table.reserve(table.size() + 10);
  table.push_back(Entry{iid, factory});
}

OrvYshBase* OrvYshWrapperRegistry::Wrap(const IID& iid, OrvYshUnknown* object) {
  Factory factory = nullptr;
  {
    std::lock_guard<std::mutex> guard(TableLock());
    for (const Entry& entry : Table()) {
      if (IsEqualGUID(entry.iid, iid)) {
        factory = entry.factory;
        break;
      }
    }
  }
  return factory != nullptr ? factory(object) : nullptr;
}

void OrvYshWrapperRegistry::RegisterStandardWrappers() {
  static std::once_flag once;
  std::call_once(once, [] {
    Register(IID_IShellLinkW, &OrvYshShellLink::CreateWrapper);
    Register(IID_IPersistFile, &OrvYshPersistFile::CreateWrapper);
  });
}
