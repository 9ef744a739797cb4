#include "OrvBasicLibs/OrvZ/OrvZcmsTransform.h"

#include "OrvBasicLibs/OrvZ/OrvZBufferTypes.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"
#include "OrvBasicLibs/OrvZ/OrvZProgress.h"
#include "OrvBasicLibs/OrvZ/OrvZTccb.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbPixelsIO.h"

#include <cstring>

namespace {

constexpr int16_t kFailed = -1;

// The 4 x 4 ordered-dither matrix (Bayer x 16), indexed by (y & 3, x & 3).
constexpr int32_t kDither[4][4] = {
    {0, 128, 32, 160},
    {192, 64, 224, 96},
    {48, 176, 16, 144},
    {240, 112, 208, 80},
};

// Widens a 32-bit line into `wide` and keeps its fourth bytes in `alpha`, then converts and puts
// the fourth bytes back: the source may be the destination.
bool Via48(OrvZcmsTransform* transform, const _ORVZPIXEL32* source, _ORVZPIXEL32* destination, uint32_t count,
           int32_t x, int32_t y, _ORVZPIXEL48* wide, uint8_t* alpha) {
  const bool dither = !(x == OrvZcmsTransform::kNoPosition && y == OrvZcmsTransform::kNoPosition);
  const int32_t* row = kDither[static_cast<uint32_t>(y) & 3];
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t d = dither ? static_cast<uint32_t>(row[(static_cast<uint32_t>(x) + i) & 3]) : 0;
    wide[i].b = static_cast<uint16_t>(source[i].b * 256u + d);
    wide[i].g = static_cast<uint16_t>(source[i].g * 256u + d);
    wide[i].r = static_cast<uint16_t>(source[i].r * 256u + d);
    alpha[i] = source[i].a;
  }
  if (!transform->TransformLine48To32(wide, destination, count)) return false;
  for (uint32_t i = 0; i < count; ++i) destination[i].a = alpha[i];
  return true;
}

// The scratch of one line: `count` 48-bit pixels followed by room for `count` fourth bytes, in one
// block.
_ORVZPIXEL48* AllocLine48(OrvZBufferORVZPIXEL48& buffer, uint32_t count) {
  const uint64_t pixels = static_cast<uint64_t>(count) + (count + sizeof(_ORVZPIXEL48) - 1) / sizeof(_ORVZPIXEL48);
  if (pixels > INT32_MAX) return nullptr;
  return buffer.Create(static_cast<int32_t>(pixels), true, -1);
}

// The rectangle of an image operation: the given one, else the source's updated rectangle.
bool WorkRect(OrvZTccb* source, const _ORVZRECT* rect, _ORVZRECT* out) {
  if (rect != nullptr)
    *out = *rect;
  else
    source->GetValidRect(out);
  return static_cast<int64_t>(out->right) - out->left > 0 && static_cast<int64_t>(out->bottom) - out->top > 0;
}

// Reads each line of `rect` from the source, converts it with `convert` (line, image x and y of
// its first pixel) and writes it to the same place of the destination.
template <class Convert>
int16_t ConvertImage(OrvZTccb* destination, OrvZTccb* source, const _ORVZRECT& rect, OrvZProgress* progress,
                     Convert convert) {
  OrvZTccbPixelsIO reader;
  int16_t status = reader.Open(source, 1, false, &rect, true);
  if (status != 0) return status;
  OrvZTccbPixelsIO writer;
  status = writer.Open(destination, 1, true, &rect, true);
  if (status != 0) {
    reader.Close(nullptr);
    return status;
  }
  const int32_t width = rect.right - rect.left;
  OrvZBufferORVZPIXEL32 in;
  OrvZBufferORVZPIXEL32 out;
  _ORVZPIXEL32* inLine = in.Create(width, true, -1);
  _ORVZPIXEL32* outLine = inLine != nullptr ? out.Create(width, true, -1) : nullptr;
  if (outLine == nullptr) status = kFailed;
  for (int32_t y = rect.top; status == 0 && y < rect.bottom; ++y) {
    if (progress != nullptr && progress->IsCancel()) {
      status = 1;
      break;
    }
    status = reader.ReadLine(inLine);
    if (status != 0) break;
    if (!convert(inLine, outLine, static_cast<uint32_t>(width), rect.left, y)) {
      status = kFailed;
      break;
    }
    status = writer.WriteLine(outLine);
  }
  // Blocks whose changes cannot be kept are reported when the writer lets them go.
  const int16_t closed = writer.Close(nullptr);
  if (status == 0) status = closed;
  in.DeleteFunc();
  out.DeleteFunc();
  reader.Close(nullptr);
  return status;
}

