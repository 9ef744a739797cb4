#include "OrvBasicLibs/OrvZ/OrvZTiffExifXMPSDK.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A toolkit that supplies only what every implementation must; everything else is the interface's.
class BareToolkit : public OrvZTiffExifXMPSDK {
 public:
  int16_t GetProperty(const OrvZString&, const OrvZString&, OrvZString&, uint32_t*) override { return 0; }
  int16_t SetProperty(const OrvZString&, const OrvZString&, const OrvZString&, int32_t) override { return 0; }
  int16_t DeleteProperty(const OrvZString&, const OrvZString&) override { return 0; }
  int16_t GetArrayItem(const OrvZString&, const OrvZString&, int32_t, OrvZString&, uint32_t*) override { return 0; }
  int16_t SetArrayItem(const OrvZString&, const OrvZString&, int32_t, const OrvZString&, int32_t) override { return 0; }
  int16_t AppendArrayItem(const OrvZString&, const OrvZString&, int32_t, const OrvZString&, int32_t) override {
    return 0;
  }
  int16_t DeleteArrayItem(const OrvZString&, const OrvZString&, int32_t) override { return 0; }
  int16_t CatenateArrayItems(const OrvZString&, const OrvZString&, const OrvZString&, const OrvZString&, int32_t,
                             OrvZString&) override {
    return 0;
  }
  int16_t SeparateArrayItems(const OrvZString&, const OrvZString&, int32_t, const OrvZString&) override { return 0; }
  int16_t GetStructField(const OrvZString&, const OrvZString&, const OrvZString&, const OrvZString&, OrvZString&,
                         uint32_t*) override {
    return 0;
  }
  int16_t SetStructField(const OrvZString&, const OrvZString&, const OrvZString&, const OrvZString&, const OrvZString&,
                         int32_t) override {
    return 0;
  }
  int16_t DeleteStructField(const OrvZString&, const OrvZString&, const OrvZString&, const OrvZString&) override {
    return 0;
  }
  int16_t ParseFromBuffer(const char*, uint32_t, uint32_t) override { return 0; }
  int16_t SerializeToBuffer(char*, uint32_t*, uint32_t, int32_t, const OrvZString&, const OrvZString&,
                            int32_t) override {
    return 0;
  }
};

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
