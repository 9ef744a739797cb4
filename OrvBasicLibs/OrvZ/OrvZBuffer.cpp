#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"

// Nothing in the program changes it: a buffer retries only when its owner asks for it.
constinit int32_t OrvZBufferDefaultRetryCount = 0;
