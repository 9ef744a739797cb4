#include "OrvBasicLibs/OrvX2/OrvXSdkTiffExifXMPSDK.h"

#include "OrvBasicLibs/OrvZ/OrvZTiffExifXMPSDK.h"
#include "platform/CodePage.h"
#include "platform/DynamicLibrary.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kLibraryDir = ORV_TEST_XMP_LIBRARY_DIR;

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// The test's own load of the stand-in library: it keeps the library (and its call log) alive across
// the bridge's Terminate, and reaches the library's test entry points.
class LibraryProbe {
 public:
  LibraryProbe() : m_module(LoadLibraryW(Wide(kLibraryDir + "/OrvXSdkXMPDLL.dll").c_str())) {}
  ~LibraryProbe() {
    if (m_module != nullptr) {
      SetInitializeResult(true);
      SetSerializeOverrun(0);
      FreeLibrary(m_module);
    }
  }
  bool Loaded() const { return m_module != nullptr; }
  // The calls since the last Take, one line each.
  std::string Take() {
    const std::string log = Entry<const char* (*)()>("XmpTest_Log")();
    Entry<void (*)()>("XmpTest_ClearLog")();
    return log;
  }
  void SetInitializeResult(bool result) { Entry<void (*)(bool)>("XmpTest_SetInitializeResult")(result); }
  void SetSerializeOverrun(uint32_t extra) { Entry<void (*)(uint32_t)>("XmpTest_SetSerializeOverrun")(extra); }

 private:
  template <typename F>
  F Entry(const char* name) {
    return reinterpret_cast<F>(GetProcAddress(m_module, name));
  }
  HMODULE m_module;
};

class OrvXSdkTiffExifXMPSDKTest : public ::testing::Test {
 protected:
  void TearDown() override {
    OrvXSdkTiffExifXMPSDK::Terminate();
    OrvZTiffExifXMPSDK::SetXmpToolkitFactory(nullptr);
  }

  static std::unique_ptr<OrvZTiffExifXMPSDK> Make() {
    return std::unique_ptr<OrvZTiffExifXMPSDK>(OrvZTiffExifXMPSDK::CreateXmpToolkit());
  }
  static uint64_t HandleOf(OrvZTiffExifXMPSDK& toolkit) {
    return dynamic_cast<OrvXSdkTiffExifXMPSDK&>(toolkit).GetHandle();
  }
};

const OrvZString kNs("http://ns.example/x/");
const OrvZString kName("Name");

// Every operation once with harmless arguments, for the checks that all of them fail alike.
std::vector<std::pair<const char*, std::function<int16_t(OrvZTiffExifXMPSDK&)>>> AllOperations() {
  static OrvZString out;
  static char buffer[64];
  return {
      {"GetProperty", [](OrvZTiffExifXMPSDK& t) { return t.GetProperty(kNs, kName, out, nullptr); }},
      {"SetProperty", [](OrvZTiffExifXMPSDK& t) { return t.SetProperty(kNs, kName, OrvZString("v"), 0); }},
      {"DeleteProperty", [](OrvZTiffExifXMPSDK& t) { return t.DeleteProperty(kNs, kName); }},
      {"GetArrayItem", [](OrvZTiffExifXMPSDK& t) { return t.GetArrayItem(kNs, kName, 1, out, nullptr); }},
      {"SetArrayItem", [](OrvZTiffExifXMPSDK& t) { return t.SetArrayItem(kNs, kName, 1, OrvZString("v"), 0); }},
      {"AppendArrayItem", [](OrvZTiffExifXMPSDK& t) { return t.AppendArrayItem(kNs, kName, 0, OrvZString("v"), 0); }},
      {"DeleteArrayItem", [](OrvZTiffExifXMPSDK& t) { return t.DeleteArrayItem(kNs, kName, 1); }},
      {"CatenateArrayItems",
       [](OrvZTiffExifXMPSDK& t) {
         return t.CatenateArrayItems(kNs, kName, OrvZString(","), OrvZString("\""), 0, out);
       }},
      {"SeparateArrayItems",
       [](OrvZTiffExifXMPSDK& t) { return t.SeparateArrayItems(kNs, kName, 0, OrvZString("a,b")); }},
      {"GetStructField", [](OrvZTiffExifXMPSDK& t) { return t.GetStructField(kNs, kName, kNs, kName, out, nullptr); }},
      {"SetStructField",
       [](OrvZTiffExifXMPSDK& t) { return t.SetStructField(kNs, kName, kNs, kName, OrvZString("v"), 0); }},
      {"DeleteStructField", [](OrvZTiffExifXMPSDK& t) { return t.DeleteStructField(kNs, kName, kNs, kName); }},
      {"ParseFromBuffer", [](OrvZTiffExifXMPSDK& t) { return t.ParseFromBuffer("<x/>", 4, 0); }},
      {"SerializeToBuffer",
       [](OrvZTiffExifXMPSDK& t) {
         uint32_t length = sizeof buffer;
         return t.SerializeToBuffer(buffer, &length, 0, 1, OrvZString(""), OrvZString(""), 0);
       }},
      {"RegisterNamespace", [](OrvZTiffExifXMPSDK& t) { return t.RegisterNamespace(kNs, OrvZString("ex"), out); }},
      {"GetNamespacePrefix", [](OrvZTiffExifXMPSDK& t) { return t.GetNamespacePrefix(kNs, out); }},
      {"GetNamespaceURI", [](OrvZTiffExifXMPSDK& t) { return t.GetNamespaceURI(OrvZString("ex"), out); }},
  };
}

