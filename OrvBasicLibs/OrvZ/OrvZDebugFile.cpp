// The trace-line half of OrvZDebug: Trace and the debug file with its banners, repeat compression
// and periodic flush.
#include "OrvBasicLibs/OrvZ/OrvZDebug.h"

#include "OrvBasicLibs/OrvZ/OrvZGetFullPathNameUTF8.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXLocker.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "platform/CFormat.h"
#include "platform/Clock.h"
#include "platform/Memory.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

constexpr const char* kSourceFile = "OrvBasicLibs/OrvZ/OrvZDebug";
// A write this long after the last opening flushes the file.
constexpr uint64_t kFlushAfterMs = 10000;
// The previous line keeps at most 1,023 characters; a longer line never equals it.
constexpr size_t kPreviousLineBytes = 1024;
// Most trace lines fit here; longer ones are formatted again into a block of their size.
constexpr size_t kShortLineBytes = 1024;

// A resolved path. Paths are kept until the process ends, so that GetDebugFilePath's text stays
// valid while another thread opens the file under a new path; each block points to the one
// before, which keeps all of them reachable.
struct PathBlock {
  PathBlock* previous;
  char* text;
};

struct DebugFile {
  OrvZSemaphoreX lock;  // the debug-file lock: guards everything below except the path's reading
  FILE* file = nullptr;
  bool dirty = false;       // written since the last opening
  uint64_t lastOpenMs = 0;  // monotonic time of the last opening or reopening
  char previous[kPreviousLineBytes] = {};
  int32_t repeats = 0;  // dots written for the previous line
  PathBlock* paths = nullptr;
  std::atomic<const char*> path{""};
};

DebugFile& File() {
  // Never destroyed: traces may come from destructors of other static objects at exit, and the
  // stream is left for the C runtime to flush when the process ends.
  static DebugFile* const file = new DebugFile;
  return *file;
}

std::atomic<bool> g_repeatCompression{true};
std::atomic<int32_t> g_fileNumber{0};
std::atomic<OrvZDebug::TraceCallback> g_traceCallback{nullptr};

void KeepPath(DebugFile& d, const char* full) {
  if (std::strcmp(d.path.load(std::memory_order_relaxed), full) == 0) return;
  const size_t bytes = std::strlen(full) + 1;
  auto* block = static_cast<PathBlock*>(platform::HeapAllocate(sizeof(PathBlock) + bytes));
  if (block == nullptr) return;  // the path found before stays
  block->previous = d.paths;
  block->text = reinterpret_cast<char*>(block + 1);
  std::memcpy(block->text, full, bytes);
  d.paths = block;
  d.path.store(block->text, std::memory_order_release);
}

void WriteBanner(FILE* file, const char* format) {
  const int64_t nanoseconds = platform::GetClock().RealtimeNanoseconds();
  time_t seconds = static_cast<time_t>(nanoseconds / 1000000000);
  if (nanoseconds % 1000000000 < 0) --seconds;
  tm local{};
  localtime_r(&seconds, &local);
  std::fprintf(file, format, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
               local.tm_sec);
}

}  // namespace

void OrvZDebug::OpenDebugFile() {
  DebugFile& d = File();
  if (d.file != nullptr) return;
  char name[64];
  std::snprintf(name, sizeof name, "%s%d.txt", "OrvZDebugLog", g_fileNumber.load(std::memory_order_relaxed));
  if (OrvZString::GetDefaultCodePage() == OrvZString::CODEPAGE_NONE) {
    OrvZString::SetDefaultCodePage(OrvZString::CODEPAGE_UTF8);
  }
  OrvZString full;
  if (OrvZGetFullPathNameUTF8(OrvZString(name), &full) != 0) KeepPath(d, full.GetString());
  const char* path = d.path.load(std::memory_order_relaxed);
  if (*path == '\0') return;
  d.file = std::fopen(path, "a");
  if (d.file == nullptr) return;
  WriteBanner(d.file, "--- Open Debug File %04d/%02d/%02d %02d:%02d:%02d ---\n");
  d.dirty = true;
  d.lastOpenMs = GetTickCount64();
  // A new banner starts with whole lines: dots right behind it would repeat a line the reader of
  // this part of the file never saw.
  d.previous[0] = '\0';
  d.repeats = 0;
}

