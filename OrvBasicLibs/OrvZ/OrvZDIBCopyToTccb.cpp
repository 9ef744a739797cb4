// The bitmap-to-tiled-image transfer of OrvZDIB, kept apart so that the bitmap's own file needs
// nothing of the tiled images.
#include "OrvBasicLibs/OrvZ/OrvZDIB.h"
#include "OrvBasicLibs/OrvZ/OrvZTccb.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbSequential.h"
#include "platform/Memory.h"

#include <cstring>

int16_t OrvZDIB::CopyToTccb(OrvZTccb* image, bool copyAlpha, const _ORVZPOINT* offset) {
  if (image == nullptr) return -1;
  if (image->GetBytesPerPixel() != 4) return ORVZ_TCCB_BAD_PIXEL_SIZE;
  const int32_t width = GetWidth();
  const int32_t height = GetHeight();
  if (width <= 0 || height <= 0) return -1;
  _ORVZRECT rect{0, 0, width, height};
  if (offset != nullptr) rect = {offset->x, offset->y, offset->x + width, offset->y + height};
  OrvZTccbSequential* writer = OrvZTccb::CreateSequential(image, rect, true, 0, false, 17, nullptr, nullptr);
  if (writer == nullptr) return -10409;
  auto* line = static_cast<uint8_t*>(platform::HeapAllocate(static_cast<size_t>(width) * 4));
  if (line == nullptr) {
    OrvZTccb::DeleteSequential(writer);
    return -10409;
  }
  std::memset(line, 255, static_cast<size_t>(width) * 4);
  int16_t status = 0;
  for (int32_t y = 0; y < height && status == 0; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      uint32_t colour = 0;
      GetPixel(x, y, &colour);
      uint8_t* p = line + static_cast<size_t>(x) * 4;
      p[0] = static_cast<uint8_t>(colour);
      p[1] = static_cast<uint8_t>(colour >> 8);
      p[2] = static_cast<uint8_t>(colour >> 16);
      if (copyAlpha) p[3] = static_cast<uint8_t>(colour >> 24);
    }
    status = writer->SetWriteLine(line);
  }
  platform::HeapFree(line);
  const int16_t finished = OrvZTccb::DeleteSequential(writer);
  if (status == 0) status = finished;
  if (status == 0) image->AddUpdateRect(rect);
  return status;
}
