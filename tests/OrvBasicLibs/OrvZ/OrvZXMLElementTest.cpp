#include "OrvBasicLibs/OrvZ/OrvZXMLElement.h"

#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"
#include "tests/OrvBasicLibs/OrvZ/OrvZStringTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

using orvztest::DefaultCodePageScope;

namespace {

class OrvZXMLElementTest : public ::testing::Test {
 protected:
  DefaultCodePageScope m_default{65001};
};

std::string TextAt(OrvZXMLElement& element, int32_t index) {
  const OrvZXMLContent* content = element.GetContentAt(index);
  return content != nullptr ? content->GetString() : "<none>";
}

}  // namespace

TEST_F(OrvZXMLElementTest, ANewElementIsAnEmptyElementContent) {
  OrvZXMLElement element(OrvZString("VANTOREX", OrvZString::WHOLE_TEXT, 65001));
  EXPECT_EQ(element.GetKind(), 1);
  EXPECT_STREQ(element.GetString(), "");
  EXPECT_EQ(element.GetAttributeCount(), 0);
  EXPECT_EQ(element.GetContentCount(), 0);
  EXPECT_EQ(element.GetName().GetCodePage(), 65001);
}

TEST_F(OrvZXMLElementTest, AttributesAndContentsKeepTheirOrderAndIndexes) {
  OrvZXMLElement element(OrvZString("root"));
  EXPECT_EQ(element.AddAttribute("a", "1"), 0);
  EXPECT_EQ(element.AddAttribute("a", "2"), 1);
  EXPECT_STREQ(element.GetAttributeAt(1)->m_strValue.GetString(), "2");
  EXPECT_EQ(element.AddContent(OrvZString("text")), 0);
  EXPECT_EQ(element.AddContent(OrvZXMLElement(OrvZString("child"))), 1);
  EXPECT_EQ(element.AddContent(-5), 2);
  EXPECT_EQ(element.AddContent(0), 3);
  EXPECT_EQ(TextAt(element, 0), "text");
  EXPECT_EQ(element.GetContentAt(0)->GetKind(), 0);
  EXPECT_EQ(element.GetContentAt(1)->GetKind(), 1);
  EXPECT_STREQ(OrvZXMLElement::FromContent(element.GetContentAt(1))->GetName().GetString(), "child");
  EXPECT_EQ(OrvZXMLElement::FromContent(element.GetContentAt(0)), nullptr);
  EXPECT_EQ(TextAt(element, 2), "-5");
  EXPECT_EQ(TextAt(element, 3), "0");
  EXPECT_EQ(element.GetContentAt(4), nullptr);
}

TEST_F(OrvZXMLElementTest, ChildrenAreStoredAsDeepCopies) {
  OrvZXMLElement root(OrvZString("root"));
  {
    auto child = std::make_unique<OrvZXMLElement>(OrvZString("child"));
    OrvZXMLElement grandchild(OrvZString("grand"));
    grandchild.AddContent(OrvZString("deep"));
    child->AddContent(grandchild);
    root.AddContent(*child);
    child->m_strName = "changed";
    child->AddContent(OrvZString("later"));
  }  // the caller's child is gone
  OrvZXMLElement* stored = OrvZXMLElement::FromContent(root.GetContentAt(0));
  ASSERT_NE(stored, nullptr);
  EXPECT_STREQ(stored->GetName().GetString(), "child");
  EXPECT_EQ(stored->GetContentCount(), 1);

  OrvZXMLElement* copy = root.CloneElement();
  OrvZXMLElement* copiedChild = OrvZXMLElement::FromContent(copy->GetContentAt(0));
  ASSERT_NE(copiedChild, nullptr);
  EXPECT_NE(copiedChild, stored);
  EXPECT_EQ(TextAt(*OrvZXMLElement::FromContent(copiedChild->GetContentAt(0)), 0), "deep");
  delete copy;
  EXPECT_EQ(TextAt(*OrvZXMLElement::FromContent(stored->GetContentAt(0)), 0), "deep");
}

TEST_F(OrvZXMLElementTest, CloningThroughTheContentSide) {
  const std::string long200(200, 'q');
  OrvZXMLContent text(OrvZString(long200.c_str(), OrvZString::WHOLE_TEXT, 65001));
  std::unique_ptr<OrvZXMLContent> textCopy(text.Clone());
  EXPECT_EQ(std::string(textCopy->GetString()), long200);
  EXPECT_EQ(textCopy->GetKind(), 0);
  EXPECT_EQ(textCopy->GetCodePage(), 65001);
  EXPECT_NE(textCopy->GetString(), text.GetString());

  OrvZXMLElement element(OrvZString("e"));
  element.AddAttribute("k", "v");
  OrvZXMLContent& side = element;
  std::unique_ptr<OrvZXMLContent> elementCopy(side.Clone());
  ASSERT_EQ(elementCopy->GetKind(), 1);
  EXPECT_EQ(OrvZXMLElement::FromContent(elementCopy.get())->GetAttributeCount(), 1);
}

TEST_F(OrvZXMLElementTest, ASharedElementGoesWithItsLastHolder) {
  OrvZObjContainer<OrvZXMLElement> first;
  first.SetContents(new OrvZXMLElement(OrvZString("shared")), sizeof(OrvZXMLElement));
  OrvZObjContainer<OrvZXMLElement> second(first);
  EXPECT_EQ(first.m_pContents.load()->GetRefCount(), 2);
  first.SetContents(nullptr, 0);
  EXPECT_EQ(second.m_pContents.load()->GetRefCount(), 1);
}
