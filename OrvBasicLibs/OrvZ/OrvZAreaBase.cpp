#include "OrvBasicLibs/OrvZ/OrvZAreaBase.h"

// The member zoom frees its arrays and clears its fields in its own destructor.
OrvZAreaBase::~OrvZAreaBase() = default;
