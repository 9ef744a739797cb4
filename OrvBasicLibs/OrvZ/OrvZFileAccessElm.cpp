#include "OrvBasicLibs/OrvZ/OrvZFileAccessElm.h"

OrvZFileAccessElm::OrvZFileAccessElm() = default;

OrvZFileAccessElm::~OrvZFileAccessElm() = default;
