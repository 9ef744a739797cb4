// The program's large-image container: a plane of pixels of one size cut into equal blocks, each
// block one block of its section's paged store (OrvZMemVirtual). The plane has no fixed size: the
// block table is sparse and grows in every direction as blocks are written, and a block that was
// never written reads as the fill block, one block of the initial pixel pattern. Blocks are reached
// one at a time through a block handle (OrvZTccbPixelBlock): lock, use the bytes, release. A write
// to a block shared with another image gets a private copy, which the image swaps in on release.
//
// Block locks are counts in the store and outlive the image lock, so several threads may hold
// handles of one image. An image that is deleted while handles of it are held stays alive, out of
// its section's list, until the last of those handles is released; the releasing thread then
// deletes it. Nothing frees the blocks under a holder's feet.
//
// Lock order: image, section, store.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZListElement.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"
#include "OrvBasicLibs/OrvZ/OrvZPixelRecords.h"
#include "OrvBasicLibs/OrvZ/OrvZPoint.h"
#include "OrvBasicLibs/OrvZ/OrvZRect.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"
#include "OrvBasicLibs/OrvZ/OrvZSize.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbBlock.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbPixelBlock.h"

#include <atomic>
#include <cstdint>
#include <string>

class OrvZTccbSection;
class OrvZTccbSequential;
class OrvZMemVirtualRemap;
struct OrvZLineSegment;
class OrvZPixelCombineObject;
class OrvZProgress;
class OrvZArea;
class OrvZDispTransform;
class OrvZPolygon2;
struct OrvZTccbCircleStyle;
class OrvZTccbConvertLevels;
class OrvZDIB;

inline constexpr int16_t ORVZ_TCCB_FAILED = -1;
inline constexpr int16_t ORVZ_TCCB_NOT_IN_SECTION = -10401;
inline constexpr int16_t ORVZ_TCCB_BAD_PIXEL_SIZE = -10402;
inline constexpr int16_t ORVZ_TCCB_NO_DATA = -10403;
inline constexpr int16_t ORVZ_TCCB_SIZE_MISMATCH = -10406;
inline constexpr int16_t ORVZ_TCCB_NOT_LOCKED = -10408;
// The column and row that select the fill block itself.
inline constexpr int32_t ORVZ_TCCB_FILL_POSITION = INT32_MIN;

class OrvZTccb : public OrvZListElement, public OrvZObjContents, public OrvZTccbBlock {
 public:
  using Callback = int32_t (*)(void* value, OrvZTccb* image);

  // Only sections construct images (OrvZTccbSection::CreateTccbObject).
  OrvZTccb(OrvZTccbSection* section, int32_t creatorLine, const char* creatorFile);
  ~OrvZTccb() override;

  // The last shared reference went: the image goes back to its section, which deletes it.
  bool OnFinalRelease() override;

  // Geometry and the fill block (a new one filled with `pattern`, or a share of `fillHandle`).
  int16_t Create(int32_t bytesPerPixel, const void* pattern, int32_t patternLength, int32_t fillHandle);
  // Deletes the image through its section once running image operations are done.
  void Release();

  int16_t GetBlock(OrvZTccbPixelBlock* handle, int32_t column, int32_t row);
  int16_t GetBlockForWrite(OrvZTccbPixelBlock* handle, int32_t column, int32_t row, bool noCopy);
  int16_t ReleaseBlock(OrvZTccbPixelBlock* handle, bool modified);
  // The table entry, or the fill handle where there is none.
  int32_t GetBlockIndex(int32_t column, int32_t row);

  int16_t GetPixel(int32_t x, int32_t y, void* out);
  int16_t SetPixel(int32_t x, int32_t y, const void* in);
  void AddUpdateRect(const _ORVZRECT& rect);
  void AddUpdateRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
  // The updated rectangle, or zeros while nothing was written.
  void GetValidRect(_ORVZRECT* out);
  _ORVZRECT GetBlockRange(const _ORVZRECT& rect) const;
  _ORVZRECT GetInnerBlockRange(const _ORVZRECT& rect) const;
  int32_t GetBlockWidth() const { return m_lBlockWidth; }
  int32_t GetBlockHeight() const { return m_lBlockHeight; }
  int32_t GetBytesPerPixel() const { return m_lBytesPerPixel; }
  int32_t GetBitsPerPixel() const { return m_lBytesPerPixel * 8; }
  int32_t GetFillHandle() const { return m_lFillHandle; }
  OrvZTccbSection* GetSection() const { return m_pSection; }
  int32_t GetId() const { return m_lId; }
  const char* GetCreatorFile() const { return m_creatorFile.empty() ? nullptr : m_creatorFile.c_str(); }
  int32_t GetCreatorLine() const { return m_lCreatorLine; }

