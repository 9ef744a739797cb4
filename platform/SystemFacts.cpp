#include "platform/SystemFacts.h"

#include "platform/Cpuid.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

namespace platform {
namespace {

std::mutex g_rootMutex;
std::string g_root;  // guarded by g_rootMutex

std::string PathOf(const std::string& absolute) {
  std::lock_guard<std::mutex> lock(g_rootMutex);
  return g_root + absolute;
}

bool ReadFile(const std::string& absolute, std::string* text) {
  std::ifstream in(PathOf(absolute), std::ios::binary);
  if (!in) return false;
  std::ostringstream out;
  out << in.rdbuf();
  *text = out.str();
  return true;
}

// The value of `key` in an os-release text, with its quotes and escapes removed.
bool OsReleaseValue(const std::string& text, const std::string& key, std::string* value) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.compare(0, key.size() + 1, key + "=") != 0) continue;
    std::string raw = line.substr(key.size() + 1);
    while (!raw.empty() && (raw.back() == '\r' || raw.back() == ' ')) raw.pop_back();
    std::string result;
    const bool quoted = raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') && raw.back() == raw.front();
    const size_t begin = quoted ? 1 : 0;
    const size_t end = quoted ? raw.size() - 1 : raw.size();
    for (size_t i = begin; i < end; ++i) {
      if (raw[i] == '\\' && i + 1 < end) ++i;
      result += raw[i];
    }
    *value = result;
    return !result.empty();
  }
  return false;
}

// A value in kB of /proc/meminfo ("MemTotal:       16314292 kB"), in bytes.
bool MeminfoBytes(const std::string& text, const char* key, uint64_t* bytes) {
  std::istringstream lines(text);
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(lines, line)) {
    if (line.compare(0, prefix.size(), prefix) != 0) continue;
    char* end = nullptr;
    const unsigned long long kilobytes = std::strtoull(line.c_str() + prefix.size(), &end, 10);
    if (end == line.c_str() + prefix.size()) return false;
    *bytes = static_cast<uint64_t>(kilobytes) * 1024u;
    return true;
  }
  return false;
}

// A cgroup file holding one number; false for "max" or anything unreadable.
bool CgroupNumber(const std::string& file, uint64_t* value) {
  std::string text;
  if (!ReadFile(file, &text)) return false;
  char* end = nullptr;
  const unsigned long long number = std::strtoull(text.c_str(), &end, 10);
  if (end == text.c_str()) return false;
  *value = static_cast<uint64_t>(number);
  return true;
}

// The process's cgroup v2 path ("0::/user.slice/..."), or "" when there is none.
std::string OwnCgroup() {
  std::string text;
  if (!ReadFile("/proc/self/cgroup", &text)) return std::string();
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.compare(0, 3, "0::") == 0) return line.substr(3);
  }
  return std::string();
}

}  // namespace

bool GetKernelVersion(KernelVersion* version) {
  if (version == nullptr) return false;
  utsname name{};
  if (uname(&name) != 0) return false;
  *version = KernelVersion{};
  version->machine = name.machine;
  unsigned parts[3] = {0, 0, 0};
  const char* p = name.release;
  for (unsigned& part : parts) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(p, &end, 10);
    if (end == p) break;
    part = static_cast<unsigned>(value);
    if (*end != '.') break;
    p = end + 1;
  }
  version->major = parts[0];
  version->minor = parts[1];
  version->patch = parts[2];
  return true;
}

std::string GetOsProductName() {
  std::string text;
  if (!ReadFile("/etc/os-release", &text) && !ReadFile("/usr/lib/os-release", &text)) return std::string();
  std::string value;
  if (OsReleaseValue(text, "PRETTY_NAME", &value) || OsReleaseValue(text, "NAME", &value)) return value;
  return std::string();
}

NativeProcessor GetNativeProcessor() {
  NativeProcessor processor;
  KernelVersion kernel;
  if (!GetKernelVersion(&kernel)) return processor;
  const std::string& machine = kernel.machine;
  bool x86 = false;
  if (machine == "x86_64") {
    processor.architecture = PROCESSOR_ARCHITECTURE_AMD64;
    x86 = true;
  } else if (machine.size() == 4 && machine[0] == 'i' && machine.compare(2, 2, "86") == 0) {
    processor.architecture = PROCESSOR_ARCHITECTURE_INTEL;
    x86 = true;
  } else if (machine == "aarch64") {
    processor.architecture = PROCESSOR_ARCHITECTURE_ARM64;
  } else if (machine.compare(0, 3, "arm") == 0) {
    processor.architecture = PROCESSOR_ARCHITECTURE_ARM;
  } else if (machine == "ia64") {
    processor.architecture = PROCESSOR_ARCHITECTURE_IA64;
  }
  if (x86) {
    const uint32_t signature = Cpuid(1).eax;
    uint32_t family = (signature >> 8) & 0xF;
    uint32_t model = (signature >> 4) & 0xF;
    const uint32_t stepping = signature & 0xF;
    if (family == 0xF) family += (signature >> 20) & 0xFF;
    if (family == 0x6 || family >= 0xF) model += ((signature >> 16) & 0xF) << 4;
    processor.level = static_cast<WORD>(family);
    processor.revision = static_cast<WORD>((model << 8) | stepping);
  }
  return processor;
}

bool GetPhysicalMemory(PhysicalMemory* memory) {
  if (memory == nullptr) return false;
  *memory = PhysicalMemory{};
  std::string meminfo;
  if (!ReadFile("/proc/meminfo", &meminfo)) return false;
  uint64_t total = 0;
  uint64_t available = 0;
  if (!MeminfoBytes(meminfo, "MemTotal", &total)) return false;
  if (!MeminfoBytes(meminfo, "MemAvailable", &available) && !MeminfoBytes(meminfo, "MemFree", &available)) {
    return false;
  }
  std::string group = OwnCgroup();
  while (!group.empty()) {
    const std::string folder = "/sys/fs/cgroup" + (group == "/" ? std::string() : group);
    uint64_t limit = 0;
    if (CgroupNumber(folder + "/memory.max", &limit)) {
      total = std::min(total, limit);
      uint64_t used = 0;
      if (CgroupNumber(folder + "/memory.current", &used)) {
        available = std::min(available, limit > used ? limit - used : 0);
      }
    }
    if (group == "/") break;
    const size_t slash = group.rfind('/');
    group = slash == 0 || slash == std::string::npos ? "/" : group.substr(0, slash);
  }
  available = std::min(available, total);
  memory->totalBytes = total;
  memory->availableBytes = available;
  memory->memoryLoad = total == 0 ? 0 : static_cast<uint32_t>((total - available) * 100 / total);
  return true;
}

std::string SetSystemFileRoot(const std::string& root) {
  std::lock_guard<std::mutex> lock(g_rootMutex);
  std::string previous = g_root;
  g_root = root;
  return previous;
}

}  // namespace platform
