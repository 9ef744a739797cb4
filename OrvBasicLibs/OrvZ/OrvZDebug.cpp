#include "OrvBasicLibs/OrvZ/OrvZDebug.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>

namespace {

struct FunctionRecord {
  int32_t count = 0;
  std::string lastMessage;
};

struct FailedChecks {
  // A plain mutex, not the library lock: the library lock itself reports through here.
  std::mutex mutex;
  std::map<std::string, FunctionRecord> byFunction;
};

FailedChecks& Checks() {
  static FailedChecks* const checks = new FailedChecks;  // reachable until exit, also from destructors
  return *checks;
}

std::atomic<int32_t> g_total{0};

}  // namespace

void OrvZDebug::Assert(int ok, const char* /*file*/, int /*line*/, const char* message, bool /*silent*/,
                       uint64_t /*key*/, const char* /*detail*/, const char* function) {
  if (ok != 0) return;
  g_total.fetch_add(1, std::memory_order_relaxed);
  FailedChecks& checks = Checks();
  std::lock_guard<std::mutex> lock(checks.mutex);
  FunctionRecord& record = checks.byFunction[function != nullptr ? function : ""];
  ++record.count;
  record.lastMessage = message != nullptr ? message : "";
}

int32_t OrvZDebug::GetFailedTotal() { return g_total.load(std::memory_order_relaxed); }

int32_t OrvZDebug::GetFailedCount(const char* function) {
  FailedChecks& checks = Checks();
  std::lock_guard<std::mutex> lock(checks.mutex);
  auto it = checks.byFunction.find(function != nullptr ? function : "");
  return it == checks.byFunction.end() ? 0 : it->second.count;
}

const char* OrvZDebug::GetLastMessage(const char* function) {
  FailedChecks& checks = Checks();
  std::lock_guard<std::mutex> lock(checks.mutex);
  auto it = checks.byFunction.find(function != nullptr ? function : "");
  // The record lives until exit; its text stays valid until the next report of the same function.
  return it == checks.byFunction.end() ? "" : it->second.lastMessage.c_str();
}