  // ---- Rectangle transfer with a plain pixel array (4-, 8- and 16-byte pixels) ----
  // `imageRect` and `arrayRect` must have one size (else ORVZ_TCCB_SIZE_MISMATCH); only the part
  // that lies inside the array is transferred, each pixel to its own place. Each block is locked
  // once; a block that cannot be locked ends the transfer with its status and no block stays
  // locked (blocks already written stay written).
  int16_t ReadRect(const _ORVZRECT& imageRect, const _ORVZRECT& arrayRect, void* array, OrvZSize arraySize);
  // Blocks wholly covered are locked without copying their old content. The updated rectangle
  // grows by `imageRect`.
  int16_t WriteRect(const _ORVZRECT& imageRect, const _ORVZRECT& arrayRect, const void* array, OrvZSize arraySize);

  // Stamps a round anti-aliased pen of `width` centred on `point` (4-, 6- and 8-byte pixels; other
  // sizes and widths below 1 paint nothing). Each pixel, its integer position taken as its centre,
  // is covered by the share of a unit disc around it that lies inside the pen, measured against
  // the pen's line (`pen`, whose caches it fills); beyond the line's ends the overshoot trims the
  // cap. Pixels within the reach of the `previous` stamp (null: none) in both x and y are skipped:
  // that stamp painted them. The colour's alpha times the coverage is mixed in; for 16-bit
  // channels the colour bytes are widened by 257, so 255 stays full scale. The first lock or
  // release failure ends the stamp and is returned; painted pixels extend the updated rectangle.
  int16_t DrawPenPoint(const _ORVZPOINT& point, OrvZLineSegment* pen, uint32_t colour, double width,
                       const _ORVZPOINT* previous);

  // ---- Band-wise line access (OrvZTccbSequential) ----
  // A reader (flush mode 0, no merge, combine code 17, no constant or object) or a writer of `rect`;
  // null for an empty rectangle or when no object can be made. A writer reserves memory for the
  // whole rectangle first.
  static OrvZTccbSequential* CreateSequential(OrvZTccb* image, const _ORVZRECT& rect, bool write, uint8_t flushMode,
                                              bool mergeAlways, int32_t combine, const uint8_t* constant,
                                              OrvZPixelCombineObject* object);
  // Stores a writer's last band and deletes the accessor (null allowed); answers the status of
  // that last store.
  static int16_t DeleteSequential(OrvZTccbSequential* accessor);

  // ---- Rectangle copy, blend and compositing between images ----
  // The block column and row holding a pixel coordinate (floor division, also below 0).
  int32_t PixelToBlockX(int32_t x) const;
  int32_t PixelToBlockY(int32_t y) const;
  // Copies `sourceRect` of the source to `destPoint` of the destination block by block (4-byte
  // pixels). Within one image an overlapping target is copied from an untouched copy of the source.
  // 0, 1 when the progress object cancelled, -10402 for other pixel sizes, -1 for a null image, or
  // the status of a block that could not be locked (nothing stays locked). The destination's
  // updated rectangle grows by the whole target rectangle, also after a cancel or a failure.
  static int16_t CopyRect(OrvZTccb* source, const _ORVZRECT& sourceRect, OrvZTccb* dest, const _ORVZPOINT& destPoint,
                          OrvZProgress* progress);
  // Mode 0 CopyRect; mode 1 the same walk blending by the source alpha (destination alpha kept),
  // also from an untouched copy within one image; mode 2 CompositeRect; other modes -1. The option
  // has no effect.
  static int16_t CopyRectEx(OrvZTccb* source, const _ORVZRECT& sourceRect, OrvZTccb* dest, const _ORVZPOINT& destPoint,
                            int32_t mode, int32_t option, OrvZProgress* progress);
  // The source laid over the destination (source over, straight alpha) line by line through band
  // accessors; within one image an overlapping target is composited from an untouched copy of the
  // source. 0, 1 when cancelled, -10402 unless both images have 4-byte pixels, -10409 when a line
  // access cannot be made or a line read, or the status of a band store.
  static int16_t CompositeRect(OrvZTccb* source, const _ORVZRECT& sourceRect, OrvZTccb* dest,
                               const _ORVZPOINT& destPoint, OrvZProgress* progress);
  // Copies through oriented line accessors: any pixel size, the same on both sides (else -1). A null
  // destination is the source itself; an overlapping target in one image is copied from a duplicate.
  static int16_t CopyRectLines(OrvZTccb* source, const _ORVZRECT& sourceRect, const _ORVZPOINT& destPoint,
                               OrvZTccb* dest);

