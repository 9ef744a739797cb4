// Palette colour reduction: maps an image of 8-bit colour pixels to indices into a palette of at
// most 256 colours. The user may fix some palette entries (seeds, reserved and transparent
// colours); the others are chosen from a coarse 8 x 8 x 8 histogram of the image and one scan over
// it, and the image is then mapped to the nearest entries, with optional error diffusion measured
// against a 16-, 15- or 12-bit display of the palette.
//
// The class never touches pixel memory: the user supplies a pixel reader and writer (and a
// progress callback), which are called pixel by pixel in row order, so any image layout can be
// reduced. All colours inside are "internal values": each 8-bit channel passed through a gamma
// table onto a finer linear scale of Range steps (4096 by default), where distances (sums of
// absolute differences) are compared. The buckets keep the nearest search to a few entries per
// pixel; the whole palette is walked only when the 27 buckets around a colour are empty.
//
// The class is exported by name for programs that load the library, so it has no base class, no
// virtual operations and a fixed layout; "long" of its interface is a signed 32-bit value.
// Statuses are 16-bit: 0 or one of ORVZ_DECOLOR_*, or the negative result of an abortable progress
// callback, returned as it came (held at -32768 when it does not fit).
//
// Faults kept out: the buckets are initialised by the constructor as well as by PreScan, so
// GetNearest and Decolor before PreScan walk empty buckets (every colour then falls back to the
// seeds); reader channel values outside 0..255 are clamped to that range; a negative palette index
// is refused like one above 255; colours stored before SetGamma narrowed the range still fall into
// the last bucket along each axis; entry weights stop growing at the largest 32-bit value.
//
// One object is used by one thread at a time; the callbacks run on the calling thread.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZPixel32.h"

#include <cstdint>

inline constexpr int16_t ORVZ_DECOLOR_NO_CALLBACK = -10801;   // no reader (or writer for Decolor)
inline constexpr int16_t ORVZ_DECOLOR_READ_FAILED = -10802;   // the reader returned a negative value
inline constexpr int16_t ORVZ_DECOLOR_BAD_INDEX = -10803;     // SetPalette index outside 0..255
inline constexpr int16_t ORVZ_DECOLOR_BAD_KIND = -10804;      // SetPalette kind other than 0, 1, 2, 5
inline constexpr int16_t ORVZ_DECOLOR_WRITE_FAILED = -10805;  // the writer returned non-zero

class __attribute__((visibility("default"))) OrvZDecolor {
 public:
  // Stores the pixel's three 8-bit channels (red, green, blue) and answers its weight: the number
  // of pixels it stands for (1 for an ordinary pixel), 0 to leave it out of the scans,
  // TRANSPARENT_WEIGHT for a transparent pixel, negative for failure.
  using ReadFunc = int32_t (*)(int32_t x, int32_t y, int32_t* c0, int32_t* c1, int32_t* c2);
  // Stores a pixel's palette index; 0, or non-zero to abort.
  using WriteFunc = int32_t (*)(int32_t x, int32_t y, int32_t index);
  // Phase 0 ScanHist, 1 Scan, 2 Decolor; percent 0..100.
  using ProgressFunc = void (*)(int32_t phase, int32_t percent);
  // As ProgressFunc; a negative result aborts the running operation with that status.
  using ProgressAbortableFunc = int32_t (*)(int32_t phase, int32_t percent);

  static constexpr int32_t TRANSPARENT_WEIGHT = 0x7fff;

  enum EntryKind : uint8_t {
    KIND_FREE = 0,         // Scan may fill it
    KIND_SEED = 1,         // given by the user, matched, moved by Scan toward its pixels
    KIND_RESERVED = 2,     // occupied, never matched or filled
    KIND_CHOSEN = 3,       // created by Scan
    KIND_RELEASED = 4,     // merged into another entry by Scan; linked, may be reused
    KIND_TRANSPARENT = 5,  // never matched; the first one is the transparent index
  };

  struct Entry {
    uint8_t Kind;
    int32_t Color[3];
    int32_t Weight;  // pixels merged into the colour
    int32_t Next;    // next entry of the same bucket, -1 at the end
  };

  struct Bucket {
    uint32_t Count;  // weighted pixel count, compressed when the palette is divided
    int32_t Quota;   // palette entries allotted
    int32_t Entries;
    int32_t Tolerance;  // matching distance
    int32_t Head;       // first entry, -1 when none
  };

  OrvZDecolor();
  ~OrvZDecolor();

  // Ranges clamped to 256..4096; the tables are rebuilt, stored palette colours are not converted.
  int16_t SetGamma(double gamma0, double gamma1, double gamma2, int32_t range0, int32_t range1, int32_t range2);
  // Strength 0..100 (0: no dithering), threshold 0..50 (clamped), error mode 0..3 (else 0), kernel
  // 0..2 (else 2).
  int16_t SetParam(int32_t strength, int32_t threshold, int32_t errorMode, int32_t kernel);
  int16_t SetFunc(ReadFunc reader, WriteFunc writer, ProgressFunc progress);
  int16_t SetFunc2(ReadFunc reader, WriteFunc writer, ProgressAbortableFunc progress);
  // Sets entry `index` to the pixel's colour (bytes red, green, blue through the forward tables)
  // and the kind (free, seed, reserved or transparent).
  int16_t SetPalette(int32_t index, const OrvZPixel32* colour, uint8_t kind);
  // Writes the 256 entries as 8-bit colours (free entries black, byte 3 always 0); answers 256.
  // Every occupied kind gives its stored colour through the inverse tables.
  int32_t GetPalette(OrvZPixel32* out) const;
  // Finds the transparent entry and empties the buckets.
  int16_t PreScan();
  // Adds the image to the bucket histogram.
  int16_t ScanHist(int32_t width, int32_t height);
  // Divides the free entries among the buckets (first call of the object only) and chooses them.
  int16_t Scan(int32_t width, int32_t height);
  // Index of the entry nearest to an internal colour (values clamped to the ranges); 0 when none.
  int32_t GetNearest(int32_t c0, int32_t c1, int32_t c2) const;
  // Writes every pixel's palette index, with error diffusion when Strength is above 0.
  int16_t Decolor(int32_t width, int32_t height);

  int32_t QuotaDone;
  uint32_t HistTotal;
  int32_t FreeCount;
  int32_t TransparentIndex;
  Entry Palette[256];
  Bucket Buckets[512];
  int32_t ForwardTable[3][256];
  int32_t InverseTable[3][4096];
  int32_t Range[3];
  int32_t ErrorMode;
  int32_t Kernel;
  int32_t Strength;
  int32_t Threshold;
  ReadFunc ReadPixel;
  WriteFunc WritePixel;
  ProgressFunc Progress;
  ProgressAbortableFunc ProgressAbortable;

 private:
  int32_t Read(int32_t x, int32_t y, int32_t c[3]) const;
  int32_t Report(int32_t phase, int32_t percent) const;
  int32_t BucketOf(const int32_t c[3]) const;
  void ResetBuckets();
  void DividePalette();
  void ChooseColour(const int32_t c[3], int32_t w);
  int16_t DecolorPlain(int32_t width, int32_t height);
  int16_t DecolorDiffused(int32_t width, int32_t height);
};
