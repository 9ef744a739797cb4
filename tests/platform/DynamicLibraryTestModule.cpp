// A small library for the dynamic-library tests: one entry point that answers a fixed value and
// one that counts its calls, so a test can tell whether the library was really unloaded (the count
// starts again) or only given back one of several loads (the count goes on).
#include <cstdint>

namespace {
int32_t g_calls = 0;
}

extern "C" __attribute__((visibility("default"))) int32_t PlatformTestModule_Answer() { return 42; }

extern "C" __attribute__((visibility("default"))) int32_t PlatformTestModule_CountCall() { return ++g_calls; }
