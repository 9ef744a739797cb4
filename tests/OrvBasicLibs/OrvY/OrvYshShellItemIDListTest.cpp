// Path-backed item ID lists: the byte layout (items of a 16-bit count and a path component, a
// 16-bit zero at the end), sizes, parent, last item, append, the hexadecimal text, the cache key,
// and what the file system tells about the place a list names.
#include "OrvBasicLibs/OrvY/OrvYPathSpecA.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecUnicode.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecUtil.h"
#include "OrvBasicLibs/OrvY/OrvYshShellItemIDList.h"
#include "platform/ShellTypes.h"
#include "platform/SpecialFolders.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using orvtest::ScratchFolder;
using List = std::unique_ptr<OrvYshShellItemIDList>;

std::string S(const OrvZString& text) { return std::string(OrvZString(text).GetString()); }

std::string Narrow(const CStringW& wide) {
  std::string out;
  for (const WCHAR* p = wide.GetString(); *p != 0; ++p) out += static_cast<char>(*p);
  return out;
}

// The raw bytes of a list of the given components.
std::vector<uint8_t> RawOf(const std::vector<std::string>& components) {
  std::vector<uint8_t> bytes;
  for (const std::string& component : components) {
    const size_t count = component.size() + 2;
    bytes.push_back(static_cast<uint8_t>(count & 0xFF));
    bytes.push_back(static_cast<uint8_t>(count >> 8));
    bytes.insert(bytes.end(), component.begin(), component.end());
  }
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}

std::vector<uint8_t> BytesOf(const OrvYshShellItemIDList& list) {
  const uint8_t* raw = list.GetIDList();
  return raw == nullptr ? std::vector<uint8_t>() : std::vector<uint8_t>(raw, raw + list.GetSize());
}

TEST(ShellItemIDListTest, PathBackedLayout) {
  const List list(OrvYshShellItemIDList::FromNativePath("/home/ann"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(BytesOf(*list), RawOf({"home", "ann"}));
  EXPECT_EQ(list->GetCount(), 2);
  EXPECT_EQ(list->GetSize(), 13u);
  EXPECT_EQ(OrvYshShellItemIDList::ParentSizeOf(list->GetIDList()), 8u);
  EXPECT_EQ(S(list->ToHexText()), "0600686F6D650500616E6E0000");
  EXPECT_EQ(list->ToHexText().GetCodePage(), 65001);
  std::string path;
  ASSERT_TRUE(list->GetNativePath(path));
  EXPECT_EQ(path, "/home/ann");
  EXPECT_EQ(OrvYshShellItemIDList::FromNativePath("relative"), nullptr);
}

TEST(ShellItemIDListTest, EmptyAndNullLists) {
  const List root(OrvYshShellItemIDList::FromNativePath("/"));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetCount(), 0);
  EXPECT_EQ(root->GetSize(), 2u);
  EXPECT_EQ(OrvYshShellItemIDList::ParentSizeOf(root->GetIDList()), 0u);
  EXPECT_EQ(root->GetParent(), nullptr);
  EXPECT_EQ(S(root->ToHexText()), "0000");
  const List last(root->GetLastItem());
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(BytesOf(*last), RawOf({}));
  const List desktop(OrvYshShellItemIDList::NewSpecialFolder(CSIDL_DESKTOP, nullptr));
  ASSERT_NE(desktop, nullptr);
  EXPECT_TRUE(desktop->IsEqual(*root));

  const OrvYshShellItemIDList null;
  EXPECT_EQ(null.GetIDList(), nullptr);
  EXPECT_EQ(null.GetSize(), 0u);
  EXPECT_EQ(null.GetCount(), 0);
  EXPECT_EQ(S(null.ToHexText()), "");
  EXPECT_EQ(null.GetLastItem(), nullptr);
  EXPECT_EQ(null.GetParent(), nullptr);
  EXPECT_TRUE(null.IsEqual(OrvYshShellItemIDList()));
  EXPECT_FALSE(null.IsEqual(*root));
  EXPECT_FALSE(root->IsEqual(null));
}

TEST(ShellItemIDListTest, ParentAndLastItem) {
  const List list(OrvYshShellItemIDList::FromNativePath("/a/bc/def"));
  const List parent(list->GetParent());
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(BytesOf(*parent), RawOf({"a", "bc"}));
  const List last(list->GetLastItem());
  EXPECT_EQ(BytesOf(*last), RawOf({"def"}));
  const List one(OrvYshShellItemIDList::FromNativePath("/a"));
  const List top(one->GetParent());
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(BytesOf(*top), RawOf({}));
}

TEST(ShellItemIDListTest, AppendAndDetachFirst) {
  List list(OrvYshShellItemIDList::FromNativePath("/a"));
  const List more(OrvYshShellItemIDList::FromNativePath("/bc/d"));
  list->Append(*more);
  EXPECT_EQ(BytesOf(*list), RawOf({"a", "bc", "d"}));
  const List first(list->DetachFirst());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(BytesOf(*first), RawOf({"a"}));
  EXPECT_EQ(BytesOf(*list), RawOf({"bc", "d"}));
  // Appending the empty list changes nothing; appending onto a null list neither.
  const List empty(OrvYshShellItemIDList::FromNativePath("/"));
  list->Append(*empty);
  EXPECT_EQ(BytesOf(*list), RawOf({"bc", "d"}));
  OrvYshShellItemIDList null;
  null.Append(*more);
  EXPECT_EQ(null.GetIDList(), nullptr);
  EXPECT_EQ(empty->DetachFirst(), nullptr);
}

struct HexCase {
  const char* text;
  std::vector<uint8_t> bytes;
};

class HexTextTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexTextTest, DecodesOnlyWellFormedLists) {
  const OrvYshShellItemIDList list{OrvZString(GetParam().text)};
  EXPECT_EQ(BytesOf(list), GetParam().bytes) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Table, HexTextTest,
                         ::testing::Values(HexCase{"0000", {0, 0}}, HexCase{"000", {0, 0}}, HexCase{"00", {0, 0}},
                                           HexCase{"", {0, 0}},
                                           HexCase{"0600686F6D650500616E6E0000", RawOf({"home", "ann"})},
                                           HexCase{"0600686f6d650500616e6e0000", RawOf({"home", "ann"})},
                                           // A size walk that runs off the decoded bytes: empty list.
                                           HexCase{"0900686F6D65", {0, 0}},
                                           // Bytes after the terminator are not part of the list.
                                           HexCase{"03006100001234", RawOf({"a"})}));

