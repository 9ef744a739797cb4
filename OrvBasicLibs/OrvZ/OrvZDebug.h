// Diagnostics of the basic library.
//
// - Failed checks: every subsystem reports a failed check through OrvZDebug::Assert; a failed
//   check never stops the program, it is counted. (This is still the small form: checks are
//   counted per reporting function and the total is kept; the assert log and the debug file come
//   later.)
// - The trace ring: the latest 65,536 trace entries in memory, so that a log writer can store what
//   led up to a problem without the program writing every trace line to a file.
// - The debug instance: one replaceable, process-wide object of a class derived from OrvZDebug that
//   the application installs. The library asks it for time records and hands it messages; the
//   virtual operations below are its hooks, and the base answers "nothing to do" to each.
#pragma once

#include <cstdint>

class OrvZDebugTimeRecoder;
class OrvZStringEx2;

class OrvZDebug {
 public:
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

  // Reports a check: nothing happens when `ok` is non-zero.
  static void Assert(int ok, const char* file, int line, const char* message = nullptr, bool silent = true,
                     uint64_t key = 0, const char* detail = nullptr, const char* function = nullptr);

  // Number of failed checks reported so far.
  static int32_t GetFailedTotal();
  // Number of failed checks reported with this function name (null: reports without one).
  static int32_t GetFailedCount(const char* function);
  // Message of the most recent failed check reported with this function name ("" when none).
  static const char* GetLastMessage(const char* function);

  // Adds one printf-style formatted entry (numbers in the "C" form) to the trace ring, overwriting
  // the oldest when the ring is full. An entry is at most 32,767 bytes; a longer text is cut there
  // (before a UTF-8 sequence that would not fit whole). Callers end their lines with "\n".
  static void AddTraceLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
  // The non-empty entries of the ring, oldest first, as one text with every "\n" written as
  // "\r\n"; answers their number (0 before the first entry).
  static int32_t GetTraceLog(OrvZStringEx2& out);

  // Installs the debug instance (null: none). An instance installed before is deleted; the holder
  // owns the new one. Done by the application at start-up and at exit, not while other threads
  // use the instance.
  static void SetInstance(OrvZDebug* instance);
  // The installed instance, or null.
  static OrvZDebug* GetInstance();
  // Hands `text` to the instance's OnMessage; nothing without an instance.
  static void Message(const char* text);
};
