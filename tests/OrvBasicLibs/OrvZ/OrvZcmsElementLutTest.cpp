#include "OrvBasicLibs/OrvZ/OrvZcmsCreateElement.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementFixed16Array.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementLut16.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementLut8.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementUI16Array.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementUI32Array.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementUI8Array.h"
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
using Lut = OrvZcmsProfile::OrvZcmsElementLut;

Bytes Tag(const char* type, size_t size) {
  Bytes b(size, 0);
  std::memcpy(b.data(), type, 4);
  return b;
}

void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(v >> (24 - 8 * k));
}

void Put16(Bytes& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v >> 8);
  b[at + 1] = static_cast<uint8_t>(v);
}

std::unique_ptr<Element> Create(const Bytes& bytes) {
  auto* block = static_cast<uint8_t*>(platform::HeapAllocate(bytes.size()));
  std::memcpy(block, bytes.data(), bytes.size());
  Element* element = OrvZcmsCreateElement(block, static_cast<uint32_t>(bytes.size()));
  if (element == nullptr) platform::HeapFree(block);
  return std::unique_ptr<Element>(element);
}

std::string DumpOf(Element* element) {
  OrvZString text;
  element->Dump(&text);
  return text.GetString();
}

std::string TablesOf(Element* element) {
  OrvZString text;
  element->DumpTables(&text);
  return text.GetString();
}

// A 16-bit table of i inputs, o outputs, g grid points, n input and m output entries; every value
// is its position among the table values, the matrix the identity.
Bytes Lut16(uint32_t i, uint32_t o, uint32_t g, uint32_t n, uint32_t m) {
  uint64_t clut = o;
  for (uint32_t k = 0; k < i; ++k) clut *= g;
  const uint64_t values = uint64_t{i} * n + clut + uint64_t{o} * m;
  Bytes b = Tag("mft2", 52 + 2 * values);
  b[8] = static_cast<uint8_t>(i);
  b[9] = static_cast<uint8_t>(o);
  b[10] = static_cast<uint8_t>(g);
  for (int d = 0; d < 3; ++d) Put32(b, 12 + 4 * (3 * d + d), 0x10000);
  Put16(b, 48, n);
  Put16(b, 50, m);
  for (uint64_t v = 0; v < values; ++v) Put16(b, 52 + 2 * v, static_cast<uint32_t>(v));
  return b;
}

}  // namespace

TEST(OrvZcmsElementLutTest, Lut16InfoTextShowsCountsAndMatrix) {
  std::unique_ptr<Element> element = Create(Lut16(3, 3, 17, 256, 256));
  ASSERT_NE(element, nullptr);
  const std::string size = std::to_string(element->GetSize());
  EXPECT_EQ(DumpOf(element.get()), "[mft2] total:" + size +
                                       " bytes\r\nchannels:i=3 o=3\r\nentries :i=256 o=256 c=17\r\n--- matrix "
                                       "---\r\n1.000000 0.000000 0.000000\r\n0.000000 1.000000 0.000000\r\n0.000000 "
                                       "0.000000 1.000000\r\n");
  auto* lut = static_cast<Lut*>(element.get());
  EXPECT_EQ(lut->GetMatrix(1, 1), 1.0);
  EXPECT_EQ(lut->GetMatrix(0, 1), 0.0);
  EXPECT_EQ(lut->GetMatrix(3, 0), 0.0);
  EXPECT_EQ(lut->GetInputValue(1, 5), 256u + 5u);
  EXPECT_EQ(lut->GetInputValue(3, 0), 0u);
  EXPECT_EQ(lut->GetClutValue(0, 0, 1, 2), 768u + 3u + 2u);
  EXPECT_EQ(lut->GetOutputValue(0, 0), (768u + 3u * 17u * 17u * 17u) & 0xFFFFu);
}

TEST(OrvZcmsElementLutTest, TableDumpWalksInputClutAndOutput) {
  std::unique_ptr<Element> element = Create(Lut16(3, 3, 2, 2, 2));
  ASSERT_NE(element, nullptr);
  // Inputs 0..5 (channel-major), CLUT 6..29, outputs 30..35.
  std::string expected = "--- Input Table ---\r\n    0 :     0     2     4\r\n    1 :     1     3     5";
  expected += "\r\n--- CLUT:Color LookUp Table ---";
  int value = 6;
  for (int j = 0; j < 2; ++j) {
    for (int k = 0; k < 2; ++k) {
      char head[32];
      std::snprintf(head, sizeof(head), "\r\n[%5d,%5d]", j, k);
      expected += head;
      for (int l = 0; l < 2; ++l) {
        char row[16];
        std::snprintf(row, sizeof(row), "\r\n%5d :", l);
        expected += row;
        for (int o = 0; o < 3; ++o, ++value) {
          char cell[24];
          std::snprintf(cell, sizeof(cell), " %5d[%04X]", value, value);
          expected += cell;
        }
      }
    }
  }
  expected += "\r\n--- Output Table ---\r\n    0 :    30    32    34\r\n    1 :    31    33    35";
  EXPECT_EQ(TablesOf(element.get()), expected);
}

