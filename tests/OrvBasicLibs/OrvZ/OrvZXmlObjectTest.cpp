#include "OrvBasicLibs/OrvZ/OrvZXmlObject.h"

#include "OrvBasicLibs/OrvZ/OrvZTextStreamZString.h"
#include "OrvBasicLibs/OrvZ/OrvZXmlValueINT32S.h"
#include "OrvBasicLibs/OrvZ/OrvZXmlValueIntArray.h"
#include "OrvBasicLibs/OrvZ/OrvZXmlValueRect.h"
#include "tests/OrvBasicLibs/OrvZ/OrvZStringTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using orvztest::DefaultCodePageScope;

namespace {

class OrvZXmlObjectTest : public ::testing::Test {
 protected:
  DefaultCodePageScope m_default{65001};
};

int16_t ReadText(OrvZXmlObject* object, const std::string& text) {
  OrvZTextStreamZString in;
  in.Write(OrvZString(text.c_str()));
  return object->Read(in);
}

std::string WriteText(const OrvZXmlObject& object, int32_t* status = nullptr) {
  OrvZTextStreamZString out;
  const int32_t result = object.Write(out);
  if (status != nullptr) *status = result;
  return out.GetString();
}

// An output stream that refuses its n-th piece.
class RefusingStream : public OrvZXmlObject::OutputTextStream {
 public:
  explicit RefusingStream(int32_t refused) : m_lRefused(refused) {}
  int32_t Write(const OrvZString&) override { return ++m_lCalls == m_lRefused ? -10601 : 0; }
  int32_t m_lRefused;
  int32_t m_lCalls = 0;
};

OrvZXmlObject LayoutTree() {
  OrvZXmlObject layout("layout");
  layout.AddAttribute(OrvZXmlValueINT32S("kind", 2));
  layout.AddChild(OrvZXmlObject("view"));
  OrvZXmlObject name("name");
  name.m_strValue = "A&B";
  layout.AddChild(name);
  return layout;
}

}  // namespace

