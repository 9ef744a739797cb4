// The regular-expression engine behind the basic library's OrvZRegex: Boost.Regex with its default
// Perl syntax, so "." also matches line breaks, and case-insensitive matching when asked.
//
// The basic library must not depend on an engine, so it creates its regular expressions through a
// hook; InstallFactory puts this class's creation function there, once, during start-up and before
// anything reads XMP. The pattern is compiled anew for every search (the object holds only the
// pattern string), so one object may be searched from one thread at a time.
//
// A search answers true or false and never throws: a pattern the engine cannot compile, a search
// that exceeds the engine's complexity or memory bounds, or a start position outside the text all
// count as no match, and then the results and the position stay as they were.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZRegex.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "OrvBasicLibs/OrvZ/OrvZStringList.h"

#include <cstdint>

class OrvXSdkBoostRegex : public OrvZRegex {
 public:
  OrvXSdkBoostRegex() = default;
  ~OrvXSdkBoostRegex() override = default;

  // Copies the text and code page of `pattern`.
  void SetPattern(const OrvZString& pattern) override;
  // Searches the text from the byte `position` to its terminating zero. On a match appends the
  // whole match and every group in order (a group that did not take part as an empty string, in the
  // text's code page) to `results`, which is not emptied first, moves `position` to the end of the
  // match (a match of length 0 at the start leaves it where it was) and answers true.
  bool Search(const OrvZString& text, bool ignoreCase, int32_t& position, OrvZStringList& results) override;

  // The creation function: a new object with an empty pattern, null when memory is short.
  static OrvZRegex* CreateInstance();
  // Registers CreateInstance as the basic library's regular-expression creator.
  static void InstallFactory();

 private:
  OrvZString m_pattern;
};
