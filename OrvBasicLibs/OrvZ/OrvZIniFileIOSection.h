// One section of an ini-style text file (OrvZIniFileIO): a name and an ordered list of key/value
// items whose keys and values are byte strings. Settings, develop parameters, presets and the
// image-information cache all store their values here, through the typed getters and setters.
//
// Why it is shaped as it is:
// - Every name and key carries a one-byte look-up hash (OrvZString::CalcHash: XOR of the bytes, a-z
//   taken as A-Z); look-ups compare it before any text, and because it ignores case it also serves
//   look-ups that ignore case. There is no index: sections are small, and large ones use the
//   hash-ordered form OrvZIniFileIOSectionSorted.
// - Text is never converted on the way in or out; values read from a file are tagged with the
//   file's code page.
// - The text format cannot carry everything: a key with "=", ";" outside quotes or blanks at its
//   ends, a value with ";" or blanks at its ends, and (without the escape flag) line breaks do not
//   read back as written. The setters still store such texts, as callers rely on, but report a
//   failed check so that a caller storing text it cannot get back is found.
// - An existing key is always replaced in place; the add-if-missing flag only decides whether a
//   missing key is added.
// - The comparison element (the section's sort key among the file's sections) is shared, not
//   copied, between copies of a section.
//
// A section is used by one thread at a time; m_lock is there for users that share one section and
// need a series of calls to be atomic (the section's own operations do not take it).
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class OrvZIniFileIOCompareElm;
class OrvZStorage;
class OrvZStorageBufferedReader;

// One entry of a table that names values: a table is an array of entries ended by one whose name
// is null.
struct OrvZIniFileIONamedValue {
  const char* name;
  int32_t value;
};

// ("FALSE", 0), ("TRUE", 1) and the end entry.
extern const OrvZIniFileIONamedValue OrvZIniFileIOBoolNames[];

class OrvZIniFileIOSection : public OrvZObjContents {
 public:
  static constexpr int32_t STATUS_OK = 0;
  static constexpr int32_t STATUS_FAILED = -1;
  static constexpr int32_t ERR_INSERT_POSITION = -10202;
  static constexpr int32_t ERR_REMOVE_POSITION = -10203;
  static constexpr int32_t CODEPAGE_KEEP = -3;  // code-page argument: leave the value's own

  struct ITEM {
    OrvZString key;
    uint8_t keyHash = 0;
    OrvZString value;
  };

  OrvZIniFileIOSection();
  OrvZIniFileIOSection(const OrvZIniFileIOSection& other);
  OrvZIniFileIOSection& operator=(const OrvZIniFileIOSection&) = delete;
  ~OrvZIniFileIOSection() override;

  // Name with its code page, hash, deep copies of the items, the modified and escape flags, and a
  // shared reference to the comparison element.
  void Copy(const OrvZIniFileIOSection& other);

  // ---- The virtual operations, in this order ----
  // A new copy (of the same class); the caller owns it.
  virtual OrvZIniFileIOSection* Clone() const;
  // The value (text and code page) of `key` into *value and its position into *index (when given):
  // 0; -1 with *value unchanged and *index -1 when missing.
  virtual int32_t GetValue(const OrvZString& key, OrvZString* value, int32_t* index) const;
  // As above; *value (when given) is emptied first, so a missing key leaves it empty.
  virtual int32_t GetValue(const char* key, OrvZString* value, int32_t* index) const;
  // Replaces an existing key in place, or adds a missing one at `position` (-1: after the last
  // item) when `addIfMissing`; a missing key without it: 0, nothing changes. The value is tagged
  // with `codePage` unless that is CODEPAGE_KEEP. -1 for a null or empty key, ERR_INSERT_POSITION
  // for a position outside 0 to the count. Reports a failed check (and stores anyway) when the
  // key or the value would not read back as written.
  virtual int32_t SetValueText(const char* key, const OrvZString& value, int32_t position, bool addIfMissing,
                               int32_t codePage);
  // Reads one section: its header and its key lines up to the next header (left unread), the end
  // of the data or the end-marker header (consumed). 0 when a header was read, -1 when the data
  // ended before one, or the failing status of storing an item. Names and values are tagged with
  // `codePage` unless it is CODEPAGE_KEEP.
  virtual int32_t Parse(OrvZStorageBufferedReader& reader, int32_t codePage);

  // ---- Name ----
  int32_t SetName(const char* name);
  int32_t SetName(const OrvZString& name);
  int32_t GetName(OrvZString* out) const;
  const OrvZString& Name() const { return m_name; }
  uint8_t GetNameHash() const { return m_nameHash; }
  // False for a null text; `head` compares only as many bytes as `text` has.
  bool IsName(const char* text, bool head, bool ignoreCase) const;

  // ---- Items ----
  int32_t GetCount() const { return static_cast<int32_t>(m_items.size()); }
  // Either output may be null; -1 when there is no such item.
  int32_t GetItem(int32_t index, OrvZString* key, OrvZString* value) const;
  int32_t RemoveItem(int32_t index);
  int32_t RemoveAllItems();
  // Each item of `other` through SetValueText (unescaped first when this section's escape flag is
  // set); -1 for a null section or one without items; the first failing status ends it.
  int32_t MergeItems(const OrvZIniFileIOSection* other, bool addIfMissing);
  // "[name]" (also for an empty name, as "[]"), then "key=value" per item, each ended by CR LF.
  int32_t Write(OrvZStorage* storage);

