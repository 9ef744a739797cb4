#include "OrvBasicLibs/OrvZ/OrvZCacheManKey.h"

#include "OrvBasicLibs/OrvZ/OrvZCnvPolyLine.h"
#include "OrvBasicLibs/OrvZ/OrvZColorNonlinear.h"
#include "OrvBasicLibs/OrvZ/OrvZFilterObject1D.h"

#include "platform/Memory.h"

#include <cmath>
#include <new>

namespace {

// A permutation of the byte values; the second half of a key hashes every value through it, so the
// two halves do not move together.
constexpr uint8_t kSubstitution[256] = {
    0xE0, 0x9E, 0x83, 0xFD, 0x41, 0x85, 0x29, 0x5E, 0x6D, 0x47, 0xE7, 0x2C, 0x75, 0x0F, 0xCA, 0x8A,  //
    0x70, 0x3F, 0xFC, 0xA0, 0x9F, 0xAC, 0x09, 0x2B, 0x4B, 0xDF, 0x0C, 0xCB, 0x74, 0x86, 0x14, 0x10,  //
    0x01, 0x1B, 0xCC, 0x71, 0xCE, 0x66, 0x2D, 0xE3, 0x1F, 0xEE, 0x80, 0x06, 0xB9, 0x4D, 0x55, 0x9A,  //
    0x90, 0xD7, 0x23, 0xDA, 0x8F, 0xFB, 0x12, 0x59, 0xBF, 0x8E, 0xC5, 0x20, 0xFE, 0x40, 0x32, 0x7E,  //
    0x7B, 0x6A, 0x98, 0x07, 0x81, 0x26, 0x7F, 0x76, 0xA7, 0x2A, 0x4C, 0xC2, 0x17, 0xDD, 0x84, 0x22,  //
    0x33, 0xB4, 0xBB, 0x97, 0x93, 0xE9, 0x30, 0x2F, 0x46, 0xD9, 0x13, 0x3D, 0xF1, 0x35, 0xD2, 0xD3,  //
    0xA2, 0xDB, 0xBA, 0x15, 0xB5, 0x61, 0xAA, 0xBE, 0x2E, 0x38, 0x63, 0x58, 0xEC, 0xB7, 0x0A, 0xF9,  //
    0x72, 0xCF, 0xD5, 0xD1, 0xF0, 0x91, 0x5C, 0xA1, 0x96, 0xE6, 0xF3, 0x3E, 0x43, 0xF2, 0x4A, 0x50,  //
    0xC0, 0x92, 0x9C, 0x1C, 0xF4, 0x42, 0x31, 0xE2, 0xBD, 0xFA, 0xD8, 0xC9, 0xC6, 0xC3, 0x53, 0xA8,  //
    0xAF, 0x0B, 0x44, 0x5D, 0xC1, 0x24, 0x4F, 0x73, 0xC8, 0x11, 0x94, 0x7C, 0x5A, 0xF6, 0x8D, 0x6C,  //
    0x54, 0x77, 0x68, 0xAD, 0x52, 0x95, 0x03, 0xDE, 0x1E, 0x19, 0xB1, 0x5B, 0x6B, 0xB3, 0x28, 0x56,  //
    0x79, 0x1A, 0x3C, 0x7D, 0x57, 0x60, 0x34, 0x27, 0x9B, 0x21, 0x69, 0x88, 0xFF, 0xD4, 0xA3, 0xA5,  //
    0x3A, 0xAE, 0xA9, 0xB8, 0x0E, 0x3B, 0x08, 0xBC, 0x51, 0xF7, 0x49, 0xC4, 0x02, 0xF5, 0x64, 0xB0,  //
    0x0D, 0xA4, 0x9D, 0xCD, 0x99, 0x6F, 0x4E, 0x48, 0x82, 0xF8, 0x67, 0xAB, 0xA6, 0xE4, 0x78, 0x18,  //
    0xEA, 0xEF, 0x25, 0x65, 0x36, 0xB6, 0x6E, 0xB2, 0x04, 0xD0, 0xEB, 0x7A, 0x1D, 0xD6, 0xC7, 0xE5,  //
    0xDC, 0x8C, 0xED, 0xE8, 0x45, 0x62, 0xE1, 0x5F, 0x16, 0x00, 0x05, 0x37, 0x89, 0x8B, 0x87, 0x39,  //
};

constexpr char kAlphabet[] = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";

// floor(x) as a signed 32-bit value, saturated at both ends. NaN gives the lowest value, the
// processor's "integer indefinite", so that it is at least the same on every machine.
int32_t FloorToInt32(double x) {
  const double r = std::floor(x);
  if (std::isnan(r) || r < -2147483648.0) return INT32_MIN;
  if (r > 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(r);
}

}  // namespace

void* OrvZCacheManKey::operator new(size_t bytes) noexcept { return platform::HeapAllocate(bytes); }

void OrvZCacheManKey::operator delete(void* block) noexcept { platform::HeapFree(block); }

OrvZCacheManKey* OrvZCacheManKey::Clone() const {
  OrvZCacheManKey* copy = new OrvZCacheManKey;
  if (copy == nullptr) return nullptr;
  copy->m_key1.m_ulKey = m_key1.m_ulKey;
  copy->m_key2.m_ulKey = m_key2.m_ulKey;
  return copy;
}

OrvZCacheManKey& OrvZCacheManKey::operator=(const OrvZCacheManKey& other) {
  m_key1.m_ulKey = other.m_key1.m_ulKey;
  m_key2.m_ulKey = other.m_key2.m_ulKey;
  return *this;
}

void OrvZCacheManKey::AddShort(uint16_t value) {
  m_key1.AddWord(value);
  m_key2.AddWord(static_cast<uint16_t>((kSubstitution[value >> 8] << 8) | kSubstitution[value & 0xFF]));
}

void OrvZCacheManKey::Add(uint32_t value) {
  AddShort(static_cast<uint16_t>(value & 0xFFFF));
  AddShort(static_cast<uint16_t>(value >> 16));
}

void OrvZCacheManKey::AddInt64(int64_t value) {
  Add(static_cast<uint32_t>(value));
  if (value > int64_t{0xFFFFFFFE}) Add(static_cast<uint32_t>(static_cast<uint64_t>(value) >> 32));
}

void OrvZCacheManKey::AddBool(bool value) { AddShort(value ? 1 : 0); }

void OrvZCacheManKey::AddDouble(double value) {
  const int32_t n = FloorToInt32(value + 0.5);
  const double back = static_cast<double>(n);
  const double tolerance = std::fabs(value * 1e-10);
  if (back == value || (value - tolerance <= back && back <= value + tolerance)) {
    Add(static_cast<uint32_t>(n));
    return;
  }
  int exponent = 0;
  const double mantissa = std::frexp(value, &exponent);
  Add(static_cast<uint32_t>(FloorToInt32(mantissa * 1000000.0 + 1e-10)));
  Add(static_cast<uint32_t>(exponent));
}

void OrvZCacheManKey::AddString(const char* text) {
  if (text == nullptr) return;
  for (const char* p = text; *p != '\0'; ++p) {
    AddShort(static_cast<uint16_t>(static_cast<int16_t>(static_cast<signed char>(*p))));
  }
}

OrvZCacheManKey& OrvZCacheManKey::AddKey(const OrvZCacheManKey& other) {
  // Each value is read when it is mixed, so a key added to itself mixes its changed second value;
  // keys built that way by earlier runs stay valid.
  Add(other.m_key1.m_ulKey);
  Add(other.m_key2.m_ulKey);
  return *this;
}

OrvZString OrvZCacheManKey::GetString() const {
  char text[TEXT_LENGTH + 1];
  uint64_t value = GetValue();
  for (int32_t i = TEXT_LENGTH; i-- > 0;) {
    text[i] = kAlphabet[value & 0x1F];
    value >>= 5;
  }
  text[TEXT_LENGTH] = '\0';
  return OrvZString(text);
}

int16_t OrvZCacheManKey::SetString(const char* text) {
  if (text == nullptr) return static_cast<int16_t>(0xFFFF);
  uint64_t value = 0;
  for (int32_t i = 0; i < TEXT_LENGTH; ++i) {
    if (text[i] == '\0') return static_cast<int16_t>(0xFFFF);
    int32_t digit = -1;
    for (int32_t k = 0; k < 32; ++k) {
      if (kAlphabet[k] == text[i]) {
        digit = k;
        break;
      }
    }
    if (digit < 0) return static_cast<int16_t>(0xFFFF);
    value = (value << 5) + static_cast<uint64_t>(digit);
  }
  m_key1.m_ulKey = static_cast<uint32_t>(value);
  m_key2.m_ulKey = static_cast<uint32_t>(value >> 32);
  return 0;
}

void OrvZCacheManKey::AddCnvPolyLine(const OrvZCnvPolyLine& curve) {
  uint32_t first = curve.ContentKey.m_key1.m_ulKey;
  uint32_t second = curve.ContentKey.m_key2.m_ulKey;
  if (first == 0 && second == 0) {
    const OrvZCacheManKey points = curve.GetCacheKeys();
    first = points.m_key1.m_ulKey;
    second = points.m_key2.m_ulKey;
  }
  Add(first);
  Add(second);
}

void OrvZCacheManKey::AddColorNonlinear(const OrvZColorNonlinear& conversion) {
  bool shaped = false;
  for (const OrvZCnvPolyLine& curve : conversion.m_Curve) shaped = shaped || curve.PointCount >= 2;
  if (!shaped) return;
  for (const OrvZCnvPolyLine& curve : conversion.m_Curve) {
    const OrvZCnvPolyLine copy(curve);
    AddCnvPolyLine(copy);
  }
}

void OrvZCacheManKey::AddFilterObject1D(const OrvZFilterObject1D& kernel) {
  const int32_t taps = kernel.GetSize();
  if (kernel.m_coef.m_pData == nullptr || taps < 2 || kernel.m_lScale <= 0) return;
  Add(static_cast<uint32_t>(kernel.m_lScale));
  Add(static_cast<uint32_t>(kernel.m_lCentre));
  for (int32_t i = 0; i < taps; ++i) Add(static_cast<uint32_t>(kernel.m_coef.m_pData[i]));
}
