// The body of a textDescriptionType tag (the bytes after its 8-byte prefix): an ASCII text, a
// Unicode text and a Macintosh ScriptCode text, each with its count. Layout, with n the ASCII count
// and m the Unicode count: ASCII count (4) at 0, ASCII text (n bytes, zero-terminated) at 4,
// Unicode language (4) at n + 4, Unicode count (4) at n + 8, Unicode text (2m) at n + 12,
// ScriptCode code (2) at n + 2m + 12, ScriptCode count (1) at n + 2m + 14, Macintosh text (67) at
// n + 2m + 15; size n + 2m + 82.
//
// The view is attached to an element's data (not owned) together with the number of bytes that
// lie behind it in the tag, and never reads past them: a count that points outside the tag reads
// as 0 (or makes GetBodySize too large for the tag). Any change of the body's length builds a new
// owned block, freed with the view.
#pragma once

#include <cstdint>

class OrvZcmsDescBody {
 public:
  OrvZcmsDescBody() = default;
  OrvZcmsDescBody(const OrvZcmsDescBody&) = delete;
  OrvZcmsDescBody& operator=(const OrvZcmsDescBody&) = delete;
  ~OrvZcmsDescBody() { Release(); }

  // Frees an owned body, then views `body` (not owned), of which `available` bytes may be read.
  void Attach(uint8_t* body, uint32_t available);
  // Frees an owned body and detaches.
  void Release();
  bool IsAttached() const { return m_pBody != nullptr; }
  bool IsOwned() const { return m_bOwned; }
  const uint8_t* GetBytes() const { return m_pBody; }

  // Each answers 0 or null without a body or when the field lies outside the available bytes.
  uint32_t GetAsciiCount() const;
  // The ASCII text; null when its count is 0 or it has no terminator inside its count.
  const char* GetAscii() const;
  uint32_t GetUnicodeLanguage() const;
  uint32_t GetUnicodeCount() const;
  uint16_t GetScriptCode() const;
  uint8_t GetScriptCount() const;
  // The Macintosh text; null when the ScriptCode count is 0 or the 67 bytes hold no terminator.
  const char* GetMacDescription() const;
  // n + 2m + 82; larger than any tag (UINT64_MAX) when a count it needs lies outside the bytes.
  uint64_t GetBodySize() const;

  // Writes the ScriptCode count byte in place.
  void SetScriptCount(uint8_t value);
  // A new zeroed owned body with ASCII count n, keeping the Unicode part, the ScriptCode code and
  // the ScriptCode count and text; the ASCII text area stays zero. False when no block was had.
  bool ResizeAscii(uint32_t n);
  // The text with its terminator (count length + 1); a null or empty text: count 0.
  bool SetAscii(const char* text);
  // ScriptCode count min(length + 1, 67) (0 for an empty text) and at most count - 1 characters,
  // zero-terminated within the 67 bytes. Without a body first makes an empty owned one.
  bool SetMacDescription(const char* text);

 private:
  // True when `bytes` bytes at `offset` lie inside the available bytes.
  bool Inside(uint64_t offset, uint64_t bytes) const { return m_pBody != nullptr && offset + bytes <= m_ulAvailable; }

  uint8_t* m_pBody = nullptr;
  uint32_t m_ulAvailable = 0;
  bool m_bOwned = false;
};
