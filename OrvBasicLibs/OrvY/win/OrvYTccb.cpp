#include "OrvBasicLibs/OrvY/win/OrvYTccb.h"

OrvYTccb::OrvYTccb(OrvZTccbSection* section, int32_t creatorLine, const char* creatorFile)
    : OrvZTccb(section, creatorLine, creatorFile) {}

OrvYTccb::~OrvYTccb() = default;
