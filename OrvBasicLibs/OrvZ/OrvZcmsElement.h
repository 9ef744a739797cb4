// One tag of an ICC profile as an object: the tag's bytes exactly as they lie in the profile (one
// owned block, big-endian, starting with the type signature and 4 reserved bytes). Reading a value
// decodes it from the block on every call, setting one encodes it, and writing the element back
// copies the block. The kinds (XYZ, text, curve, lookup tables ...) derive from it; the factory
// OrvZcmsCreateElement picks the kind from the type signature. Elements are shared objects, held
// through OrvZObjContainer; they take no lock (the owning profile is used by one thread).
//
// Blocks come from platform::HeapAllocate and go back with platform::HeapFree; an element frees
// its block when it is destroyed. Every Dump starts its text with the header line
// "[%c%c%c%c] total:%d bytes\r\n" (type signature, size).
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsNumbers.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsProfile.h"

#include <cstdint>
#include <string>

class OrvZcmsProfile::OrvZcmsElement : public OrvZObjContents {
 public:
  OrvZcmsElement() = default;
  OrvZcmsElement(const OrvZcmsElement&) = delete;
  OrvZcmsElement& operator=(const OrvZcmsElement&) = delete;
  ~OrvZcmsElement() override;

  // Big-endian value of data bytes 0..3; 0 without data.
  virtual uint32_t GetTypeSignature();
  virtual uint32_t GetSize();
  // The kind's text (replacing *text) behind the header line. The base only puts the header line
  // in front of what *text holds and answers false.
  virtual bool Dump(OrvZString* text);
  // The kind's tables as text; the base empties *text and answers false.
  virtual bool DumpTables(OrvZString* text);
  // False when `bufferSize` is below GetSize; otherwise GetSize bytes copied, true.
  virtual bool CopyTo(uint8_t* buffer, uint32_t bufferSize);
  virtual bool IsValid();

  // Hands the block to the caller (size into *size when given) and forgets it.
  uint8_t* Detach(uint32_t* size);
  // Writes the signature into data bytes 0..3; nothing without data.
  void SetTypeSignature(uint32_t signature);
  const uint8_t* GetData() const { return m_pData; }

  uint32_t m_ulSize = 0;       // bytes in m_pData; 0 when there is none
  uint8_t* m_pData = nullptr;  // the tag's bytes, owned

 protected:
  // A zero-filled block of `size` bytes, or null.
  static uint8_t* NewBlock(uint32_t size);
  static void FreeBlock(uint8_t* block);
  // Takes `data` when `take` is set, otherwise leaves the element without data.
  void TakeIf(bool take, uint8_t* data, uint32_t size);
  // Replaces the block by a zeroed one of `size` bytes whose first 4 bytes hold `signature` (0:
  // none written); false (nothing changed) when the block cannot be had.
  bool MakeDefault(uint32_t size, uint32_t signature);
  // The kind's text put behind the header line: the common ending of every Dump.
  bool DumpWith(OrvZString* text, const std::string& own);
};

// printf into a std::string, for the dumps (numbers in the C conventions, whatever the locale).
void OrvZcmsAppendFormat(std::string* text, const char* format, ...) __attribute__((format(printf, 2, 3)));
