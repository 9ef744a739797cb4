#include "OrvBasicLibs/OrvZ/OrvZDebug.h"

#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZDebugTimeRecoder.h"
#include "OrvBasicLibs/OrvZ/OrvZObjAccessor.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXLocker.h"
#include "OrvBasicLibs/OrvZ/OrvZStDeleter.h"
#include "OrvBasicLibs/OrvZ/OrvZStringEx2.h"
#include "platform/CFormat.h"

#include <cstdarg>
#include <cstdlib>
#include <limits>

namespace {

constexpr const char* kSourceFile = "OrvBasicLibs/OrvZ/OrvZDebug";

}  // namespace

void OrvZDebug::FatalStop() { std::abort(); }

size_t OrvZDebug::CutLength(const char* text, size_t length, size_t limit) {
  if (length <= limit) return length;
  size_t start = limit;
  while (start > 0 && limit - start < 3 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) --start;
  if (start == 0) return limit;
  const unsigned char lead = static_cast<unsigned char>(text[start - 1]);
  const size_t sequence = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return sequence > 1 && start - 1 + sequence > limit ? start - 1 : limit;
}

// ---- The trace ring ----

namespace {

constexpr int32_t kTraceEntries = 65536;
// Growth unit of the text that collects the ring, which is large: fewer, bigger steps.
constexpr uint32_t kTraceLogGrowthUnit = 262144;

struct TraceRing {
  OrvZSemaphoreX lock;                // guards everything below
  OrvZBuffer<OrvZStringEx2> entries;  // allocated in full by the first entry
  int32_t writeIndex = 0;             // the slot the next entry takes
  char line[32768];                   // formatting area of AddTraceLog
};

TraceRing& Ring() {
  // Never destroyed: trace entries may come from destructors of other static objects at exit.
  static TraceRing* const ring = new TraceRing;
  return *ring;
}

}  // namespace

void OrvZDebug::AddTraceLog(const char* format, ...) {
  if (format == nullptr) return;
  TraceRing& ring = Ring();
  OrvZSemaphoreXLocker locker(&ring.lock, __LINE__, kSourceFile);
  va_list args;
  va_start(args, format);
  const int length = platform::VFormatC(ring.line, sizeof ring.line, format, args);
  va_end(args);
  if (length < 0) return;
  ring.line[CutLength(ring.line, static_cast<size_t>(length), sizeof ring.line - 1)] = '\0';
  // A ring that could not be had is tried again with the next entry.
  if (ring.entries.m_pData == nullptr) ring.entries.Create(kTraceEntries);
  const int32_t n = ring.entries.m_pData != nullptr ? ring.entries.m_lCount : 0;
  if (n <= 0) return;
  if (ring.writeIndex < 0 || ring.writeIndex >= n) ring.writeIndex = 0;
  ring.entries.m_pData[ring.writeIndex] = ring.line;
  ++ring.writeIndex;
}

int32_t OrvZDebug::GetTraceLog(OrvZStringEx2& out) {
  out = "";
  TraceRing& ring = Ring();
  OrvZSemaphoreXLocker locker(&ring.lock, __LINE__, kSourceFile);
  const int32_t n = ring.entries.m_pData != nullptr ? ring.entries.m_lCount : 0;
  if (n < 1) return 0;

  OrvZStringEx2 work;
  OrvZObjAccessor workAccess(&work.m_current, false);
  OrvZStringEx2Element* text = workAccess.Get<OrvZStringEx2Element>();
  if (text == nullptr) return 0;
  text->m_ulGrowthUnit = kTraceLogGrowthUnit;
  int32_t count = 0;
  int64_t lineBreaks = 0;
  int32_t index = ring.writeIndex < 0 || ring.writeIndex >= n ? 0 : ring.writeIndex;
  for (int32_t visited = 0; visited < n; ++visited) {
    // Read under the entry's lock but without a read-out, which would keep the entry's element
    // and make its next entry copy instead of reusing the buffer.
    OrvZObjAccessor entryAccess(&ring.entries.m_pData[index].m_current, false);
    const OrvZStringEx2Element* entry = entryAccess.Get<OrvZStringEx2Element>();
    if (entry != nullptr && entry->m_ulUsedLength > 0) {
      const char* entryText = entry->GetText();
      // An entry that would take the collected text beyond 32 bits is left out.
      if (text->Append(entryText) == 0) {
        ++count;
        for (const char* c = entryText; *c != '\0'; ++c) lineBreaks += *c == '\n' ? 1 : 0;
      }
    }
    index = index + 1 < n ? index + 1 : 0;
  }

  const int64_t length = static_cast<int64_t>(text->m_ulUsedLength) + lineBreaks;
  char* buffer =
      length + 1 < std::numeric_limits<int32_t>::max() ? out.GetBuffer(static_cast<int32_t>(length + 1)) : nullptr;
  if (buffer != nullptr) {
    char* to = buffer;
    for (const char* from = text->GetText(); *from != '\0'; ++from) {
      if (*from == '\n') *to++ = '\r';
      *to++ = *from;
    }
    *to = '\0';
    out.ReleaseBuffer(-1);
    if (out.GetLength() != length) out.AppendFormat("%s", "OrvZDebug::GetTraceLog() 内部で矛盾が発生しています。\r\n");
  } else {
    out = work;
    out.AppendFormat("%s", "OrvZDebug::GetTraceLog() 内部で GetBuffer() が失敗しています。\r\n");
  }
  return count;
}

// ---- The debug instance ----

namespace {

OrvZStDeleter<OrvZDebug>& InstanceHolder() {
  static OrvZStDeleter<OrvZDebug> holder;
  return holder;
}

}  // namespace

OrvZDebug::~OrvZDebug() = default;

void OrvZDebug::TraceObject(const void* /*object*/, const char* /*text*/, int32_t /*value*/) {}

bool OrvZDebug::IsTccbDebug() { return false; }

void OrvZDebug::OnMessage(const char* /*text*/) {}

bool OrvZDebug::IsAvailable() { return false; }

OrvZDebugTimeRecoder* OrvZDebug::CreateTimeRecoder(const char* /*label*/, bool /*flag*/, int32_t /*value*/) {
  return nullptr;
}

void OrvZDebug::SetInstance(OrvZDebug* instance) { InstanceHolder().Attach(instance); }

OrvZDebug* OrvZDebug::GetInstance() { return InstanceHolder().Get(); }

void OrvZDebug::Message(const char* text) {
  OrvZDebug* instance = GetInstance();
  if (instance != nullptr) instance->OnMessage(text);
}
