// Makes a byte string in a wanted code page from a C string or a wide string. The application
// turns its wide message texts into the library default code page through it, so a conversion
// error is reported in one fixed way: through the caller's error code when one is asked for,
// otherwise as a failed check and a result that reads "Error@Create()", which shows up on screen
// instead of a silently empty or garbled message.
//
// Only the code pages a message text can be in are supported: the system ANSI page (-1) and UTF-8
// (65001); any other pair gives an empty string and no error.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "platform/WinTypes.h"

#include <cstdint>

class OrvZStringCreator {
 public:
  // A source code page that stands for the creator's default source page, the system ANSI page.
  static constexpr int32_t SOURCE_DEFAULT = 65532;
  // The two tags of wide input; both are accepted and mean the same.
  static constexpr int32_t WIDE_TAG = 65531;
  static constexpr int32_t WIDE_TAG_DEFAULT = 65532;

  // `text` read in `sourceCodePage` (-1, 65001 or SOURCE_DEFAULT) as a string in `targetCodePage`
  // (-1, 65001 or -3 for the library default). A null or empty text gives an empty string in the
  // library default code page. With `error`, the conversion's result code is stored there and the
  // result is left as the conversion made it; without, a failure is reported and the result reads
  // "Error@Create()".
  static OrvZString Create(const char* text, int32_t sourceCodePage, int32_t targetCodePage, int16_t* error = nullptr);
  // `text` (UTF-16, tagged WIDE_TAG or WIDE_TAG_DEFAULT) as a string in `targetCodePage` (-1,
  // 65001 or -3). Any other tag is an error (-1). Errors as for the byte form; a scratch copy of
  // the text that cannot be allocated is an error (-1) too.
  static OrvZString Create(const WCHAR* text, int32_t tag, int32_t targetCodePage, int16_t* error = nullptr);
};
