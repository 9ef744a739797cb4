#include "OrvBasicLibs/OrvZ/OrvZcmsProfileAdobeRGB.h"

#include "OrvBasicLibs/OrvZ/OrvZcmsNumbers.h"

int32_t OrvZcmsProfileAdobeRGB::OpenInternal(int32_t mode) {
  if (mode != MODE_READ) return m_bBuilt ? STATUS_FAILED : STATUS_OK;
  return m_bBuilt ? STATUS_OK : STATUS_FAILED;
}

bool OrvZcmsProfileAdobeRGB::Build() {
  if (Open(MODE_WRITE) != STATUS_OK) return false;
  OrvZcmsProfileHead head;
  OrvZcmsInitHeader(&head);
  OrvZcmsInitMonitorHeader(&head, nullptr);
  OrvZcmsSetPlatformSignature(&head, OrvZcmsSig("APPL"));
  if (SetHeader(&head) != STATUS_OK) return false;
  m_bBuilt = BuildAdobeRGB();
  return m_bBuilt;
}
