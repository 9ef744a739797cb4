#include "OrvBasicLibs/OrvZ/OrvZCopyRect128.h"

#include "OrvBasicLibs/OrvZ/OrvZPixelRect.h"

void OrvZCopyRect128(const _ORVZPIXEL128* source, int32_t sourceWidth, int32_t sourceHeight, const _ORVZRECT& rect,
                     _ORVZPIXEL128* dest, int32_t destWidth, int32_t destHeight, int32_t destX, int32_t destY) {
  // One clipping rule for every pixel size: the 16-byte rectangle kernel.
  OrvZPixelRectCopy(source, OrvZSize{sourceWidth, sourceHeight}, rect, dest, OrvZSize{destWidth, destHeight},
                    _ORVZPOINT{destX, destY});
}
