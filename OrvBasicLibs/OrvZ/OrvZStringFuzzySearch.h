// A search term of the fuzzy name search: a text with the list of its tokens and a flag telling
// whether the list belongs to the text. Lens profiles keep their lens name in one, so that the
// lens-profile index can match camera lens names against it as bags of tokens.
//
// Only the record lives here (its three constructors and its assignment); the tokenizer and the
// search that fill and read the token list come with the lens-profile index.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZListTemplate.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <cstdint>

class OrvZStringFuzzySearch {
 public:
  // Empty text, no tokens, not tokenized.
  OrvZStringFuzzySearch() = default;
  // The text with its code page; no tokens yet.
  explicit OrvZStringFuzzySearch(const OrvZString& text);
  // Text, token list and flag.
  OrvZStringFuzzySearch(const OrvZStringFuzzySearch& other);
  OrvZStringFuzzySearch& operator=(const OrvZStringFuzzySearch& other);

  OrvZString Text;
  OrvZListTemplate<OrvZString> Tokens;
  uint8_t Tokenized = 0;  // Tokens are valid for Text
};
