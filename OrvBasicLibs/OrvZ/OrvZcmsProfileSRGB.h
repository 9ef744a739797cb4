// Builds the sRGB IEC61966-2.1 reference profile (17 tags, two of them links to the red tone curve). It is only
// a reference for OrvZcmsProfile matching, built afresh for each comparison: it can be opened for
// writing only until it is built, and for reading only once it is.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZcmsProfileWriter.h"

class OrvZcmsProfileSRGB : public OrvZcmsProfileWriter {
 public:
  // Write mode only while not built, read mode only once built; otherwise -1.
  int32_t OpenInternal(int32_t mode) override;
  // Opens for writing, sets the monitor header and adds the tags; the result is the built flag.
  bool Build();

  bool m_bBuilt = false;
};
