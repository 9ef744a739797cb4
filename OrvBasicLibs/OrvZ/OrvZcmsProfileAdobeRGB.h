// Builds the Adobe RGB (1998) reference profile (10 tags; it has no luminance tag). It is only
// a reference for OrvZcmsProfile matching, built afresh for each comparison: it can be opened for
// writing only until it is built, and for reading only once it is.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZcmsProfileWriter.h"

class OrvZcmsProfileAdobeRGB : public OrvZcmsProfileWriter {
 public:
  // Write mode only while not built, read mode only once built; otherwise -1.
  int32_t OpenInternal(int32_t mode) override;
  // Opens for writing, sets the monitor header and adds the tags; the result is the built flag.
  bool Build();

  bool m_bBuilt = false;
};
