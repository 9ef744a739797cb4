// The bitmap-file reader and the channel fill of OrvZDIB, kept apart from the bitmap object because
// they sit with the image operations (the splash picture, the display background).
//
// The reader trusts nothing of the file: every offset and size (pixel-data offset, header, masks,
// palette, rows, run-length data) is checked against the bytes actually read, in 64-bit arithmetic,
// before it is used, and the row data is measured against the file before the bitmap is allocated.
#include "OrvBasicLibs/OrvZ/OrvZDIB.h"

#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "platform/Memory.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

namespace {

struct HeapBlockFree {
  void operator()(void* block) const { platform::HeapFree(block); }
};

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

bool IsInfoHeaderSize(uint32_t size) { return size == 40 || size == 52 || size == 56 || size == 108 || size == 124; }

// Packed row bytes for the width; 0 for a depth the reader does not know.
int64_t RowBytes(int64_t width, int32_t bits) {
  switch (bits) {
    case 1:
      return (width + 7) / 8;
    case 4:
      return (width + 1) / 2;
    case 8:
      return width;
    case 16:
      return 2 * width;
    case 24:
      return 3 * width;
    case 32:
      return 4 * width;
    case 48:
      return 6 * width;
    case 64:
      return 8 * width;
    default:
      return 0;
  }
}

// Row bytes x rows of a hostile header can pass 64 bits; above 2^62 they only need to read as
// "larger than the file".
int64_t SizeProduct(int64_t a, int64_t b) {
  constexpr int64_t kHuge = int64_t{1} << 62;
  if (a <= 0 || b <= 0) return 0;
  return a > kHuge / b ? kHuge : a * b;
}

}  // namespace

int32_t OrvZDIB::ReadBMP(OrvZDIB* bitmap, OrvZStorage* storage) {
  if (bitmap == nullptr || storage == nullptr) return ERR_NOT_BITMAP;
  const int32_t size = storage->GetSize();
  if (size < 1) return ERR_NOT_BITMAP;
  std::unique_ptr<uint8_t, HeapBlockFree> buffer(
      static_cast<uint8_t*>(platform::HeapAllocate(static_cast<size_t>(size))));
  if (buffer == nullptr) return ERR_NO_MEMORY;
  storage->Seek(0, OrvZStorage::ORIGIN_START);
  int32_t got = size;
  const int32_t readStatus = storage->Read(buffer.get(), &got);
  if (readStatus != 0) return readStatus;
  const uint8_t* file = buffer.get();
  const int64_t fileSize = std::clamp(got, 0, size);

  if (fileSize < 18 || U16(file) != 0x4D42) return ERR_NOT_BITMAP;
  const int64_t dataOffset = U32(file + 10);
  const uint32_t headerSize = U32(file + 14);
  const bool core = headerSize == 12;
  if (!core && !IsInfoHeaderSize(headerSize)) return ERR_NOT_BITMAP;
  if (14 + static_cast<int64_t>(headerSize) > fileSize) return ERR_NOT_BITMAP;

  int32_t width = 0, height = 0, bits = 0;
  uint32_t compression = BI_RGB, colourUsed = 0;
  if (core) {
    width = U16(file + 18);
    height = U16(file + 20);
    bits = U16(file + 24);
  } else {
    width = static_cast<int32_t>(U32(file + 18));
    height = static_cast<int32_t>(U32(file + 22));
    bits = U16(file + 28);
    compression = U32(file + 30);
    colourUsed = U32(file + 46);
    if (colourUsed == 0xFFFFFF) colourUsed = 0;
  }
  // The file's depth field carries no flags: the bitmap object's no-masks flag bit there is no depth.
  const int32_t maximum = (bits & ORVZ_DIB_NO_MASKS) != 0 ? -1 : OrvZDIBDefaultColours(bits);
  if (maximum < 0 || width < 0 || height == std::numeric_limits<int32_t>::min()) return ERR_NOT_BITMAP;
  if (compression > BI_BITFIELDS) return ERR_NOT_BITMAP;
  const bool rle = compression == BI_RLE8 || compression == BI_RLE4;
  if ((compression == BI_RLE8 && bits != 8) || (compression == BI_RLE4 && bits != 4)) return ERR_NOT_BITMAP;
  if (compression == BI_BITFIELDS && bits != 16 && bits != 32) return ERR_NOT_BITMAP;
  if (colourUsed > static_cast<uint32_t>(maximum)) return ERR_NOT_BITMAP;
  const int32_t colours = colourUsed != 0 ? static_cast<int32_t>(colourUsed) : maximum;

  // Where masks and palette lie: three masks right after the first 40 bytes of an information
  // header (inside the larger headers, after the 40-byte one); the palette after the whole header.
  const int64_t masksAt = 14 + 40;
  if (compression == BI_BITFIELDS && masksAt + 12 > fileSize) return ERR_NOT_BITMAP;
  // A 40-byte header that announces masks but lets the pixel data start where they would be has
  // none: its pixels must not be read as masks.
  if (compression == BI_BITFIELDS && headerSize == 40 && dataOffset < masksAt + 12) return ERR_NOT_BITMAP;
  int64_t paletteAt = 14 + static_cast<int64_t>(headerSize);
  if (headerSize == 40 && compression == BI_BITFIELDS) paletteAt += 12;
  const int64_t entryBytes = core ? 3 : 4;
  if (paletteAt + colours * entryBytes > fileSize) return ERR_NOT_BITMAP;

  // Row layout against the bytes of the file (step 4 of the format rules), before anything is made.
  const int64_t rowBytes = RowBytes(width, bits);
  const int64_t padded = ((static_cast<int64_t>(width) * bits + 31) / 32) * 4;
  const int64_t rows = height < 0 ? -static_cast<int64_t>(height) : height;
  if (dataOffset > fileSize) return ERR_NOT_BITMAP;
  int64_t stride = padded;
  if (!rle) {
    const int64_t paddedEnd = dataOffset + SizeProduct(padded, rows);
    const int64_t packedEnd = dataOffset + SizeProduct(rowBytes, rows);
    if (fileSize == paddedEnd) {
      stride = padded;
    } else if (fileSize == packedEnd) {
      stride = rowBytes;
    } else if (fileSize < packedEnd || fileSize < paddedEnd) {
      return ERR_NOT_BITMAP;
    }
  }

  const int32_t createBits = core || compression == BI_BITFIELDS ? bits : (bits | ORVZ_DIB_NO_MASKS);
  if (!bitmap->Create(width, height, createBits)) return ERR_NO_MEMORY;
  if (colours != OrvZDIBDefaultColours(bits) &&
      !bitmap->Recreate(width, height, createBits, ORVZ_DIB_LAYOUT_PIXELS, colours, 0)) {
    return ERR_NO_MEMORY;
  }
  if (compression == BI_BITFIELDS) {
    for (int32_t i = 0; i < 3; ++i) bitmap->SetMask(i, U32(file + masksAt + 4 * i));
    // The masks of the file replace the defaults: their widths and shifts are measured again.
    if (!bitmap->SetBitmapInfo(bitmap->GetHeader())) return ERR_NOT_BITMAP;
  }

  if (rle) {
    // The decoder reads a plain 40-byte header followed by its colour table; the file's header may be
    // larger, so a normalised copy of both is handed to it.
    std::unique_ptr<uint8_t, HeapBlockFree> source(
        static_cast<uint8_t*>(platform::HeapAllocate(static_cast<size_t>(40 + colours * 4))));
    if (source == nullptr) return ERR_NO_MEMORY;
    std::memcpy(source.get(), file + 14, 40);
    BITMAPINFOHEADER* sourceHeader = reinterpret_cast<BITMAPINFOHEADER*>(source.get());
    sourceHeader->biSize = 40;
    sourceHeader->biClrUsed = static_cast<DWORD>(colours);
    std::memset(source.get() + 40, 0, static_cast<size_t>(colours) * 4);
    if (!OrvZDIBDecodeRLE(sourceHeader, bitmap->GetHeader(), file + dataOffset,
                          static_cast<int32_t>(fileSize - dataOffset))) {
      return ERR_BAD_DATA;
    }
    if (!bitmap->SetBitmapInfo(bitmap->GetHeader())) return ERR_BAD_DATA;
  }

  for (int32_t i = 0; i < colours; ++i) {
    const uint8_t* e = file + paletteAt + i * entryBytes;
    const uint32_t colour = e[0] | e[1] << 8 | e[2] << 16 | (core ? 0u : static_cast<uint32_t>(e[3]) << 24);
    bitmap->SetPaletteEntry(i, colour);
  }

  if (!rle) {
    if (stride != 0 && bitmap->SetStride(static_cast<int32_t>(stride)) != stride) return ERR_NO_MEMORY;
    if (bitmap->GetImageSize() > 0) {
      std::memcpy(bitmap->GetBits(), file + dataOffset, static_cast<size_t>(bitmap->GetImageSize()));
    }
  }
  return 0;
}

