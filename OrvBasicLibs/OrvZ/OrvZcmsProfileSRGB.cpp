#include "OrvBasicLibs/OrvZ/OrvZcmsProfileSRGB.h"

#include "OrvBasicLibs/OrvZ/OrvZcmsNumbers.h"

int32_t OrvZcmsProfileSRGB::OpenInternal(int32_t mode) {
  if (mode != MODE_READ) return m_bBuilt ? STATUS_FAILED : STATUS_OK;
  return m_bBuilt ? STATUS_OK : STATUS_FAILED;
}

bool OrvZcmsProfileSRGB::Build() {
  if (Open(MODE_WRITE) != STATUS_OK) return false;
  OrvZcmsProfileHead head;
  OrvZcmsInitHeader(&head);
  OrvZcmsInitMonitorHeader(&head, nullptr);
  OrvZcmsSetPlatformSignature(&head, OrvZcmsSig("MSFT"));
  OrvZcmsSetModelSignature(&head, OrvZcmsSig("sRGB"));
  if (SetHeader(&head) != STATUS_OK) return false;
  m_bBuilt = BuildSRGB();
  return m_bBuilt;
}
