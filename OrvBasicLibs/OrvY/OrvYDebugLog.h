// The exit-time debug log: what the library's diagnostics collected during the run (the assertion
// log and the trace ring of OrvZDebug) written into one text file, "ZRPLog10.log" in the
// application, so that a run that went wrong leaves its evidence behind.
//
// The file is written only when there is something to write: a run without failed checks and
// without trace entries leaves no file (and no stale file is emptied). Each part is a header line
// followed by the text as collected; the assertion part comes first. The file is created or
// truncated like the other exit logs. Texts are UTF-8, line ends CR LF.
#pragma once

#include <cstdint>

class OrvYPathSpecA;

class OrvYDebugLog {
 public:
  static constexpr const char* ASSERT_HEADER = "OrvYDebugLog::WriteZDebugLog() : OrvZ Level Assert Log ...";
  static constexpr const char* TRACE_HEADER = "OrvYDebugLog::WriteZDebugLog() : OrvZ Level Trace Log ...";

  // 0 written, 1 nothing to write (no file is created), -1 when the path is not valid, no storage
  // could be made, the file could not be created or a part was not written completely (the file
  // may then hold the parts written before).
  static int16_t WriteZDebugLog(const OrvYPathSpecA& path);
  // The same with the collected texts given (null or empty: no such part).
  static int16_t WriteTexts(const OrvYPathSpecA& path, const char* assertText, const char* traceText);
};