TEST(ShellItemIDListTest, HexTextRoundTrip) {
  const List list(OrvYshShellItemIDList::FromNativePath("/photos/\xC3\xA9t\xC3\xA9/a.jpg"));
  const OrvYshShellItemIDList restored{list->ToHexText()};
  EXPECT_TRUE(restored.IsEqual(*list));
  EXPECT_EQ(BytesOf(restored), BytesOf(*list));
}

TEST(ShellItemIDListTest, CacheKeyFollowsEveryByte) {
  const List a(OrvYshShellItemIDList::FromNativePath("/photos/a.jpg"));
  const List same(OrvYshShellItemIDList::FromNativePath("/photos/a.jpg"));
  const List other(OrvYshShellItemIDList::FromNativePath("/photos/b.jpg"));
  EXPECT_TRUE(a->GetCacheKey() == same->GetCacheKey());
  EXPECT_FALSE(a->GetCacheKey() == other->GetCacheKey());
  // Each byte goes in as an unsigned 16-bit value, the terminator included.
  const List accented(OrvYshShellItemIDList::FromNativePath("/\xC3\xA9"));
  OrvZCacheManKey expected;
  for (const uint8_t byte : BytesOf(*accented)) expected.AddShort(byte);
  EXPECT_TRUE(accented->GetCacheKey() == expected);
  EXPECT_TRUE(OrvYshShellItemIDList().GetCacheKey() == OrvZCacheManKey());
}

TEST(ShellItemIDListTest, CompareOrdersByItems) {
  const List a(OrvYshShellItemIDList::FromNativePath("/a/b"));
  const List b(OrvYshShellItemIDList::FromNativePath("/a/c"));
  EXPECT_LT(a->Compare(*b), 0);
  EXPECT_GT(b->Compare(*a), 0);
  EXPECT_EQ(a->Compare(*a), 0);
  EXPECT_EQ(a->Compare(OrvYshShellItemIDList()), 0);
}

// ---- what the file system tells ----

class ShellItemFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(m_scratch.Path().empty());
    mkdir(m_scratch.PathOf("dir").c_str(), 0755);
    mkdir(m_scratch.PathOf("dir/inner").c_str(), 0755);
    ScratchFolder::Put(m_scratch.PathOf("dir/a.jpg"), "x");
    ScratchFolder::Put(m_scratch.PathOf("dir/.hidden"), "x");
    ASSERT_EQ(symlink(m_scratch.PathOf("dir/a.jpg").c_str(), m_scratch.PathOf("link.jpg").c_str()), 0);
  }
  List Of(const std::string& name) const { return List(OrvYshShellItemIDList::FromNativePath(m_scratch.PathOf(name))); }
  ScratchFolder m_scratch;
};

