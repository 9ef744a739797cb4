#include "OrvBasicLibs/OrvZ/OrvZStringFuzzySearch.h"

OrvZStringFuzzySearch::OrvZStringFuzzySearch(const OrvZString& text) : Text(text) {}

OrvZStringFuzzySearch::OrvZStringFuzzySearch(const OrvZStringFuzzySearch& other)
    : Text(other.Text), Tokens(other.Tokens), Tokenized(other.Tokenized) {}

OrvZStringFuzzySearch& OrvZStringFuzzySearch::operator=(const OrvZStringFuzzySearch& other) {
  if (this == &other) return *this;
  Text = other.Text;
  Tokens = other.Tokens;
  Tokenized = other.Tokenized;
  return *this;
}
