// The one object the JPEG codec throws. Failures deep inside the bit readers and table builders
// travel as an OrvBHError (a 32-bit code and a kind) and are caught at the codec's entry points,
// which turn them into statuses; nothing of it passes out of the line and tile decoders.
//
// Kinds: 0 an error of the codec or of memory, 1 a problem with the data or its source, 2 a marker
// met where entropy-coded data was expected (the code is the marker byte). The three raising
// functions carry the kind in their name, so a throw site reads like the kind it raises.
#pragma once

#include <cstdint>

struct OrvBHError {
  static constexpr int32_t KIND_ERR = 0;
  static constexpr int32_t KIND_PROBLEM = 1;
  static constexpr int32_t KIND_MARKER = 2;

  // Codes of the input buffers and tables.
  static constexpr int32_t ERR_SEGMENT = 4098;        // segment length of 2 or less; read past a segment
  static constexpr int32_t ERR_NO_MEMORY = 4101;      // buffer memory could not be allocated
  static constexpr int32_t PROBLEM_NO_DATA = 8197;    // end of data (after the one padding, if allowed)
  static constexpr int32_t PROBLEM_NO_MARKER = 8199;  // marker search passed its limit
  static constexpr int32_t PROBLEM_SOURCE_1 = 8200;   // the source reported status 1
  static constexpr int32_t PROBLEM_SOURCE = 8201;     // the source reported another status
  static constexpr int32_t PROBLEM_CORRUPT = 0x2000;  // corrupt entropy-coded data
  static constexpr int32_t PROBLEM_MEMORY_END = 0x2005;

  int32_t m_nCode = 0;
  int32_t m_nKind = 0;

  // The marker code of a marker error, -1 for the other kinds.
  int32_t GetMarkerCode() const { return m_nKind == KIND_MARKER ? m_nCode : -1; }
};

[[noreturn]] void OrvBHJXERR(int32_t code);
[[noreturn]] void OrvBHJXPROBLEM(int32_t code);
[[noreturn]] void OrvBHJXMARKER(int32_t markerCode);
