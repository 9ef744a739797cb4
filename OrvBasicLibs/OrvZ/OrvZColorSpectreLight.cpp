#include "OrvBasicLibs/OrvZ/OrvZColorSpectreLight.h"

OrvZColorSpectreLight::OrvZColorSpectreLight() = default;

OrvZColorSpectreLight::~OrvZColorSpectreLight() = default;
