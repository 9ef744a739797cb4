#include "OrvBasicLibs/OrvZ/OrvZConstString.h"

#include "OrvBasicLibs/OrvZ/OrvZStringTypeDefine.h"
#include "tests/OrvBasicLibs/OrvZ/OrvZConstStringTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using orvztest::TableFileBytes;

bool Load(OrvZConstString& strings, const std::u16string& text) {
  const std::string bytes = TableFileBytes(text);
  return strings.Load(bytes.data(), static_cast<int32_t>(bytes.size()));
}

std::string Convert(OrvZConstString& strings, const char* source) {
  OrvZString out("stale text that Convert replaces");
  strings.Convert(out, OrvZString(source));
  return out.GetString();
}

// Set up as the application does it: markers "<@" and "@>", values in UTF-8.
class OrvZConstStringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    strings.SetMarkers(OrvZString("<@"), OrvZString("@>"));
    strings.GetTable().SetCodePage(OrvZStringTypeDefine::CODEPAGE_UTF8);
  }
  OrvZConstString strings;
};

struct ConvertCase {
  const char* source;
  const char* expected;
};

class OrvZConstStringConvertTest : public OrvZConstStringTest, public ::testing::WithParamInterface<ConvertCase> {};

}  // namespace

TEST_P(OrvZConstStringConvertTest, ReplacesMarkedKeys) {
  ASSERT_TRUE(Load(strings, u"KEY\tFile\nA\tAlpha\nB\tBeta\nFMT\t<<DIGIT>> files\n"));
  EXPECT_EQ(Convert(strings, GetParam().source), GetParam().expected) << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(Table, OrvZConstStringConvertTest,
                         ::testing::Values(ConvertCase{"Open <@KEY@> now", "Open File now"},  //
                                           ConvertCase{"<@@>", ""},                           // an empty key vanishes
                                           ConvertCase{"a<@@>b", "ab"},                       //
                                           ConvertCase{"Open <@KEY now", "Open <@KEY now"},   // unterminated: unchanged
                                           ConvertCase{"<@A@><@B@>", "AlphaBeta"},            //
                                           ConvertCase{"<@MISSING@>!", "MISSING!"},  // a missing key stands for itself
                                           ConvertCase{"<@KQS_NODATSTR#as is@>", "as is"},         //
                                           ConvertCase{"<@KEY#tooltip@>", "File"},                 //
                                           ConvertCase{"<@FMT@>", "%d files"},                     //
                                           ConvertCase{"no markers at all", "no markers at all"},  //
                                           ConvertCase{"@><@KEY@><@", "@>File<@"},                 //
                                           ConvertCase{"", ""}));

TEST_F(OrvZConstStringTest, KeysStandForThemselvesUntilTheTableIsLoaded) {
  EXPECT_FALSE(strings.IsLoaded());
  EXPECT_EQ(Convert(strings, "Open <@KEY@> now"), "Open KEY now");
  const char* key = "KEY";
  EXPECT_EQ(strings.Lookup(key), key);
}

TEST_F(OrvZConstStringTest, LoadsOnlyOnce) {
  const std::string bad = "not a table";
  EXPECT_FALSE(strings.Load(bad.data(), static_cast<int32_t>(bad.size())));
  EXPECT_FALSE(strings.IsLoaded());

  ASSERT_TRUE(Load(strings, u"KEY\tfirst table\n"));
  EXPECT_TRUE(Load(strings, u"KEY\tsecond table\n"));
  EXPECT_STREQ(strings.Lookup("KEY"), "first table");
}

TEST_F(OrvZConstStringTest, ConvertMayWriteIntoItsSource) {
  ASSERT_TRUE(Load(strings, u"KEY\tFile\n"));
  OrvZString inlineText("Open <@KEY@> now");
  strings.Convert(inlineText, inlineText);
  EXPECT_STREQ(inlineText.GetString(), "Open File now");

  const std::string longSource = std::string(200, 'x') + "<@KEY@>";
  OrvZString heapText(longSource.c_str());
  strings.Convert(heapText, heapText);
  EXPECT_EQ(std::string(heapText.GetString()), std::string(200, 'x') + "File");
}

TEST_F(OrvZConstStringTest, WithoutMarkersNothingIsMarked) {
  OrvZConstString bare;
  int32_t end = -1;
  EXPECT_EQ(bare.FindMarker("a <@KEY@>", &end), -1);
  EXPECT_EQ(end, 9);
  OrvZString out;
  bare.Convert(out, OrvZString("a <@KEY@>"));
  EXPECT_STREQ(out.GetString(), "a <@KEY@>");
}

TEST_F(OrvZConstStringTest, FindMarkerAnswersThePairAndItsEnd) {
  int32_t end = -1;
  EXPECT_EQ(strings.FindMarker("x<@k@>y", &end), 1);
  EXPECT_EQ(end, 6);
  // The first start marker pairs with the first end marker behind it.
  EXPECT_EQ(strings.FindMarker("<@ <@k@>", &end), 0);
  EXPECT_EQ(end, 8);
  EXPECT_EQ(strings.FindMarker("ab<@k", &end), -1);
  EXPECT_EQ(end, 5);
  // The end marker is sought behind the start marker, so "<@>" is no pair.
  EXPECT_EQ(strings.FindMarker("<@>", &end), -1);
  EXPECT_EQ(end, 3);
  // Start markers without any end marker behind them: no pair, the whole length.
  EXPECT_EQ(strings.FindMarker("<@<@<@x", &end), -1);
  EXPECT_EQ(end, 7);
  EXPECT_EQ(strings.FindMarker("", &end), -1);
  EXPECT_EQ(end, 0);
}

TEST_F(OrvZConstStringTest, ALongTextFullOfStartMarkersStaysAsItIs) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "<@k";
  EXPECT_EQ(Convert(strings, text.c_str()), text);
  // One end marker at the very end pairs with the first start marker: the key is everything
  // between them, and without a table it stands for itself.
  EXPECT_EQ(Convert(strings, (text + "@>").c_str()), text.substr(2));
}

TEST_F(OrvZConstStringTest, ConvertAsksTheVirtualLookup) {
  class Upper : public OrvZConstString {
   public:
    const char* Lookup(const char* key) override { return std::string(key) == "A" ? "from override" : key; }
  };
  Upper upper;
  upper.SetMarkers(OrvZString("[["), OrvZString("]]"));
  OrvZString out;
  upper.Convert(out, OrvZString("<[[A]]|[[B]]>"));
  EXPECT_STREQ(out.GetString(), "<from override|B>");
}
