#include "OrvBasicLibs/OrvZ/OrvZGetFullPathNameUTF8.h"

#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "tests/support/DebugOutput.h"
#include "tests/support/FailingAllocator.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

// Relative names are resolved against a scratch current directory; "@" in an expected path
// stands for that directory.
class OrvZGetFullPathNameUTF8Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_directory.Entered());
    m_here = std::filesystem::canonical(m_directory.Path()).string();
  }
  std::string Expand(const std::string& expected) const {
    return !expected.empty() && expected[0] == '@' ? m_here + expected.substr(1) : expected;
  }

  orvtest::DebugFileDirectory m_directory;
  std::string m_here;
};

struct PathCase {
  const char* name;
  const char* input;
  const char* expected;
};

class OrvZGetFullPathNameUTF8ResolveTest : public OrvZGetFullPathNameUTF8Test,
                                           public ::testing::WithParamInterface<PathCase> {};

TEST_P(OrvZGetFullPathNameUTF8ResolveTest, ResolvesTheNameLexically) {
  const PathCase& c = GetParam();
  OrvZString out("untouched");
  const int32_t length = OrvZGetFullPathNameUTF8(OrvZString(c.input), &out);
  const std::string expected = Expand(c.expected);
  EXPECT_STREQ(out.GetString(), expected.c_str());
  EXPECT_EQ(length, static_cast<int32_t>(expected.size()));
  EXPECT_EQ(out.GetCodePage(), OrvZString::CODEPAGE_UTF8);
}

INSTANTIATE_TEST_SUITE_P(
    Names, OrvZGetFullPathNameUTF8ResolveTest,
    ::testing::Values(PathCase{"PlainName", "OrvZDebugLog0.txt", "@/OrvZDebugLog0.txt"},
                      PathCase{"SubFolder", "a/b.txt", "@/a/b.txt"},
                      PathCase{"DotsResolved", "./a/./../b.txt", "@/b.txt"},
                      PathCase{"MissingFilesAreFine", "no/such/file", "@/no/such/file"},
                      PathCase{"Absolute", "/x//y/./z", "/x/y/z"}, PathCase{"ParentOfTheRoot", "/../..", "/"},
                      PathCase{"Root", "/", "/"}, PathCase{"TrailingSeparatorStays", "a/", "@/a/"},
                      PathCase{"BackslashIsAFileNameByte", "a\\b", "@/a\\b"},
                      PathCase{"Utf8Name", "\xC3\xA9t\xC3\xA9.txt", "@/\xC3\xA9t\xC3\xA9.txt"},
                      // The marked own encoding of "é.txt": U+00E9 is the group 9 A E B with nibbles 0 0 E 9.
                      PathCase{"MarkedName", "\x01\x90\xA0\xEE\xB9.txt", "@/\xC3\xA9.txt"}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST_F(OrvZGetFullPathNameUTF8Test, SymbolicLinksAreNotFollowed) {
  std::filesystem::create_directories(m_here + "/target/sub");
  std::filesystem::create_directory_symlink(m_here + "/target/sub", m_here + "/link");
  OrvZString out;
  ASSERT_NE(OrvZGetFullPathNameUTF8(OrvZString("link/../file"), &out), 0);
  EXPECT_EQ(std::string(out.GetString()), m_here + "/file");
}

TEST_F(OrvZGetFullPathNameUTF8Test, LongPathsHaveNoLimit) {
  const std::string name = std::string(300, 'n') + "/" + std::string(300, 'm');
  OrvZString out;
  EXPECT_EQ(OrvZGetFullPathNameUTF8(OrvZString(name.c_str()), &out), static_cast<int32_t>(m_here.size() + 602));
  EXPECT_EQ(std::string(out.GetString()), m_here + "/" + name);
}

struct RefusedCase {
  const char* name;
  const char* input;
};

class OrvZGetFullPathNameUTF8RefuseTest : public OrvZGetFullPathNameUTF8Test,
                                          public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(OrvZGetFullPathNameUTF8RefuseTest, RefusesAndLeavesTheOutputAlone) {
  OrvZString out("untouched", OrvZString::WHOLE_TEXT, 932);
  EXPECT_EQ(OrvZGetFullPathNameUTF8(OrvZString(GetParam().input), &out), 0);
  EXPECT_STREQ(out.GetString(), "untouched");
  EXPECT_EQ(out.GetCodePage(), 932);
}

INSTANTIATE_TEST_SUITE_P(Names, OrvZGetFullPathNameUTF8RefuseTest,
                         ::testing::Values(RefusedCase{"Empty", ""}, RefusedCase{"InvalidUtf8", "bad\xFFname"},
                                           RefusedCase{"EmptyMarkedName", "\x01"},
                                           RefusedCase{"BrokenMarkedGroup", "\x01\x90\x41"},
                                           // A lone surrogate (U+D800) has no UTF-8 form.
                                           RefusedCase{"MarkedLoneSurrogate", "\x01\x9D\xA8\xE0\xB0"}),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(OrvZGetFullPathNameUTF8Test, ARemovedCurrentDirectoryFailsRelativeNamesOnly) {
  const std::string gone = m_here + "/gone";
  std::filesystem::create_directory(gone);
  ASSERT_EQ(chdir(gone.c_str()), 0);
  std::filesystem::remove(gone);
  OrvZString out("untouched");
  EXPECT_EQ(OrvZGetFullPathNameUTF8(OrvZString("file"), &out), 0);
  EXPECT_STREQ(out.GetString(), "untouched");
  EXPECT_NE(OrvZGetFullPathNameUTF8(OrvZString("/abs/file"), &out), 0);
  EXPECT_STREQ(out.GetString(), "/abs/file");
  ASSERT_EQ(chdir(m_here.c_str()), 0);
}

TEST_F(OrvZGetFullPathNameUTF8Test, AShortageOfMemoryIsAFailure) {
  // The path is longer than a string holds in itself, so storing it needs a heap block.
  const OrvZString name(std::string(500, 'n').c_str());
  OrvZString out("untouched");
  orvtest::FailingAllocator shortage(-1);
  EXPECT_EQ(OrvZGetFullPathNameUTF8(name, &out), 0);
  EXPECT_STREQ(out.GetString(), "untouched");
}

}  // namespace
