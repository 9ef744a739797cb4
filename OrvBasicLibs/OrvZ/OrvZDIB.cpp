#include "OrvBasicLibs/OrvZ/OrvZDIB.h"

#include "OrvBasicLibs/OrvZ/OrvZColorModel.h"
#include "platform/Memory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr int64_t kMaxSize = std::numeric_limits<int32_t>::max();

bool SupportedDepth(int32_t bits) {
  switch (bits) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
    case 48:
    case 64:
      return true;
    default:
      return false;
  }
}

int64_t Stride64(int64_t width, int64_t bits) { return ((bits * width + 31) / 32) * 4; }

int64_t Abs64(int32_t v) { return v < 0 ? -static_cast<int64_t>(v) : v; }

// Products of header fields (stride x rows) can pass 64 bits; above 2^62 they only need to read as
// "too large".
int64_t SizeProduct(int64_t a, int64_t b) {
  constexpr int64_t kHuge = int64_t{1} << 62;
  if (a <= 0 || b <= 0) return 0;
  return a > kHuge / b ? kHuge : a * b;
}

void MaskGeometry(uint32_t mask, int32_t* width, int32_t* shift) {
  if (mask == 0) {
    *width = 0;
    *shift = 0;
    return;
  }
  int32_t s = 0;
  while (((mask >> s) & 1u) == 0) ++s;
  int32_t w = 0;
  for (uint32_t m = mask; m != 0; m &= m - 1) ++w;
  *width = w;
  *shift = s;
}

// Widens or narrows a masked channel to 8 bits.
uint32_t MaskChannel(uint32_t value, uint32_t mask, int32_t width, int32_t shift) {
  if (width == 0) return 0;
  const uint32_t v = (value & mask) >> shift;
  return (width <= 8 ? v << (8 - width) : v >> (width - 8)) & 0xFFu;
}

uint16_t Read16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
void Write16(uint8_t* p, uint32_t v) {
  const uint16_t w = static_cast<uint16_t>(v);
  std::memcpy(p, &w, 2);
}
uint32_t Read32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

uint32_t Twelve(uint16_t v) { return v > 4095 ? 255u : static_cast<uint32_t>(v >> 4); }

uint32_t Pack565(uint32_t colour) {
  const uint32_t b = colour & 0xFF, g = (colour >> 8) & 0xFF, r = (colour >> 16) & 0xFF;
  return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
}

// Writes the header of OrvZDIBNewBitmapInfo into `header` (masks included); the block size of the
// layout (without extra bytes) in *layoutSize. False for the refusals of OrvZDIBNewBitmapInfo.
bool LayOut(BITMAPINFOHEADER* header, int32_t width, int32_t height, int32_t bitCount, int32_t layout,
            int32_t colourCount, int64_t* layoutSize, bool write) {
  const bool noMasks = (bitCount & ORVZ_DIB_NO_MASKS) != 0;
  const int32_t bits = bitCount & ~ORVZ_DIB_NO_MASKS;
  if (!SupportedDepth(bits) || width < 0 || layout < 0 || layout > 2) return false;
  const int32_t defaults = OrvZDIBDefaultColours(bits);
  int32_t colours = defaults;
  if (layout >= 1) {
    if (colourCount > defaults) return false;
    if (colourCount > 0) colours = colourCount;
  }
  const int32_t maskBytes = noMasks ? 0 : OrvZDIBMaskBytesForDepth(bits);
  const int64_t stride = Stride64(width, bits);
  const int64_t imageSize = SizeProduct(stride, Abs64(height));
  if (imageSize > kMaxSize) return false;
  int64_t size = 40 + maskBytes;
  if (layout >= 1) size += static_cast<int64_t>(colours) * 4;
  if (layout == 2) size += imageSize;
  if (size > kMaxSize) return false;
  *layoutSize = size;
  if (!write) return true;
  header->biSize = 40;
  header->biWidth = width;
  header->biHeight = height;
  header->biPlanes = 1;
  header->biBitCount = static_cast<WORD>(bits);
  header->biCompression = maskBytes != 0 ? BI_BITFIELDS : BI_RGB;
  header->biSizeImage = static_cast<DWORD>(imageSize);
  header->biXPelsPerMeter = 3780;
  header->biYPelsPerMeter = 3780;
  header->biClrUsed = static_cast<DWORD>(colours);
  header->biClrImportant = 0;
  if (maskBytes != 0) {
    uint32_t masks[3];
    if (bits == 16) {
      masks[0] = 0xF800;
      masks[1] = 0x07E0;
      masks[2] = 0x001F;
    } else {
      masks[0] = 0xFF0000;
      masks[1] = 0xFF00;
      masks[2] = 0xFF;
    }
    std::memcpy(reinterpret_cast<uint8_t*>(header) + 40, masks, 12);
  }
  return true;
}

}  // namespace

