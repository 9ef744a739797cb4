// Scope object that times one step through the application: placed on the stack around the step
// with a label, it asks the installed debug instance (OrvZDebug::GetInstance) for a time record and
// deletes that record when the scope ends. The library does no timing itself; the application's
// record class, which derives from this class too, measures from its construction to its
// destruction and reports. Without a debug instance, or when it answers no record, the object does
// nothing, so the library can keep these scopes in its hot paths.
#pragma once

#include <cstdint>

class OrvZDebugTimeRecoder {
 public:
  // No record (the form the application's record class is built with).
  OrvZDebugTimeRecoder();
  // Asks the debug instance for a record of `label`; what `flag` and `value` mean is up to the
  // record class.
  OrvZDebugTimeRecoder(const char* label, bool flag, int32_t value);
  OrvZDebugTimeRecoder(const OrvZDebugTimeRecoder&) = delete;
  OrvZDebugTimeRecoder& operator=(const OrvZDebugTimeRecoder&) = delete;

  // The virtual operations, in this order.
  // Deletes the record.
  virtual ~OrvZDebugTimeRecoder();
  // Forwards to the record; nothing without one. Record classes override it.
  virtual void SetLabel(const char* text, bool flag);

  OrvZDebugTimeRecoder* m_pRecord = nullptr;  // owned
};