TEST_F(OrvZXmlObjectTest, WritesALayoutTreeAsTheGoldenTextAndReadsItBack) {
  const OrvZXmlObject layout = LayoutTree();
  int32_t status = -5;
  const std::string text = WriteText(layout, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(text, "<layout kind=\"2\">\n<view/>\n<name>\"A&amp;B\"</name>\n</layout>\n");

  OrvZXmlObject back;
  ASSERT_EQ(ReadText(&back, text), 0);
  EXPECT_EQ(WriteText(back), text);
  EXPECT_STREQ(back.m_strName.GetString(), "layout");
  EXPECT_EQ(back.GetAttributeInt("kind", -1), 2);
  ASSERT_EQ(back.m_children.GetCount(), 2);
  EXPECT_STREQ(back.FindChild("name")->m_strValue.GetString(), "A&B");
  EXPECT_FALSE(back.FindChild("view")->HasValue());
}

TEST_F(OrvZXmlObjectTest, CommentsInEveryPlaceAreWrittenBackInTheirPlaces) {
  const std::string text =
      "<!--before root-->\n<root a=\"1\">\n<!--before child-->\n<child/>\n<!--before text-->\"body\"<!--before "
      "end--></root>\n";
  OrvZXmlObject root;
  ASSERT_EQ(ReadText(&root, text), 0);
  EXPECT_EQ(root.m_commentsBeforeStart.GetCount(), 1);
  EXPECT_EQ(root.m_children.GetAt(0)->m_commentsBeforeStart.GetCount(), 1);
  EXPECT_STREQ(root.m_commentsBeforeText.GetAt(0)->GetString(), "before text");
  EXPECT_STREQ(root.m_commentsBeforeEnd.GetAt(0)->GetString(), "before end");
  const std::string written = WriteText(root);
  EXPECT_EQ(written,
            "<!--before root-->\n<root a=\"1\">\n<!--before child-->\n<child/>\n<!--before text-->\n\"body\"<!--before "
            "end-->\n</root>\n");
  OrvZXmlObject back;
  ASSERT_EQ(ReadText(&back, written), 0);
  EXPECT_EQ(WriteText(back), written);
}

struct ReadCase {
  const char* name;
  const char* input;
  int16_t result;
  const char* written;  // the tree written back after a successful read
};

class OrvZXmlObjectReadTable : public OrvZXmlObjectTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(OrvZXmlObjectReadTable, ReadsAsTheDialectSays) {
  const ReadCase& c = GetParam();
  OrvZXmlObject object;
  EXPECT_EQ(ReadText(&object, c.input), c.result) << c.input;
  if (c.result == 0) {
    EXPECT_EQ(WriteText(object), c.written) << c.input;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OrvZXmlObjectReadTable,
    ::testing::Values(ReadCase{"EmptyElementTag", "<a/>", 0, "<a/>\n"},
                      ReadCase{"StartAndEndTag", "<a></a>", 0, "<a/>\n"},
                      ReadCase{"BlanksInEmptyElement", "  <a  / >", 0, "<a/>\n"},
                      ReadCase{"UnquotedValue", "<a v=12/>", 0, "<a v=\"12\"></a>\n"},
                      ReadCase{"SingleQuotesStayInTheValue", "<a v='x'/>", 0, "<a v=\"&apos;x&apos;\"></a>\n"},
                      ReadCase{"KnownEntities", "<a v=\"&lt;&gt;&amp;&quot;&apos;\"/>", 0,
                               "<a v=\"&lt;&gt;&amp;&quot;&apos;\"></a>\n"},
                      ReadCase{"UnknownEntityKeptLiterally", "<a>\"x &nbsp; y\"</a>", 0, "<a>\"x &amp;nbsp; y\"</a>\n"},
                      ReadCase{"AmpersandWithoutSemicolonKept", "<a v=\"R&D\"/>", 0, "<a v=\"R&amp;D\"></a>\n"},
                      ReadCase{"NumericReferenceKept", "<a v=\"&#65;\"/>", 0, "<a v=\"&amp;#65;\"></a>\n"},
                      ReadCase{"WordsWithBlanksFormOneText", "<a>  two words </a>", 0, "<a>\"two words \"</a>\n"},
                      ReadCase{"QuotedTextKeepsLineBreaks", "<a>\"x\n\ty\"</a>", 0, "<a>\"x\n\ty\"</a>\n"},
                      ReadCase{"UnquotedTextBrokenByLineFails", "<a>x\ny</a>", -2, ""},
                      ReadCase{"WrongEndTag", "<a></b>", -2, ""}, ReadCase{"EndTagWithoutClose", "<a></a b>", -2, ""},
                      ReadCase{"TruncatedAfterStartTag", "<a>", -1, ""}, ReadCase{"TruncatedInChild", "<a><b>", -1, ""},
                      ReadCase{"TruncatedInStartTag", "<a", -2, ""}, ReadCase{"TruncatedInText", "<a>text", -1, ""},
                      ReadCase{"TruncatedInQuotedText", "<a>\"te", -1, ""},
                      ReadCase{"XmlDeclarationFails", "<?xml version=\"1.0\"?><a/>", -2, ""},
                      ReadCase{"TextBeforeRootFails", "x<a/>", -2, ""}, ReadCase{"EmptyDocumentFails", "", -2, ""},
                      ReadCase{"CommentEndingInHyphen", "<!--x--->\n<a/>", 0, "<!--x--->\n<a/>\n"},
                      ReadCase{"EmptyComment", "<!---->\n<a/>", 0, "<!---->\n<a/>\n"},
                      ReadCase{"UnterminatedCommentFails", "<!--x", -2, ""},
                      ReadCase{"DoctypeWithBracketsIsAComment", "<!DOCTYPE a [<!ENTITY e \"v\">]><a/>", 0,
                               "<!-- a [<!ENTITY e \"v\">]-->\n<a/>\n"},
                      ReadCase{"UnterminatedDoctypeFails", "<!DOCTYPE a [", -2, ""},
                      ReadCase{"BangNameIsAnElementName", "<!x/>", 0, "<!x/>\n"},
                      ReadCase{"StrayCloseInContentIsSkipped", "<a>></a>", 0, "<a/>\n"},
                      ReadCase{"SecondTextFails", "<a>\"x\"\"y\"</a>", -2, ""},
                      ReadCase{"AttributeWithoutValueFails", "<a v/>", -2, ""}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST_F(OrvZXmlObjectTest, ADeeplyNestedDocumentIsRefusedWithoutExhaustingTheStack) {
  std::string text;
  const int32_t levels = 100000;
  text.reserve(static_cast<size_t>(levels) * 8);
  for (int32_t i = 0; i < levels; ++i) text.append("<e>");
  for (int32_t i = 0; i < levels; ++i) text.append("</e>");
  OrvZXmlObject object;
  EXPECT_EQ(ReadText(&object, text), -2);
}

TEST_F(OrvZXmlObjectTest, NestingUpToTheLimitIsRead) {
  std::string text;
  for (int32_t i = 0; i < OrvZXmlObject::MAX_DEPTH; ++i) text.append("<e>");
  for (int32_t i = 0; i < OrvZXmlObject::MAX_DEPTH; ++i) text.append("</e>");
  OrvZXmlObject object;
  EXPECT_EQ(ReadText(&object, text), 0);
  EXPECT_EQ(ReadText(&object, "<e>" + text + "</e>"), -2);
}

TEST_F(OrvZXmlObjectTest, AttributeNumbersAreEvaluated) {
  OrvZXmlObject object("a");
  object.AddAttribute(OrvZXmlValue("sum", "10+5"));
  object.AddAttribute(OrvZXmlValue("word", "abc"));
  object.AddAttribute(OrvZXmlValue("real", "2.9"));
  object.AddAttribute(OrvZXmlValue("lead", " \t7"));
  EXPECT_EQ(object.GetAttributeInt("sum", -1), 15);
  EXPECT_EQ(object.GetAttributeInt("word", -1), 0);
  EXPECT_EQ(object.GetAttributeInt("real", -1), 2);
  EXPECT_EQ(object.GetAttributeInt("lead", -1), 7);
  EXPECT_EQ(object.GetAttributeInt("missing", -1), -1);
}

TEST_F(OrvZXmlObjectTest, IntegerListsAndRectangles) {
  OrvZXmlObject object("a");
  object.AddAttribute(OrvZXmlValue("list", "1, 2,-3"));
  object.AddAttribute(OrvZXmlValue("real", "1.5"));
  object.AddAttribute(OrvZXmlValue("three", "1,2,3"));
  OrvZBufferINT32S numbers;
  ASSERT_EQ(object.GetAttributeIntArray("list", numbers), 3);
  EXPECT_EQ(numbers.m_pData[0], 1);
  EXPECT_EQ(numbers.m_pData[1], 2);
  EXPECT_EQ(numbers.m_pData[2], -3);
  EXPECT_EQ(object.GetAttributeIntArray("real", numbers), 0);
  EXPECT_EQ(object.GetAttributeIntArray("missing", numbers), 0);

  object.AddAttribute(OrvZXmlValueRect("rect", OrvZRect(1, 2, 3, 4)));
  EXPECT_STREQ(object.FindAttribute("rect")->m_strValue.GetString(), "1,3,2,4");
  OrvZRect rect(9, 9, 9, 9);
  ASSERT_EQ(object.GetAttributeRect("rect", &rect), 0);
  EXPECT_EQ(rect, OrvZRect(1, 2, 3, 4));
  EXPECT_EQ(object.GetAttributeRect("three", &rect), -1);
  EXPECT_EQ(rect, OrvZRect(1, 2, 3, 4));

  OrvZBufferINT32S values;
  values.Create(3);
  values.m_pData[0] = 5;
  values.m_pData[1] = -6;
  values.m_pData[2] = 70;
  EXPECT_STREQ(OrvZXmlValueIntArray("v", values).m_strValue.GetString(), "5,-6,70");
}

TEST_F(OrvZXmlObjectTest, AttributesAndChildrenAreEditedAsCopies) {
  OrvZXmlObject root("root");
  root.AddAttribute(OrvZXmlValue("a", "1"));
  root.AddAttribute(OrvZXmlValue("a", "2"));
  root.SetAttribute(OrvZXmlValue("a", "3"));
  root.SetAttribute(OrvZXmlValue("b", "4"));
  EXPECT_EQ(WriteText(root), "<root a=\"3\" a=\"2\" b=\"4\"></root>\n");
  EXPECT_EQ(root.RemoveAttribute("a"), 0);
  EXPECT_EQ(root.RemoveAttribute("zz"), 1);
  EXPECT_STREQ(root.FindAttribute("a")->m_strValue.GetString(), "2");

  OrvZXmlObject child("c1");
  root.AddChild(child);
  child.m_strName = "changed";
  root.AddChild(OrvZXmlObject("c3"));
  EXPECT_EQ(root.InsertChildAt(OrvZXmlObject("c2"), 1), 0);
  EXPECT_EQ(root.InsertChildAt(OrvZXmlObject("c4"), 99), 0);
  EXPECT_EQ(root.InsertChildAt(OrvZXmlObject("x"), -1), -1);
  ASSERT_EQ(root.m_children.GetCount(), 4);
  const char* expected[] = {"c1", "c2", "c3", "c4"};
  for (int32_t i = 0; i < 4; ++i) EXPECT_STREQ(root.m_children.GetAt(i)->m_strName.GetString(), expected[i]);
  EXPECT_EQ(root.RemoveChildAt(4), -1);
  EXPECT_EQ(root.RemoveChildAt(0), 0);

  OrvZXmlObject* copy = root.Clone();
  root.FindChild("c2")->m_strName = "gone";
  EXPECT_NE(copy->FindChild("c2"), nullptr);
  delete copy;
}

TEST_F(OrvZXmlObjectTest, WritingStopsAtTheFirstRefusedPieceAndAtANamelessChild) {
  const OrvZXmlObject layout = LayoutTree();
  for (int32_t refused = 1; refused <= 6; ++refused) {
    RefusingStream out(refused);
    EXPECT_EQ(layout.Write(out), -10601) << refused;
    EXPECT_EQ(out.m_lCalls, refused);
  }
  OrvZXmlObject parent("p");
  parent.AddChild(OrvZXmlObject());
  int32_t status = 0;
  EXPECT_EQ(WriteText(parent, &status), "<p>\n");
  EXPECT_EQ(status, -1);
  EXPECT_EQ(WriteText(OrvZXmlObject(), &status), "");
  EXPECT_EQ(status, -1);
}

TEST_F(OrvZXmlObjectTest, AFailedReadKeepsWhatWasCompleteBeforeTheFailure) {
  OrvZXmlObject object("old");
  EXPECT_EQ(ReadText(&object, "<root x=\"1\"><done/><cut>"), -1);
  EXPECT_STREQ(object.m_strName.GetString(), "root");
  EXPECT_EQ(object.m_children.GetCount(), 1);
  EXPECT_NE(object.FindAttribute("x"), nullptr);
}

TEST_F(OrvZXmlObjectTest, LongTextsAndNamesHaveNoLengthLimit) {
  const std::string longText(5000, 'x');
  OrvZXmlObject object(OrvZString(std::string(3000, 'n').c_str()));
  object.m_strValue = longText.c_str();
  OrvZXmlObject back;
  ASSERT_EQ(ReadText(&back, WriteText(object)), 0);
  EXPECT_EQ(std::string(back.m_strValue.GetString()), longText);
  EXPECT_EQ(back.m_strName.GetLength(), 3000);
}