  // ---- Rotated and scaled copies (OrvZTccbZoom.cpp) ----
  // Turns `sourceRect` (null: the source's valid rectangle) by 90, 180 / -180 or 270 / -90 degrees
  // clockwise into the destination at `origin` (null: (0, 0)); a quarter turn of W x H fills
  // (x, y, x + H, y + W). -1 for another angle, a null image, an empty rectangle, images of
  // different pixel sizes or an accessor that cannot be opened; else the first failing line.
  static int16_t RotateCopy(OrvZTccb* dest, OrvZTccb* source, int32_t angle, const _ORVZRECT* sourceRect,
                            const _ORVZPOINT* origin);
  // Rescales `sourceRect` into `destRect` block by block with nearest-neighbour sampling (4-byte
  // pixels). With `blockSnap` each destination block is sampled from its own corner; either way only
  // pixels inside `destRect` are written. Within one image an overlapping source is read from a
  // duplicate. -1 for a null image or an empty rectangle, -10402 for other pixel sizes, else the
  // first block that could not be locked, read or released (the other blocks are still written).
  static int16_t StretchRect(OrvZTccb* source, const _ORVZRECT& sourceRect, OrvZTccb* dest, const _ORVZRECT& destRect,
                             bool blockSnap);
  // Draws the source through `transform` (display = scale x image + offset; null: identity) into
  // `destRect` of the destination, nearest neighbour; samples outside the mapped source rectangle
  // take its nearest edge pixel. Modes 1 and 2 with a blend object combine through it; everything
  // else goes to ZoomCopyMode. 0, 1 when cancelled, -10402 unless both images hold 4-byte pixels,
  // -10409 when a line access cannot be made or a line read, else the failing store.
  static int16_t ZoomCopy(OrvZTccb* source, OrvZTccb* dest, const _ORVZRECT& destRect,
                          const OrvZDispTransform* transform, int32_t mode, int32_t option,
                          OrvZPixelCombineObject* blend, OrvZProgress* progress);
  // Without resampling (no transform, or a 1:1 zoom) a CopyRectEx of the rectangle moved back by the
  // offsets, except mode 3; otherwise the sampling of ZoomCopy with a writer combining by the mode:
  // 2 source over destination, 3 multiplies the destination alpha, others copy.
  static int16_t ZoomCopyMode(OrvZTccb* source, OrvZTccb* dest, const _ORVZRECT& destRect,
                              const OrvZDispTransform* transform, int32_t mode, int32_t option, OrvZProgress* progress);

  // ---- Scaled reads, mirrors and RGB extraction ----
  // Nearest-neighbour read of `sourceRect` into the part of `target` that lies inside a plain
  // 32-bit array: array pixel (x, y) takes source pixel (left + (x - target.left) x source width /
  // target width, likewise for y). 0, -10402 for other pixel sizes, -1 for a null argument, or the
  // status of a block that cannot be read (nothing stays locked).
  static int16_t ReadScaledRect(OrvZTccb* source, const _ORVZRECT& sourceRect, uint32_t* array, OrvZSize arraySize,
                                const _ORVZRECT& target);
  // Mirrors `rect` (null: the valid rectangle) left to right, or flips it top to bottom, in place.
  // -1 for a null image or an empty rectangle, -10402 for pixels other than 4 bytes, -10409 for a
  // line that cannot be read, or the status of a block or band store that fails.
  static int16_t MirrorRect(OrvZTccb* image, const _ORVZRECT* rect);
  static int16_t FlipRect(OrvZTccb* image, const _ORVZRECT* rect);
  // Converts `rect` of a 64-bit source into a 32-bit destination through the level record. With
  // `out`, the rectangle is first widened to whole blocks of both images' grids and the widened
  // rectangle is reported there when every row succeeded. -1 for other pixel sizes, an empty
  // rectangle or no record; -10409 when a line access cannot be made or a line read; otherwise the
  // first failing conversion or store, rows before it stay converted.
  static int16_t ConvertFrom64(OrvZTccb* dest, OrvZTccb* source, const _ORVZRECT& rect,
                               const OrvZTccbConvertLevels* levels, _ORVZRECT* out);
  // `rect` (null: the valid rectangle) as packed red, green, blue rows: bytes from 4-byte pixels,
  // little-endian 16-bit words from 8-byte pixels. -1 for other pixel sizes, an empty rectangle or
  // no memory; -10409 when a line cannot be read.
  static int16_t GetRGBBuffer(OrvZTccb* image, OrvZBuffer<uint8_t>* out, const _ORVZRECT* rect);

