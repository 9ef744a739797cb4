#include "OrvBasicLibs/OrvY/OrvYFatalStop.h"

#include "OrvBasicLibs/OrvZ/OrvZDebug.h"

#include <cstring>

char g_szOrvYLastFatalMessage[ORVY_FATAL_MESSAGE_BYTES];

void OrvYFatalStop(const char* message) {
  if (message != nullptr) {
    const size_t length = strnlen(message, ORVY_FATAL_MESSAGE_BYTES - 1);
    std::memset(g_szOrvYLastFatalMessage, 0, ORVY_FATAL_MESSAGE_BYTES);
    std::memcpy(g_szOrvYLastFatalMessage, message, length);
  }
  OrvZDebug::FatalStop();
}
