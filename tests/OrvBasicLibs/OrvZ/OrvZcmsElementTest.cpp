#include "OrvBasicLibs/OrvZ/OrvZByteOrder.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsCreateElement.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsDescBody.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementCrdInfo.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementCurve.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementMeasurement.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementMultiUnicode.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementProfileSequenceDesc.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementSignature.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementText.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementTxtDesc.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementView.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementXYZ.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsNumbers.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsTagEntry.h"
#include "platform/Memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Element = OrvZcmsProfile::OrvZcmsElement;

// A heap copy of the bytes, as the profile reader hands them to the factory.
uint8_t* Block(const Bytes& bytes) {
  auto* block = static_cast<uint8_t*>(platform::HeapAllocate(bytes.size()));
  std::memcpy(block, bytes.data(), bytes.size());
  return block;
}

Bytes Tag(const char* type, size_t size) {
  Bytes b(size, 0);
  std::memcpy(b.data(), type, 4);
  return b;
}

void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(v >> (24 - 8 * k));
}

std::string DumpOf(Element* element) {
  OrvZString text;
  element->Dump(&text);
  return text.GetString();
}

// The element the factory makes of the bytes; null (and the block freed here) when it refuses.
std::unique_ptr<Element> Create(const Bytes& bytes) {
  uint8_t* block = Block(bytes);
  Element* element = OrvZcmsCreateElement(block, static_cast<uint32_t>(bytes.size()));
  if (element == nullptr) platform::HeapFree(block);
  return std::unique_ptr<Element>(element);
}

Bytes Fixed(double x) {
  Bytes b(4);
  OrvZcmsDoubleToS15Fixed16(x, b.data());
  return b;
}

Bytes U8Fixed(double x) {
  Bytes b(2);
  OrvZcmsDoubleToU8Fixed8(x, b.data());
  return b;
}

}  // namespace

TEST(OrvZcmsNumbersTest, FixedPointConversions) {
  EXPECT_EQ(Fixed(-0.5), (Bytes{0xFF, 0xFF, 0x80, 0x00}));
  EXPECT_EQ(Fixed(40000.0), (Bytes{0x7F, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(Fixed(-40000.0), (Bytes{0x80, 0x00, 0x00, 0x00}));
  EXPECT_EQ(Fixed(1.0), (Bytes{0x00, 0x01, 0x00, 0x00}));
  const uint8_t minusHalf[4] = {0xFF, 0xFF, 0x80, 0x00};
  EXPECT_DOUBLE_EQ(OrvZcmsS15Fixed16ToDouble(minusHalf), -0.5);
  const uint8_t oneAndHalf[4] = {0x00, 0x01, 0x80, 0x00};
  EXPECT_DOUBLE_EQ(OrvZcmsU16Fixed16ToDouble(oneAndHalf), 1.5);
  const uint8_t gamma[2] = {0x01, 0xCD};
  EXPECT_NEAR(OrvZcmsU8Fixed8ToDouble(gamma), 1.80078, 1e-5);
  EXPECT_EQ(U8Fixed(1.5), (Bytes{0x01, 0x80}));
  EXPECT_EQ(U8Fixed(2.2), (Bytes{0x02, 0x33}));
  EXPECT_EQ(U8Fixed(256.0), (Bytes{0xFF, 0xFF}));
  EXPECT_EQ(U8Fixed(-0.1), (Bytes{0x00, 0x00}));
}

TEST(OrvZcmsElementTest, XYZTagsDumpTheirValues) {
  Bytes bytes = Tag("XYZ ", 20);
  Put32(bytes, 8, 0xF6D6);
  Put32(bytes, 12, 0x10000);
  Put32(bytes, 16, 0xD32D);
  std::unique_ptr<Element> element = Create(bytes);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(DumpOf(element.get()), "[XYZ ] total:20 bytes\r\nX=0.964203\r\nY=1.000000\r\nZ=0.824905");

  Bytes odd = bytes;
  odd[0] = 0x07, odd[1] = 0xC3, odd[2] = 0xB1, odd[3] = 0x0C;
  element = Create(odd);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->GetTypeSignature(), OrvZcmsSig("XYZ "));

  // A tag of the wrong size: an element without data; the factory frees the refused block.
  element = Create(Tag("XYZ ", 32));
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->GetSize(), 0u);
  EXPECT_EQ(static_cast<OrvZcmsProfile::OrvZcmsElementXYZ*>(element.get())->GetX(), 0.0);
  EXPECT_TRUE(element->CopyTo(nullptr, 0));  // nothing to copy is a successful copy
}

TEST(OrvZcmsElementTest, TextTagsNeedTheirTerminatorAndArePadded) {
  Bytes bytes = Tag("text", 12);
  std::memcpy(bytes.data() + 8, "abcd", 4);
  uint8_t* block = Block(bytes);
  EXPECT_EQ(OrvZcmsCreateElement(block, 12), nullptr);
  EXPECT_EQ(block[8], 'a');  // still the caller's
  platform::HeapFree(block);

  OrvZcmsProfile::OrvZcmsElementText text;
  text.SetText("abc");
  EXPECT_EQ(text.GetSize(), 12u);
  text.SetText("abcd");
  ASSERT_EQ(text.GetSize(), 16u);
  EXPECT_EQ(Bytes(text.GetData() + 12, text.GetData() + 16), Bytes(4, 0));
  EXPECT_STREQ(text.GetText(), "abcd");
  EXPECT_EQ(DumpOf(&text), "[text] total:16 bytes\r\nabcd");
}

TEST(OrvZcmsElementTest, CurvesDumpTheirGammaOrRowsOfEntries) {
  Bytes bytes = Tag("curv", 14);
  Put32(bytes, 8, 1);
  bytes[12] = 0x01;
  bytes[13] = 0xCD;
  std::unique_ptr<Element> element = Create(bytes);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(DumpOf(element.get()), "[curv] total:14 bytes\r\ntotal:1\r\nGamma=1.80078\r\n");

  OrvZcmsProfile::OrvZcmsElementCurve curve;
  curve.SetCount(7);
  for (uint32_t i = 0; i < 7; ++i) curve.SetEntry(i, static_cast<uint16_t>(i * 100));
  curve.SetEntry(7, 1);  // past the count: ignored
  EXPECT_EQ(DumpOf(&curve),
            "[curv] total:26 bytes\r\ntotal:7\r\n[    0]:     0   100   200   300   400\r\n[    5]:   500   600");
  curve.SetGamma(2.2);
  EXPECT_EQ(curve.GetSize(), 14u);
  EXPECT_EQ(curve.GetData()[12], 0x02);
  EXPECT_EQ(curve.GetData()[13], 0x33);

  Bytes wrong = Tag("curv", 16);
  Put32(wrong, 8, 1);
  element = Create(wrong);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->GetSize(), 0u);
  EXPECT_EQ(static_cast<OrvZcmsProfile::OrvZcmsElementCurve*>(element.get())->GetCount(), 0u);
}