  // ---- Merging a transparent image ----
  // Lays `sourceRect` of the source (null: its valid rectangle) onto the destination at
  // `destPoint` (null: the same place), row by row. Depths (destination, source): 32 and 32 mix by
  // the alphas, or source over destination with `useOver`, or behind it with `useOver` and
  // `behind`; 48 and 64 mix the colours by the source alpha; 64 and 64 source over destination.
  // -1 for a null image or an accessor that cannot be opened, -2 for other depths (nothing read);
  // a failing row stops the merge with its status, earlier rows stay merged.
  static int16_t MergeImage(OrvZTccb* dest, OrvZTccb* source, const _ORVZRECT* sourceRect, uint8_t useOver,
                            const _ORVZPOINT* destPoint, uint8_t behind);

  // ---- Drawing primitives, area and polygon filling ----
  // A colour is one pixel in the image's own format unless stated. Rectangles are filled through a
  // band writer that merges equal blocks, so a uniform fill shares its blocks. A null image draws
  // nothing; the ones with a status answer -1 for it.
  // 0 (also for an empty rectangle), -1 when no line access can be made, else the first failing
  // line store.
  static int16_t FillRect(OrvZTccb* image, const _ORVZRECT& rect, const void* colour);
  // The rectangles (x, y, x + length, y + thickness) and (x, y, x + thickness, y + length).
  static void DrawHorzLine(OrvZTccb* image, const _ORVZPOINT& start, int32_t length, const void* colour,
                           int32_t thickness);
  static void DrawVertLine(OrvZTccb* image, const _ORVZPOINT& start, int32_t length, const void* colour,
                           int32_t thickness);
  // An outline on the rectangle's edge pixels (thickness 1); thicker outlines are centred on them
  // for odd thickness and lean inwards for even thickness. Thickness 0 or less draws nothing.
  static void DrawRectFrame(OrvZTccb* image, const _ORVZRECT& rect, const void* colour, int32_t thickness);
  // Strips of `thickness` inside the rectangle: bottom and right in `bottomRight`, then top and left
  // in `topLeft`, which so wins the top-right and bottom-left corners.
  static void DrawBevelFrame(OrvZTccb* image, const _ORVZRECT& rect, const void* topLeft, const void* bottomRight,
                             int32_t thickness);
  // `count` 4-byte pixels from (x, y) rightwards, block by block. 0; -10402 for other pixel sizes;
  // the status of a lock or release; -10403 for a block without data. Nothing stays locked; the
  // updated rectangle grows by the run only when all of it was written.
  static int16_t FillSpan(OrvZTccb* image, const _ORVZPOINT& start, int32_t count, const void* colour);
  // A one-pixel line without smoothing, both ends included. `colour` is 4 bytes; for 6- and 8-byte
  // pixels each byte becomes the high byte of a 16-bit channel.
  static void DrawLine(OrvZTccb* image, const _ORVZPOINT& from, const _ORVZPOINT& to, const uint8_t colour[4]);
  // A smoothed line of `width`: the round pen stamped at every integer point from the start
  // (truncated) to the end, each stamp skipping what the previous one painted.
  static void DrawWideLine(OrvZTccb* image, const _ORVZVECTOR2& from, const _ORVZVECTOR2& to, uint32_t colour,
                           double width);
  static void DrawWideLine(OrvZTccb* image, const _ORVZPOINT& from, const _ORVZPOINT& to, uint32_t colour,
                           double width);
  // Text in the built-in 4 x 5 font (space to capital Z; other bytes advance without drawing),
  // 5 columns per character, line feed 6 rows down, carriage return back to x. 0, -1 without an
  // image, or the first failing pixel write.
  static int16_t DrawTinyText(OrvZTccb* image, int32_t x, int32_t y, const char* text, const void* colour);

