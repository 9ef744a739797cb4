// The message-key string table: every user-visible text of the program is looked up here by its
// key, so that texts are not compiled in and one table file can supply them in any language.
//
// The table file is UTF-16 with a byte-order mark (either byte order), one "key<TAB>value" line per
// entry. Its text is converted into the table's code page, values get their escapes and placeholder
// words resolved (so a value can be used as a printf-style format), and the entries are kept in an
// array sorted by key in descending byte order, so that a lookup is a binary search that allocates
// nothing. The first line of a key counts; later lines of the same key are dropped.
//
// A last line without a line break is read like every other line. (The program this table is
// modelled on dropped it, so a table file whose editor left no line break after the last entry
// silently lost that entry; nothing relies on the loss.)
//
// The parser works on the whole file's bytes in memory; reading them from a byte stream (any
// OrvZStorage: a file stream, a memory view) or from a table file that it opens and closes itself is
// a thin layer on top. The table takes no lock: it is loaded once at start-up, before other threads
// look keys up, and only read afterwards. Looked-up values point into the table and stay valid until
// the table is cleared or loaded again.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZConstStringEntry.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <cstdint>

class OrvZStorage;
class OrvZStorageFile;

class OrvZConstStringTable {
 public:
  // Result of a failed Load.
  static constexpr int LOAD_FAILED = 0xFFFF;
  // The key whose "#" part is itself the text: "KQS_NODATSTR#text" answers "text".
  static constexpr const char* NO_DATA_KEY = "KQS_NODATSTR";
  // Slots the entry array grows by.
  static constexpr uint32_t GROWTH = 1000;

  // Empty, converting into the system ANSI code page (-1).
  OrvZConstStringTable();
  OrvZConstStringTable(const OrvZConstStringTable&) = delete;
  OrvZConstStringTable& operator=(const OrvZConstStringTable&) = delete;

  // The virtual operations, in this order.
  virtual ~OrvZConstStringTable();
  // Files an entry at its place (the table then owns it); false for a key already present or when
  // the array cannot grow, leaving the entry the caller's.
  virtual bool Insert(OrvZConstStringEntry* entry);
  // Resolves the escapes (\\ \n \r \t) and then the placeholder words ("<<NL>>", "<<DIGIT>>" ...)
  // of a value text into `out`; false only when memory is short.
  virtual bool ConvertValue(OrvZString& out, const char* text);

  // Replaces the table by the entries of a table file's whole contents: 0, or LOAD_FAILED for
  // fewer than 2 bytes, an odd size, a missing byte-order mark or a text that cannot be converted,
  // in which cases the table stays as it was.
  int Load(const void* bytes, int32_t size);
  // The same from a readable byte stream: its whole content, read from its start (the position is
  // left behind the last byte read). LOAD_FAILED also for a null stream and a failed seek or read;
  // the table then stays as it was.
  int LoadFromStream(OrvZStorage* stream);
  // The same from a table file: opens it for reading, reads it whole and closes it again.
  // LOAD_FAILED also for a null file and a file that cannot be opened (or is open already: it is
  // left open, untouched); the table then stays as it was.
  int Load(OrvZStorageFile* file);

  // The value of `key`. A key "K#note" is looked up as "K"; "KQS_NODATSTR#text" answers "text". A
  // key the table lacks answers the key pointer as given (the whole text, "#" part included).
  const char* Lookup(const char* key) const;

  // Deletes every entry and the array.
  void Clear();

  // The code page the file's text is converted into: -1 the system ANSI code page, 65530 the
  // library's own encoding of wide text, or a Windows code page (the application sets 65001).
  int32_t GetCodePage() const { return m_codePage; }
  void SetCodePage(int32_t codePage) { m_codePage = codePage; }

  uint32_t GetCount() const { return m_count; }
  // The entry at `index` of the descending order, or null.
  const OrvZConstStringEntry* GetEntry(uint32_t index) const { return index < m_count ? m_entries[index] : nullptr; }

 private:
  // Parses the converted text line by line and offers every accepted line to Insert.
  void ParseLines(const char* text);

  uint32_t m_capacity = 0;
  uint32_t m_count = 0;
  int32_t m_codePage = OrvZStringTypeDefine::CODEPAGE_SYSTEM;
  OrvZConstStringEntry** m_entries = nullptr;  // descending byte order of the keys
};