// ---- Free functions ----

BITMAPINFOHEADER* OrvZDIBNewBitmapInfo(int32_t width, int32_t height, int32_t bitCount, int32_t layout,
                                       int32_t colourCount, int32_t* totalSize, int32_t extraBytes) {
  int64_t size = 0;
  if (extraBytes < 0) return nullptr;
  if (!LayOut(nullptr, width, height, bitCount, layout, colourCount, &size, false)) return nullptr;
  size += extraBytes;
  if (size > kMaxSize) return nullptr;
  void* block = platform::HeapAllocate(static_cast<size_t>(size));
  if (block == nullptr) return nullptr;
  BITMAPINFOHEADER* header = static_cast<BITMAPINFOHEADER*>(block);
  int64_t ignored = 0;
  LayOut(header, width, height, bitCount, layout, colourCount, &ignored, true);
  if (totalSize != nullptr) *totalSize = static_cast<int32_t>(size);
  return header;
}

bool OrvZDIBFreeBlock(void* block) {
  if (block == nullptr) return false;
  platform::HeapFree(block);
  return true;
}

int32_t OrvZDIBStride(int32_t width, int32_t bitCount) {
  const int64_t stride = Stride64(width, bitCount & ~ORVZ_DIB_NO_MASKS);
  return stride > kMaxSize || stride < std::numeric_limits<int32_t>::min() ? -1 : static_cast<int32_t>(stride);
}

int32_t OrvZDIBMaskBytesForDepth(int32_t bitCount) { return bitCount == 16 || bitCount == 32 ? 12 : 0; }

int32_t OrvZDIBMaskBytesForCompression(uint32_t compression) { return compression == BI_BITFIELDS ? 12 : 0; }

int32_t OrvZDIBDefaultColours(int32_t bitCount) {
  switch (bitCount & ~ORVZ_DIB_NO_MASKS) {
    case 1:
      return 2;
    case 4:
      return 16;
    case 8:
      return 256;
    case 16:
    case 24:
    case 32:
    case 48:
    case 64:
      return 0;
    default:
      return -1;
  }
}

int32_t OrvZDIBColourCount(int32_t bitCount, uint32_t colourUsed) {
  const int32_t defaults = OrvZDIBDefaultColours(bitCount);
  if (defaults < 0) return -1;
  if (colourUsed == 0) return defaults;
  if (colourUsed > static_cast<uint32_t>(defaults)) return -1;
  return static_cast<int32_t>(colourUsed);
}