void OrvZDebug::WriteDebugFile(const char* text) {
  DebugFile& d = File();
  bool flush = false;
  {
    OrvZSemaphoreXLocker locker(&d.lock, __LINE__, kSourceFile);
    OpenDebugFile();
    if (d.file == nullptr || text == nullptr || *text == '\0') return;
    if (g_repeatCompression.load(std::memory_order_relaxed)) {
      if (std::strcmp(text, d.previous) == 0) {
        std::fputc('.', d.file);
        if (d.repeats < INT32_MAX - 1) ++d.repeats;
      } else {
        if (d.repeats > 0) {
          std::fprintf(d.file, "(x%d)\n", d.repeats + 1);
          d.repeats = 0;
        }
        std::fputs(text, d.file);
        std::strncpy(d.previous, text, kPreviousLineBytes - 1);
        d.previous[kPreviousLineBytes - 1] = '\0';
      }
    } else {
      // A count still open from compressed writing belongs to the dots before this text.
      if (d.repeats > 0) {
        std::fprintf(d.file, "(x%d)\n", d.repeats + 1);
        d.repeats = 0;
      }
      std::fputs(text, d.file);
      d.previous[0] = '\0';
    }
    d.dirty = true;
    flush = GetTickCount64() - d.lastOpenMs > kFlushAfterMs;
  }
  if (flush) FlushDebugFile();
}

void OrvZDebug::FlushDebugFile() {
  DebugFile& d = File();
  OrvZSemaphoreXLocker locker(&d.lock, __LINE__, kSourceFile);
  if (d.file == nullptr || !d.dirty) return;
  std::fclose(d.file);
  // A reopening that fails leaves the file closed; the next write opens it with a new banner.
  d.file = std::fopen(d.path.load(std::memory_order_relaxed), "a");
  d.dirty = false;
  d.lastOpenMs = GetTickCount64();
}

void OrvZDebug::CloseDebugFile() {
  DebugFile& d = File();
  OrvZSemaphoreXLocker locker(&d.lock, __LINE__, kSourceFile);
  if (d.file == nullptr) return;
  WriteBanner(d.file, "--- Close Debug File %04d/%02d/%02d %02d:%02d:%02d ---\n");
  std::fclose(d.file);
  d.file = nullptr;
  d.dirty = false;
}

const char* OrvZDebug::GetDebugFilePath() { return File().path.load(std::memory_order_acquire); }

void OrvZDebug::Trace(const char* format, ...) {
  if (format == nullptr) return;
  char line[kShortLineBytes];
  va_list args;
  va_list again;
  va_start(args, format);
  va_copy(again, args);
  const int length = platform::VFormatC(line, sizeof line, format, args);
  va_end(args);
  char* text = line;
  size_t limit = sizeof line - 1;
  void* block = nullptr;
  if (length >= 0 && static_cast<size_t>(length) > limit) {
    const size_t bytes =
        static_cast<size_t>(length) + 1 < kFormatBytes ? static_cast<size_t>(length) + 1 : kFormatBytes;
    block = platform::HeapAllocate(bytes);
    // Without the block the text is cut at the short line's end.
    if (block != nullptr) {
      text = static_cast<char*>(block);
      limit = bytes - 1;
      platform::VFormatC(text, bytes, format, again);
    }
  }
  va_end(again);
  if (length >= 0) {
    text[CutLength(text, static_cast<size_t>(length), limit)] = '\0';
    const TraceCallback callback = g_traceCallback.load(std::memory_order_acquire);
    if (callback != nullptr) {
      callback(text);
    } else {
      WriteDebugFile(text);
    }
  }
  platform::HeapFree(block);
}

bool OrvZDebug::SetRepeatCompression(bool on) { return g_repeatCompression.exchange(on); }

int32_t OrvZDebug::SetDebugFileNumber(int32_t number) { return g_fileNumber.exchange(number); }

OrvZDebug::TraceCallback OrvZDebug::SetTraceCallback(TraceCallback callback) {
  return g_traceCallback.exchange(callback, std::memory_order_acq_rel);
}
