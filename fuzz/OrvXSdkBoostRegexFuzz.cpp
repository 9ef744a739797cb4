// Fuzz target: the regular-expression wrapper over text from outside. XMP packets of image files
// are searched with fixed patterns, so the text is hostile; and the wrapper must never throw, so
// arbitrary patterns are compiled too.
//
// The first input byte chooses: bit 0 clear, the rest of the input is searched with fixed patterns
// of the XMP reader, walking from match to match; bit 0 set, the bytes up to the first line feed
// are the pattern and the rest is the text. Bit 1 asks for case-insensitive matching.
//
// Besides the sanitizers, the target checks the wrapper's promises: a search that finds nothing
// (no match, a bad pattern, a search past the engine's bounds) changes neither the position nor the
// results; a match appends at least the whole match, which ends at the new position inside the
// text and equals the text there.
#include "OrvBasicLibs/OrvX2/OrvXSdkBoostRegex.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char* const kPatterns[] = {
    ".*<x:xmpmeta [^<>]*>.*<rdf:RDF [^<>]*>",
    ".*<xmp:CreatorTool>([^<]*)</xmp:CreatorTool>",
    ".*<exif:ISOSpeedRatings>.*<rdf:Seq>.*<rdf:li>([0-9]+)</rdf:li>.*</rdf:Seq></exif:ISOSpeedRatings>",
    ".*<exif:FNumber>[ \\t\\n\\r]*([0-9]+)[ \\t\\n\\r]*/[ \\t\\n\\r]*([0-9]+)[ \\t\\n\\r]*</exif:FNumber>",
    ".*aux:Lens[ \t\n]*=[ \t\n]*\"([^<\"]*)\"",
    "[ \\t\\n\\r]*([0-9]+)[ \\t\\n\\r]*/[ \\t\\n\\r]*([0-9]+)[ \\t\\n\\r]*",
    "([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])T([0-9][0-9]):([0-9][0-9]):([0-9][0-9])\\.[0-9]+[+-][0-9][0-9]:"
    "[0-9][0-9]",
    "x*",
};

// Walks through the matches of `regex` in `text`, checking each step; stops after a bounded number.
void Walk(OrvZRegex& regex, const OrvZString& text, bool ignoreCase) {
  const int32_t length = text.GetLength();
  OrvZStringList results;
  int32_t position = 0;
  for (int step = 0; step < 64 && position <= length; ++step) {
    const int32_t before = position;
    const int32_t count = results.GetCount();
    if (!regex.Search(text, ignoreCase, position, results)) {
      if (position != before || results.GetCount() != count) std::abort();
      return;
    }
    if (results.GetCount() <= count || position < before || position > length) std::abort();
    const OrvZString& whole = results.GetAt(count);
    const int32_t matched = whole.GetLength();
    if (matched > position - before ||
        std::memcmp(whole.GetString(), text.GetString() + position - matched, static_cast<size_t>(matched)) != 0) {
      std::abort();
    }
    // A match of length 0 leaves the position: step over it as a caller that loops must.
    if (matched == 0) ++position;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 0x10000) return 0;
  const bool ownPattern = (data[0] & 1) != 0;
  const bool ignoreCase = (data[0] & 2) != 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  OrvXSdkBoostRegex regex;
  if (!ownPattern) {
    const OrvZString text(rest.c_str(), static_cast<int32_t>(rest.size()));
    for (const char* pattern : kPatterns) {
      regex.SetPattern(OrvZString(pattern));
      Walk(regex, text, ignoreCase);
    }
    return 0;
  }
  // Arbitrary patterns are kept to short texts, so that one input stays quick to run.
  if (rest.size() > 4096) return 0;
  const size_t split = rest.find('\n');
  const std::string pattern = rest.substr(0, split);
  const std::string subject = split == std::string::npos ? std::string() : rest.substr(split + 1);
  regex.SetPattern(OrvZString(pattern.c_str(), static_cast<int32_t>(pattern.size())));
  Walk(regex, OrvZString(subject.c_str(), static_cast<int32_t>(subject.size())), ignoreCase);
  return 0;
}