bool OrvZDIBDecodeRLE(const BITMAPINFOHEADER* source, BITMAPINFOHEADER* destination, const uint8_t* data,
                      int32_t dataLength) {
  if (source == nullptr || destination == nullptr || dataLength < 0) return false;
  if (source->biHeight < 0) return false;
  const int32_t bits = source->biBitCount;
  if (!((source->biCompression == BI_RLE8 && bits == 8) || (source->biCompression == BI_RLE4 && bits == 4))) {
    return false;
  }
  const int32_t colours = OrvZDIBColourCount(bits, source->biClrUsed);
  if (colours < 0 || source->biWidth < 0) return false;
  const int64_t stride = Stride64(source->biWidth, bits);
  const int64_t height = source->biHeight;
  if (SizeProduct(stride, height) > kMaxSize) return false;
  const uint8_t* table = reinterpret_cast<const uint8_t*>(source) + 40;
  if (data == nullptr) data = table + colours * 4;

  if (destination != source) {
    std::memmove(destination, source, 36);
    std::memmove(reinterpret_cast<uint8_t*>(destination) + 40, table, static_cast<size_t>(colours) * 4);
  }
  destination->biCompression = BI_RGB;
  destination->biSizeImage = static_cast<DWORD>(stride * height);
  uint8_t* rows = reinterpret_cast<uint8_t*>(destination) + 40 + colours * 4;
  std::memset(rows, 0, static_cast<size_t>(stride * height));

  const bool four = bits == 4;
  auto put = [&](int64_t x, int64_t y, uint32_t index) {
    if (x < 0 || y < 0 || y >= height) return;
    uint8_t* row = rows + y * stride;
    if (four) {
      if (x / 2 >= stride) return;
      uint8_t& b = row[x / 2];
      b = (x & 1) == 0 ? static_cast<uint8_t>((b & 0x0F) | ((index & 0x0F) << 4))
                       : static_cast<uint8_t>((b & 0xF0) | (index & 0x0F));
    } else {
      if (x >= stride) return;
      row[x] = static_cast<uint8_t>(index);
    }
  };

  int64_t pos = 0;
  int64_t x = 0;
  int64_t y = 0;
  while (true) {
    if (pos + 2 > dataLength) return false;  // cut before the end of the bitmap
    const uint32_t count = data[pos];
    const uint32_t value = data[pos + 1];
    pos += 2;
    if (count > 0) {
      for (uint32_t i = 0; i < count; ++i) {
        put(x + i, y, four ? ((i & 1) == 0 ? value >> 4 : value & 0x0F) : value);
      }
      x += count;
      continue;
    }
    if (value == 0) {
      ++y;
      x = 0;
      if (y >= height) return true;
    } else if (value == 1) {
      return true;
    } else if (value == 2) {
      if (pos + 2 > dataLength) return false;
      x += data[pos];
      y += data[pos + 1];
      pos += 2;
      if (y >= height) return true;
    } else {
      const int64_t bytes = four ? (value + 1) / 2 : value;
      if (pos + bytes > dataLength) return false;
      for (uint32_t i = 0; i < value; ++i) {
        const uint32_t index =
            four ? ((i & 1) == 0 ? data[pos + i / 2] >> 4 : data[pos + i / 2] & 0x0F) : data[pos + i];
        put(x + i, y, index);
      }
      x += value;
      pos += bytes;
      pos += pos & 1;
    }
  }
}

// ---- The bitmap object ----

OrvZDIB::OrvZDIB() = default;

OrvZDIB::~OrvZDIB() {
  if (m_block != nullptr) platform::HeapFree(m_block);
}

bool OrvZDIB::Create(int32_t width, int32_t height, int32_t bitCount) {
  int32_t total = 0;
  BITMAPINFOHEADER* header = OrvZDIBNewBitmapInfo(width, height, bitCount, ORVZ_DIB_LAYOUT_PIXELS, -1, &total, m_spare);
  if (header == nullptr) return false;
  if (m_block != nullptr) platform::HeapFree(m_block);
  m_block = header;
  return SetBitmapInfo(header);
}

bool OrvZDIB::Recreate(int32_t width, int32_t height, int32_t bitCount, int32_t layout, int32_t colourCount,
                       int32_t extraBytes) {
  if (m_header == nullptr || m_block == nullptr || extraBytes < 0) return false;
  int64_t size = 0;
  if (!LayOut(nullptr, width, height, bitCount, layout, colourCount, &size, false)) return false;
  const int64_t available = static_cast<int64_t>(m_totalSize) + m_spare;
  if (available < size + extraBytes) return false;
  BITMAPINFOHEADER* header = static_cast<BITMAPINFOHEADER*>(m_block);
  LayOut(header, width, height, bitCount, layout, colourCount, &size, true);
  m_spare = static_cast<int32_t>(available - size);
  return SetBitmapInfo(header);
}