  // Fills the inside or (`inside` 0) the outside of an area, mapped to pixels by (v - offset) /
  // zoom of `transform` (null: identity), writing the three `colour` bytes (blue, green, red)
  // and/or the `alpha` byte where given. The outside is taken within `clip`, or without one the
  // valid rectangle; the inside is clipped by `clip`. A plain rectangle's inside is written by the
  // band writer's constant combine (flush mode `flushMode`) without pixel data. 0; a
  // cancel through `progress` stops after the last written row with its status; -10402 for pixels
  // other than 4 bytes; -10409 when a line access cannot be made or a line read; -1 for a null
  // image or area, or when a row crosses the outline more than 1024 times; else the failing store.
  static int16_t FillArea(OrvZTccb* image, const OrvZArea* area, const OrvZDispTransform* transform,
                          const uint8_t* colour, const uint8_t* alpha, const _ORVZRECT* clip, uint8_t inside,
                          OrvZProgress* progress, uint8_t flushMode);
  // Fills a polygon with a 4-byte colour: whole runs through FillSpan, and with `antiAlias` the edge
  // pixels mixed by their 1/256 coverage, left and right from the rows, top and bottom from the
  // columns (these against the pixels as they were before the fill); `over` composites the colour
  // by its scaled alpha instead of mixing every byte. Rows or columns crossing more than 64 times
  // are skipped. 0; -1 for a null image, fewer than 3 points or a failed duplicate; -10402 for
  // pixels other than 4 bytes; else the first failing pixel read, write or run.
  static int16_t FillPolygon(OrvZTccb* image, OrvZPolygon2* polygon, const void* colour, uint8_t antiAlias,
                             uint8_t over);

  // An anti-aliased disc or ring of radius `r` around (cx, cy) composited over a 4-byte image,
  // coverage taken from where the circle crosses the pixel edges. Mode = flags & 7: 0 ring of the
  // style's width (1 without a style), 1 disc, 2 dashed ring, 6 dashed ring with coloured gaps,
  // others a ring of width 1; flag 8 keeps the dash period as given, flag 16 switches rather than
  // mixes the gap colour. A ring wider than its diameter is drawn as the disc it covers. `clip`
  // only skips the drawing when the circle cannot touch it. 0; -1 for a null image, a radius or
  // width not above 0, or an accessor that cannot be opened; -2 for a dashed mode without style;
  // -10402 for pixels other than 4 bytes; else the first failing line read or write.
  static int16_t DrawCircleEx(OrvZTccb* image, double cx, double cy, double r, uint32_t colour, uint32_t flags,
                              const OrvZTccbCircleStyle* style, const _ORVZRECT* clip);
  // A disc (`filled`) or a ring of `width`.
  static int16_t DrawCircle(OrvZTccb* image, double cx, double cy, double r, uint32_t colour, uint8_t filled,
                            double width);

