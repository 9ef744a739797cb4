#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXCheckUnlockMiss.h"

#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"
#include "OrvBasicLibs/OrvZ/OrvZStringEx2.h"
#include "platform/Clock.h"
#include "platform/Threads.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

// The reports name the lock's own source, where the checks belong.
constexpr const char* kSourceFile = "OrvBasicLibs/OrvZ/OrvZSemaphoreX";
// A held thread looks at its flag at least this often, also when a wake-up is missed.
constexpr DWORD kHoldPollMs = 100;

std::atomic<bool> g_diagnostics{false};

// The hold switch and flags change under the mutex, so that a held thread cannot miss its release.
struct Hold {
  std::mutex mutex;
  std::condition_variable changed;
  bool on = false;
  bool check0Flag = true;
  bool checkFlag = true;
  int32_t held = 0;
};

Hold& TheHold() {
  static Hold* const hold = new Hold;  // held threads may still wait in it during exit
  return *hold;
}

void HoldIfAsked(bool Hold::*flag) {
  Hold& hold = TheHold();
  std::unique_lock<std::mutex> lock(hold.mutex);
  if (!hold.on || !(hold.*flag)) return;
  ++hold.held;
  const auto released = [&] { return !hold.on || !(hold.*flag); };
  while (!released()) platform::GetClock().WaitFor(hold.changed, lock, kHoldPollMs, released);
  --hold.held;
}

const char* Shown(const char* text) { return text != nullptr ? text : "(null)"; }

// One line per member the calling thread holds: its recursion count, owner, where it was taken and
// its registry name.
int32_t DescribeHeldMembers(int32_t listIndex, OrvZStringEx2& detail) {
  int32_t found = 0;
  for (OrvZSemaphoreX* member = OrvZSemaphoreX::SearchLockedSemaphore(listIndex, nullptr); member != nullptr;
       member = OrvZSemaphoreX::SearchLockedSemaphore(listIndex, member)) {
    detail.AppendFormat("ExLockCnt=%d TID=%d LockPos=%s(%d) ", member->GetRecursionCount(),
                        static_cast<int>(member->GetOwnerThreadId()), Shown(member->GetHolderFile()),
                        member->GetHolderLine());
    if (member->GetRegistryName() != nullptr) detail.AppendFormat("Name=%s", member->GetRegistryName());
    detail.AppendFormat("%s", "\n");
    ++found;
  }
  return found;
}

void Report(const OrvZStringEx2& header, const char* function) {
  const char* text = header.GetString();
  OrvZDebug::Assert(0, kSourceFile, __LINE__, text, true, 0, text, function);
}

}  // namespace

void OrvZSemaphoreXCheckUnlockMiss::Check0(int32_t listIndex, const char* caller, int32_t value0, int32_t value1) {
  if (!g_diagnostics.load(std::memory_order_relaxed) || m_bDisabled != 0) return;
  OrvZStringEx2 detail;
  const int32_t found = DescribeHeldMembers(listIndex, detail);
  if (found == 0) return;
  OrvZStringEx2 header;
  header.Format("OrvZSemaphoreXCheckUnlockMiss::Check0() : val0=%d val1=%d ", value0, value1);
  if (caller != nullptr) header.AppendFormat("%s", caller);
  header.AppendFormat(" LockedSemCnt=%d/%d MyTID=%d", found, OrvZSemaphoreX::GetListMemberCount(listIndex),
                      static_cast<int>(GetCurrentThreadId()));
  OrvZDebug::AddTraceLog("%s\n", header.GetString());
  OrvZDebug::AddTraceLog("%s", detail.GetString());
  Report(header, "OrvZSemaphoreXCheckUnlockMiss::Check0");
  HoldIfAsked(&Hold::check0Flag);
}

void OrvZSemaphoreXCheckUnlockMiss::Check(int32_t listIndex, const char* caller, int32_t value0, int32_t value1) {
  if (!g_diagnostics.load(std::memory_order_relaxed) || m_bDisabled != 0) return;
  int32_t total = 0;
  const int32_t count = OrvZSemaphoreX::SearchLockedSemaphoreCnt(listIndex, &total);
  if (m_lBaseCount >= 0 && (count != m_lBaseCount || total != m_lBaseTotal)) {
    OrvZStringEx2 detail;
    DescribeHeldMembers(listIndex, detail);
    OrvZStringEx2 header;
    header.Format("OrvZSemaphoreXCheckUnlockMiss::Check() : val0=%d val1=%d ", value0, value1);
    if (caller != nullptr) header.AppendFormat("%s", caller);
    header.AppendFormat(" LockedSemCnt=%d->%d/%d LockedExTotalCnt=%d->%d MyTID=%d", m_lBaseCount, count,
                        OrvZSemaphoreX::GetListMemberCount(listIndex), m_lBaseTotal, total,
                        static_cast<int>(GetCurrentThreadId()));
    OrvZDebug::AddTraceLog("%s\n", header.GetString());
    OrvZDebug::AddTraceLog("%s\n", detail.GetString());
    Report(header, "OrvZSemaphoreXCheckUnlockMiss::Check");
    HoldIfAsked(&Hold::checkFlag);
  }
  m_lBaseCount = count;
  m_lBaseTotal = total;
}

bool OrvZSemaphoreXCheckUnlockMiss::SetDiagnostics(bool on) { return g_diagnostics.exchange(on); }

bool OrvZSemaphoreXCheckUnlockMiss::SetHold(bool on) {
  Hold& hold = TheHold();
  bool before;
  {
    std::lock_guard<std::mutex> lock(hold.mutex);
    before = hold.on;
    hold.on = on;
    if (on) {
      hold.check0Flag = true;
      hold.checkFlag = true;
    }
  }
  hold.changed.notify_all();
  return before;
}

void OrvZSemaphoreXCheckUnlockMiss::ReleaseHeldThreads() {
  Hold& hold = TheHold();
  {
    std::lock_guard<std::mutex> lock(hold.mutex);
    hold.check0Flag = false;
    hold.checkFlag = false;
  }
  hold.changed.notify_all();
}

int32_t OrvZSemaphoreXCheckUnlockMiss::GetHeldThreadCount() {
  Hold& hold = TheHold();
  std::lock_guard<std::mutex> lock(hold.mutex);
  return hold.held;
}
