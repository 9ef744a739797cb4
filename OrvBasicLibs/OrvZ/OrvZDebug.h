// Diagnostics of the basic library.
//
// - Failed checks: every subsystem reports a failed check through OrvZDebug::Assert, from some
//   thousands of call sites. A failed check never stops the program: it is counted in the process-
//   wide assert log, one entry per source position and message (the assert key), and nearly all
//   call sites are silent, so in normal operation a failed check costs a lock and a binary search
//   and no file output. Non-silent ones are traced; an installed assert callback may look at them.
//   The log writer of the system services stores the summary of GetAssertLog.
// - Trace lines: printf-style lines written to the debug file OrvZDebugLog<n>.txt in the current
//   directory (UTF-8, LF line ends, appended), or handed to an installed trace callback. Runs of
//   one line are compressed to dots and a count. The file is kept open and flushed by closing and
//   reopening it, at most once per 10 seconds of writing, so that tracing stays cheap and a crash
//   loses at most the last seconds.
// - The trace ring: the latest 65,536 trace entries in memory, so that a log writer can store what
//   led up to a problem without the program writing every trace line to a file.
// - The debug instance: one replaceable, process-wide object of a class derived from OrvZDebug that
//   the application installs. The library asks it for time records and hands it messages; the
//   virtual operations below are its hooks, and the base answers "nothing to do" to each.
//
// Lock order: the assert lock before the debug-file lock (a non-silent check traces while it holds
// the assert lock); the debug-file lock is never held while another lock of these is taken. The
// state lives until the process ends and is never destroyed, because checks and traces also come
// from destructors of static objects during exit. Every operation may be called from any thread.
//
// Formatted texts (trace lines, ring entries) are at most 32,767 bytes; a longer text is cut there,
// before a UTF-8 character that would not fit whole.
#pragma once

#include <cstddef>
#include <cstdint>

class OrvZDebugTimeRecoder;
class OrvZStringEx2;

class OrvZDebug {
 public:
  // Receives each trace text instead of the debug file.
  using TraceCallback = void (*)(const char* text);
  // Shown each non-silent failed check (file, line and message with the detail, null without a
  // message). Its answer 0 closes the debug file and breaks into the debugger, 2 stops calls for this
  // source position (counting goes on), anything else changes nothing.
  using AssertCallback = int (*)(const char* file, int line, const char* text);

  OrvZDebug() = default;
  OrvZDebug(const OrvZDebug&) = delete;
  OrvZDebug& operator=(const OrvZDebug&) = delete;

  // The virtual operations, in this order.
  virtual ~OrvZDebug();
  // Hook for the application: an object worth tracing, with a text and a value.
  virtual void TraceObject(const void* object, const char* text, int32_t value);
  // Whether the tiled-image cache is to be debugged.
  virtual bool IsTccbDebug();
  // Receives the texts of OrvZDebug::Message.
  virtual void OnMessage(const char* text);
  // Whether this is a working debug instance (the application's answers true).
  virtual bool IsAvailable();
  // A time record for one step, deleted by the OrvZDebugTimeRecoder that asked for it; null for
  // none. What the flag and the value mean is up to the record class.
  virtual OrvZDebugTimeRecoder* CreateTimeRecoder(const char* label, bool flag, int32_t value);

  // ---- Failed checks ----

  // Reports a check: nothing happens when `ok` is non-zero. Otherwise the entry of the source
  // position (key 0: computed from file, line and message) counts one more failure, or is made with
  // count 1 and the current sequence number; the sequence number goes up. A non-silent failure is
  // traced ("<file>(<line>) : Assert Failed." and the message and detail lines) and shown to the
  // assert callback.
  static void Assert(int ok, const char* file, int line, const char* message = nullptr, bool silent = true,
                     uint64_t key = 0, const char* detail = nullptr, const char* function = nullptr);
  // Reports a negative result as a failed check with the message "Verify Error Failed.(ret=<result>)";
  // 0 and positive results are fine.
  static void Verify(int result, const char* file, int line, bool silent = true);
  // The assert log as text: empty when nothing failed, otherwise a header line and one row per
  // entry in key order, each line ended by `lineEnd`. Answers the number of rows.
  static int32_t GetAssertLog(OrvZStringEx2& out, const char* lineEnd);
  // The key of a source position: the message's hash in the upper 32 bits, the line XOR the file's
  // hash (letters a to z taken as capitals) in the lower.
  static uint64_t CalcAssertKey(const char* file, int line, const char* message);

  // ---- Trace lines and the debug file ----

  // Formats one trace text (numbers in the "C" form) and hands it to the trace callback or writes it
  // to the debug file. No line end is added.
  static void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
  // Writes `text` to the debug file, opening it (with the open banner) when it is not open; with
  // repeat compression a text equal to the previous one is written as ".", and the count follows
  // as "(x<n>)" before the next different text. Flushes when the file was last opened more than
  // 10 seconds ago. A file that cannot be opened drops the text; the next write tries again.
  static void WriteDebugFile(const char* text);
  // Puts what was written on the disk by closing the file and opening it again (no banner).
  static void FlushDebugFile();
  // Writes the close banner and closes the file; the next write opens it with a new open banner.
  static void CloseDebugFile();
  // Full path (UTF-8) of the debug file as resolved when it was last opened with a banner; "" before
  // that. The text stays valid until the process ends.
  static const char* GetDebugFilePath();

  // ---- Settings (process-wide; each setter answers the value it replaced) ----

  // Repeat compression of the debug file (on at start).
  static bool SetRepeatCompression(bool on);
  // The number in the debug file's name (0 at start); taken at the next opening.
  static int32_t SetDebugFileNumber(int32_t number);
  // Whether the trace header of a failed check names the function (off at start).
  static bool SetAssertFunctionName(bool on);
  static TraceCallback SetTraceCallback(TraceCallback callback);
  static AssertCallback SetAssertCallback(AssertCallback callback);

  // Ends the process at once as a fatal error.
  [[noreturn]] static void FatalStop();

  // ---- The trace ring ----

  // Adds one printf-style formatted entry (numbers in the "C" form) to the trace ring, overwriting
  // the oldest when the ring is full. Callers end their lines with "\n".
  static void AddTraceLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
  // The non-empty entries of the ring, oldest first, as one text with every "\n" written as
  // "\r\n"; answers their number (0 before the first entry).
  static int32_t GetTraceLog(OrvZStringEx2& out);

  // ---- The debug instance ----

  // Installs the debug instance (null: none). An instance installed before is deleted; the holder
  // owns the new one. Done by the application at start-up and at exit, not while other threads
  // use the instance.
  static void SetInstance(OrvZDebug* instance);
  // The installed instance, or null.
  static OrvZDebug* GetInstance();
  // Hands `text` to the instance's OnMessage; nothing without an instance.
  static void Message(const char* text);

 private:
  // Largest formatted text with its terminator.
  static constexpr size_t kFormatBytes = 32768;

  // `length` cut to at most `limit` bytes, and then before a UTF-8 sequence that the cut would
  // split, so that a cut text still reads as whole characters in the UTF-8 outputs.
  static size_t CutLength(const char* text, size_t length, size_t limit);
  // Opens the debug file when it is not open; called with the debug-file lock held.
  static void OpenDebugFile();
};