  // MergeImage without the behind mode, and with `erase`: for 32-bit pixels, where the source
  // alpha is not 0 the destination takes the source colour and loses the source's coverage from
  // its alpha. -1 for a null image or an accessor that cannot be opened, -2 for other depths.
  static int16_t AlphaComposite(OrvZTccb* dest, OrvZTccb* source, const _ORVZRECT* sourceRect, uint8_t useOver,
                                const _ORVZPOINT* destPoint, uint8_t erase);
  // Stamps the updated rectangle of a 4-byte stamp (a brush tip) centred on `centre` of a 4-byte
  // destination: where the stamp alpha is not 0 the destination takes the stamp colour and its
  // alpha gains the stamp's coverage (union), or loses it with `erase`; coverages are alpha /
  // `scale`. With `clip` only the part inside it is stamped. 0; -1 for a null image, a scale not
  // above 0, a stamp or clip that is empty or does not meet the other, or an accessor that cannot
  // be opened; -10402 for pixels other than 4 bytes; else the first failing line.
  static int16_t StampAlpha(OrvZTccb* dest, OrvZTccb* stamp, const _ORVZPOINT& centre, double scale, uint8_t erase,
                            const _ORVZRECT* clip);
  // ---- Pixel operations and bitmap transfer (OrvZTccbPixelOps.cpp) ----
  // Every pixel of `rect` (null: the valid rectangle) whose four bytes equal `find` (a colour value,
  // blue in bits 0-7) becomes `replacement`; pixels are read from a duplicate, so reader and writer
  // never lock the same block. 0, -10409 when the duplicate or a line access cannot be made or a
  // line read, or the status of a line store.
  static int16_t ReplaceColor(OrvZTccb* image, uint32_t find, uint32_t replacement, const _ORVZRECT* rect);
  // Rebuilds blue, green, red and alpha of every pixel of `rect` (null: the valid rectangle) from
  // the channel codes: -100 the channel itself, -99..-96 blue, green, red, alpha of this image,
  // -95..-92 their complements, -91..-88 and -87..-84 the same of the second image (read over
  // `secondRect` when it has the rectangle's size, else over `rect`), -83 the larger of green and
  // red, any other code its low byte as a constant. Without a second image its codes give 0. With
  // `multiplyAlpha`, alpha code -88 and constant alpha codes are scaled by this image's alpha / 255.
  // Pixels are read from a duplicate. -1 unless both images hold 4-byte pixels, or when a line
  // access cannot be made; else the first failing read or write status.
  static int16_t MixChannels(OrvZTccb* image, const _ORVZRECT* rect, int32_t blue, int32_t green, int32_t red,
                             int32_t alpha, OrvZTccb* second, const _ORVZRECT* secondRect, bool multiplyAlpha);
  // A new 32-bit top-down bitmap of `rect` (null: the valid rectangle). 4-byte pixels: all four
  // bytes with `keepAlpha`, else pixels of alpha 0 take the background colour (null: white) and the
  // others keep their colour. 6-byte pixels: the high byte of each word, alpha 255. -10402 for
  // other pixel sizes, -1 for an empty rectangle or a bitmap that cannot be made, -10409 when a
  // line access cannot be made or a line read.
  static int16_t CopyToDIB(OrvZTccb* image, OrvZDIB* bitmap, const _ORVZRECT* rect, const uint32_t* background,
                           bool keepAlpha);

  // Reserves room in the real-memory pool for `blocks` blocks (sets the prefer-clean eviction).
  int16_t ReserveBlocks(int32_t blocks);
  int16_t ReserveForRect(const _ORVZRECT& rect, int32_t bytesPerPixel);

  // ---- Duplication (copies share blocks; see OrvZTccbSection::DupTccb) ----
  int16_t Dup(OrvZTccb* source);
  int16_t Dup(OrvZTccb* source, const _ORVZRECT& rect, bool clearMargins);
  OrvZTccb* DupWithManager(int32_t position, int32_t creatorLine, const char* creatorFile);
  OrvZTccb* DupRect(const _ORVZRECT& rect, int32_t position, int32_t creatorLine, const char* creatorFile);
  OrvZTccb* DupWithoutCopy(const _ORVZRECT& rect, int32_t position, int32_t creatorLine, const char* creatorFile,
                           OrvZTccb* otherSource);
  OrvZTccb* DupCompatible(int32_t position, int32_t creatorLine, const char* creatorFile);

  // Merges equal blocks of the image inside `rect` (null: the valid rectangle).
  int16_t Optimize(const _ORVZRECT* rect, bool includePagedOut, OrvZMemVirtualRemap* remap);

  Callback m_pCallback = nullptr;
  void* m_pCallbackValue = nullptr;
  OrvZString m_name;
  OrvZSemaphoreX m_imageLock;
  _ORVZRECT m_rcUpdated{0, 0, 0, 0};

 private:
  friend class OrvZTccbSection;

  // Sets the pixels of the blocks touched by `rect` that lie outside it back to the fill pattern.
  int16_t ClearMargins(const _ORVZRECT& rect);

  OrvZTccbSection* m_pSection;
  int32_t m_lBytesPerPixel = 0;
  int32_t m_lBlockWidth = 0;
  int32_t m_lBlockHeight = 0;
  int32_t m_lFillHandle = -1;
  int32_t m_lId;
  int32_t m_lCreatorLine;
  std::string m_creatorFile;
  // Handles of this image now locked, and whether it was deleted while some were (both changed
  // under the section lock).
  int32_t m_lHandles = 0;
  bool m_bDeletePending = false;
};
