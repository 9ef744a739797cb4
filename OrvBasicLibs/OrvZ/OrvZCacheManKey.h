// The key under which a cache files a computed object: everything the object was computed from
// (integers, doubles, flags, texts, the keys of its inputs) is fed, in a fixed order, into two
// running 32-bit hash values, which together form a 64-bit key. Its 13-character base-32 text names
// the disk files of cached objects, so a key must come out the same in every process and on every
// machine: there is no varying seed, and doubles contribute a rounded form (see AddDouble) that does
// not depend on the last bits of a computation. Collisions are not detected by the caches.
//
// Keys are small values built on the stack of an owner's key function; mixing allocates nothing.
// Owners derive key classes with fields of their own; the caches only ever look at the two hash
// values, and copy them into plain keys.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZCacheManKey32.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <cstddef>
#include <cstdint>

class OrvZCnvPolyLine;
class OrvZColorNonlinear;
class OrvZFilterObject1D;

class OrvZCacheManKey {
 public:
  // Number of characters of the key text.
  static constexpr int32_t TEXT_LENGTH = 13;

  OrvZCacheManKey() = default;
  OrvZCacheManKey(const OrvZCacheManKey&) = default;

  // The virtual operations, in this order.
  virtual ~OrvZCacheManKey() = default;
  // A plain key with this key's two values, also for a derived key; null when memory is short.
  virtual OrvZCacheManKey* Clone() const;
  // Copies the two values; fields of derived key classes are not touched.
  virtual OrvZCacheManKey& operator=(const OrvZCacheManKey& other);

  // Mixes a 32-bit value (signed values by their bit pattern): its lower 16 bits, then its upper.
  void Add(uint32_t value);
  // Mixes a 64-bit value (file times and sizes): its lower 32 bits, and its upper 32 bits too when
  // the value is above 0xFFFFFFFE. The comparison is signed, so a negative value contributes only
  // its lower half; keys stored by earlier runs depend on exactly this.
  void AddInt64(int64_t value);
  // Mixes 1 or 0.
  void AddBool(bool value);
  // Mixes an integral value (within a relative 1e-10) as that integer, any other value as six
  // decimal digits of its binary mantissa and its exponent. Doubles that differ only beyond the
  // sixth digit of the mantissa therefore give the same key; stored cache-file names rely on it.
  void AddDouble(double value);
  // Mixes every byte up to the terminating zero, sign-extended to 16 bits (0xE9 mixes as 0xFFE9).
  // A null or empty text changes nothing.
  void AddString(const char* text);
  // Mixes the other key's first value, then its second (each as Add does).
  OrvZCacheManKey& AddKey(const OrvZCacheManKey& other);

  // The 64-bit value in base 32 over "23456789ABCDEFGHJKLMNPQRSTUVWXYZ", most significant digit
  // first; always 13 characters, the first one carrying only the top 4 bits.
  OrvZString GetString() const;
  // The inverse of GetString: sets both values from the first 13 characters of the text (later
  // ones are ignored). 0, or 0xFFFF with the key unchanged for a missing text, one shorter than 13
  // characters, or a character outside the alphabet (lower case included).
  int16_t SetString(const char* text);

  // Mixes a tone curve: the two values of its content key, or of its points key when it has no
  // content key (computing that one when needed).
  void AddCnvPolyLine(const OrvZCnvPolyLine& curve);
  // Mixes the three curves of a per-channel conversion (each as AddCnvPolyLine), and nothing at all
  // unless one of them has two or more points; its parameters are not mixed. Works on copies, so a
  // conversion shared between threads is only read.
  void AddColorNonlinear(const OrvZColorNonlinear& conversion);
  // Mixes a one-dimensional filter kernel: its scale, its centre and every tap. A kernel of fewer
  // than two taps, or with a scale of 0 or less, filters nothing worth telling apart and adds
  // nothing.
  void AddFilterObject1D(const OrvZFilterObject1D& kernel);

  // The 64-bit value: second value above the first.
  uint64_t GetValue() const { return (static_cast<uint64_t>(m_key2.m_ulKey) << 32) | m_key1.m_ulKey; }
  // Two keys are equal when both hash values are.
  bool operator==(const OrvZCacheManKey& other) const {
    return m_key1.m_ulKey == other.m_key1.m_ulKey && m_key2.m_ulKey == other.m_key2.m_ulKey;
  }

  // The step function of the hash: x rotated left by 15 bits, exclusive-or its lower 15 bits. Also
  // used by owners that build keys inline.
  static uint32_t Rotate(uint32_t x) { return ((x << 15) | (x >> 17)) ^ (x & 0x7FFFu); }

  // Keys that are cloned come from the library heap, so a shortage is a null result.
  static void* operator new(size_t bytes) noexcept;
  static void operator delete(void* block) noexcept;

  OrvZCacheManKey32 m_key1;  // first half: the lower 32 bits of the key
  OrvZCacheManKey32 m_key2;  // second half: the upper 32 bits

  // Mixes one 16-bit value into both halves: as it is into the first, through the substitution
  // table into the second. The step of AddString for one character; keys of raw bytes (item ID
  // lists) feed each byte through it unsigned.
  void AddShort(uint16_t value);
};
