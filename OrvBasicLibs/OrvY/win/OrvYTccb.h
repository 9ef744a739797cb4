// The tiled image of the sections of this system's image manager. It adds nothing to the portable
// image; sections of OrvYTccbManager create it so that code can tell their images apart.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZTccb.h"

class OrvYTccb : public OrvZTccb {
 public:
  OrvYTccb(OrvZTccbSection* section, int32_t creatorLine, const char* creatorFile);
  ~OrvYTccb() override;
};
