#include "OrvBasicLibs/OrvZ/OrvZStringList.h"

#include "OrvBasicLibs/OrvZ/OrvZStringTypeDefine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Items(OrvZStringList& list) {
  std::vector<std::string> items;
  for (int32_t i = 0; i < list.GetCount(); ++i) items.emplace_back(list.GetAt(i).GetString());
  return items;
}

// Records the texts of its elements in the order they are destroyed.
class TracingList : public OrvZStringList {
 public:
  class Element : public OrvZStringListElement {
   public:
    Element(const OrvZString& text, std::vector<std::string>* log) : OrvZStringListElement(text), m_log(log) {}
    ~Element() override { m_log->emplace_back(text.GetString()); }

   private:
    std::vector<std::string>* m_log;
  };

  explicit TracingList(std::vector<std::string>* log) : m_log(log) {}
  OrvZStringListElement* NewElement(const OrvZString& text) override { return new Element(text, m_log); }

 private:
  std::vector<std::string>* m_log;
};

struct SplitCase {
  const char* text;
  std::vector<std::string> items;
};

class OrvZStringListSplitTest : public ::testing::TestWithParam<SplitCase> {};

}  // namespace

TEST_P(OrvZStringListSplitTest, AddCommaSeparatedKeepsTheStoredSplitting) {
  OrvZStringList list;
  list.AddCommaSeparated(OrvZString(GetParam().text));
  EXPECT_EQ(Items(list), GetParam().items) << "[" << GetParam().text << "]";
}

INSTANTIATE_TEST_SUITE_P(
    Table, OrvZStringListSplitTest,
    ::testing::Values(SplitCase{"a, b,c", {"a", "b", "c"}}, SplitCase{"a ,b", {"a ", "b"}},  // only leading spaces go
                      SplitCase{"a,,b", {"a", ",b"}},                 // an item that would begin at a comma ends it
                      SplitCase{",a", {",a"}},                        //
                      SplitCase{"", {""}},                            //
                      SplitCase{"a,", {"a", ""}},                     //
                      SplitCase{"a,  ", {"a", ""}},                   //
                      SplitCase{"a,\tb", {"a", "\tb"}},               // tabs stay
                      SplitCase{"  x  ", {"x  "}},                    //
                      SplitCase{"1, 2, , 4", {"1", "2", "", "4"}},    // a blank item is an empty item
                      SplitCase{"\"a,b\",c", {"\"a", "b\"", "c"}}));  // no quoting

TEST(OrvZStringListTest, AddCommaSeparatedAppendsToWhatIsThere) {
  OrvZStringList list;
  list.Add("first");
  list.AddCommaSeparated(OrvZString("x,y"));
  EXPECT_EQ(Items(list), (std::vector<std::string>{"first", "x", "y"}));
}

TEST(OrvZStringListTest, DestructionDeletesEveryElementTheLastFirst) {
  std::vector<std::string> log;
  {
    TracingList list(&log);
    list.Add("one");
    list.Add("two");
    list.Add("three");
    list.GetAt(2);  // a cached position at the end must not survive the shortening
  }
  EXPECT_EQ(log, (std::vector<std::string>{"three", "two", "one"}));
}

TEST(OrvZStringListTest, RemoveAtAndRemoveAll) {
  std::vector<std::string> log;
  TracingList list(&log);
  list.AddCommaSeparated(OrvZString("a,b,c,d"));
  EXPECT_TRUE(list.RemoveAt(1));
  EXPECT_FALSE(list.RemoveAt(3));
  EXPECT_FALSE(list.RemoveAt(-1));
  EXPECT_EQ(Items(list), (std::vector<std::string>{"a", "c", "d"}));
  EXPECT_EQ(log, (std::vector<std::string>{"b"}));

  list.RemoveAll();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"b", "d", "c", "a"}));
  list.Add("again");
  EXPECT_STREQ(list.GetAt(0).GetString(), "again");
}

TEST(OrvZStringListTest, ElementsHoldCopiesInTheDefaultCodePage) {
  OrvZStringList list;
  char text[] = "original";
  ASSERT_TRUE(list.Add(text));
  text[0] = 'X';
  list.GetAt(0) += "!";
  EXPECT_STREQ(list.GetAt(0).GetString(), "original!");
  EXPECT_EQ(list.GetAt(0).GetCodePage(), OrvZString::GetDefaultCodePage());

  OrvZString source("\xE6\x97\xA5", OrvZString::WHOLE_TEXT, OrvZStringTypeDefine::CODEPAGE_UTF8);
  OrvZStringListElement* element = list.NewElement(source);
  ASSERT_NE(element, nullptr);
  EXPECT_STREQ(element->text.GetString(), "\xE6\x97\xA5");
  EXPECT_EQ(element->text.GetCodePage(), OrvZStringTypeDefine::CODEPAGE_UTF8);
  delete element;
}

TEST(OrvZStringListTest, GetAtOutsideTheListAnswersAnEmptyString) {
  OrvZStringList list;
  list.Add("only");
  EXPECT_STREQ(list.GetAt(1).GetString(), "");
  list.GetAt(-1) = "scribbled";
  EXPECT_STREQ(list.GetAt(5).GetString(), "");
  EXPECT_EQ(Items(list), (std::vector<std::string>{"only"}));
}
