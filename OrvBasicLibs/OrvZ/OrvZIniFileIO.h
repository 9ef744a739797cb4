// An ini-style text file held in memory: an ordered list of named sections (OrvZIniFileIOSection),
// read from and written to a storage. Settings, presets, develop-parameter files, job files and the
// image-information cache all use it.
//
// The text format: headers "[name]" and key lines "key=value", each line ended by CR LF on writing
// (CR, LF, CR LF or LF CR on reading); blanks and tabs around the texts are dropped; ";" starts a
// comment outside double quotes; keys are case-sensitive; a header "END_OF_INIFILE_AREA" (any case)
// ends the ini area, and other data may follow it, so a reader leaves the storage just after that
// line. Text is never converted: values and names come back as the bytes that were written, tagged
// with the file code page. No byte-order mark is written; one at the start of the text is skipped.
//
// Why it is shaped as it is:
// - Sections are owned by the file; a section a caller hands over is cloned.
// - A section read again under exactly the same name replaces the earlier one in place, and a key
//   read again replaces its value in place (the position of the first occurrence stays).
// - WriteStorage never truncates the file before the new text is safe: the text is written to a
//   temporary file beside it, flushed to the disk and moved over the old file in one step. A failure
//   at any point leaves the old file as it was.
// - The memory and file code pages come from process-wide defaults (-1 and -3 until the application
//   makes both UTF-8 at start-up).
//
// A file object is used by one thread at a time.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZIniFileIOSection.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class OrvZIniFileIOCompareElm;
class OrvZPathSpecA;
class OrvZStorage;

class OrvZIniFileIO : public OrvZObjContents {
 public:
  static constexpr int32_t STATUS_OK = 0;
  static constexpr int32_t STATUS_FAILED = -1;
  static constexpr int32_t ERR_INSERT_POSITION = -10202;
  static constexpr int32_t ERR_REMOVE_POSITION = -10203;

  OrvZIniFileIO();
  // Clones every section; copies both code pages and both flags (not the prototype section).
  OrvZIniFileIO(const OrvZIniFileIO& other);
  OrvZIniFileIO& operator=(const OrvZIniFileIO&) = delete;
  ~OrvZIniFileIO() override;

  void Assign(const OrvZIniFileIO& other);
  // Removes every section; sets the sections-ordered flag.
  int32_t Clear();

  // ---- Reading and writing ----
  // Parses the text from the storage's current position; the storage then stands after the
  // consumed text. -1 (file empty) when the text holds no section header.
  int32_t Read(OrvZStorage* storage);
  // Opens the path's file for reading and reads it: -1 without a storage, the open status when the
  // file cannot be opened, else Read's status.
  int32_t ReadStorage(const OrvZPathSpecA& path);
  // Writes every section (and the end-marker line when asked) at the storage's position; -1 and
  // nothing written for a file without sections; a storage error stops it and is answered.
  int32_t Write(OrvZStorage* storage, bool writeEndMarker);
  // Replaces the path's file by the text (without end marker), never leaving a shortened file: -1
  // when the path gives no file storage, when there is nothing to write, or when the new file could
  // not be written, flushed or moved into place; the old file is then unchanged.
  int32_t WriteStorage(const OrvZPathSpecA& path);

  // ---- Sections ----
  int32_t GetSectionCount() const { return static_cast<int32_t>(m_sections.size()); }
  OrvZIniFileIOSection* GetSectionAt(int32_t index) const;
  // The first section whose hash matches the whole name and whose name equals it (or, with `head`,
  // begins with it); *index (when given) its position, -1 when none.
  OrvZIniFileIOSection* FindSection(const char* name, int32_t* index, bool head, bool ignoreCase);
  OrvZIniFileIOSection* GetSection(const char* name, int32_t* index, bool head, bool ignoreCase) {
    return FindSection(name, index, head, ignoreCase);
  }
  // The section found ignoring case, or a new empty one of that name.
  int32_t GetOrAddSection(const char* name, OrvZIniFileIOSection** out);
  // A clone of `section` replaces the section of exactly its name in place; otherwise it is added
  // at `position` (-1: at the end) when `addIfMissing` (else 0, nothing stored).
  int32_t StoreSection(const OrvZIniFileIOSection* section, int32_t position, bool addIfMissing);
  int32_t AddSection(const OrvZIniFileIOSection* section, int32_t position, bool addIfMissing);
  int32_t RemoveSection(int32_t index);
  // By exact, case-sensitive name; -1 when missing.
  int32_t RemoveSection(const char* name);
  int32_t RemoveEmptySections();
  // Whole sections replace (or join) this file's; otherwise items are merged into the sections of
  // the same name. -1 for a missing or empty other file; the first failing status ends it.
  int32_t Merge(const OrvZIniFileIO* other, bool wholeSections, bool addMissing);
  int32_t SetValueText(const char* sectionName, const char* key, const char* value);
  int32_t GetValueText(const char* sectionName, const char* key, OrvZString* value, int32_t* sectionIndex,
                       int32_t* itemIndex);

