// Small pixel operations of OrvZTccb: colour replacement, channel mixing and the transfer into a
// bitmap. Replacement and mixing read a duplicate of the image (its blocks shared, so it costs no
// copy) while they write the image itself: reading and writing one image through two accessors
// would lock the same blocks twice.
#include "OrvBasicLibs/OrvZ/OrvZDIB.h"
#include "OrvBasicLibs/OrvZ/OrvZTccb.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbPixelsIO.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbSection.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbSequential.h"
#include "platform/Memory.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kFile = "OrvBasicLibs/OrvZ/OrvZTccbPixelOps.cpp";
constexpr int16_t kNoAccess = -10409;

// A heap block freed at the end of its scope.
class HeapLine {
 public:
  explicit HeapLine(int64_t size)
      : m_p(static_cast<uint8_t*>(size > 0 ? platform::HeapAllocate(static_cast<size_t>(size)) : nullptr)) {}
  ~HeapLine() { platform::HeapFree(m_p); }
  HeapLine(const HeapLine&) = delete;
  HeapLine& operator=(const HeapLine&) = delete;
  uint8_t* get() const { return m_p; }

 private:
  uint8_t* m_p;
};

// A duplicate deleted through its section at the end of its scope.
class Duplicate {
 public:
  explicit Duplicate(OrvZTccb* image) : m_p(image->DupWithManager(-1, __LINE__, kFile)) {}
  ~Duplicate() {
    if (m_p != nullptr) m_p->GetSection()->DeleteTccb(m_p);
  }
  Duplicate(const Duplicate&) = delete;
  Duplicate& operator=(const Duplicate&) = delete;
  OrvZTccb* get() const { return m_p; }

 private:
  OrvZTccb* m_p;
};

_ORVZRECT RectOrValid(OrvZTccb* image, const _ORVZRECT* rect) {
  if (rect != nullptr) return *rect;
  _ORVZRECT valid;
  image->GetValidRect(&valid);
  return valid;
}

bool Empty(const _ORVZRECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// One channel of the mix; `own` is the channel's current value, `a` and `b` the pixels of this and
// the second image (null: none).
uint8_t MixValue(int32_t code, uint8_t own, const uint8_t* a, const uint8_t* b) {
  if (code == -100) return own;
  if (code >= -99 && code <= -96) return a[code + 99];
  if (code >= -95 && code <= -92) return static_cast<uint8_t>(255 - a[code + 95]);
  if (code >= -91 && code <= -88) return b != nullptr ? b[code + 91] : 0;
  if (code >= -87 && code <= -84) return b != nullptr ? static_cast<uint8_t>(255 - b[code + 87]) : 0;
  if (code == -83) return std::max(a[1], a[2]);
  return static_cast<uint8_t>(code);
}

bool IsConstant(int32_t code) { return code < -100 || code > -83; }

}  // namespace

int16_t OrvZTccb::ReplaceColor(OrvZTccb* image, uint32_t find, uint32_t replacement, const _ORVZRECT* rect) {
  if (image == nullptr) return ORVZ_TCCB_FAILED;
  const _ORVZRECT r = RectOrValid(image, rect);
  if (Empty(r)) return 0;
  Duplicate source(image);
  if (source.get() == nullptr) return kNoAccess;
  OrvZTccbSequential* reader = CreateSequential(source.get(), r, false, 0, false, 17, nullptr, nullptr);
  OrvZTccbSequential* writer = CreateSequential(image, r, true, 0, false, 17, nullptr, nullptr);
  int16_t status = reader == nullptr || writer == nullptr ? kNoAccess : int16_t{0};
  const int32_t width = r.right - r.left;
  for (int32_t y = r.top; y < r.bottom && status == 0; ++y) {
    uint8_t* line = reader->GetReadLine();
    if (line == nullptr) {
      status = kNoAccess;
      break;
    }
    for (int32_t x = 0; x < width; ++x) {
      uint32_t pixel;
      std::memcpy(&pixel, line + static_cast<size_t>(x) * 4, 4);
      if (pixel == find) std::memcpy(line + static_cast<size_t>(x) * 4, &replacement, 4);
    }
    status = writer->SetWriteLine(line);
  }
  const int16_t stored = DeleteSequential(writer);
  DeleteSequential(reader);
  return status != 0 ? status : stored;
}

