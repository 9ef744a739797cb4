#include "OrvBasicLibs/OrvZ/OrvZRealZoom.h"

#include "platform/Memory.h"

OrvZRealZoom::~OrvZRealZoom() { Release(); }

void OrvZRealZoom::Release() {
  if (m_array0 != nullptr) platform::HeapFree(m_array0);
  m_array0 = nullptr;
  if (m_array1 != nullptr) platform::HeapFree(m_array1);
  m_array1 = nullptr;
  m_size = 0;
  m_flag = 0;
}
