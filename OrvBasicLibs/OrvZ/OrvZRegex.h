// A regular expression that the basic library can hand out without depending on an engine: the
// engine-backed class is registered as the creator when the image-buffer host starts, and code
// such as the XMP reader asks Create for an object. Without a registered creator, Create answers
// null and callers skip their regular-expression work.
//
// An object holds only its pattern; the engine compiles it for each search. The syntax is the
// engine's. The creator is registered during start-up, before any use; objects have no lock and
// are used by one thread at a time.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "OrvBasicLibs/OrvZ/OrvZStringList.h"

#include <cstdint>

class OrvZRegex {
 public:
  // Makes a new object of the engine-backed class, owned by the caller; null when it cannot.
  using Creator = OrvZRegex* (*)();

  OrvZRegex() = default;
  OrvZRegex(const OrvZRegex&) = delete;
  OrvZRegex& operator=(const OrvZRegex&) = delete;

  // The virtual operations, in this order.
  virtual ~OrvZRegex() = default;
  // Stores the pattern text.
  virtual void SetPattern(const OrvZString& pattern) = 0;
  // Searches `text` from the byte `position` on for the first match (case-insensitive when
  // `ignoreCase`). On a match: appends the whole match and then every capturing group in order
  // (empty for a group that did not take part) to `results`, moves `position` to the end of the
  // match and answers true. Otherwise answers false with `results` and `position` unchanged.
  virtual bool Search(const OrvZString& text, bool ignoreCase, int32_t& position, OrvZStringList& results) = 0;

  // A new object from the registered creator, owned by the caller; null when none is registered.
  static OrvZRegex* Create();
  // Registers the creator (null: none).
  static void SetCreator(Creator creator);
};