bool OrvZDIB::SetBitmapInfo(BITMAPINFOHEADER* header) {
  m_header = header;
  m_info = reinterpret_cast<BITMAPINFO*>(header);
  if (header == nullptr) return false;
  if (header->biCompression == BI_RLE8 || header->biCompression == BI_RLE4) return false;
  if (header->biSize != 40) return false;
  const int32_t bits = header->biBitCount;
  if (!SupportedDepth(bits) || header->biWidth < 0) {
    m_colourCount = -1;
    return false;
  }
  const int64_t stride = Stride64(header->biWidth, bits);
  const int64_t imageSize = SizeProduct(stride, Abs64(header->biHeight));
  if (imageSize > kMaxSize) return false;
  if (header->biCompression != BI_RGB && header->biSizeImage != imageSize) return false;
  const int32_t colours = OrvZDIBColourCount(bits, header->biClrUsed);
  if (colours < 0) {
    m_colourCount = -1;
    return false;
  }
  if (bits == 16 && header->biCompression != BI_BITFIELDS) return false;
  m_stride = static_cast<int32_t>(stride);
  m_imageSize = static_cast<int32_t>(imageSize);
  m_colourCount = colours;
  m_maskBytes = OrvZDIBMaskBytesForCompression(header->biCompression);
  const int64_t total = 40 + m_maskBytes + static_cast<int64_t>(colours) * 4 + imageSize;
  if (total > kMaxSize) return false;
  m_totalSize = static_cast<int32_t>(total);
  uint8_t* base = reinterpret_cast<uint8_t*>(header);
  m_colourTable = reinterpret_cast<RGBQUAD*>(base + 40 + m_maskBytes);
  m_bits = base + 40 + m_maskBytes + colours * 4;
  if (m_maskBytes != 0) {
    m_masks = reinterpret_cast<uint32_t*>(base + 40);
    uint32_t alpha = ~(m_masks[0] | m_masks[1] | m_masks[2]);
    if (bits == 16) alpha &= 0xFFFF;
    const uint32_t all[4] = {m_masks[0], m_masks[1], m_masks[2], alpha};
    for (int i = 0; i < 4; ++i) MaskGeometry(all[i], &m_maskWidth[i], &m_maskShift[i]);
  } else {
    m_masks = nullptr;
    for (int i = 0; i < 4; ++i) m_maskWidth[i] = m_maskShift[i] = 0;
  }
  return true;
}

bool OrvZDIB::Free() {
  if (m_block == nullptr) return false;
  platform::HeapFree(m_block);
  m_block = nullptr;
  m_header = nullptr;
  m_info = nullptr;
  m_bits = nullptr;
  m_colourTable = nullptr;
  m_masks = nullptr;
  m_stride = m_imageSize = m_totalSize = m_maskBytes = m_colourCount = 0;
  ResetLineCursor();
  return true;
}

int32_t OrvZDIB::GetWidth() const { return m_header != nullptr ? m_header->biWidth : 0; }
int32_t OrvZDIB::GetHeight() const {
  return m_header != nullptr ? static_cast<int32_t>(std::min<int64_t>(Abs64(m_header->biHeight), kMaxSize)) : 0;
}
int32_t OrvZDIB::GetSignedHeight() const { return m_header != nullptr ? m_header->biHeight : 0; }
int32_t OrvZDIB::GetBitCount() const { return m_header != nullptr ? m_header->biBitCount : 0; }

OrvZRect OrvZDIB::GetRect(int32_t x, int32_t y) const { return OrvZRect(x, y, x + GetWidth(), y + GetHeight()); }

bool OrvZDIB::IsRLE(const BITMAPINFOHEADER* header) {
  return header != nullptr && (header->biCompression == BI_RLE8 || header->biCompression == BI_RLE4);
}

uint8_t* OrvZDIB::GetLine(int32_t row) {
  if (m_header == nullptr || m_bits == nullptr || row < 0 || row >= GetHeight()) return nullptr;
  const int64_t index = m_header->biHeight < 0 ? row : static_cast<int64_t>(GetHeight()) - 1 - row;
  return m_bits + index * m_stride;
}