TEST(OrvZcmsElementLutTest, TablesThatDoNotFitTheTagAreRefused) {
  Bytes bytes = Lut16(3, 3, 2, 2, 2);
  bytes.pop_back();
  EXPECT_EQ(Create(bytes), nullptr);
  Bytes huge = Lut16(3, 3, 2, 2, 2);
  huge[8] = 255;  // 255 inputs of a 255-point grid
  huge[10] = 255;
  EXPECT_EQ(Create(huge), nullptr);
  Put16(huge, 48, 0xFFFF);
  EXPECT_EQ(Create(huge), nullptr);
  EXPECT_EQ(Create(Tag("mft2", 53)), nullptr);  // too short to be taken
}

TEST(OrvZcmsElementLutTest, Lut8ReadsBytesAndScalesTheClut) {
  EXPECT_EQ(Create(Tag("mft1", 50)), nullptr);
  // 1 input, 1 output, 2 grid points: 256 input values, 2 CLUT values, 256 output values.
  Bytes bytes = Tag("mft1", 48 + 256 + 2 + 256);
  bytes[8] = 1;
  bytes[9] = 1;
  bytes[10] = 2;
  bytes[48] = 0xFF;
  bytes[48 + 256] = 0xFF;
  bytes[48 + 256 + 2 + 255] = 7;
  std::unique_ptr<Element> element = Create(bytes);
  ASSERT_NE(element, nullptr);
  auto* lut = static_cast<Lut*>(element.get());
  EXPECT_EQ(lut->GetInputEntries(), 256u);
  EXPECT_EQ(lut->GetInputValue(0, 0), 255u);
  EXPECT_EQ(lut->GetClutValue(0, 0, 0, 0), 65280u);
  EXPECT_EQ(lut->GetOutputValue(0, 255), 7u);
  EXPECT_EQ(lut->GetClutValue(0, 0, 200, 0), 0u);  // the three-input address runs past the tables
  // A 51-byte tag is taken, but declares more tables than it holds.
  Bytes small = Tag("mft1", 51);
  small[8] = 1;
  EXPECT_EQ(Create(small), nullptr);
}

TEST(OrvZcmsElementLutTest, FixedArraysReadAndDumpTheirValues) {
  Bytes bytes = Tag("uf32", 16);
  Put32(bytes, 8, 0x00018000);
  Put32(bytes, 12, 0x00008000);
  std::unique_ptr<Element> element = Create(bytes);
  ASSERT_NE(element, nullptr);
  auto* array = static_cast<OrvZcmsProfile::OrvZcmsElementFixed16Array*>(element.get());
  EXPECT_EQ(array->GetValue(0), 1.5);
  EXPECT_EQ(array->GetValue(2), 0.0);
  Bytes signedBytes = Tag("sf32", 16);
  Put32(signedBytes, 8, 0x00010000);
  Put32(signedBytes, 12, 0xFFFF8000);
  element = Create(signedBytes);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(DumpOf(element.get()), "[sf32] total:16 bytes\r\ncount:2\r\n  0:1.000000\r\n  1:-0.500000");
}

TEST(OrvZcmsElementLutTest, IntegerArraysDumpInRows) {
  Bytes ui32 = Tag("ui32", 28);
  for (uint32_t v = 0; v < 5; ++v) Put32(ui32, 8 + 4 * v, v + 1);
  std::unique_ptr<Element> element = Create(ui32);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(
      DumpOf(element.get()),
      "[ui32] total:28 bytes\r\n5 elems\r\n  0:00000001   1:00000002   2:00000003   3:00000004 \r\n  4:00000005 ");

  Bytes ui16 = Tag("ui16", 10);
  ui16[8] = 0x12;
  ui16[9] = 0x34;
  element = Create(ui16);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(DumpOf(element.get()), "[ui16] total:10 bytes\r\n1 elems\r\n  0:1234 ");

  Bytes ui8 = Tag("ui08", 25);
  for (size_t k = 8; k < 25; ++k) ui8[k] = static_cast<uint8_t>(k - 8);
  element = Create(ui8);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(DumpOf(element.get()),
            "[ui08] total:25 bytes\r\n17 elems\r\n00000000 : 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E "
            "0F\r\n00000010 : 10");

  element = Create(Tag("ui32", 11));
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(static_cast<OrvZcmsProfile::OrvZcmsElementUI32Array*>(element.get())->GetCount(), 0u);
  EXPECT_EQ(element->GetSize(), 0u);
  element = Create(Tag("ui16", 8));
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->GetSize(), 8u);
  EXPECT_EQ(static_cast<OrvZcmsProfile::OrvZcmsElementUI16Array*>(element.get())->GetCount(), 0u);
}