  // ---- Ordered files ----
  // Reads like Read into hash-ordered sections (OrvZIniFileIOSectionSorted), without look-ups: a
  // repeated section name gives repeated sections. The sections-ordered flag stays set.
  int32_t ReadFast(OrvZStorage* storage);
  // Sorts the sections by their comparison elements (sections without: descending name order) and
  // sets the sections-ordered flag.
  virtual int32_t SortSections();
  // -2 while the sections are not ordered; otherwise the first position whose element does not sort
  // before `element` (sections without element count as the default element), *found telling
  // whether it compares equal.
  virtual int32_t FindSortedPosition(const OrvZIniFileIOCompareElm& element, bool* found);
  // The same for the section's element; -1 (found untouched) when it has none.
  virtual int32_t FindSortedPositionOf(const OrvZIniFileIOSection& section, bool* found);
  // A clone of `section` replaces the section of an equal element, or is inserted where its element
  // sorts when `addIfMissing`. -1 while the sections are not ordered or for a missing section
  // without `addIfMissing`; ERR_INSERT_POSITION for a section without element.
  virtual int32_t InsertSorted(const OrvZIniFileIOSection* section, bool addIfMissing);

  // ---- Code-page twin sections ----
  // A file can carry each section twice: under its plain name with values in the system code page,
  // and under "UTF8_" and the name with values in UTF-8. The twin mode is active when the memory
  // code page is UTF-8 and the file code page (-3 read as -1) differs from it; then reading keeps
  // only the UTF-8 sections (converting plain ones that have no twin), look-ups of plain names find
  // the UTF-8 twin, and writing writes the UTF-8 sections (and, with the write-legacy-twins flag,
  // the plain ones converted to the system code page).
  bool IsTwinModeActive() const;
  // The first five bytes are "UTF8_" (case-sensitive).
  static bool HasUtf8Prefix(const char* name);
  // With the prefix: out := the plain form, 0 (-1, out untouched, when the memory code page is not
  // UTF-8); without it: out := the name, 1.
  int32_t StripUtf8Prefix(const char* name, OrvZString* out) const;
  // Each item of `source` into `target` with its value converted from one code page to the other
  // (values in the library's own encoding, first byte 0x01, are taken unchanged).
  static void ConvertSectionValues(const OrvZIniFileIOSection& source, OrvZIniFileIOSection* target,
                                   int32_t fromCodePage, int32_t toCodePage);

  // Called with every parsed section before it is stored; a non-zero result ends reading with it.
  virtual int32_t OnSectionRead(OrvZIniFileIOSection* section);

  // ---- Code pages ----
  int32_t GetMemoryCodePage() const { return m_memoryCodePage; }
  void SetMemoryCodePage(int32_t codePage) { m_memoryCodePage = codePage; }
  int32_t GetFileCodePage() const { return m_fileCodePage; }
  void SetFileCodePage(int32_t codePage) { m_fileCodePage = codePage; }
  bool GetWriteLegacyTwins() const { return m_writeLegacyTwins; }
  void SetWriteLegacyTwins(bool on) { m_writeLegacyTwins = on; }
  bool AreSectionsOrdered() const { return m_sectionsOrdered; }

  // The process-wide defaults of new files.
  static void SetDefaultCodePages(int32_t memoryCodePage, int32_t fileCodePage);
  static int32_t GetDefaultMemoryCodePage();
  static int32_t GetDefaultFileCodePage();

 protected:
  std::vector<std::unique_ptr<OrvZIniFileIOSection>> m_sections;
  int32_t m_memoryCodePage;
  int32_t m_fileCodePage;
  bool m_writeLegacyTwins = false;
  bool m_sectionsOrdered = true;
  std::unique_ptr<OrvZIniFileIOSection> m_prototype;

 private:
  OrvZIniFileIOSection* FindSectionPlain(const char* name, int32_t* index, bool head, bool ignoreCase);
  int32_t FindExactName(const char* name) const;
  // A new section named `name` holding the values of `source` converted between the code pages.
  static std::unique_ptr<OrvZIniFileIOSection> Converted(const OrvZIniFileIOSection& source, const std::string& name,
                                                         int32_t fromCodePage, int32_t toCodePage);
  int32_t EffectiveFileCodePage() const { return m_fileCodePage == -3 ? -1 : m_fileCodePage; }
  void TwinStepAfterRead();
  void TwinStepBeforeWrite();
  int32_t FindExact(const OrvZIniFileIOSection& section) const;
  int32_t InsertClone(const OrvZIniFileIOSection& section, int32_t position);
};