  bool IsModified() const { return m_modified; }
  void SetModified(bool modified) { m_modified = modified; }
  bool GetEscape() const { return m_escape; }
  void SetEscape(bool escape) { m_escape = escape; }

  const std::shared_ptr<OrvZIniFileIOCompareElm>& GetCompareElm() const { return m_compareElm; }
  void SetCompareElm(std::shared_ptr<OrvZIniFileIOCompareElm> element) { m_compareElm = std::move(element); }

  // ---- Typed values ----
  // Getters with a C-string key answer how many values they stored (0 for a missing key, the
  // output then untouched); those with an OrvZString key answer a status (-1 for a missing key).
  int32_t GetInt(const char* key, int32_t* values, int32_t count) const;
  int32_t GetIntPairs(const char* key, int32_t (*pairs)[2], int32_t count) const;
  int32_t GetValues(const char* key, uint32_t* values, int32_t count) const;
  int32_t GetDouble(const char* key, double* values, int32_t count) const;
  int32_t GetDoublePairs(const char* key, double (*pairs)[2], int32_t count) const;
  int32_t GetDoubleTriples(const char* key, double (*triples)[3], int32_t count) const;
  int32_t GetBoolArray(const char* key, bool* values, int32_t count) const;
  int32_t GetNamedBytes(const char* key, uint8_t* values, int32_t count, const OrvZIniFileIONamedValue* table) const;
  int32_t GetNamedInts(const char* key, int32_t* values, int32_t count, const OrvZIniFileIONamedValue* table) const;
  int32_t GetIntValue(const OrvZString& key, int32_t* value) const;
  int32_t GetDoubleValue(const OrvZString& key, double* value) const;
  // The whole value must be one name of the table (without regard to case).
  int32_t GetBoolValue(const OrvZString& key, bool* value) const;
  int32_t GetNamedValue(const OrvZString& key, int32_t* value, const OrvZIniFileIONamedValue* table) const;
  // "%%" "%", "%n" LF, "%r" CR; any other "%" sequence is dropped and makes the result -1.
  int32_t GetPercentText(const OrvZString& key, OrvZString* text) const;

  // Setters end in SetValueText(key, text, position, true, CODEPAGE_KEEP). Lists are joined by ","
  // (a count of 0 or less writes an empty value); doubles are "%.15g", hexadecimal numbers "%x".
  int32_t SetIntValue(const char* key, int32_t value, int32_t position = -1);
  int32_t SetInts(const char* key, const int32_t* values, int32_t count, int32_t position = -1);
  int32_t SetIntPair(const char* key, const int32_t (&pair)[2], int32_t position = -1);
  int32_t SetHexNumber(const char* key, uint32_t value, int32_t position = -1);
  int32_t SetHexNumbers(const char* key, const uint32_t* values, int32_t count, int32_t position = -1);
  int32_t SetDouble(const char* key, double value, int32_t position = -1);
  int32_t SetDoubles(const char* key, const double* values, int32_t count, int32_t position = -1);
  int32_t SetDoublePair(const char* key, const double (&pair)[2], int32_t position = -1);
  int32_t SetDoublePairs(const char* key, const double (*pairs)[2], int32_t count, int32_t position = -1);
  int32_t SetDoubleTriple(const char* key, const double (&triple)[3], int32_t position = -1);
  int32_t SetDoubleTriples(const char* key, const double (*triples)[3], int32_t count, int32_t position = -1);
  int32_t SetBool(const char* key, bool value, int32_t position = -1);
  // -1, key untouched, for a count of 0 or less or a value the table has no name for.
  int32_t SetNamedBytes(const char* key, const uint8_t* values, int32_t count, const OrvZIniFileIONamedValue* table,
                        int32_t position = -1);
  int32_t SetNamedInts(const char* key, const int32_t* values, int32_t count, const OrvZIniFileIONamedValue* table,
                       int32_t position = -1);
  int32_t SetPercentText(const char* key, const OrvZString& text, int32_t position = -1);

  // ---- Text helpers ----
  // CR as "\r", LF as "\n", backslash doubled.
  static std::string EscapeText(const char* text);
  // The reverse; "\r" and "\n" both give CR LF, and "\r\n" gives one CR LF.
  static std::string UnescapeText(const char* text);
  // Whether a key line written from `key` and `value` reads back as the same key and value.
  static bool ReadsBackAsWritten(const char* key, const char* value, bool escape);

  mutable OrvZSemaphoreX m_lock;

 protected:
  // A key line the parser found in this section (key and value trimmed, value not unescaped).
  // Answers the status that ends the parse when non-zero.
  virtual int32_t OnParsedItem(const std::string& key, const std::string& value, int32_t codePage);
  // SetValueText without the read-back check (for text that came from a file).
  int32_t StoreValue(const char* key, const OrvZString& value, int32_t position, bool addIfMissing, int32_t codePage);
  // The first item with this hash and byte-equal key, or -1.
  int32_t FindLinear(const char* key, uint8_t hash) const;
  static uint8_t HashOf(const OrvZString& key);

  OrvZString m_name;
  uint8_t m_nameHash = 0;
  std::vector<std::unique_ptr<ITEM>> m_items;
  bool m_modified = false;
  bool m_escape = false;
  std::shared_ptr<OrvZIniFileIOCompareElm> m_compareElm;
};
