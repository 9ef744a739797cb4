// A light's spectral power distribution; a spectrum with nothing of its own beyond its type.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZColorSpectreBase.h"

class OrvZColorSpectreLight : public OrvZColorSpectreBase {
 public:
  OrvZColorSpectreLight();
  ~OrvZColorSpectreLight() override;
};
