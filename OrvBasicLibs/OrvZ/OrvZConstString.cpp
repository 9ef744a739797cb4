#include "OrvBasicLibs/OrvZ/OrvZConstString.h"

#include "OrvBasicLibs/OrvZ/OrvZListTemplate.h"

#include <cstring>

OrvZConstString::OrvZConstString() = default;

OrvZConstString::~OrvZConstString() = default;

void OrvZConstString::SetMarkers(const OrvZString& start, const OrvZString& end) {
  m_startMarker = start;
  m_startMarkerLength = m_startMarker.GetLength();
  m_endMarker = end;
  m_endMarkerLength = m_endMarker.GetLength();
}

bool OrvZConstString::Load(const void* bytes, int32_t size) {
  if (!m_loaded && m_table.Load(bytes, size) == 0) m_loaded = true;
  return m_loaded;
}

bool OrvZConstString::LoadFromStream(OrvZStorage* stream) {
  if (!m_loaded && m_table.LoadFromStream(stream) == 0) m_loaded = true;
  return m_loaded;
}

bool OrvZConstString::Load(OrvZStorageFile* file) {
  if (!m_loaded && m_table.Load(file) == 0) m_loaded = true;
  return m_loaded;
}

const char* OrvZConstString::Lookup(const char* key) { return m_loaded ? m_table.Lookup(key) : key; }

int32_t OrvZConstString::FindMarker(const char* text, int32_t* end) const {
  if (text == nullptr) text = "";
  const char* start = m_startMarker.GetString();
  const char* stop = m_endMarker.GetString();
  // Empty markers would match everywhere without consuming anything, and a conversion would never
  // get past them.
  if (m_startMarkerLength > 0 && m_endMarkerLength > 0) {
    for (const char* p = text; *p != '\0'; ++p) {
      if (std::strncmp(p, start, static_cast<size_t>(m_startMarkerLength)) != 0) continue;
      const char* hit = std::strstr(p + m_startMarkerLength, stop);
      // No end marker behind this start marker means none behind any later one either: the text
      // has no pair (and a text full of start markers costs one pass, not one per marker).
      if (hit == nullptr) break;
      if (end != nullptr) *end = static_cast<int32_t>(hit - text) + m_endMarkerLength;
      return static_cast<int32_t>(p - text);
    }
  }
  if (end != nullptr) *end = static_cast<int32_t>(std::strlen(text));
  return -1;
}

OrvZString& OrvZConstString::Convert(OrvZString& out, const OrvZString& source) {
  // A copy taken under the source's lock: the pieces point into it while `out`, which may be the
  // source itself, is emptied and rebuilt.
  const OrvZString copy(source);
  out.Empty();

  OrvZListTemplate<ConvertPart> parts;
  int64_t total = 0;
  // Only pieces that made it into the list are measured (an element can be refused when memory is
  // short), so the copy below never writes beyond what was measured.
  auto add = [&parts, &total](const ConvertPart& piece, int64_t length) {
    const int32_t before = parts.GetCount();
    if (parts.AddTail(piece) > before) total += length;
  };
  const char* p = copy.GetString();
  while (*p != '\0') {
    int32_t e = 0;
    const int32_t i = FindMarker(p, &e);
    ConvertPart part;
    if (i >= 0) {
      if (i > 0) {
        part.source = p;
        part.length = i;
        add(part, i);
      }
      const int32_t k = e - m_endMarkerLength - m_startMarkerLength - i;
      if (k > 0) {
        const OrvZString key(p + i + m_startMarkerLength, k);
        ConvertPart value;
        value.text = Lookup(key.GetString());
        add(value, value.text.GetLength());
      }
      p += e;
    } else {
      if (e > 0) {
        part.source = p;
        part.length = e;
        add(part, e);
      }
      p += e;
    }
  }

  char* buffer = out.GetBuffer(static_cast<int32_t>(total));
  int64_t at = 0;
  const int32_t count = parts.GetCount();
  for (int32_t n = 0; n < count; ++n) {
    const ConvertPart* piece = parts.GetAt(n);
    if (piece->length > 0) {
      std::memcpy(buffer + at, piece->source, static_cast<size_t>(piece->length));
      at += piece->length;
    } else {
      const int32_t length = piece->text.GetLength();
      std::memcpy(buffer + at, piece->text.GetString(), static_cast<size_t>(length));
      at += length;
    }
  }
  buffer[at] = '\0';
  return out;
}
