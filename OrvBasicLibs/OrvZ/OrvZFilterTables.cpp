#include "OrvBasicLibs/OrvZ/OrvZFilterTables.h"

#include <cmath>
#include <mutex>

uint8_t OrvZFilterGammaTable[256];
uint8_t OrvZFilterGammaInverseTable[256];
uint8_t OrvZFilterGreyTable[ORVZ_GREY_TABLE_SIZE];
OrvZYCbCrTerms OrvZFilterYCbCrRed[256];
OrvZYCbCrTerms OrvZFilterYCbCrGreen[256];
OrvZYCbCrTerms OrvZFilterYCbCrBlue[256];
OrvZCbTerms OrvZFilterCbTable[256];
OrvZCrTerms OrvZFilterCrTable[256];

namespace {

void Fill() {
  for (int i = 0; i < 256; ++i) {
    const double t = i / 255.0;
    OrvZFilterGammaTable[i] = static_cast<uint8_t>(std::floor(255.0 * std::pow(t, 1.8)));
    OrvZFilterGammaInverseTable[i] = static_cast<uint8_t>(std::floor(255.0 * std::pow(t, 1.0 / 1.8)));
  }
  for (int j = 0; j < ORVZ_GREY_TABLE_SIZE; ++j) OrvZFilterGreyTable[j] = static_cast<uint8_t>((j + 9) / 10);
  for (int k = 0; k < 256; ++k) {
    OrvZFilterYCbCrRed[k] = {static_cast<uint8_t>(77 * k / 256), static_cast<uint8_t>(43 * k / 256),
                             static_cast<uint8_t>(128 * k / 256)};
    OrvZFilterYCbCrGreen[k] = {static_cast<uint8_t>(150 * k / 256), static_cast<uint8_t>(85 * k / 256),
                               static_cast<uint8_t>(107 * k / 256)};
    OrvZFilterYCbCrBlue[k] = {static_cast<uint8_t>(29 * k / 256), static_cast<uint8_t>(128 * k / 256),
                              static_cast<uint8_t>(21 * k / 256)};
  }
  for (int index = 0; index < 256; ++index) {
    const int c = static_cast<int8_t>(static_cast<uint8_t>(index));  // chroma - 128
    // C++ integer division truncates towards zero, as the terms ask.
    OrvZFilterCbTable[index] = {static_cast<int8_t>(c * 86 / 256), 0, static_cast<int16_t>(c * 454 / 256)};
    OrvZFilterCrTable[index] = {static_cast<int16_t>(c * 359 / 256), static_cast<int8_t>(c * 183 / 256), 0};
  }
}

}  // namespace

void OrvZInitFilterTables() {
  static std::once_flag once;
  std::call_once(once, Fill);
}
