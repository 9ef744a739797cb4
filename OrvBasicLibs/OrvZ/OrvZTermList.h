// A list of expression terms (the postfix form of a parsed expression): a typed list of
// OrvZTermElement values. The calculator evaluates a copy of its parsed list, so that the parsed
// terms stay as they were for the next evaluation; CopyTerms makes that copy.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZListTemplate.h"
#include "OrvBasicLibs/OrvZ/OrvZTermElement.h"

#include <cstdint>

class OrvZTermList : public OrvZListTemplate<OrvZTermElement> {
 public:
  OrvZTermList() = default;
  OrvZTermList(const OrvZTermList& other) = default;
  OrvZTermList& operator=(const OrvZTermList& other) = default;
  ~OrvZTermList() override = default;

  // Empties this list, removing its elements one by one from the front, then appends a fresh term
  // with the code and value of each source term, in the source's order. Copying a list onto itself
  // changes nothing. False when memory ran short and not every term was copied.
  bool CopyTerms(const OrvZTermList& source) {
    if (&source == this) return true;
    while (GetCount() > 0) RemoveHead();
    // Walked along its links: a const source keeps its cached position as it was.
    for (const OrvZListElement* node = source.m_sentinel.m_pNext; node != &source.m_sentinel; node = node->m_pNext) {
      const OrvZTermElement& term = static_cast<const OrvZListElementTemplate<OrvZTermElement>*>(node)->m_value;
      const int32_t before = GetCount();
      if (AddTail(OrvZTermElement(term.m_lCode, term.m_dValue)) == before) return false;
    }
    return true;
  }
};
