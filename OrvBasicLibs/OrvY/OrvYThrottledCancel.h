// Asking a progress object whether to stop, at most once per interval, so that tight loops can poll
// cheaply: the record is filled by its user and passed to OrvYIsCanceledThrottled on every poll.
#pragma once

#include <cstdint>

class OrvZProgress;

struct OrvYThrottledCancel {
  OrvZProgress* m_pProgress = nullptr;  // may be null
  bool m_bCancelled = false;            // set once the progress said stop
  int32_t m_lInterval = 0;              // µs between two questions; 0: ask every time
  int64_t m_llLastAsk = 0;              // performance-counter value of the last question
};

// The progress object's stop answer (true: stop), or false when it is not asked this time (less
// than the interval since the last question) or there is none.
bool OrvYIsCanceledThrottled(OrvYThrottledCancel* check);
