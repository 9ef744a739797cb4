// The shell's path-text functions on native paths.
#include "platform/ShellPath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct RemoveCase {
  std::u16string path;
  std::u16string result;
  bool removed;
};

class RemoveFileSpecTest : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(RemoveFileSpecTest, RemovesTheLastComponent) {
  std::u16string text = GetParam().path;
  EXPECT_EQ(PathRemoveFileSpecW(text.data()) != FALSE, GetParam().removed);
  EXPECT_EQ(std::u16string(text.c_str()), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Table, RemoveFileSpecTest,
                         ::testing::Values(RemoveCase{u"/a/b", u"/a", true}, RemoveCase{u"/a", u"/", true},
                                           RemoveCase{u"a", u"", true}, RemoveCase{u"/a/b/", u"/a/b", true},
                                           RemoveCase{u"/", u"/", false}, RemoveCase{u"/a\\b", u"/", true}));

TEST(ShellPathTest, RootsNamesAndDrives) {
  EXPECT_TRUE(PathIsRootW(u"/"));
  EXPECT_FALSE(PathIsRootW(u"/a"));
  EXPECT_FALSE(PathIsRootW(u"C:\\"));
  EXPECT_EQ(std::u16string(PathFindFileNameW(u"/a/b.jpg")), u"b.jpg");
  EXPECT_EQ(std::u16string(PathFindFileNameW(u"/a/b/")), u"b/");
  EXPECT_EQ(std::u16string(PathFindFileNameW(u"b.jpg")), u"b.jpg");
  EXPECT_EQ(std::string(PathFindFileNameA("/x/a\\b")), "a\\b");
  EXPECT_EQ(PathGetDriveNumberW(u"C:\\a"), -1);
  std::u16string text = u"/a/b/";
  PathRemoveBackslashW(text.data());
  EXPECT_EQ(std::u16string(text.c_str()), u"/a/b");
  WCHAR root[] = u"/";
  PathRemoveBackslashW(root);
  EXPECT_EQ(std::u16string(root), u"/");
}

}  // namespace
