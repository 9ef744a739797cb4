// The wrappers of the shell's interfaces on this system: folders are directories, enumerations
// list them, links are symbolic links, the allocator is the library heap.
#include "OrvBasicLibs/OrvY/OrvYGetShellVersion.h"
#include "OrvBasicLibs/OrvY/OrvYshMalloc.h"
#include "OrvBasicLibs/OrvY/OrvYshShellEnumIDList.h"
#include "OrvBasicLibs/OrvY/OrvYshShellFolder.h"
#include "OrvBasicLibs/OrvY/OrvYshShellItemIDList.h"
#include "OrvBasicLibs/OrvY/OrvYshShellLink.h"
#include "OrvBasicLibs/OrvY/OrvYshUnknown.h"
#include "platform/FileFind.h"
#include "platform/ShellTypes.h"
#include "tests/support/FailingAllocator.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

namespace {

using orvtest::ScratchFolder;
using List = std::unique_ptr<OrvYshShellItemIDList>;
using Folder = std::unique_ptr<OrvYshShellFolder>;

std::string Narrow(const CStringW& wide) {
  std::string out;
  for (const WCHAR* p = wide.GetString(); *p != 0; ++p) out += static_cast<char>(*p);
  return out;
}

std::u16string WideOf(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

class ShellFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(m_scratch.Path().empty());
    mkdir(m_scratch.PathOf("dir").c_str(), 0755);
    ScratchFolder::Put(m_scratch.PathOf("dir/a.jpg"), "0123456789");
    ASSERT_EQ(symlink(m_scratch.PathOf("dir/a.jpg").c_str(), m_scratch.PathOf("link.jpg").c_str()), 0);
    m_desktop.reset(OrvYshShellFolder::NewDesktop());
    ASSERT_NE(m_desktop, nullptr);
  }
  List Of(const std::string& name) const { return List(OrvYshShellItemIDList::FromNativePath(m_scratch.PathOf(name))); }
  static List Item(const std::string& component) {
    return List(OrvYshShellItemIDList::FromNativePath("/" + component));
  }

  ScratchFolder m_scratch;
  Folder m_desktop;
};

TEST_F(ShellFolderTest, BindCompareAndNames) {
  const Folder dir(m_desktop->BindToFolder(*Of("dir")));
  ASSERT_NE(dir, nullptr);
  EXPECT_EQ(dir->CompareIDs(*Item("a.jpg"), *Item("a.jpg")), 0);
  EXPECT_LT(dir->CompareIDs(*Item("a.jpg"), *Item("b.jpg")), 0);
  EXPECT_EQ(Narrow(dir->GetDisplayNameOf(*Item("a.jpg"), SHGDN_NORMAL)), "a.jpg");
  EXPECT_EQ(Narrow(dir->GetDisplayNameOf(*Item("a.jpg"), SHGDN_FORPARSING)), m_scratch.PathOf("dir/a.jpg"));
  EXPECT_EQ(Narrow(m_desktop->GetDisplayNameOf(*Of("dir"), SHGDN_FORPARSING)), m_scratch.PathOf("dir"));
  EXPECT_EQ(m_desktop->BindToFolder(*Of("dir/a.jpg")), nullptr);
  const Folder second(dir->Duplicate());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->m_pInterface, dir->m_pInterface);
}

TEST_F(ShellFolderTest, EnumerationEndsWithNull) {
  const Folder dir(m_desktop->BindToFolder(*Of("dir")));
  ASSERT_NE(dir, nullptr);
  std::unique_ptr<OrvYshShellEnumIDList> items(dir->EnumObjects(SHCONTF_NONFOLDERS | SHCONTF_FOLDERS, nullptr));
  ASSERT_NE(items, nullptr);
  const List first(items->Next(nullptr));
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsEqual(*Item("a.jpg")));
  EXPECT_EQ(items->Next(nullptr), nullptr);
  EXPECT_EQ(items->Next(nullptr), nullptr);
  // With a parent each child comes as an absolute list.
  std::unique_ptr<OrvYshShellEnumIDList> again(dir->EnumObjects(SHCONTF_NONFOLDERS, nullptr));
  const List parent = Of("dir");
  const List absolute(again->Next(parent.get()));
  ASSERT_NE(absolute, nullptr);
  EXPECT_TRUE(absolute->IsEqual(*Of("dir/a.jpg")));
}