TEST(OrvZcmsElementTest, MultiLocalisedRecordsMustLieBehindTheTable) {
  Bytes bytes = Tag("mluc", 32);
  Put32(bytes, 8, 1);
  bytes[16] = 'e', bytes[17] = 'n', bytes[18] = 'U', bytes[19] = 'S';
  Put32(bytes, 20, 4);
  Put32(bytes, 24, 28);
  bytes[28] = 0, bytes[29] = 'H', bytes[30] = 0, bytes[31] = 'i';
  std::unique_ptr<Element> element = Create(bytes);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(DumpOf(element.get()), "[mluc] total:32 bytes\r\ntotal 1 Language\r\n1: en / US (4 bytes)\r\nHi\r\n");
  Put32(bytes, 24, 20);  // points into the record table
  EXPECT_EQ(Create(bytes), nullptr);
  Put32(bytes, 24, 30);
  Put32(bytes, 20, 0xFFFFFFFEu);  // offset + length wraps
  EXPECT_EQ(Create(bytes), nullptr);
}

TEST(OrvZcmsElementTest, SimpleKindsDumpTheirFields) {
  OrvZcmsProfile::OrvZcmsElementSignature signature;
  signature.SetSignature(OrvZcmsSig("CRT "));
  EXPECT_EQ(DumpOf(&signature), "[sig ] total:12 bytes\r\nSignature=[CRT ]");

  OrvZcmsProfile::OrvZcmsElementView view;
  uint8_t xyz[12];
  view.SetIlluminant(OrvZcmsMakeXYZNumber(xyz, 0x10000, 0x20000, 0x8000));
  view.SetSurround(OrvZcmsMakeXYZNumber(xyz, 0, 0x10000, 0));
  view.SetIlluminantType(1);
  EXPECT_EQ(DumpOf(&view),
            "[view] total:36 bytes\r\nIluminant : X=1.000000 Y=2.000000 Z=0.500000\r\nSurround :  X=0.000000 "
            "Y=1.000000 Z=0.000000\r\nStdIluminant =1");

  OrvZcmsProfile::OrvZcmsElementMeasurement measurement;
  measurement.SetObserver(1);
  measurement.SetFlare(0x028F);
  measurement.SetIlluminantType(2);
  EXPECT_EQ(DumpOf(&measurement),
            "[meas] total:36 bytes\r\nStdObserver=1\r\nBacking :  X=0.000000 Y=0.000000 Z=0.000000\r\nGeometry=0\r\n"
            "Flare=655\r\nIlluminant=2");

  // Kinds without a text of their own keep the header line, and dtim of another size holds 20
  // zero bytes without a type.
  std::unique_ptr<Element> date = Create(Tag("dtim", 24));
  ASSERT_NE(date, nullptr);
  EXPECT_EQ(date->GetSize(), 20u);
  EXPECT_EQ(date->GetTypeSignature(), 0u);
  std::unique_ptr<Element> ucr = Create(Tag("bfd ", 20));
  ASSERT_NE(ucr, nullptr);
  OrvZString text("keep");
  EXPECT_FALSE(ucr->Dump(&text));
  EXPECT_STREQ(text.GetString(), "[bfd ] total:20 bytes\r\nkeep");
  EXPECT_FALSE(ucr->DumpTables(&text));
  EXPECT_STREQ(text.GetString(), "");
}

