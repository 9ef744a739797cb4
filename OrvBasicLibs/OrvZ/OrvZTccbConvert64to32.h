// The tile converter of 64-bit images (16-bit blue, green, red, alpha) into 32-bit ones for
// display, through a private copy of a level record (black and white levels onto 0 ... 255).
// Without a record it still makes destinations (opaque black where nothing was written) but
// converts nothing.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZTccbConvertBase.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbConvertLevels.h"

class OrvZTccbConvert64to32 : public OrvZTccbConvertBase {
 public:
  OrvZTccbConvert64to32() = default;
  ~OrvZTccbConvert64to32() override;

  // A new 4-byte image in the source's section whose fill pixel is the record's conversion of the
  // source's fill pixel (0xFF000000 without a record); null when the source's fill block cannot be
  // read or the image cannot be made.
  OrvZTccb* CreateDestination(OrvZTccb* source) override;
  // Converts `rect` with the record (widened to whole blocks of both images when `out` is given,
  // and reported there). -1 without a record, else the status of the conversion.
  int16_t Convert(OrvZTccb* destination, OrvZTccb* source, const _ORVZRECT& rect, _ORVZRECT* out) override;
  OrvZTccbConvertBase* Clone() const override;
  // Replaces the record by a deep copy of `param`. 0, or -10003 (the old record kept) when the
  // copy cannot be made.
  virtual int16_t SetParam(const OrvZTccbConvertParam& param);

  const OrvZTccbConvertParam* GetParam() const { return m_pParam; }

 private:
  OrvZTccbConvertParam* m_pParam = nullptr;
};