TEST_F(ShellItemFilesTest, AttributesFromTheFileSystem) {
  EXPECT_TRUE(Of("dir")->IsFileSystemFolder());
  EXPECT_FALSE(Of("dir")->IsFileSystemFile());
  EXPECT_TRUE(Of("dir")->HasSubFolder());
  EXPECT_TRUE(Of("dir/a.jpg")->IsFileSystemFile());
  EXPECT_FALSE(Of("dir/a.jpg")->IsFileSystemFolder());
  EXPECT_TRUE(Of("link.jpg")->IsFileSystemLink());
  EXPECT_FALSE(Of("dir/a.jpg")->IsFileSystemLink());
  EXPECT_NE(Of("dir/.hidden")->GetAttributes() & SFGAO_HIDDEN, 0u);
  EXPECT_EQ(Narrow(Of("dir/a.jpg")->GetDisplayName()), "a.jpg");
  EXPECT_EQ(Narrow(Of("dir/a.jpg")->GetPathW(false)), m_scratch.PathOf("dir/a.jpg"));
  EXPECT_EQ(Narrow(Of("dir/a.jpg")->GetPathW(true)), m_scratch.PathOf("dir/a.jpg"));
  EXPECT_EQ(Narrow(Of("dir")->GetTypeName()), "");
  // A list read from foreign data names nothing here.
  const OrvYshShellItemIDList foreign{OrvZString("14001F50E04FD020EA3A6910A2D808002B30309D0000")};
  EXPECT_EQ(foreign.GetAttributes(), 0u);
  EXPECT_EQ(Narrow(foreign.GetPathW(false)), "");
}

TEST_F(ShellItemFilesTest, LinksResolveToTheirTarget) {
  const List link = Of("link.jpg");
  EXPECT_EQ(S(link->GetLinkTargetZ(65001, false)), m_scratch.PathOf("dir/a.jpg"));
  EXPECT_EQ(S(link->GetPathZ(65001, true)), m_scratch.PathOf("dir/a.jpg"));
  EXPECT_EQ(S(link->GetPathZ(65001, false)), m_scratch.PathOf("link.jpg"));
  const List target(link->ResolveLink());
  ASSERT_NE(target, nullptr);
  EXPECT_TRUE(target->IsEqual(*Of("dir/a.jpg")));
  EXPECT_EQ(Of("dir/a.jpg")->ResolveLink(), nullptr);
  EXPECT_EQ(S(Of("dir/a.jpg")->GetLinkTargetZ(65001, false)), "");
}

TEST_F(ShellItemFilesTest, EnumerationOfChildren) {
  const List dir = Of("dir");
  ASSERT_TRUE(dir->StartEnum(SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, nullptr));
  std::vector<std::string> names;
  for (;;) {
    const List child(dir->NextChild(true));
    if (child == nullptr) break;
    EXPECT_EQ(child->GetCount(), 1);
    names.push_back(Narrow(child->GetDisplayName()));
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.jpg", "inner"}));
  ASSERT_TRUE(dir->StartEnum(SHCONTF_FOLDERS, nullptr));
  const List absolute(dir->NextChild(false));
  ASSERT_NE(absolute, nullptr);
  EXPECT_TRUE(absolute->IsEqual(*Of("dir/inner")));
  EXPECT_EQ(dir->NextChild(false), nullptr);
  EXPECT_FALSE(Of("dir/a.jpg")->StartEnum(SHCONTF_NONFOLDERS, nullptr));
}

TEST_F(ShellItemFilesTest, PathsMadeFromListsKeepTheirList) {
  const int32_t codePage = OrvYPathSpecUnicode::s_nDefaultCodePage;
  OrvYPathSpecUnicode::s_nDefaultCodePage = 65001;
  const List list = Of("dir/a.jpg");
  OrvYPathSpecA path;
  ASSERT_EQ(path.SetItemIDList(*list), 0);
  EXPECT_EQ(S(path.GetPath(true, false)), m_scratch.PathOf("dir/a.jpg"));
  OrvZString stored;
  path.Serialize(stored, true);
  const std::string hex = S(list->ToHexText());
  EXPECT_NE(S(stored).find(hex), std::string::npos);
  OrvYPathSpecA restored;
  EXPECT_EQ(restored.Deserialize(stored.GetString(), true), 0);
  ASSERT_NE(restored.GetItemIDList(), nullptr);
  EXPECT_TRUE(restored.GetItemIDList()->IsEqual(*list));
  // A name change: the list no longer names the path, so it is not written.
  path.SetNameText("b");
  path.Serialize(stored, true);
  EXPECT_EQ(S(stored).find(hex), std::string::npos);
  // A stored list that names a folder is refused.
  const std::string folderEntry = S(OrvYPathSpecUtil::MakeTaggedEntry('1', Of("dir")->ToHexText()));
  EXPECT_EQ(restored.Deserialize(folderEntry.c_str(), true), 0xFFFE);
  EXPECT_FALSE(restored.IsValid());
  OrvYPathSpecUnicode::s_nDefaultCodePage = codePage;
}

TEST(ShellItemIDListSpecialFolderTest, LocalApplicationData) {
  const char* saved = getenv("XDG_DATA_HOME");
  const std::string previous = saved != nullptr ? saved : "";
  setenv("XDG_DATA_HOME", "/some/data", 1);
  const List list(OrvYshShellItemIDList::NewSpecialFolder(CSIDL_LOCAL_APPDATA, nullptr));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(BytesOf(*list), RawOf({"some", "data"}));
  if (saved != nullptr) {
    setenv("XDG_DATA_HOME", previous.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

}  // namespace