TEST(OrvZcmsElementTest, TextDescriptionsAreBoundedByTheTag) {
  OrvZcmsProfile::OrvZcmsElementTxtDesc description;
  ASSERT_TRUE(description.GetBody().SetAscii("sRGB"));
  ASSERT_TRUE(description.GetBody().SetMacDescription("sRGB"));
  EXPECT_EQ(description.GetSize(), 95u);
  Bytes copy(95);
  ASSERT_TRUE(description.CopyTo(copy.data(), 95));
  EXPECT_FALSE(description.CopyTo(copy.data(), 94));
  EXPECT_EQ(Bytes(copy.begin(), copy.begin() + 4), (Bytes{'d', 'e', 's', 'c'}));
  std::unique_ptr<Element> back = Create(copy);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(DumpOf(back.get()),
            "[desc] total:95 bytes\r\n87 bytes\r\nsRGB\r\nUnicode LangCode=00000000 length=0\r\nScript code=00000000 "
            "length=5\r\n");
  // An ASCII count that reaches past the tag makes it invalid, not a read beyond it.
  Put32(copy, 8, 1000);
  EXPECT_EQ(Create(copy), nullptr);
  Put32(copy, 8, 5);
  copy.resize(60);
  EXPECT_EQ(Create(copy), nullptr);
}

TEST(OrvZcmsElementTest, DescriptionBodyEdits) {
  OrvZcmsDescBody body;
  const std::string hundred(100, 'm');
  ASSERT_TRUE(body.SetMacDescription(hundred.c_str()));
  EXPECT_EQ(body.GetScriptCount(), 67);
  EXPECT_EQ(std::strlen(body.GetMacDescription()), 66u);

  // A body with a 3-character Unicode text and ScriptCode code 0x1234 keeps both through a resize.
  Bytes raw(4 + 2 + 8 + 6 + 3 + 67, 0);
  Put32(raw, 0, 2);
  raw[4] = 'A';
  Put32(raw, 6, 0x656E0000);
  Put32(raw, 10, 3);
  raw[14] = 0, raw[15] = 'x', raw[16] = 0, raw[17] = 'y', raw[18] = 0, raw[19] = 'z';
  raw[20] = 0x12, raw[21] = 0x34;
  OrvZcmsDescBody attached;
  attached.Attach(raw.data(), static_cast<uint32_t>(raw.size()));
  EXPECT_EQ(attached.GetBodySize(), raw.size());
  ASSERT_TRUE(attached.SetAscii("longer text"));
  EXPECT_TRUE(attached.IsOwned());
  EXPECT_EQ(attached.GetUnicodeCount(), 3u);
  EXPECT_EQ(attached.GetUnicodeLanguage(), 0x656E0000u);
  EXPECT_EQ(attached.GetScriptCode(), 0x1234);
  EXPECT_STREQ(attached.GetAscii(), "longer text");
  const uint8_t* unicode = attached.GetBytes() + 12 + 12;
  EXPECT_EQ(Bytes(unicode, unicode + 6), (Bytes{0, 'x', 0, 'y', 0, 'z'}));
  EXPECT_EQ(raw[4], 'A');  // the viewed bytes are not changed
}

TEST(OrvZcmsElementTest, TagEntriesTellWhetherTheyLieInside) {
  OrvZcmsTagEntry entry;
  entry.Init(OrvZcmsSig("wtpt"));
  entry.SetOffset(990);
  entry.SetSize(20);
  EXPECT_FALSE(entry.IsInside(1000, 200));
  entry.SetOffset(900);
  entry.SetSize(100);
  EXPECT_TRUE(entry.IsInside(1000, 200));
  entry.SetSize(0xFFFFFFFFu);
  EXPECT_FALSE(entry.IsInside(1000, 200));
}

