// A section that keeps its items in ascending order of their one-byte key hash, so that a key is
// found by binary search over the hashes and text comparisons only within the run of its hash. The
// image-information cache holds thousands of such sections, read with OrvZIniFileIO::ReadFast.
//
// Why it is shaped as it is:
// - The ordered-items flag says that the order holds. Only ReadFast's prototype (and copies of it)
//   start with it set. Parsing checks the order item by item and clears the flag at the first item
//   whose hash is below the one before, so a file written out of order is searched linearly
//   instead of missing keys that are present.
// - The generic SetValueText inserts where the caller says, so it clears the flag for good; the
//   ordered setters (SetDoubleValue, SetIntValue, SetValue, SetValueIfOrdered) keep the order and
//   refuse to work (-1, nothing changed) once the flag is clear.
// - A new key goes before the existing items of its hash.
// - Parsed values are taken as written (not unescaped), and a key repeated in the text gives
//   repeated items: there is no look-up per item, which is what makes reading large files fast.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZIniFileIOSection.h"

#include <cstdint>

class OrvZIniFileIOSectionSorted : public OrvZIniFileIOSection {
 public:
  explicit OrvZIniFileIOSectionSorted(bool orderedItems = false);
  OrvZIniFileIOSectionSorted(const OrvZIniFileIOSectionSorted& other);
  ~OrvZIniFileIOSectionSorted() override;

  OrvZIniFileIOSection* Clone() const override;
  int32_t GetValue(const OrvZString& key, OrvZString* value, int32_t* index) const override;
  // Unlike the plain form, a missing key leaves *value untouched.
  int32_t GetValue(const char* key, OrvZString* value, int32_t* index) const override;
  // As the plain form (linear look-up); clears the ordered-items flag.
  int32_t SetValueText(const char* key, const OrvZString& value, int32_t position, bool addIfMissing,
                       int32_t codePage) override;

  bool HasOrderedItems() const { return m_orderedItems; }

  // With the flag set: the position of the key, or of the first item whose hash is not below the
  // key's (where it would be inserted), *found telling which. With it clear: the position of the
  // key, or -1.
  int32_t FindItem(const OrvZString& key, bool* found) const;
  // Adds an item without look-up at `position`: -1 after the last item, -2 where FindItem puts it,
  // else an index (ERR_INSERT_POSITION outside 0 to the count). -1 for an empty key.
  int32_t InsertItem(const OrvZString& key, const OrvZString& value, int32_t position);

  // The ordered setters: -1 and nothing changed while the flag is clear.
  int32_t SetDoubleValue(const OrvZString& key, double value);
  using OrvZIniFileIOSection::SetIntValue;
  int32_t SetIntValue(const OrvZString& key, int32_t value);
  // Removes the key when present, then inserts at the caller's position.
  int32_t SetValue(const OrvZString& key, const OrvZString& value, int32_t position);
  // -1 without change for a missing key when `addIfMissing` is clear.
  int32_t SetValueIfOrdered(const OrvZString& key, const OrvZString& value, bool addIfMissing);

 protected:
  int32_t OnParsedItem(const std::string& key, const std::string& value, int32_t codePage) override;

 private:
  int32_t OrderedSet(const OrvZString& key, const OrvZString& value, bool addIfMissing);

  bool m_orderedItems;
};