bool OrvZDIB::SetLineCursor(int32_t firstRow, int32_t endRow) {
  if (m_header == nullptr) return false;
  const int32_t height = GetHeight();
  if (firstRow < 0 || firstRow >= height || endRow < 0 || endRow > height) return false;
  m_cursorRow = firstRow;
  m_cursorEnd = endRow;
  m_cursorLine = GetLine(firstRow);
  int32_t step = m_header->biHeight < 0 ? m_stride : -m_stride;
  if (endRow < firstRow) step = -step;
  m_cursorStep = step;
  return true;
}

void OrvZDIB::AdvanceLineCursor() {
  if (m_cursorLine == nullptr) return;
  m_cursorRow += m_cursorEnd < m_cursorRow ? -1 : 1;
  // Past the last row of the walk the pointer would leave the rows: it becomes null instead.
  m_cursorLine = m_cursorRow == m_cursorEnd || m_cursorRow < 0 || m_cursorRow >= GetHeight()
                     ? nullptr
                     : m_cursorLine + m_cursorStep;
}

void OrvZDIB::ResetLineCursor() {
  m_cursorRow = 0;
  m_cursorEnd = 0;
  m_cursorLine = nullptr;
  m_cursorStep = 0;
}

int32_t OrvZDIB::SetStride(int32_t stride) {
  if (m_header == nullptr || stride == 0) return 0;
  const int64_t imageSize = static_cast<int64_t>(stride) * GetHeight();
  if (imageSize > kMaxSize || imageSize < 0) return 0;
  m_stride = stride;
  m_imageSize = static_cast<int32_t>(imageSize);
  m_header->biSizeImage = static_cast<DWORD>(imageSize);
  m_totalSize = static_cast<int32_t>(40 + m_maskBytes + static_cast<int64_t>(m_colourCount) * 4 + imageSize);
  return stride;
}

bool OrvZDIB::SetMask(int32_t index, uint32_t value) {
  if (m_masks == nullptr || index < 0 || index > 2) return false;
  m_masks[index] = value;
  return true;
}

bool OrvZDIB::SetPaletteEntry(int32_t index, uint32_t colour) {
  if (m_header == nullptr || m_colourTable == nullptr || index < 0 || index >= m_colourCount) return false;
  std::memcpy(&m_colourTable[index], &colour, 4);
  return true;
}

uint8_t* OrvZDIB::GetPixelAddress(int32_t x, int32_t y) {
  if (m_header == nullptr || x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight()) return nullptr;
  uint8_t* row = GetLine(y);
  if (row == nullptr) return nullptr;
  return row + static_cast<int64_t>(x) * GetBitCount() / 8;
}

bool OrvZDIB::GetPixel(int32_t x, int32_t y, uint32_t* colour) {
  if (colour == nullptr) return false;
  const uint8_t* p = GetPixelAddress(x, y);
  if (p == nullptr) return false;
  const int32_t bits = GetBitCount();
  auto fromTable = [&](uint32_t index) {
    if (m_colourTable == nullptr || index >= static_cast<uint32_t>(m_colourCount)) return 0u;
    uint32_t c;
    std::memcpy(&c, &m_colourTable[index], 4);
    return c;
  };
  switch (bits) {
    case 1:
      *colour = fromTable((*p >> (7 - (x & 7))) & 1u);
      return true;
    case 4:
      *colour = fromTable((x & 1) == 0 ? *p >> 4 : *p & 0x0Fu);
      return true;
    case 8:
      *colour = fromTable(*p);
      return true;
    case 16:
    case 32: {
      const uint32_t v = bits == 16 ? Read16(p) : Read32(p);
      if (m_masks == nullptr) {
        if (bits == 16) return false;
        *colour = v;
        return true;
      }
      *colour = MaskChannel(v, m_masks[2], m_maskWidth[2], m_maskShift[2]) |
                MaskChannel(v, m_masks[1], m_maskWidth[1], m_maskShift[1]) << 8 |
                MaskChannel(v, m_masks[0], m_maskWidth[0], m_maskShift[0]) << 16;
      uint32_t alpha = ~(m_masks[0] | m_masks[1] | m_masks[2]);
      if (bits == 16) alpha &= 0xFFFF;
      *colour |= MaskChannel(v, alpha, m_maskWidth[3], m_maskShift[3]) << 24;
      return true;
    }
    case 24:
      *colour = p[0] | p[1] << 8 | p[2] << 16;
      return true;
    case 48:
      *colour = Twelve(Read16(p)) | Twelve(Read16(p + 2)) << 8 | Twelve(Read16(p + 4)) << 16;
      return true;
    case 64:
      *colour =
          Twelve(Read16(p)) | Twelve(Read16(p + 2)) << 8 | Twelve(Read16(p + 4)) << 16 | Twelve(Read16(p + 6)) << 24;
      return true;
    default:
      return false;
  }
}

