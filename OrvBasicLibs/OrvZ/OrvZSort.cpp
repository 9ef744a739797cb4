#include "OrvBasicLibs/OrvZ/OrvZSort.h"

#include "OrvBasicLibs/OrvZ/OrvZListElement.h"

// The list sort's instance is built once here; other item types instantiate the template where
// they are used.
template class OrvZSort<OrvZListElement*>;
