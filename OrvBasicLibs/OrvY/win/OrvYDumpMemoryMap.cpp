#include "OrvBasicLibs/OrvY/win/OrvYDumpMemoryMap.h"

#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr uint64_t kUserSpaceEnd = 0x0000800000000000ull;

void AddLine(std::string& text, uint64_t first, uint64_t end, bool used) {
  const uint64_t bytes = end - first;
  char line[160];
  std::snprintf(line, sizeof line, "%08" PRIx64 "H-%08" PRIx64 "H (%10" PRIu64 "Bytes %4" PRIu64 "MB %s) : %s\r\n",
                first, end - 1, bytes, (bytes + 524288) / 1048576, used ? "#" : " ", used ? "InUse" : "Free");
  text += line;
}

}  // namespace

void OrvYDumpMemoryMap(OrvZString& out, bool freeOnly) {
  std::vector<std::pair<uint64_t, uint64_t>> runs;
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    uint64_t start = 0;
    uint64_t end = 0;
    if (std::sscanf(line.c_str(), "%" SCNx64 "-%" SCNx64, &start, &end) != 2 || end <= start) continue;
    if (!runs.empty() && runs.back().second == start) {
      runs.back().second = end;
    } else {
      runs.emplace_back(start, end);
    }
  }
  std::string text;
  uint64_t at = 0;
  for (const auto& run : runs) {
    if (run.first > at) AddLine(text, at, run.first, false);
    if (!freeOnly) AddLine(text, run.first, run.second, true);
    at = run.second;
  }
  if (at < kUserSpaceEnd) AddLine(text, at, kUserSpaceEnd, false);
  out = text.c_str();
}