// Runs `operation` (destination, source) with a duplicate of `image` that shares its blocks as
// the source; the duplicate goes with the last reference.
template <class Operation>
int16_t ThroughDuplicate(OrvZTccb* image, Operation operation) {
  if (image == nullptr) return kFailed;
  OrvZObjContainer<OrvZTccb> holder;
  OrvZTccb* duplicate = image->DupWithManager(-1, 0, nullptr);
  if (duplicate == nullptr) return kFailed;
  holder.SetContents(duplicate, sizeof(OrvZTccb));
  return operation(image, duplicate);
}

bool FourBytes(OrvZTccb* a, OrvZTccb* b) {
  return a != nullptr && b != nullptr && a->GetBytesPerPixel() == 4 && b->GetBytesPerPixel() == 4;
}

}  // namespace

bool OrvZcmsTransform::TransformDIB(OrvZDIB* /*bitmap*/) { return false; }

int16_t OrvZcmsTransform::AddCacheKey(OrvZCacheManKey* /*key*/) { return -1; }

int16_t OrvZcmsTransform::TransformTccb(OrvZTccb* destination, OrvZTccb* source, const _ORVZRECT* rect,
                                        OrvZProgress* progress) {
  if (!FourBytes(destination, source)) return kFailed;
  _ORVZRECT work;
  if (!WorkRect(source, rect, &work)) return kFailed;
  return ConvertImage(destination, source, work, progress,
                      [this](const _ORVZPIXEL32* in, _ORVZPIXEL32* out, uint32_t n, int32_t, int32_t) {
                        return TransformLine32(in, out, n);
                      });
}

int16_t OrvZcmsTransform::TransformTccbInPlace(OrvZTccb* image, const _ORVZRECT* rect, OrvZProgress* progress) {
  return ThroughDuplicate(image, [&](OrvZTccb* destination, OrvZTccb* source) {
    return TransformTccb(destination, source, rect, progress);
  });
}

bool OrvZcmsTransform::TranslateLine32Via48(const _ORVZPIXEL32* source, _ORVZPIXEL32* destination, uint32_t count,
                                            int32_t x, int32_t y) {
  if (count == 0) return false;
  OrvZBufferORVZPIXEL48 buffer;
  _ORVZPIXEL48* wide = AllocLine48(buffer, count);
  if (wide == nullptr) return false;
  return Via48(this, source, destination, count, x, y, wide, reinterpret_cast<uint8_t*>(wide + count));
}

int16_t OrvZcmsTransform::TranslateImage32Via48(OrvZTccb* destination, OrvZTccb* source, const _ORVZRECT* rect,
                                                OrvZProgress* progress) {
  if (!FourBytes(destination, source)) return kFailed;
  _ORVZRECT work;
  if (!WorkRect(source, rect, &work)) return kFailed;
  // One 48-bit line for the whole image instead of one per line.
  OrvZBufferORVZPIXEL48 buffer;
  _ORVZPIXEL48* wide = AllocLine48(buffer, static_cast<uint32_t>(work.right - work.left));
  if (wide == nullptr) return kFailed;
  uint8_t* alpha = reinterpret_cast<uint8_t*>(wide + (work.right - work.left));
  return ConvertImage(destination, source, work, progress,
                      [&](const _ORVZPIXEL32* in, _ORVZPIXEL32* out, uint32_t n, int32_t x, int32_t y) {
                        return Via48(this, in, out, n, x, y, wide, alpha);
                      });
}

int16_t OrvZcmsTransform::TranslateImage32Via48InPlace(OrvZTccb* image, const _ORVZRECT* rect, OrvZProgress* progress) {
  return ThroughDuplicate(image, [&](OrvZTccb* destination, OrvZTccb* source) {
    return TranslateImage32Via48(destination, source, rect, progress);
  });
}