uint32_t OrvZDIB::GetPixelColour(int32_t x, int32_t y) {
  uint32_t colour = 0;
  return GetPixel(x, y, &colour) ? colour : 0;
}

bool OrvZDIB::SetPixelRaw(int32_t x, int32_t y, const uint8_t* bytes) {
  if (bytes == nullptr) return false;
  uint8_t* p = GetPixelAddress(x, y);
  if (p == nullptr) return false;
  const int32_t bits = GetBitCount();
  if (bits >= 8) {
    std::memcpy(p, bytes, static_cast<size_t>(bits / 8));
    return true;
  }
  if (bits == 4) {
    *p = (x & 1) == 0 ? static_cast<uint8_t>((*p & 0x0F) | (bytes[0] & 0x0F) << 4)
                      : static_cast<uint8_t>((*p & 0xF0) | (bytes[0] & 0x0F));
    return true;
  }
  return false;
}

bool OrvZDIB::SetPixel(int32_t x, int32_t y, uint32_t colour) {
  uint8_t* p = GetPixelAddress(x, y);
  if (p == nullptr) return false;
  const uint32_t b = colour & 0xFF, g = (colour >> 8) & 0xFF, r = (colour >> 16) & 0xFF, a = colour >> 24;
  switch (GetBitCount()) {
    case 16:
      Write16(p, Pack565(colour));
      return true;
    case 24:
    case 32: {
      const uint8_t bytes[4] = {static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r),
                                static_cast<uint8_t>(a)};
      return SetPixelRaw(x, y, bytes);
    }
    case 48:
      Write16(p, b << 4);
      Write16(p + 2, g << 4);
      Write16(p + 4, r << 4);
      return true;
    case 64:
      Write16(p, b << 4);
      Write16(p + 2, g << 4);
      Write16(p + 4, r << 4);
      Write16(p + 6, a << 4);
      return true;
    default:
      return false;
  }
}

bool OrvZDIB::CopyRect(OrvZDIB* source, const _ORVZRECT& rect, const _ORVZPOINT& destination) {
  const int64_t w = std::abs(static_cast<int64_t>(rect.right) - rect.left);
  const int64_t h = std::abs(static_cast<int64_t>(rect.bottom) - rect.top);
  return Copy(source, rect.left, rect.top, static_cast<int32_t>(std::min(w, kMaxSize)),
              static_cast<int32_t>(std::min(h, kMaxSize)), destination.x, destination.y);
}

