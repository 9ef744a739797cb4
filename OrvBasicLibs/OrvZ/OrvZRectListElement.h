// One integer rectangle of a rectangle list (right and bottom exclusive).
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZListElement.h"

#include <cstdint>

class OrvZRectListElement : public OrvZListElement {
 public:
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};
