// One term of an arithmetic expression in postfix order: an operator (its character), a value
// (code 'V'), or the marker '_' that follows a prefix operator. Term lists are typed lists of these
// (OrvZListTemplate<OrvZTermElement>); a copied term is a fresh node with the same code and value.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZListElement.h"

#include <cstdint>

class OrvZTermElement : public OrvZListElement {
 public:
  static constexpr int32_t VALUE = 'V';
  static constexpr int32_t PREFIX_MARKER = '_';

  OrvZTermElement() = default;
  OrvZTermElement(int32_t code, double value) : m_lCode(code), m_dValue(value) {}
  ~OrvZTermElement() override = default;

  int32_t m_lCode = 0;
  double m_dValue = 0.0;  // meaningful for VALUE
};