TEST_F(ShellFolderTest, FindDataAndDescription) {
  ASSERT_GE(OrvYGetShellVersion(), 0x40046u);
  const Folder dir(m_desktop->BindToFolder(*Of("dir")));
  WIN32_FIND_DATAW data{};
  ASSERT_TRUE(dir->GetFindData(*Item("a.jpg"), &data));
  EXPECT_EQ(data.nFileSizeLow, 10u);
  EXPECT_EQ(std::u16string(data.cFileName), u"a.jpg");
  DWORD id = 0;
  ASSERT_TRUE(dir->GetDescriptionID(*Item("a.jpg"), &id));
  EXPECT_EQ(id, SHDID_FS_FILE);
  ASSERT_TRUE(m_desktop->GetDescriptionID(*Of("dir"), &id));
  EXPECT_EQ(id, SHDID_FS_DIRECTORY);
  EXPECT_FALSE(dir->GetFindData(*Item("missing.jpg"), &data));
}

TEST_F(ShellFolderTest, ParseAndRename) {
  const List parsed(m_desktop->ParseDisplayName(WideOf(m_scratch.PathOf("dir/a.jpg")).c_str(), nullptr));
  ASSERT_NE(parsed, nullptr);
  EXPECT_TRUE(parsed->IsEqual(*Of("dir/a.jpg")));
  EXPECT_EQ(m_desktop->ParseDisplayName(WideOf(m_scratch.PathOf("dir/missing")).c_str(), nullptr), nullptr);
  const Folder dir(m_desktop->BindToFolder(*Of("dir")));
  ScratchFolder::Put(m_scratch.PathOf("dir/taken.jpg"), "other");
  EXPECT_EQ(dir->SetNameOf(*Item("a.jpg"), u"taken.jpg", SHGDN_NORMAL, nullptr), nullptr);
  EXPECT_EQ(ScratchFolder::Get(m_scratch.PathOf("dir/taken.jpg")), "other");
  const List renamed(dir->SetNameOf(*Item("a.jpg"), u"b.jpg", SHGDN_NORMAL, nullptr));
  ASSERT_NE(renamed, nullptr);
  EXPECT_TRUE(renamed->IsEqual(*Item("b.jpg")));
  EXPECT_EQ(ScratchFolder::Get(m_scratch.PathOf("dir/b.jpg")), "0123456789");
}

TEST_F(ShellFolderTest, LinksAreSymbolicLinks) {
  OrvYshShellLink link;
  ASSERT_TRUE(link.Load(WideOf(m_scratch.PathOf("link.jpg")).c_str(), 0));
  EXPECT_EQ(Narrow(link.GetPath()), m_scratch.PathOf("dir/a.jpg"));
  const List target(link.GetIDList());
  ASSERT_NE(target, nullptr);
  EXPECT_TRUE(target->IsEqual(*Of("dir/a.jpg")));
  EXPECT_TRUE(link.Resolve(1, 0x1, nullptr));
  WCHAR small[4];
  EXPECT_FALSE(link.GetPathToBuffer(small, 4));
  EXPECT_EQ(small[0], 0);
  OrvYshShellLink notALink;
  EXPECT_FALSE(notALink.Load(WideOf(m_scratch.PathOf("dir/a.jpg")).c_str(), 0));
  EXPECT_EQ(Narrow(notALink.GetPath()), "");
  // A link whose target is gone does not resolve.
  unlink(m_scratch.PathOf("dir/a.jpg").c_str());
  EXPECT_FALSE(link.Resolve(1, 0x1, nullptr));
}

TEST_F(ShellFolderTest, QueryWrapperWithoutARegisteredWrapperLeavesNoReference) {
  const IID unknownInterface = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
  const uint32_t before = m_desktop->AddRef();
  EXPECT_EQ(m_desktop->QueryWrapper(IID_IShellFolder), nullptr);  // supported, but no wrapper for it
  EXPECT_EQ(m_desktop->QueryWrapper(unknownInterface), nullptr);
  EXPECT_EQ(m_desktop->AddRef(), before + 1);
  m_desktop->m_pInterface->Release();
  m_desktop->m_pInterface->Release();
}

TEST(ShellMallocTest, BlocksAreZeroFilledAndShortageIsNull) {
  auto* block = static_cast<uint8_t*>(OrvYshMalloc::Alloc(16));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(block[i], 0);
  OrvYshMalloc::Free(block);
  OrvYshMalloc::Free(nullptr);
  orvtest::FailingAllocator refuse(-1);
  EXPECT_EQ(OrvYshMalloc::Alloc(16), nullptr);
  // A list that cannot get memory stays as it was.
  OrvYshShellItemIDList list;
  EXPECT_EQ(list.Allocate(8), nullptr);
  EXPECT_EQ(list.GetIDList(), nullptr);
}

}  // namespace
