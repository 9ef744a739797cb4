#include "OrvBasicLibs/OrvZ/OrvZDebugTimeRecoder.h"

#include "OrvBasicLibs/OrvZ/OrvZDebug.h"

OrvZDebugTimeRecoder::OrvZDebugTimeRecoder() = default;

OrvZDebugTimeRecoder::OrvZDebugTimeRecoder(const char* label, bool flag, int32_t value) {
  OrvZDebug* instance = OrvZDebug::GetInstance();
  if (instance != nullptr) m_pRecord = instance->CreateTimeRecoder(label, flag, value);
}

OrvZDebugTimeRecoder::~OrvZDebugTimeRecoder() {
  delete m_pRecord;
  m_pRecord = nullptr;
}

void OrvZDebugTimeRecoder::SetLabel(const char* text, bool flag) {
  if (m_pRecord != nullptr) m_pRecord->SetLabel(text, flag);
}
