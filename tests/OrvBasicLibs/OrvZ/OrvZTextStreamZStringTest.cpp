#include "OrvBasicLibs/OrvZ/OrvZTextStreamZString.h"

#include "OrvBasicLibs/OrvZ/OrvZXmlObject.h"
#include "tests/OrvBasicLibs/OrvZ/OrvZStringTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using orvztest::DefaultCodePageScope;
using orvztest::HexBytes;

namespace {

constexpr int16_t kOk = 0;
constexpr int16_t kFailed = -1;  // 0xFFFF

class OrvZTextStreamZStringTest : public ::testing::Test {
 protected:
  DefaultCodePageScope m_default{65001};
};

// The stream as the XML writer and parser see it.
int32_t Write(OrvZXmlObject::OutputTextStream& out, const OrvZString& text) { return out.Write(text); }
char Peek(OrvZXmlObject::InputTextStream& in) { return in.Peek(); }
int16_t Advance(OrvZXmlObject::InputTextStream& in, int32_t count) { return in.Move(count); }

}  // namespace

TEST_F(OrvZTextStreamZStringTest, StartsEmptyInTheLibraryDefaultCodePage) {
  OrvZTextStreamZString stream;
  EXPECT_STREQ(stream.GetString(), "");
  EXPECT_EQ(stream.GetCodePage(), 65001);
  EXPECT_EQ(Peek(stream), 0);
  EXPECT_EQ(Advance(stream, 0), kOk);
  EXPECT_EQ(Advance(stream, 1), kFailed);
}

TEST_F(OrvZTextStreamZStringTest, PeeksAndAdvancesThroughTheText) {
  OrvZTextStreamZString stream;
  ASSERT_EQ(Write(stream, OrvZString("ab")), 0);
  EXPECT_EQ(Peek(stream), 0x61);
  EXPECT_EQ(Peek(stream), 0x61);  // peeking does not move
  EXPECT_EQ(Advance(stream, 1), kOk);
  EXPECT_EQ(Peek(stream), 0x62);
  EXPECT_EQ(Advance(stream, 1), kOk);  // exactly to the end
  EXPECT_EQ(Peek(stream), 0);
  EXPECT_EQ(Advance(stream, 1), kFailed);
  EXPECT_EQ(Advance(stream, -3), kFailed);
  EXPECT_EQ(stream.m_lPosition, 2);  // refused moves keep the position
  EXPECT_EQ(Advance(stream, -2), kOk);
  EXPECT_EQ(Peek(stream), 0x61);
}

TEST_F(OrvZTextStreamZStringTest, AnAdvanceThatWouldOverflowThePositionIsRefused) {
  OrvZTextStreamZString stream;
  Write(stream, OrvZString("abc"));
  ASSERT_EQ(Advance(stream, 2), kOk);
  EXPECT_EQ(Advance(stream, INT32_MAX), kFailed);
  EXPECT_EQ(Advance(stream, INT32_MIN), kFailed);
  EXPECT_EQ(Peek(stream), 'c');
}

TEST_F(OrvZTextStreamZStringTest, BytesAboveAsciiAreHandedOutUnchanged) {
  OrvZTextStreamZString stream;
  Write(stream, OrvZString("\xE6\x97\xA5"));
  EXPECT_EQ(static_cast<unsigned char>(Peek(stream)), 0xE6);
  Advance(stream, 2);
  EXPECT_EQ(static_cast<unsigned char>(Peek(stream)), 0xA5);
}

TEST_F(OrvZTextStreamZStringTest, WritesAppendInOrderConvertedIntoTheStreamsCodePage) {
  OrvZTextStreamZString stream;
  EXPECT_EQ(Write(stream, OrvZString("<a>")), 0);
  EXPECT_EQ(Write(stream, OrvZString("\x93\xFA", OrvZString::WHOLE_TEXT, 932)), 0);
  EXPECT_EQ(Write(stream, OrvZString("</a>")), 0);
  EXPECT_EQ(HexBytes(stream.GetString()), HexBytes("<a>\xE6\x97\xA5</a>"));
  EXPECT_EQ(stream.GetCodePage(), 65001);
}

TEST_F(OrvZTextStreamZStringTest, ATextThatCannotBeConvertedIsNotAppended) {
  OrvZTextStreamZString stream;
  stream.SetCodePage(1252);
  Write(stream, OrvZString("x"));
  EXPECT_EQ(Write(stream, OrvZString("\xE6\x97\xA5")), 0);
  EXPECT_STREQ(stream.GetString(), "x");
}

TEST_F(OrvZTextStreamZStringTest, TextWrittenAfterReadingStartedIsNotSeen) {
  OrvZTextStreamZString stream;
  Write(stream, OrvZString("a"));
  EXPECT_EQ(Peek(stream), 'a');
  Write(stream, OrvZString("b"));
  EXPECT_STREQ(stream.GetString(), "ab");
  ASSERT_EQ(Advance(stream, 1), kOk);
  EXPECT_EQ(Peek(stream), 0);
  EXPECT_EQ(Advance(stream, 1), kFailed);
}

TEST_F(OrvZTextStreamZStringTest, TheLengthIsMeasuredUpToTheFirstZeroByte) {
  OrvZTextStreamZString stream;
  char* buffer = stream.GetBuffer(4);
  buffer[0] = 'a';
  buffer[1] = '\0';
  buffer[2] = 'b';
  EXPECT_EQ(Advance(stream, 1), kOk);
  EXPECT_EQ(Peek(stream), 0);
  EXPECT_EQ(Advance(stream, 1), kFailed);
}

TEST_F(OrvZTextStreamZStringTest, ReadsALongHeapText) {
  OrvZTextStreamZString stream;
  std::string text;
  for (int i = 0; i < 300; ++i) text += static_cast<char>('a' + i % 26);
  Write(stream, OrvZString(text.c_str()));
  std::string read;
  for (char c = Peek(stream); c != 0; c = Peek(stream)) {
    read += c;
    ASSERT_EQ(Advance(stream, 1), kOk);
  }
  EXPECT_EQ(read, text);
}