bool OrvZDIB::Copy(OrvZDIB* source, int32_t sx, int32_t sy, int32_t width, int32_t height, int32_t dx, int32_t dy) {
  if (source == nullptr) return false;
  // Clip in 64 bits: the source rectangle to the source, then to the destination.
  int64_t left = std::max<int64_t>(sx, 0);
  int64_t top = std::max<int64_t>(sy, 0);
  int64_t right = std::min<int64_t>(static_cast<int64_t>(sx) + width, source->GetWidth());
  int64_t bottom = std::min<int64_t>(static_cast<int64_t>(sy) + height, source->GetHeight());
  const int64_t offX = static_cast<int64_t>(dx) - sx;
  const int64_t offY = static_cast<int64_t>(dy) - sy;
  left = std::max<int64_t>(left, -offX);
  top = std::max<int64_t>(top, -offY);
  right = std::min<int64_t>(right, GetWidth() - offX);
  bottom = std::min<int64_t>(bottom, GetHeight() - offY);
  const int32_t srcBits = source->GetBitCount();
  const int32_t dstBits = GetBitCount();
  if (right <= left || bottom <= top) return true;
  const int32_t cols = static_cast<int32_t>(right - left);

  if (srcBits == dstBits) {
    if (m_header == nullptr) return true;
    const int64_t nbits = static_cast<int64_t>(dstBits) * cols;
    const int64_t whole = nbits / 8;
    const int32_t rest = static_cast<int32_t>(nbits % 8);
    for (int64_t y = top; y < bottom; ++y) {
      const uint8_t* s = source->GetLine(static_cast<int32_t>(y));
      uint8_t* d = GetLine(static_cast<int32_t>(y + offY));
      if (s == nullptr || d == nullptr) continue;
      s += left * dstBits / 8;
      d += (left + offX) * dstBits / 8;
      std::memmove(d, s, static_cast<size_t>(whole));
      if (rest != 0) {
        const uint8_t keep = static_cast<uint8_t>(0xFF >> rest);
        d[whole] = static_cast<uint8_t>((d[whole] & keep) | (s[whole] & ~keep));
      }
    }
    return true;
  }
  if (m_header == nullptr) return false;
  const bool paletteOr16 = srcBits == 1 || srcBits == 4 || srcBits == 8 || srcBits == 16;
  if (dstBits != 16 && dstBits != 24 && dstBits != 32 && dstBits != 48) return false;
  if (srcBits == 64 || ((srcBits == 48) && dstBits == 16)) return true;
  if (!paletteOr16 && srcBits != 24 && srcBits != 32 && srcBits != 48) return false;
  const int32_t srcBytes = srcBits / 8;
  const int32_t dstBytes = dstBits / 8;
  for (int64_t y = top; y < bottom; ++y) {
    const int32_t sy32 = static_cast<int32_t>(y);
    const uint8_t* s = source->GetLine(sy32);
    uint8_t* d = GetLine(static_cast<int32_t>(y + offY));
    if (s == nullptr || d == nullptr) continue;
    d += (left + offX) * dstBytes;
    for (int32_t i = 0; i < cols; ++i, d += dstBytes) {
      const int32_t x = static_cast<int32_t>(left) + i;
      // The pixel as blue, green, red bytes (and the 32-bit value for palette sources).
      uint32_t colour = 0;
      if (paletteOr16) {
        source->GetPixel(x, sy32, &colour);
      } else {
        const uint8_t* p = s + static_cast<int64_t>(x) * srcBytes;
        if (srcBits == 48) {
          colour = Twelve(Read16(p)) | Twelve(Read16(p + 2)) << 8 | Twelve(Read16(p + 4)) << 16;
        } else {
          colour = p[0] | p[1] << 8 | p[2] << 16;
        }
      }
      switch (dstBits) {
        case 16:
          Write16(d, Pack565(colour));
          break;
        case 24:
          d[0] = static_cast<uint8_t>(colour);
          d[1] = static_cast<uint8_t>(colour >> 8);
          d[2] = static_cast<uint8_t>(colour >> 16);
          break;
        case 32:
          if (!paletteOr16) colour &= 0xFFFFFF;
          std::memcpy(d, &colour, 4);
          break;
        case 48:
          Write16(d, (colour & 0xFF) << 4);
          Write16(d + 2, ((colour >> 8) & 0xFF) << 4);
          Write16(d + 4, ((colour >> 16) & 0xFF) << 4);
          break;
      }
    }
  }
  return true;
}

int32_t OrvZDIB::LineRGBToHSV(const uint8_t* source, uint8_t* destination, int32_t count, int32_t pixelSize) {
  return OrvZRGBToHSV8Line(source, destination, count, pixelSize);
}

int32_t OrvZDIB::LineHSVToRGB(const uint8_t* source, uint8_t* destination, int32_t count, int32_t pixelSize) {
  return OrvZHSVToRGB8Line(source, destination, count, pixelSize);
}

int32_t OrvZDIB::LookUpHSVSelection(int32_t hue, int32_t saturation, int32_t value, int32_t* out0, int32_t* out1) {
  OrvZInterpolateColourTable(hue, saturation, value, out0, out1);
  return out1 != nullptr ? *out1 : 0;
}