int32_t OrvZDIB::FillChannels(OrvZDIB* bitmap, const _ORVZRECT& rect, uint32_t colour, uint32_t channelMask) {
  if (channelMask == 0) return 0;
  if (bitmap == nullptr || bitmap->GetHeader() == nullptr) return ERR_NO_HEADER;
  const int32_t bits = bitmap->GetBitCount();
  if (bits < 17 || bits > 47) return ERR_BAD_DATA;
  if (channelMask == 0xFF000000u && bits != 32) return 0;
  const int32_t left = std::max(rect.left, 0);
  const int32_t top = std::max(rect.top, 0);
  const int32_t right = std::min(rect.right, bitmap->GetWidth());
  const int32_t bottom = std::min(rect.bottom, bitmap->GetHeight());
  if (left >= right || top >= bottom || !bitmap->SetLineCursor(top, bottom)) {
    bitmap->ResetLineCursor();
    return 0;
  }
  const int32_t bytes = bits / 8;
  const bool select[4] = {(channelMask & 0xFF) != 0, (channelMask & 0xFF00) != 0, (channelMask & 0xFF0000) != 0,
                          bytes == 4 && (channelMask & 0xFF000000u) != 0};
  const uint8_t value[4] = {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                            static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 24)};
  for (int32_t y = top; y < bottom; ++y, bitmap->AdvanceLineCursor()) {
    uint8_t* line = bitmap->GetCursorLine();
    if (line == nullptr) break;
    for (int32_t x = left; x < right; ++x) {
      uint8_t* p = line + static_cast<int64_t>(x) * bytes;
      for (int32_t c = 0; c < 4; ++c) {
        if (select[c]) p[c] = value[c];
      }
    }
  }
  return 0;
}
