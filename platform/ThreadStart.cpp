#include "platform/ThreadStart.h"

#include <pthread.h>

#include <cstring>
#include <new>

namespace platform {
namespace {

struct StartRecord {
  ThreadProcedure procedure;
  void* argument;
};

void* Trampoline(void* raw) {
  StartRecord record = *static_cast<StartRecord*>(raw);
  delete static_cast<StartRecord*>(raw);
  record.procedure(record.argument);
  return nullptr;
}

// A byte that continues a UTF-8 sequence (10xxxxxx).
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

bool BeginThread(ThreadProcedure procedure, void* argument, size_t stackBytes) {
  if (procedure == nullptr) return false;
  auto* record = new (std::nothrow) StartRecord{procedure, argument};
  if (record == nullptr) return false;
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) {
    delete record;
    return false;
  }
  bool ok = pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED) == 0;
  if (ok && stackBytes != 0) ok = pthread_attr_setstacksize(&attributes, stackBytes) == 0;
  pthread_t thread;
  if (ok) ok = pthread_create(&thread, &attributes, &Trampoline, record) == 0;
  pthread_attr_destroy(&attributes);
  if (!ok) delete record;
  return ok;
}

std::string ThreadNameForSystem(const char* name) {
  if (name == nullptr) return std::string();
  size_t length = std::strlen(name);
  if (length <= kThreadNameBytes) return std::string(name, length);
  length = kThreadNameBytes;
  // When the first byte left out continues a sequence, the cut goes before that sequence's lead.
  while (length > 0 && IsContinuation(static_cast<unsigned char>(name[length]))) --length;
  return std::string(name, length);
}

bool SetCurrentThreadName(const char* name) {
  const std::string cut = ThreadNameForSystem(name);
  return pthread_setname_np(pthread_self(), cut.c_str()) == 0;
}

std::string GetCurrentThreadName() {
  char buffer[kThreadNameBytes + 1] = {};
  if (pthread_getname_np(pthread_self(), buffer, sizeof buffer) != 0) return std::string();
  return std::string(buffer);
}

}  // namespace platform
