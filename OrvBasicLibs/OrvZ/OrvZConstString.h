// Resolves message keys written inside texts. The program writes user-visible texts as keys
// between a start and an end marker (the application uses "<@" and "@>"); Convert replaces every
// marked key by its text from the string table, so "Open <@KQS_STR_FILE@>" becomes "Open File"
// in the user's language. A key the table lacks stands for itself, and so does every key until
// the table has been loaded, so the program can show texts before (or without) its table file.
//
// The application keeps one process-wide instance: it sets the markers, sets the table's code page
// and loads the table once at start-up, before other threads convert texts; it is read-only after
// that. A converted text is measured first and built in one allocation.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZConstStringTable.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <cstdint>

class OrvZStorage;
class OrvZStorageFile;

class OrvZConstString {
 public:
  // One piece of a converted text: a literal run of the source (source and its length above 0),
  // or the text that replaces a key (length 0).
  class ConvertPart {
   public:
    const char* source = nullptr;
    int32_t length = 0;
    OrvZString text;
  };

  // No markers, no table: every text converts to itself.
  OrvZConstString();
  OrvZConstString(const OrvZConstString&) = delete;
  OrvZConstString& operator=(const OrvZConstString&) = delete;

  // The virtual operations, in this order.
  virtual ~OrvZConstString();
  // The table's value of `key` once the table is loaded; the key itself before.
  virtual const char* Lookup(const char* key);

  // Copies the markers. Empty markers mark nothing.
  void SetMarkers(const OrvZString& start, const OrvZString& end);

  // Loads the table from a table file's whole contents, once: after the first successful load,
  // later calls load nothing. Answers whether the table is loaded.
  bool Load(const void* bytes, int32_t size);
  // The same from a readable byte stream, read whole from its start.
  bool LoadFromStream(OrvZStorage* stream);
  // The same from the table file (opened, read whole and closed again by the table).
  bool Load(OrvZStorageFile* file);
  bool IsLoaded() const { return m_loaded; }

  // The index of the first start marker in `text` that an end marker follows, with the index just
  // behind that end marker in *end; -1 with the text's length in *end when there is no such pair.
  int32_t FindMarker(const char* text, int32_t* end) const;

  // `source` with every marked key replaced by Lookup's answer; an empty key ("<@@>") vanishes and a
  // start marker without an end marker stays as it is. `out` may be `source` itself.
  OrvZString& Convert(OrvZString& out, const OrvZString& source);

  OrvZConstStringTable& GetTable() { return m_table; }
  const OrvZConstStringTable& GetTable() const { return m_table; }

 private:
  OrvZString m_startMarker;
  int32_t m_startMarkerLength = 0;
  OrvZString m_endMarker;
  int32_t m_endMarkerLength = 0;
  OrvZConstStringTable m_table;
  bool m_loaded = false;
};
