// The failed-check half of OrvZDebug: the assert log, its summary text and Verify.
#include "OrvBasicLibs/OrvZ/OrvZDebug.h"

#include "OrvBasicLibs/OrvZ/OrvZDebugAssertLogElem.h"
#include "OrvBasicLibs/OrvZ/OrvZList.h"
#include "OrvBasicLibs/OrvZ/OrvZListSorted.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"
#include "OrvBasicLibs/OrvZ/OrvZStringEx2.h"
#include "platform/Debugger.h"

#include <atomic>
#include <cstdint>
#include <cstdio>

namespace {

constexpr const char* kSourceFile = "OrvBasicLibs/OrvZ/OrvZDebug";

using AssertLog = OrvZListSorted<OrvZList, OrvZDebugAssertLogElem, uint64_t>;

struct AssertState {
  OrvZSemaphoreX lock;    // the assert lock: guards the log and the sequence counter
  AssertLog log;          // ascending key order
  uint32_t sequence = 0;  // failed checks so far (wraps instead of overflowing)
};

AssertState& State() {
  // Never destroyed: checks are also reported from destructors of other static objects at exit.
  static AssertState* const state = new AssertState;
  return *state;
}

std::atomic<bool> g_functionName{false};
std::atomic<OrvZDebug::AssertCallback> g_assertCallback{nullptr};

// Set while this thread takes the assert lock. The lock itself reports through Assert (an
// overwritten lock word, inconsistent waiter counts); such a report made while the assert lock is
// being taken cannot be recorded, and taking the lock again from there would recurse without end.
thread_local bool t_takingAssertLock = false;

// Holds the assert lock (recursively, so Verify can call Assert) for the life of the object.
class AssertLockScope {
 public:
  AssertLockScope() {
    if (t_takingAssertLock) return;
    t_takingAssertLock = true;
    State().lock.LockRecursive(__LINE__, kSourceFile);
    t_takingAssertLock = false;
    m_bHeld = true;
  }
  ~AssertLockScope() {
    if (m_bHeld) State().lock.UnlockRecursive();
  }
  AssertLockScope(const AssertLockScope&) = delete;
  AssertLockScope& operator=(const AssertLockScope&) = delete;

  bool Held() const { return m_bHeld; }

 private:
  bool m_bHeld = false;
};

// One hash step per byte, the byte taken as a signed value; the shift runs 0 to 24 and starts over.
uint32_t AssertHash(const char* text, bool foldCase) {
  if (text == nullptr) return 0;
  uint32_t hash = 0;
  int shift = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    int32_t c = static_cast<signed char>(*p);
    if (foldCase && c >= 'a' && c <= 'z') c -= 32;
    hash ^= static_cast<uint32_t>(c) << shift;
    shift = shift + 1 > 24 ? 0 : shift + 1;
  }
  return hash;
}

const char* Shown(const char* text) { return text != nullptr ? text : "(null)"; }

}  // namespace

uint64_t OrvZDebug::CalcAssertKey(const char* file, int line, const char* message) {
  const uint32_t position = static_cast<uint32_t>(line) ^ AssertHash(file, true);
  return (static_cast<uint64_t>(AssertHash(message, false)) << 32) | position;
}

void OrvZDebug::Assert(int ok, const char* file, int line, const char* message, bool silent, uint64_t key,
                       const char* detail, const char* function) {
  if (ok != 0) return;
  AssertLockScope scope;
  if (!scope.Held()) return;
  AssertState& state = State();

  if (key == 0) key = CalcAssertKey(file, line, message);
  const int32_t count = state.log.GetCount();
  const int32_t index = state.log.Search(count, key);
  OrvZDebugAssertLogElem* entry = index < count ? state.log.GetAt(index) : nullptr;
  if (entry != nullptr && entry->m_ullKey == key) {
    if (entry->m_lCount < INT32_MAX) ++entry->m_lCount;
  } else {
    // The first entry whose key is not below this one is where the new entry goes.
    entry = new OrvZDebugAssertLogElem(file, line, key, message, static_cast<int32_t>(state.sequence));
    if (entry != nullptr && state.log.InsertAt(entry, index) != 0) {
      delete entry;
      entry = nullptr;
    }
  }
  ++state.sequence;
  if (silent) return;

  if (g_functionName.load(std::memory_order_relaxed)) {
    Trace("%s(%d) : %s() : Assert Failed.\n", Shown(file), line, Shown(function));
  } else {
    Trace("%s(%d) : Assert Failed.\n", Shown(file), line);
  }
  if (message != nullptr) Trace("%s\n", message);
  if (detail != nullptr) Trace("%s\n", detail);

  const AssertCallback callback = g_assertCallback.load(std::memory_order_acquire);
  // An entry that could not be made for want of memory is shown as if it were enabled.
  if (callback == nullptr || (entry != nullptr && !entry->m_bEnabled)) return;
  FlushDebugFile();
  OrvZStringEx2 text;
  text = message;
  if (detail != nullptr) text.AppendFormat("\n%s", detail);
  const int answer = callback(file, line, message != nullptr ? text.GetString() : nullptr);
  if (answer == 0) {
    CloseDebugFile();
    DebugBreak();
  } else if (answer == 2 && entry != nullptr) {
    entry->m_bEnabled = false;
  }
}

void OrvZDebug::Verify(int result, const char* file, int line, bool silent) {
  if (result >= 0) return;
  AssertLockScope scope;
  if (!scope.Held()) return;
  char message[64];
  std::snprintf(message, sizeof message, "Verify Error Failed.(ret=%d)", result);
  Assert(0, file, line, message, silent, 0, nullptr, nullptr);
}

int32_t OrvZDebug::GetAssertLog(OrvZStringEx2& out, const char* lineEnd) {
  if (lineEnd == nullptr) lineEnd = "";
  out = "";
  AssertLockScope scope;
  if (!scope.Held()) return 0;
  AssertLog& log = State().log;
  const int32_t count = log.GetCount();
  if (count == 0) return 0;
  out.Format("Source Pathname(LineNo) : [AssertCount] Assert Message%s", lineEnd);
  int32_t rows = 0;
  for (int32_t i = 0; i < count; ++i) {
    OrvZDebugAssertLogElem* entry = log.GetAt(i);
    if (entry == nullptr) continue;
    out.AppendFormat("%s(%d) : Cnt=%d No=%d %s%s", entry->m_strSourcePath.GetString(), entry->m_lLine, entry->m_lCount,
                     entry->m_lNumber, entry->m_strMessage.GetString(), lineEnd);
    ++rows;
  }
  return rows;
}

bool OrvZDebug::SetAssertFunctionName(bool on) { return g_functionName.exchange(on); }

OrvZDebug::AssertCallback OrvZDebug::SetAssertCallback(AssertCallback callback) {
  return g_assertCallback.exchange(callback, std::memory_order_acq_rel);
}
