#include "OrvBasicLibs/OrvY/OrvYPathSpecBase.h"

OrvYPathSpecBase::~OrvYPathSpecBase() = default;
