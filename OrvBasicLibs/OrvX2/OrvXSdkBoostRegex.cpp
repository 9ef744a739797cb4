#include "OrvBasicLibs/OrvX2/OrvXSdkBoostRegex.h"

#include "OrvBasicLibs/OrvZ/OrvZStringListElement.h"

#include <boost/regex.hpp>

#include <exception>
#include <new>
#include <vector>

void OrvXSdkBoostRegex::SetPattern(const OrvZString& pattern) { m_pattern = pattern; }

bool OrvXSdkBoostRegex::Search(const OrvZString& text, bool ignoreCase, int32_t& position, OrvZStringList& results) {
  std::vector<OrvZStringListElement*> found;
  try {
    // A copy, so the pattern's text is read once under its lock.
    const OrvZString pattern(m_pattern);
    const char* patternText = pattern.GetString();
    boost::regex::flag_type syntax = boost::regex::perl;
    if (ignoreCase) syntax |= boost::regex::icase;
    const boost::regex expression(patternText, patternText + pattern.GetLength(), syntax);

    const char* subject = text.GetString();
    const int32_t length = text.GetLength();
    if (position < 0 || position > length) return false;
    const char* start = subject + position;
    const char* end = subject + length;
    boost::match_results<const char*> match;
    if (!boost::regex_search(start, end, match, expression, boost::match_default)) return false;

    const int32_t codePage = text.GetCodePage();
    for (size_t i = 0; i < match.size(); ++i) {
      const auto& group = match[static_cast<int>(i)];
      const int32_t bytes = group.matched ? static_cast<int32_t>(group.second - group.first) : 0;
      OrvZStringListElement* element = results.NewElement(OrvZString(bytes > 0 ? group.first : "", bytes, codePage));
      if (element == nullptr) throw std::bad_alloc();
      found.push_back(element);
    }
    for (OrvZStringListElement* element : found) results.AddTail(element);
    position += static_cast<int32_t>(match[0].first - start) + static_cast<int32_t>(match.length(0));
    return true;
  } catch (const std::exception&) {
    // regex_error for a pattern that does not compile, runtime_error when the search exceeds the
    // engine's complexity or stack bounds, bad_alloc: each is no match.
    for (OrvZStringListElement* element : found) delete element;
    return false;
  }
}

OrvZRegex* OrvXSdkBoostRegex::CreateInstance() { return new (std::nothrow) OrvXSdkBoostRegex; }

void OrvXSdkBoostRegex::InstallFactory() { OrvZRegex::SetCreator(&OrvXSdkBoostRegex::CreateInstance); }
