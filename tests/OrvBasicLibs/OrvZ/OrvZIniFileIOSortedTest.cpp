#include "OrvBasicLibs/OrvZ/OrvZIniFileIO.h"
#include "OrvBasicLibs/OrvZ/OrvZIniFileIOCompareElm.h"
#include "OrvBasicLibs/OrvZ/OrvZIniFileIOSectionSorted.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemoryWrite.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string Keys(const OrvZIniFileIOSection& section) {
  std::string out;
  for (int32_t i = 0; i < section.GetCount(); ++i) {
    OrvZString key;
    section.GetItem(i, &key, nullptr);
    if (i > 0) out += ',';
    out += key.GetString();
  }
  return out;
}

std::string Names(const OrvZIniFileIO& file) {
  std::string out;
  for (int32_t i = 0; i < file.GetSectionCount(); ++i) {
    if (i > 0) out += ',';
    out += OrvZString(file.GetSectionAt(i)->Name()).GetString();
  }
  return out;
}

int32_t ReadFastText(OrvZIniFileIO& file, const std::string& text) {
  OrvZStorageMemBrowse storage(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
  return file.ReadFast(&storage);
}

const OrvZIniFileIOSectionSorted* SortedAt(const OrvZIniFileIO& file, int32_t index) {
  return dynamic_cast<const OrvZIniFileIOSectionSorted*>(file.GetSectionAt(index));
}

TEST(OrvZIniFileIOSectionSorted, KeysOfEqualHashStayFindable) {
  ASSERT_EQ(OrvZString::CalcHash("Num"), OrvZString::CalcHash("NUM"));
  OrvZIniFileIOSectionSorted section(true);
  ASSERT_EQ(0, section.SetIntValue(OrvZString("b"), 2));
  ASSERT_EQ(0, section.SetIntValue(OrvZString("Num"), 1));
  ASSERT_EQ(0, section.SetIntValue(OrvZString("NUM"), 3));
  ASSERT_EQ(0, section.SetIntValue(OrvZString("a"), 4));
  ASSERT_EQ(0, section.SetIntValue(OrvZString("nUm"), 5));
  EXPECT_EQ("a,b,nUm,NUM,Num", Keys(section));
  for (const char* key : {"a", "b", "Num", "NUM", "nUm"}) {
    bool found = false;
    section.FindItem(OrvZString(key), &found);
    EXPECT_TRUE(found) << key;
  }
  OrvZString value;
  ASSERT_EQ(0, section.GetValue("Num", &value, nullptr));
  EXPECT_STREQ("1", value.GetString());
  ASSERT_EQ(0, section.SetDoubleValue(OrvZString("Num"), 0.5));  // replaced within its run
  EXPECT_EQ(5, section.GetCount());
  ASSERT_EQ(0, section.GetValue("Num", &value, nullptr));
  EXPECT_STREQ("0.5", value.GetString());
}

TEST(OrvZIniFileIOSectionSorted, GenericSetterEndsTheOrder) {
  OrvZIniFileIOSectionSorted section(true);
  section.SetIntValue(OrvZString("x"), 1);
  section.SetIntValue(OrvZString("a"), 2);
  ASSERT_EQ(0, section.SetValueText("b", OrvZString("3"), 0, true, -3));
  EXPECT_FALSE(section.HasOrderedItems());
  EXPECT_EQ(-1, section.SetDoubleValue(OrvZString("c"), 1.0));
  EXPECT_EQ(-1, section.SetValueIfOrdered(OrvZString("a"), OrvZString("9"), true));
  for (const char* key : {"x", "a", "b"}) EXPECT_EQ(0, section.GetValue(key, nullptr, nullptr)) << key;
  OrvZString untouched("keep");
  EXPECT_EQ(-1, section.GetValue("missing", &untouched, nullptr));
  EXPECT_STREQ("keep", untouched.GetString());
}

TEST(OrvZIniFileIOSectionSorted, SetValueIfOrderedDoesNotAddWhenNotAsked) {
  OrvZIniFileIOSectionSorted section(true);
  EXPECT_EQ(-1, section.SetValueIfOrdered(OrvZString("k"), OrvZString("v"), false));
  EXPECT_EQ(0, section.GetCount());
  EXPECT_EQ(0, section.SetValueIfOrdered(OrvZString("k"), OrvZString("v"), true));
  EXPECT_EQ(0, section.SetValueIfOrdered(OrvZString("k"), OrvZString("w"), false));
  EXPECT_EQ(1, section.GetCount());
}

TEST(OrvZIniFileIO, ReadFastKeepsRepeatedSectionsAndReadMergesThem) {
  const std::string text = "[S]\r\na=1\r\n[S]\r\nb=2\r\n";
  OrvZIniFileIO fast;
  EXPECT_EQ(0, ReadFastText(fast, text));
  EXPECT_EQ("S,S", Names(fast));
  EXPECT_TRUE(fast.AreSectionsOrdered());
  OrvZIniFileIO plain;
  OrvZStorageMemBrowse storage(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
  EXPECT_EQ(0, plain.Read(&storage));
  EXPECT_EQ("S", Names(plain));
}

TEST(OrvZIniFileIO, ReadFastOfEmptyTextFails) {
  OrvZIniFileIO file;
  EXPECT_EQ(-1, ReadFastText(file, "; nothing\r\n"));
}

TEST(OrvZIniFileIO, ReadFastChecksTheItemOrder) {
  OrvZIniFileIO file;
  // "b" hashes above "a": the second section is out of order and must not lose its keys.
  ASSERT_EQ(0, ReadFastText(file, "[Ordered]\r\na=1\r\nb=2\r\nc=3\r\n[Unordered]\r\nc=3\r\nb=2\r\na=1\r\n"));
  ASSERT_EQ(2, file.GetSectionCount());
  EXPECT_TRUE(SortedAt(file, 0)->HasOrderedItems());
  EXPECT_FALSE(SortedAt(file, 1)->HasOrderedItems());
  for (int32_t i = 0; i < 2; ++i) {
    for (const char* key : {"a", "b", "c"}) EXPECT_EQ(0, file.GetSectionAt(i)->GetValue(key, nullptr, nullptr)) << key;
  }
}

TEST(OrvZIniFileIO, OrderedSectionsWrittenReadBackOrdered) {
  OrvZIniFileIOSectionSorted section(true);
  section.SetName("S");
  for (const char* key : {"zeta", "alpha", "Num", "mid", "NUM"}) section.SetIntValue(OrvZString(key), 1);
  OrvZStorageMemoryWrite storage;
  ASSERT_EQ(0, section.Write(&storage));
  const std::string text(reinterpret_cast<const char*>(storage.GetData()), static_cast<size_t>(storage.GetSize()));
  OrvZIniFileIO file;
  ASSERT_EQ(0, ReadFastText(file, text));
  EXPECT_TRUE(SortedAt(file, 0)->HasOrderedItems());
  EXPECT_EQ(Keys(section), Keys(*file.GetSectionAt(0)));
}

class KeyElement : public OrvZIniFileIOCompareElm {
 public:
  explicit KeyElement(int64_t key) : m_key(key) {}
  OrvZIniFileIOCompareElm* Clone() const override { return new KeyElement(m_key); }
  int32_t Compare(const OrvZIniFileIOCompareElm& other) const override {
    const int64_t theirs = static_cast<const KeyElement&>(other).m_key;
    return m_key < theirs ? -1 : (m_key > theirs ? 1 : 0);
  }

 private:
  int64_t m_key;
};

OrvZIniFileIOSection Keyed(const char* name, int64_t key) {
  OrvZIniFileIOSection section;
  section.SetName(name);
  section.SetCompareElm(std::make_shared<KeyElement>(key));
  return section;
}

TEST(OrvZIniFileIO, SortSectionsWithoutElementsGivesDescendingNames) {
  OrvZIniFileIO file;
  for (const char* name : {"a", "c", "b"}) {
    OrvZIniFileIOSection section;
    section.SetName(name);
    file.StoreSection(&section, -1, true);
  }
  EXPECT_FALSE(file.AreSectionsOrdered());
  EXPECT_EQ(-2, file.FindSortedPosition(OrvZIniFileIOCompareElm(), nullptr));
  EXPECT_EQ(0, file.SortSections());
  EXPECT_EQ("c,b,a", Names(file));
  EXPECT_EQ(0, file.FindSortedPosition(OrvZIniFileIOCompareElm(), nullptr));
}

TEST(OrvZIniFileIO, InsertSortedKeepsElementOrderAndReplacesEqual) {
  OrvZIniFileIO file;
  for (const auto& [name, key] : {std::pair{"k30", 30}, std::pair{"k10", 10}, std::pair{"k20", 20}}) {
    const OrvZIniFileIOSection section = Keyed(name, key);
    ASSERT_EQ(0, file.StoreSection(&section, -1, true));
  }
  ASSERT_EQ(0, file.SortSections());
  EXPECT_EQ("k10,k20,k30", Names(file));
  const OrvZIniFileIOSection middle = Keyed("k15", 15);
  EXPECT_EQ(0, file.InsertSorted(&middle, true));
  const OrvZIniFileIOSection last = Keyed("k40", 40);
  EXPECT_EQ(-1, file.InsertSorted(&last, false));
  EXPECT_EQ(0, file.InsertSorted(&last, true));
  const OrvZIniFileIOSection replacement = Keyed("k20new", 20);
  EXPECT_EQ(0, file.InsertSorted(&replacement, false));
  EXPECT_EQ("k10,k15,k20new,k30,k40", Names(file));
  bool found = false;
  EXPECT_EQ(2, file.FindSortedPosition(KeyElement(20), &found));
  EXPECT_TRUE(found);
  EXPECT_EQ(2, file.FindSortedPosition(KeyElement(16), &found));
  EXPECT_FALSE(found);
  OrvZIniFileIOSection plain;
  plain.SetName("plain");
  EXPECT_EQ(-10202, file.InsertSorted(&plain, true));
  file.StoreSection(&plain, -1, true);
  EXPECT_EQ(-1, file.InsertSorted(&middle, true));
}

}  // namespace
