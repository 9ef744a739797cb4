#include "OrvBasicLibs/OrvZ/OrvZCrc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

namespace {

uint32_t ZlibCrc(const void* data, size_t n) {
  return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), static_cast<const Bytef*>(data), static_cast<uInt>(n)));
}

}  // namespace

TEST(OrvZCrc32Test, EqualsZlibOnRandomBlocks) {
  std::mt19937 random(20240611);
  for (int32_t length : {1, 2, 3, 7, 64, 255, 1000, 65537}) {
    std::vector<unsigned char> data(static_cast<size_t>(length));
    for (unsigned char& byte : data) byte = static_cast<unsigned char>(random());
    EXPECT_EQ(OrvZCrc32(data.data(), length), ZlibCrc(data.data(), data.size())) << length;
  }
}

TEST(OrvZCrc32Test, StringFormEqualsZlibUpToTheTerminator) {
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    std::string text(static_cast<size_t>(random() % 300), 'x');
    for (char& c : text) c = static_cast<char>(1 + random() % 255);  // no NUL inside
    EXPECT_EQ(OrvZCrc32String(text.c_str()), ZlibCrc(text.data(), text.size()));
  }
  EXPECT_EQ(OrvZCrc32String("123456789"), 0xCBF43926u);  // the check value of this CRC
  const char withNul[] = "ab\0cd";
  EXPECT_EQ(OrvZCrc32String(withNul), ZlibCrc("ab", 2));
}

TEST(OrvZCrc32Test, NothingToCheckGivesZero) {
  const char data[] = "abc";
  EXPECT_EQ(OrvZCrc32(data, 0), 0u);
  EXPECT_EQ(OrvZCrc32(data, -3), 0u);
  EXPECT_EQ(OrvZCrc32(nullptr, 5), 0u);
  EXPECT_EQ(OrvZCrc32String(""), 0u);
  EXPECT_EQ(OrvZCrc32String(nullptr), 0u);
}