int16_t OrvZTccb::MixChannels(OrvZTccb* image, const _ORVZRECT* rect, int32_t blue, int32_t green, int32_t red,
                              int32_t alpha, OrvZTccb* second, const _ORVZRECT* secondRect, bool multiplyAlpha) {
  if (image == nullptr || image->GetBytesPerPixel() != 4) return ORVZ_TCCB_FAILED;
  if (second != nullptr && second->GetBytesPerPixel() != 4) return ORVZ_TCCB_FAILED;
  const _ORVZRECT r = RectOrValid(image, rect);
  if (Empty(r)) return 0;
  const int32_t width = r.right - r.left;
  _ORVZRECT r2 = r;
  if (second != nullptr && secondRect != nullptr && secondRect->right - secondRect->left == width &&
      secondRect->bottom - secondRect->top == r.bottom - r.top) {
    r2 = *secondRect;
  }
  Duplicate source(image);
  if (source.get() == nullptr) return ORVZ_TCCB_FAILED;
  // The second image may be the image itself: it is then read from the duplicate too.
  OrvZTccb* secondSource = second == image ? source.get() : second;
  OrvZTccbPixelsIO reader;
  OrvZTccbPixelsIO secondReader;
  OrvZTccbPixelsIO writer;
  HeapLine line(int64_t{width} * 4);
  HeapLine secondLine(second != nullptr ? int64_t{width} * 4 : 0);
  if (line.get() == nullptr || (second != nullptr && secondLine.get() == nullptr)) return ORVZ_TCCB_FAILED;
  int16_t status = reader.Open(source.get(), 1, false, &r);
  if (status == 0 && second != nullptr) status = secondReader.Open(secondSource, 1, false, &r2);
  if (status == 0) status = writer.Open(image, 1, true, &r, false);
  for (int32_t y = r.top; y < r.bottom && status == 0; ++y) {
    status = reader.ReadLine(line.get());
    if (status == 0 && second != nullptr) status = secondReader.ReadLine(secondLine.get());
    if (status != 0) break;
    for (int32_t x = 0; x < width; ++x) {
      uint8_t* p = line.get() + static_cast<size_t>(x) * 4;
      const uint8_t* q = second != nullptr ? secondLine.get() + static_cast<size_t>(x) * 4 : nullptr;
      const uint8_t a[4] = {p[0], p[1], p[2], p[3]};
      uint8_t out[4] = {MixValue(blue, a[0], a, q), MixValue(green, a[1], a, q), MixValue(red, a[2], a, q),
                        MixValue(alpha, a[3], a, q)};
      if (multiplyAlpha && alpha == -88) out[3] = q != nullptr ? static_cast<uint8_t>(a[3] * q[3] / 255) : 0;
      if (multiplyAlpha && IsConstant(alpha)) out[3] = static_cast<uint8_t>((alpha & 0xFF) * a[3] / 255);
      std::memcpy(p, out, 4);
    }
    status = writer.WriteLine(line.get());
  }
  const int16_t closed = writer.Close();
  secondReader.Close();
  reader.Close();
  return status != 0 ? status : closed;
}

int16_t OrvZTccb::CopyToDIB(OrvZTccb* image, OrvZDIB* bitmap, const _ORVZRECT* rect, const uint32_t* background,
                            bool keepAlpha) {
  if (image == nullptr || bitmap == nullptr) return ORVZ_TCCB_FAILED;
  const int32_t bpp = image->GetBytesPerPixel();
  if (bpp != 4 && bpp != 6) return ORVZ_TCCB_BAD_PIXEL_SIZE;
  const _ORVZRECT r = RectOrValid(image, rect);
  if (Empty(r)) return ORVZ_TCCB_FAILED;
  const int32_t width = r.right - r.left;
  const int32_t height = r.bottom - r.top;
  if (bpp == 4) {
    OrvZTccbSequential* reader = CreateSequential(image, r, false, 0, false, 17, nullptr, nullptr);
    if (reader == nullptr) return kNoAccess;
    if (!bitmap->Create(width, -height, 32 | ORVZ_DIB_NO_MASKS)) {
      DeleteSequential(reader);
      return ORVZ_TCCB_FAILED;
    }
    const uint32_t back = background != nullptr ? *background : 0xFFFFFFu;
    int16_t status = 0;
    for (int32_t y = 0; y < height && status == 0; ++y) {
      const uint8_t* line = reader->GetReadLine();
      uint8_t* row = bitmap->GetLine(y);
      if (line == nullptr || row == nullptr) {
        status = kNoAccess;
        break;
      }
      for (int32_t x = 0; x < width; ++x) {
        const uint8_t* p = line + static_cast<size_t>(x) * 4;
        uint8_t* d = row + static_cast<size_t>(x) * 4;
        if (keepAlpha || p[3] != 0) {
          std::memcpy(d, p, 4);
        } else {
          d[0] = static_cast<uint8_t>(back);
          d[1] = static_cast<uint8_t>(back >> 8);
          d[2] = static_cast<uint8_t>(back >> 16);
          d[3] = 0;
        }
      }
    }
    DeleteSequential(reader);
    return status;
  }
  OrvZTccbPixelsIO reader;
  int16_t status = reader.Open(image, 1, false, &r);
  if (status != 0) return status;
  HeapLine line(int64_t{width} * 6);
  if (line.get() == nullptr || !bitmap->Create(width, -height, 32 | ORVZ_DIB_NO_MASKS)) {
    reader.Close();
    return ORVZ_TCCB_FAILED;
  }
  for (int32_t y = 0; y < height && status == 0; ++y) {
    status = reader.ReadLine(line.get());
    uint8_t* row = bitmap->GetLine(y);
    if (status != 0 || row == nullptr) break;
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t* p = line.get() + static_cast<size_t>(x) * 6;
      uint8_t* d = row + static_cast<size_t>(x) * 4;
      for (int32_t k = 0; k < 3; ++k) d[k] = p[2 * k + 1];  // high byte of each little-endian word
      d[3] = 255;
    }
  }
  const int16_t closed = reader.Close();
  return status != 0 ? status : closed;
}
