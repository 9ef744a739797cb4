// The line rules of the ini-style text format, in one place, so that the parser of the plain and of
// the hash-ordered sections and the setters' read-back check agree on what a written line means:
// - a line whose first byte is ";" is a comment; otherwise the first ";" outside a pair of double
//   quotes starts a comment (quotes pair from left to right and stay in the text; with a quote
//   never closed nothing is cut);
// - blanks and tabs are removed at both ends, and an empty line is ignored;
// - "[" starts a header: the name runs to the first "]" or the end of the line, untrimmed (an
//   empty name is allowed; text after "]" is ignored);
// - any other line is split at its first "="; no "=", "=" first, or a key empty after trimming
//   blanks and tabs make the line ignored.
#pragma once

#include <string>

class OrvZIniFileIOLine {
 public:
  enum Kind { IGNORED, HEADER, KEY_VALUE };

  // The header that ends the ini area (compared without regard to case); data may follow it.
  static constexpr const char* END_MARKER = "END_OF_INIFILE_AREA";

  // HEADER with the name in *first; KEY_VALUE with key and value (both trimmed) in *first and
  // *second; IGNORED otherwise. The outputs are emptied first.
  static Kind Classify(const std::string& line, std::string* first, std::string* second);
  // Without blanks and tabs at both ends.
  static std::string Trim(const std::string& text);
};
