#include "OrvBasicLibs/OrvZ/OrvZRegex.h"

#include <atomic>

namespace {

// Set during start-up before any use; atomic only so that a late reader is well defined.
std::atomic<OrvZRegex::Creator> g_creator{nullptr};

}  // namespace

OrvZRegex* OrvZRegex::Create() {
  const Creator creator = g_creator.load(std::memory_order_acquire);
  return creator != nullptr ? creator() : nullptr;
}

void OrvZRegex::SetCreator(Creator creator) { g_creator.store(creator, std::memory_order_release); }