TEST(OrvZcmsElementTest, CrdInfoKeepsOnlyNamesInsideTheTag) {
  Bytes bytes = Tag("crdi", 40);
  Put32(bytes, 8, 4);  // product name of 4 bytes at 12
  Put32(bytes, 16, 2);
  Put32(bytes, 22, 100);  // runs past the tag
  std::unique_ptr<Element> element = Create(bytes);
  ASSERT_NE(element, nullptr);
  auto* crd = static_cast<OrvZcmsProfile::OrvZcmsElementCrdInfo*>(element.get());
  EXPECT_EQ(crd->GetPosition(0), crd->GetData() + 12);
  EXPECT_EQ(crd->GetPosition(1), crd->GetData() + 16);
  EXPECT_EQ(crd->GetPosition(2), nullptr);
  EXPECT_EQ(crd->GetPosition(4), nullptr);
}

TEST(OrvZcmsElementTest, ProfileSequencesAreReadOnlyInsideTheTag) {
  // One complete entry: 20 bytes of signatures and two empty descriptions of 90 bytes each.
  Bytes entry(20, 0);
  Put32(entry, 0, OrvZcmsSig("ORV "));
  for (int k = 0; k < 2; ++k) {
    Bytes description = Tag("desc", 90);
    entry.insert(entry.end(), description.begin(), description.end());
  }
  Bytes bytes = Tag("pseq", 12);
  Put32(bytes, 8, 2);
  bytes.insert(bytes.end(), entry.begin(), entry.end());
  bytes.insert(bytes.end(), entry.begin(), entry.begin() + 150);  // the second one is cut short
  std::unique_ptr<Element> element = Create(bytes);
  ASSERT_NE(element, nullptr);
  const OrvZcmsSequenceDescList* list =
      static_cast<OrvZcmsProfile::OrvZcmsElementProfileSequenceDesc*>(element.get())->GetList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetDeclaredCount(), 2u);
  ASSERT_EQ(list->GetCount(), 1);
  EXPECT_FALSE(list->IsComplete());
  EXPECT_EQ(list->GetAt(0)->GetEntrySize(), 200u);
  EXPECT_EQ(list->GetAt(0)->GetManufacturer(), OrvZcmsSig("ORV "));

  // A huge declared count over a short tag reads nothing and ends at once.
  Bytes hostile = Tag("pseq", 20);
  Put32(hostile, 8, 0xFFFFFFFFu);
  element = Create(hostile);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(static_cast<OrvZcmsProfile::OrvZcmsElementProfileSequenceDesc*>(element.get())->GetList()->GetCount(), 0);
  element = Create(Tag("pseq", 16));
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(static_cast<OrvZcmsProfile::OrvZcmsElementProfileSequenceDesc*>(element.get())->GetList(), nullptr);
}

TEST(OrvZcmsElementTest, TheFactoryRefusesUnknownTypesAndLeavesTheBytes) {
  EXPECT_EQ(Create(Tag("abcd", 20)), nullptr);
  EXPECT_EQ(OrvZcmsCreateElement(nullptr, 20), nullptr);
  uint8_t* block = Block(Tag("XYZ ", 20));
  EXPECT_EQ(OrvZcmsCreateElement(block, 0), nullptr);
  platform::HeapFree(block);
}

TEST(OrvZcmsNumbersTest, ByteOrderRecordReadsAndStoresInItsOrder) {
  const uint8_t bytes[4] = {0x12, 0x34, 0x56, 0x78};
  OrvZByteOrder big{1};
  OrvZByteOrder little{0};
  EXPECT_EQ(big.ReadUInt32(bytes), 0x12345678u);
  EXPECT_EQ(little.ReadUInt32(bytes), 0x78563412u);
  EXPECT_EQ(big.ReadUInt16(bytes), 0x1234);
  EXPECT_EQ(little.ReadUInt16(bytes), 0x3412);
  uint8_t out[4] = {};
  big.WriteUInt32(out, 0xA1B2C3D4u);
  EXPECT_EQ(Bytes(out, out + 4), (Bytes{0xA1, 0xB2, 0xC3, 0xD4}));
  little.WriteUInt16(out, 0x0102);
  EXPECT_EQ(Bytes(out, out + 2), (Bytes{0x02, 0x01}));
  EXPECT_EQ(OrvZcmsReadUInt32(bytes), big.ReadUInt32(bytes));
}
