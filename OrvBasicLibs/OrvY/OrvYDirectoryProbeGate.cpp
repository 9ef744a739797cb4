#include "OrvBasicLibs/OrvY/OrvYDirectoryProbeGate.h"

#include <utility>

OrvYDirectoryProbeGate::Registry& OrvYDirectoryProbeGate::Directories() {
  static auto* registry = new Registry();
  return *registry;
}

OrvYDirectoryProbeGate::OrvYDirectoryProbeGate(std::string directory) : m_directory(std::move(directory)) {
  Registry& registry = Directories();
  std::unique_lock<std::mutex> guard(registry.lock);
  // A probe takes at most a few file operations, so the wait has no time limit.
  registry.released.wait(guard, [&] { return registry.busy.count(m_directory) == 0; });
  registry.busy.insert(m_directory);
}

OrvYDirectoryProbeGate::~OrvYDirectoryProbeGate() {
  Registry& registry = Directories();
  {
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.busy.erase(m_directory);
  }
  registry.released.notify_all();
}
