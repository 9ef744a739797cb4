#include "OrvBasicLibs/OrvZ/OrvZSortemaphoreContents.h"

#include "platform/Memory.h"

OrvZSortemaphoreContents::OrvZSortemaphoreContents() = default;

OrvZSortemaphoreContents::~OrvZSortemaphoreContents() = default;

void* OrvZSortemaphoreContents::operator new(size_t bytes) noexcept { return platform::HeapAllocate(bytes); }

void OrvZSortemaphoreContents::operator delete(void* block) noexcept { platform::HeapFree(block); }
