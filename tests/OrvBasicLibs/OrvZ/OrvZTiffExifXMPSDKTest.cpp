#include "OrvBasicLibs/OrvZ/OrvZTiffExifXMPSDK.h"
#include "tests/support/XmpToolkitStub.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A toolkit that supplies only what every implementation must; everything else is the interface's.
using BareToolkit = orvtest::XmpToolkitStub;

int g_made = 0;
OrvZTiffExifXMPSDK* MakeBare() {
  ++g_made;
  return new BareToolkit;
}
OrvZTiffExifXMPSDK* MakeNothing() { return nullptr; }

TEST(OrvZTiffExifXMPSDKTest, CreateAnswersNullUntilAFactoryIsInstalled) {
  EXPECT_EQ(OrvZTiffExifXMPSDK::CreateXmpToolkit(), nullptr);

  g_made = 0;
  OrvZTiffExifXMPSDK::SetXmpToolkitFactory(&MakeBare);
  std::unique_ptr<OrvZTiffExifXMPSDK> first(OrvZTiffExifXMPSDK::CreateXmpToolkit());
  std::unique_ptr<OrvZTiffExifXMPSDK> second(OrvZTiffExifXMPSDK::CreateXmpToolkit());
  EXPECT_NE(dynamic_cast<BareToolkit*>(first.get()), nullptr);
  EXPECT_NE(first, second);  // one object per caller
  EXPECT_EQ(g_made, 2);

  // A factory that cannot make an object answers null through Create as well.
  OrvZTiffExifXMPSDK::SetXmpToolkitFactory(&MakeNothing);
  EXPECT_EQ(OrvZTiffExifXMPSDK::CreateXmpToolkit(), nullptr);

  OrvZTiffExifXMPSDK::SetXmpToolkitFactory(nullptr);
  EXPECT_EQ(OrvZTiffExifXMPSDK::CreateXmpToolkit(), nullptr);
}

TEST(OrvZTiffExifXMPSDKTest, TheInterfaceItselfIsNotAvailableAndKnowsNoNamespaces) {
  BareToolkit toolkit;
  EXPECT_FALSE(toolkit.IsAvailable());
  OrvZString out("kept");
  EXPECT_EQ(toolkit.RegisterNamespace(OrvZString("http://ns.example/"), OrvZString("ex"), out), -1);
  EXPECT_EQ(toolkit.GetNamespacePrefix(OrvZString("http://ns.example/"), out), -1);
  EXPECT_EQ(toolkit.GetNamespaceURI(OrvZString("ex"), out), -1);
  EXPECT_STREQ(out.GetString(), "kept");

  EXPECT_EQ(toolkit.GetCodePage(), 65001);
  toolkit.SetCodePage(-1);
  EXPECT_EQ(toolkit.GetCodePage(), -1);
}

}  // namespace
