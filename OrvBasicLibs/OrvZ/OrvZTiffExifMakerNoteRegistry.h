// The constructors of the maker-note reader classes, by class code. The maker-note selection picks
// a class code by the camera make; the maker classes register their constructor here at start-up,
// so the metadata core does not depend on them and a class that is not registered simply leaves
// the plain document without a maker-note reader.
//
// Registration happens once at start-up (tests register their doubles around each test); the
// table is guarded so that a lookup never sees a half-written entry.
#pragma once

#include <cstdint>

class OrvZTiffExif;
class OrvZTiffExifWithMakerNote;

class OrvZTiffExifMakerNoteRegistry {
 public:
  // Builds a reader from a document: a copy of it with an empty maker-note state. Null when it
  // cannot be made.
  using Constructor = OrvZTiffExifWithMakerNote* (*)(const OrvZTiffExif& document);

  // The class codes every document class reports (GetClassCode).
  static constexpr int32_t CLASS_BASE = 0;
  static constexpr int32_t CLASS_WITH_MAKER_NOTE = 10;  // also the XMP packet document
  static constexpr int32_t CLASS_OLYMPUS = 20;
  static constexpr int32_t CLASS_PENTAX = 30;
  static constexpr int32_t CLASS_MAMIYA = 40;
  static constexpr int32_t CLASS_NIKON = 50;
  static constexpr int32_t CLASS_MINOLTA = 60;
  static constexpr int32_t CLASS_FUJI = 70;
  static constexpr int32_t CLASS_CANON = 80;
  static constexpr int32_t CLASS_EPSON = 90;
  static constexpr int32_t CLASS_KODAK = 100;
  static constexpr int32_t CLASS_KODAK_KDC = 101;
  static constexpr int32_t CLASS_PANASONIC = 110;
  static constexpr int32_t CLASS_SONY = 120;
  static constexpr int32_t CLASS_SONY_ARW = 121;
  static constexpr int32_t CLASS_PHASE_ONE = 122;
  static constexpr int32_t CLASS_DNG = 130;
  static constexpr int32_t CLASS_VANTOREX_RAW = 140;
  static constexpr int32_t CLASS_SIGMA = 150;
  static constexpr int32_t CLASS_LEAF = 160;
  static constexpr int32_t CLASS_SAMSUNG = 170;
  static constexpr int32_t CLASS_RICOH = 180;
  static constexpr int32_t CLASS_HASSELBLAD = 190;
  static constexpr int32_t CLASS_LEICA = 200;
  static constexpr int32_t CLASS_ORV = 300;

  // The class the maker-note selection creates for a camera make (case ignored, each entry
  // compared over its own number of leading characters); -1 when no class reads that make.
  static int32_t ClassForMake(const char* make);

  // Sets (or, with none, removes) the constructor of a class code; returns the one it replaces.
  static Constructor Register(int32_t classCode, Constructor constructor);
  static Constructor Find(int32_t classCode);
  // A new reader of the class, or null when the class is not registered or cannot be made.
  static OrvZTiffExifWithMakerNote* Create(int32_t classCode, const OrvZTiffExif& document);
};