TEST_F(OrvXSdkTiffExifXMPSDKTest, WithoutTheLibraryObjectsAreMadeButEveryOperationFails) {
  orvtest::ScratchFolder empty;
  ASSERT_FALSE(empty.Path().empty());
  // Neither in a named folder nor beside the test program.
  for (const std::u16string& folder : {Wide(empty.Path()), std::u16string()}) {
    EXPECT_EQ(OrvXSdkTiffExifXMPSDK::Initialize(folder.empty() ? nullptr : folder.c_str()), -1);
    std::unique_ptr<OrvZTiffExifXMPSDK> toolkit = Make();
    ASSERT_NE(toolkit, nullptr);  // the factory is installed all the same
    EXPECT_FALSE(toolkit->IsAvailable());
    EXPECT_EQ(HandleOf(*toolkit), 0u);
    EXPECT_EQ(toolkit->GetCodePage(), 65001);
    for (const auto& [name, call] : AllOperations()) {
      SCOPED_TRACE(name);
      EXPECT_EQ(call(*toolkit), -1);
    }
  }
}

TEST_F(OrvXSdkTiffExifXMPSDKTest, EveryOperationForwardsToItsEntryPoint) {
  LibraryProbe probe;
  ASSERT_TRUE(probe.Loaded());
  probe.Take();
  ASSERT_EQ(OrvXSdkTiffExifXMPSDK::Initialize(Wide(kLibraryDir).c_str()), 0);
  std::unique_ptr<OrvZTiffExifXMPSDK> toolkit = Make();
  ASSERT_NE(toolkit, nullptr);
  EXPECT_TRUE(toolkit->IsAvailable());
  const uint64_t h = HandleOf(*toolkit);
  EXPECT_NE(h, 0u);
  EXPECT_EQ(probe.Take(), "Initialize\nCreateHandle -> " + std::to_string(h) + "\n");
  const std::string H = std::to_string(h) + " ";

  OrvZString out("untouched");
  uint32_t options = 0;
  char packet[64] = {};
  uint32_t length = sizeof packet;
  struct Step {
    const char* what;
    std::function<int16_t()> call;
    int16_t status;
    std::string log;
    std::string out;  // the out text afterwards
  };
  const std::vector<Step> steps = {
      {"set", [&] { return toolkit->SetProperty(kNs, kName, OrvZString("Value 1"), 7); }, 0,
       "SetProperty " + H + "http://ns.example/x/ Name [Value 1] 7", "untouched"},
      {"get", [&] { return toolkit->GetProperty(kNs, kName, out, &options); }, 0,
       "GetProperty " + H + "http://ns.example/x/ Name room=1024 options=set", "Value 1"},
      {"delete", [&] { return toolkit->DeleteProperty(kNs, kName); }, 0,
       "DeleteProperty " + H + "http://ns.example/x/ Name", "Value 1"},
      {"get missing", [&] { return toolkit->GetProperty(kNs, kName, out, nullptr); }, -1,
       "GetProperty " + H + "http://ns.example/x/ Name room=1024 options=null", "Value 1"},
      {"append", [&] { return toolkit->AppendArrayItem(kNs, OrvZString("Seq"), 512, OrvZString("a"), 3); }, 0,
       "AppendArrayItem " + H + "http://ns.example/x/ Seq 512 [a] 3", "Value 1"},
      {"separate", [&] { return toolkit->SeparateArrayItems(kNs, OrvZString("Seq"), 2, OrvZString("a,b,c")); }, 0,
       "SeparateArrayItems " + H + "http://ns.example/x/ Seq 2 [a,b,c]", "Value 1"},
      {"set item", [&] { return toolkit->SetArrayItem(kNs, OrvZString("Seq"), 2, OrvZString("B"), 4); }, 0,
       "SetArrayItem " + H + "http://ns.example/x/ Seq 2 [B] 4", "Value 1"},
      {"get item", [&] { return toolkit->GetArrayItem(kNs, OrvZString("Seq"), 2, out, nullptr); }, 0,
       "GetArrayItem " + H + "http://ns.example/x/ Seq 2 room=1024 options=null", "B"},
      {"delete item", [&] { return toolkit->DeleteArrayItem(kNs, OrvZString("Seq"), 1); }, 0,
       "DeleteArrayItem " + H + "http://ns.example/x/ Seq 1", "B"},
      {"catenate",
       [&] { return toolkit->CatenateArrayItems(kNs, OrvZString("Seq"), OrvZString("; "), OrvZString("'"), 5, out); },
       0, "CatenateArrayItems " + H + "http://ns.example/x/ Seq [; ] ['] 5 room=1024", "B; c"},
      {"set field",
       [&] {
         return toolkit->SetStructField(kNs, OrvZString("S"), OrvZString("f:"), OrvZString("F"), OrvZString("fv"), 9);
       },
       0, "SetStructField " + H + "http://ns.example/x/ S f: F [fv] 9", "B; c"},
      {"get field",
       [&] { return toolkit->GetStructField(kNs, OrvZString("S"), OrvZString("f:"), OrvZString("F"), out, nullptr); },
       0, "GetStructField " + H + "http://ns.example/x/ S f: F room=1024", "fv"},
      {"delete field",
       [&] { return toolkit->DeleteStructField(kNs, OrvZString("S"), OrvZString("f:"), OrvZString("F")); }, 0,
       "DeleteStructField " + H + "http://ns.example/x/ S f: F", "fv"},
      {"parse", [&] { return toolkit->ParseFromBuffer("<packet/>", 9, 0); }, 0,
       "ParseFromBuffer " + H + "length=9 options=0", "fv"},
      {"serialize",
       [&] { return toolkit->SerializeToBuffer(packet, &length, 6, 1, OrvZString("\n"), OrvZString("  "), 2); }, 0,
       "SerializeToBuffer " + H + "room=64 options=6 padding=1 [\n] [  ] 2", "fv"},
      {"register", [&] { return toolkit->RegisterNamespace(kNs, OrvZString("ex"), out); }, 0,
       "RegisterNamespace " + H + "http://ns.example/x/ ex room=1024", "ex"},
      {"uri", [&] { return toolkit->GetNamespaceURI(OrvZString("ex"), out); }, 0,
       "GetNamespaceURI " + H + "ex room=1024", "http://ns.example/x/"},
      {"prefix", [&] { return toolkit->GetNamespacePrefix(kNs, out); }, 0,
       "GetNamespacePrefix " + H + "http://ns.example/x/ room=1024", "ex"},
      {"unknown prefix", [&] { return toolkit->GetNamespaceURI(OrvZString("zz"), out); }, -1,
       "GetNamespaceURI " + H + "zz room=1024", "ex"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    EXPECT_EQ(step.call(), step.status);
    EXPECT_EQ(probe.Take(), step.log + "\n");
    EXPECT_STREQ(out.GetString(), step.out.c_str());
  }
  EXPECT_EQ(options, 0x10u);  // the options word came back through the caller's pointer
  EXPECT_EQ(std::string(packet, length), "<packet/>");

  toolkit.reset();
  EXPECT_EQ(probe.Take(), "CloseHandle " + std::to_string(h) + "\n");
}

TEST_F(OrvXSdkTiffExifXMPSDKTest, TextsReadBackMustLeaveRoomForTheTerminator) {
  LibraryProbe probe;
  ASSERT_EQ(OrvXSdkTiffExifXMPSDK::Initialize(Wide(kLibraryDir).c_str()), 0);
  std::unique_ptr<OrvZTiffExifXMPSDK> toolkit = Make();
  ASSERT_NE(toolkit, nullptr);

  const std::string longest(1023, 'a');
  ASSERT_EQ(toolkit->SetProperty(kNs, kName, OrvZString(longest.c_str()), 0), 0);
  OrvZString out("before");
  EXPECT_EQ(toolkit->GetProperty(kNs, kName, out, nullptr), 0);
  EXPECT_EQ(std::string(out.GetString()), longest);

  const std::string tooLong(1024, 'b');
  ASSERT_EQ(toolkit->SetProperty(kNs, kName, OrvZString(tooLong.c_str()), 0), 0);
  EXPECT_EQ(toolkit->GetProperty(kNs, kName, out, nullptr), -1);
  EXPECT_EQ(std::string(out.GetString()), longest);  // unchanged

  // The same bound for a catenated list, which answers only through its length.
  ASSERT_EQ(toolkit->SeparateArrayItems(kNs, OrvZString("Seq"), 0,
                                        OrvZString((std::string(600, 'c') + "," + std::string(423, 'd')).c_str())),
            0);
  EXPECT_EQ(toolkit->CatenateArrayItems(kNs, OrvZString("Seq"), OrvZString(""), OrvZString(""), 0, out), 0);
  EXPECT_EQ(out.GetLength(), 1023);
  EXPECT_EQ(toolkit->CatenateArrayItems(kNs, OrvZString("Seq"), OrvZString("-"), OrvZString(""), 0, out), -1);
  EXPECT_EQ(out.GetLength(), 1023);
}

TEST_F(OrvXSdkTiffExifXMPSDKTest, AfterTerminateEveryOperationFails) {
  LibraryProbe probe;
  ASSERT_TRUE(probe.Loaded());
  ASSERT_EQ(OrvXSdkTiffExifXMPSDK::Initialize(Wide(kLibraryDir).c_str()), 0);
  std::unique_ptr<OrvZTiffExifXMPSDK> before = Make();
  ASSERT_NE(before, nullptr);
  probe.Take();

  EXPECT_EQ(OrvXSdkTiffExifXMPSDK::Terminate(), -1);
  EXPECT_EQ(probe.Take(), "Terminate module=set\n");
  std::unique_ptr<OrvZTiffExifXMPSDK> after = Make();
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(HandleOf(*after), 0u);
  for (OrvZTiffExifXMPSDK* toolkit : {before.get(), after.get()}) {
    EXPECT_FALSE(toolkit->IsAvailable());
    for (const auto& [name, call] : AllOperations()) {
      SCOPED_TRACE(name);
      EXPECT_EQ(call(*toolkit), -1);
    }
  }
  // Nothing reached the library, not even the handle's close.
  before.reset();
  EXPECT_EQ(probe.Take(), "");
}

TEST_F(OrvXSdkTiffExifXMPSDKTest, SystemCodePageValuesTravelAsUtf8) {
  struct AnsiPage {
    AnsiPage() { ok = platform::SetAnsiCodePage(1252); }
    ~AnsiPage() { platform::SetAnsiCodePage(65001); }
    bool ok;
  } ansi;
  ASSERT_TRUE(ansi.ok);
  LibraryProbe probe;
  ASSERT_EQ(OrvXSdkTiffExifXMPSDK::Initialize(Wide(kLibraryDir).c_str()), 0);
  std::unique_ptr<OrvZTiffExifXMPSDK> toolkit = Make();
  ASSERT_NE(toolkit, nullptr);
  toolkit->SetCodePage(-1);
  EXPECT_EQ(toolkit->GetCodePage(), -1);
  const std::string H = std::to_string(HandleOf(*toolkit)) + " ";
  probe.Take();

  // "café" in the system page (1252 here) reaches the library as UTF-8 ...
  const OrvZString value("caf\xe9", OrvZString::WHOLE_TEXT, -1);
  ASSERT_EQ(toolkit->SetProperty(kNs, kName, value, 0), 0);
  EXPECT_EQ(probe.Take(), "SetProperty " + H + "http://ns.example/x/ Name [caf\xc3\xa9] 0\n");
  // ... and comes back in the system page.
  OrvZString out("x", OrvZString::WHOLE_TEXT, 65001);
  ASSERT_EQ(toolkit->GetProperty(kNs, kName, out, nullptr), 0);
  EXPECT_STREQ(out.GetString(), "caf\xe9");
  EXPECT_EQ(out.GetCodePage(), -1);

  // In UTF-8 the bytes pass as they are.
  toolkit->SetCodePage(65001);
  ASSERT_EQ(toolkit->GetProperty(kNs, kName, out, nullptr), 0);
  EXPECT_STREQ(out.GetString(), "caf\xc3\xa9");

  // Any other page: an empty value goes in, and a text read leaves the out string as it was.
  toolkit->SetCodePage(932);
  probe.Take();
  ASSERT_EQ(toolkit->SetProperty(kNs, OrvZString("Other"), value, 0), 0);
  EXPECT_EQ(probe.Take(), "SetProperty " + H + "http://ns.example/x/ Other [] 0\n");
  OrvZString kept("kept");
  EXPECT_EQ(toolkit->GetProperty(kNs, kName, kept, nullptr), 0);
  EXPECT_STREQ(kept.GetString(), "kept");
}

TEST_F(OrvXSdkTiffExifXMPSDKTest, ALibraryThatDoesNotStartIsNotAvailable) {
  LibraryProbe probe;
  ASSERT_TRUE(probe.Loaded());
  probe.SetInitializeResult(false);
  EXPECT_EQ(OrvXSdkTiffExifXMPSDK::Initialize(Wide(kLibraryDir).c_str()), -1);
  std::unique_ptr<OrvZTiffExifXMPSDK> toolkit = Make();
  ASSERT_NE(toolkit, nullptr);
  EXPECT_FALSE(toolkit->IsAvailable());
  // The entry points were found, so the object still has a handle of the library.
  EXPECT_NE(HandleOf(*toolkit), 0u);
}

TEST_F(OrvXSdkTiffExifXMPSDKTest, ASecondInitializeReleasesTheLibraryLoadedBefore) {
  LibraryProbe probe;
  ASSERT_TRUE(probe.Loaded());
  ASSERT_EQ(OrvXSdkTiffExifXMPSDK::Initialize(Wide(kLibraryDir).c_str()), 0);
  probe.Take();
  ASSERT_EQ(OrvXSdkTiffExifXMPSDK::Initialize(Wide(kLibraryDir + "/").c_str()), 0);
  EXPECT_EQ(probe.Take(), "Terminate module=set\nInitialize\n");
  std::unique_ptr<OrvZTiffExifXMPSDK> toolkit = Make();
  ASSERT_NE(toolkit, nullptr);
  EXPECT_TRUE(toolkit->IsAvailable());
}

TEST_F(OrvXSdkTiffExifXMPSDKTest, ASerialisedLengthBeyondTheRoomIsRefused) {
  LibraryProbe probe;
  ASSERT_EQ(OrvXSdkTiffExifXMPSDK::Initialize(Wide(kLibraryDir).c_str()), 0);
  std::unique_ptr<OrvZTiffExifXMPSDK> toolkit = Make();
  ASSERT_NE(toolkit, nullptr);
  ASSERT_EQ(toolkit->ParseFromBuffer("<p/>", 4, 0), 0);

  std::vector<char> buffer(65537);
  uint32_t length = static_cast<uint32_t>(buffer.size());
  ASSERT_EQ(toolkit->SerializeToBuffer(buffer.data(), &length, 0, 1, OrvZString(""), OrvZString(""), 0), 0);
  EXPECT_EQ(length, 4u);

  probe.SetSerializeOverrun(1);
  length = static_cast<uint32_t>(buffer.size());
  EXPECT_EQ(toolkit->SerializeToBuffer(buffer.data(), &length, 0, 1, OrvZString(""), OrvZString(""), 0), -1);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(toolkit->SerializeToBuffer(buffer.data(), nullptr, 0, 1, OrvZString(""), OrvZString(""), 0), -1);
}

}  // namespace
