// A machine laid out under a scratch folder for the memory figures: /proc/meminfo with the given
// installed and available memory, the process's cgroup and, when a limit is given, the cgroup's
// memory limit and use. Installed as the system file root for the life of the object.
#pragma once

#include "platform/SystemFacts.h"
#include "tests/support/ScratchFolder.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace orvtest {

class FakeMachine {
 public:
  FakeMachine(uint64_t totalBytes, uint64_t availableBytes, uint64_t cgroupLimit = 0, uint64_t cgroupUse = 0) {
    std::filesystem::create_directories(m_folder.PathOf("proc/self"));
    ScratchFolder::Put(m_folder.PathOf("proc/meminfo"), "MemTotal:       " + std::to_string(totalBytes / 1024) +
                                                            " kB\nMemFree:         1000 kB\n" +
                                                            "MemAvailable:   " + std::to_string(availableBytes / 1024) +
                                                            " kB\n");
    ScratchFolder::Put(m_folder.PathOf("proc/self/cgroup"), "0::/app.slice/photo.scope\n");
    if (cgroupLimit != 0) {
      const std::string group = m_folder.PathOf("sys/fs/cgroup/app.slice");
      std::filesystem::create_directories(group + "/photo.scope");
      ScratchFolder::Put(group + "/photo.scope/memory.max", "max\n");
      ScratchFolder::Put(group + "/memory.max", std::to_string(cgroupLimit) + "\n");
      ScratchFolder::Put(group + "/memory.current", std::to_string(cgroupUse) + "\n");
    }
    m_previousRoot = platform::SetSystemFileRoot(m_folder.Path());
  }
  ~FakeMachine() { platform::SetSystemFileRoot(m_previousRoot); }
  FakeMachine(const FakeMachine&) = delete;
  FakeMachine& operator=(const FakeMachine&) = delete;

 private:
  ScratchFolder m_folder;
  std::string m_previousRoot;
};

}  // namespace orvtest
