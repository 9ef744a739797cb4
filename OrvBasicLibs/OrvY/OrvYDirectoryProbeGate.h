// Serialises the writability probes of one directory within the process. Every probe of a
// directory uses the same two file names, so two probes of it at the same time would remove each
// other's files and report failures that are none; probes of different directories still run side
// by side. (Probes from other processes are not seen here.)
#pragma once

#include <condition_variable>
#include <mutex>
#include <set>
#include <string>

class OrvYDirectoryProbeGate {
 public:
  // Waits until no other probe of `directory` runs, then holds it until destroyed.
  explicit OrvYDirectoryProbeGate(std::string directory);
  ~OrvYDirectoryProbeGate();
  OrvYDirectoryProbeGate(const OrvYDirectoryProbeGate&) = delete;
  OrvYDirectoryProbeGate& operator=(const OrvYDirectoryProbeGate&) = delete;

 private:
  struct Registry {
    std::mutex lock;
    std::condition_variable released;
    std::set<std::string> busy;
  };
  static Registry& Directories();

  std::string m_directory;
};
