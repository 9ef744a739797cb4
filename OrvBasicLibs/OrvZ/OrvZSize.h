// Width and height of a plain pixel array, passed by value to the rectangle kernels.
#pragma once

#include <cstdint>

struct OrvZSize {
  int32_t width;
  int32_t height;
};
