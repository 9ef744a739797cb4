// The source-over operator for straight (not premultiplied) alpha: one pixel over another, with
// 8-bit channels (alpha 255 opaque) or 16-bit channels (alpha 65535 opaque). Image merges, the
// compositing copy between tiled images and the circle renderer lay pixels over pixels with it.
//
// All divisions truncate. An opaque top or a transparent bottom gives the top pixel itself, a
// transparent top the bottom pixel; over an opaque bottom the colours mix by the top alpha and the
// result is opaque; otherwise the colours are weighted by a x M and (M - a) x b and the alpha is
// their sum over M.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZPixelRecords.h"

_ORVZPIXEL32 OrvZPixelOver32(const _ORVZPIXEL32& bottom, const _ORVZPIXEL32& top);
_ORVZPIXEL64 OrvZPixelOver64(const _ORVZPIXEL64& bottom, const _ORVZPIXEL64& top);
