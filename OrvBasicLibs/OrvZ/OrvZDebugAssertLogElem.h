// One entry of the assert log: a source position (file, line and message, summed up in the key)
// and how often a check failed there. Entries are made on a position's first failure and live until
// the process ends; the log keeps them in ascending key order.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZListElement.h"
#include "OrvBasicLibs/OrvZ/OrvZStringEx2.h"
#include "platform/Memory.h"

#include <cstddef>
#include <cstdint>

class OrvZDebugAssertLogElem : public OrvZListElement {
 public:
  OrvZDebugAssertLogElem(const char* file, int32_t line, uint64_t key, const char* message, int32_t number)
      : m_lLine(line), m_ullKey(key), m_lNumber(number) {
    m_strSourcePath = file;
    m_strMessage = message;
  }

  // Made while a check is being reported: a shortage gives null, never an exception.
  static void* operator new(size_t bytes) noexcept { return platform::HeapAllocate(bytes); }
  static void operator delete(void* block) noexcept { platform::HeapFree(block); }

  uint64_t GetSortKey() const { return m_ullKey; }

  OrvZStringEx2 m_strSourcePath;  // copy of the file argument
  int32_t m_lLine;
  uint64_t m_ullKey;
  OrvZStringEx2 m_strMessage;  // copy of the message argument; empty when none was given
  int32_t m_lCount = 1;
  int32_t m_lNumber;       // the sequence number of the first failure
  bool m_bEnabled = true;  // cleared when the assert callback asks for no more calls
};
