// The layer's file and mapping functions: dispositions and their errors, the handle's own position,
// renames that never replace, UTF-8 names from wide paths, and read-only mappings (an empty file
// cannot be mapped; views outlive their handles).
#include "platform/File.h"

#include "platform/NativePath.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace {

using orvtest::ScratchFolder;

std::u16string Wide(const std::string& path) { return platform::NativeToWidePath(path.data(), path.size()); }

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(m_folder.Path().empty()); }
  std::string PathOf(const char* name) const { return m_folder.PathOf(name); }
  static HANDLE Open(const std::string& path, DWORD access, DWORD disposition) {
    return CreateFileW(Wide(path).c_str(), access, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
  }
  ScratchFolder m_folder;
};

struct DispositionCase {
  const char* name;
  bool exists;
  DWORD disposition;
  bool opens;
  DWORD error;           // GetLastError afterwards
  const char* contents;  // of the file afterwards
};

class FileDispositionTest : public FileTest, public ::testing::WithParamInterface<DispositionCase> {};

TEST_P(FileDispositionTest, OpensOrFailsAsWindowsDoes) {
  const DispositionCase& c = GetParam();
  if (c.exists) ScratchFolder::Put(PathOf("f"), "old");
  SetLastError(12345);
  const HANDLE file = Open(PathOf("f"), GENERIC_READ | GENERIC_WRITE, c.disposition);
  EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens);
  if (!c.opens || c.disposition == CREATE_ALWAYS || c.disposition == OPEN_ALWAYS) {
    EXPECT_EQ(GetLastError(), c.error);
  }
  if (file != INVALID_HANDLE_VALUE) {
    EXPECT_TRUE(CloseHandle(file));
  }
  EXPECT_EQ(ScratchFolder::Get(PathOf("f")), c.contents);
}

INSTANTIATE_TEST_SUITE_P(
    Dispositions, FileDispositionTest,
    ::testing::Values(DispositionCase{"new_on_missing", false, CREATE_NEW, true, 0, ""},
                      DispositionCase{"new_on_existing", true, CREATE_NEW, false, ERROR_FILE_EXISTS, "old"},
                      DispositionCase{"always_on_existing", true, CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, ""},
                      DispositionCase{"always_on_missing", false, CREATE_ALWAYS, true, ERROR_SUCCESS, ""},
                      DispositionCase{"open_on_existing", true, OPEN_EXISTING, true, 0, "old"},
                      DispositionCase{"open_on_missing", false, OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND,
                                      "<missing>"},
                      DispositionCase{"open_always_existing", true, OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, "old"},
                      DispositionCase{"truncate_existing", true, TRUNCATE_EXISTING, true, 0, ""},
                      DispositionCase{"unknown", true, 9, false, ERROR_INVALID_PARAMETER, "old"}),
    [](const ::testing::TestParamInfo<DispositionCase>& info) { return std::string(info.param.name); });

TEST_F(FileTest, HandleKeepsItsOwnPosition) {
  const HANDLE file = Open(PathOf("f"), GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD moved = 0;
  EXPECT_TRUE(WriteFile(file, "0123456789", 10, &moved, nullptr));
  EXPECT_EQ(moved, 10u);
  LARGE_INTEGER at{0};
  EXPECT_TRUE(SetFilePointerEx(file, LARGE_INTEGER{-4}, &at, FILE_END));
  EXPECT_EQ(at.QuadPart, 6);
  char buffer[8] = {};
  EXPECT_TRUE(ReadFile(file, buffer, 8, &moved, nullptr));
  EXPECT_EQ(moved, 4u);  // the end of the file: a short read is a success
  EXPECT_EQ(std::string(buffer, 4), "6789");
  EXPECT_TRUE(ReadFile(file, buffer, 8, &moved, nullptr));
  EXPECT_EQ(moved, 0u);

  EXPECT_FALSE(SetFilePointerEx(file, LARGE_INTEGER{-11}, &at, FILE_CURRENT));
  EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
  EXPECT_TRUE(SetFilePointerEx(file, LARGE_INTEGER{0}, &at, FILE_CURRENT));
  EXPECT_EQ(at.QuadPart, 10);  // kept

  EXPECT_TRUE(SetFilePointerEx(file, LARGE_INTEGER{14}, nullptr, FILE_BEGIN));
  EXPECT_TRUE(WriteFile(file, "x", 1, &moved, nullptr));  // the gap reads as zeros
  LARGE_INTEGER size{0};
  EXPECT_TRUE(GetFileSizeEx(file, &size));
  EXPECT_EQ(size.QuadPart, 15);
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_EQ(ScratchFolder::Get(PathOf("f")), std::string("0123456789\0\0\0\0x", 15));
}

TEST_F(FileTest, AccessIsChecked) {
  ScratchFolder::Put(PathOf("f"), "abc");
  const HANDLE reader = Open(PathOf("f"), GENERIC_READ, OPEN_EXISTING);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  DWORD moved = 7;
  EXPECT_FALSE(WriteFile(reader, "x", 1, &moved, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(moved, 0u);
  CloseHandle(reader);
  EXPECT_EQ(Open(PathOf("f"), 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(Open(m_folder.Path(), GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);  // a folder
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(FileTest, ClosedHandleFindsNothing) {
  ScratchFolder::Put(PathOf("f"), "abc");
  const HANDLE file = Open(PathOf("f"), GENERIC_READ, OPEN_EXISTING);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(CloseHandle(file));
  char byte;
  DWORD moved = 0;
  EXPECT_FALSE(ReadFile(file, &byte, 1, &moved, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(CloseHandle(file));
}

TEST_F(FileTest, WideNamesReachTheDiskAsUtf8) {
  const std::u16string name = Wide(m_folder.Path()) + u"/\u65E5\u672C\u00E9.txt";
  const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD moved = 0;
  WriteFile(file, "jp", 2, &moved, nullptr);
  CloseHandle(file);
  EXPECT_EQ(ScratchFolder::Get(PathOf("\xE6\x97\xA5\xE6\x9C\xAC\xC3\xA9.txt")), "jp");

  const char16_t lone[] = {u'/', 0xD800, u'x', 0};  // no file name can carry it
  EXPECT_EQ(CreateFileW((Wide(m_folder.Path()) + lone).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
  EXPECT_EQ(CreateFileW(u"", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(FileTest, RenameNeverReplaces) {
  ScratchFolder::Put(PathOf("a"), "first");
  ScratchFolder::Put(PathOf("b"), "second");
  EXPECT_FALSE(MoveFileW(Wide(PathOf("a")).c_str(), Wide(PathOf("b")).c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(ScratchFolder::Get(PathOf("a")), "first");
  EXPECT_EQ(ScratchFolder::Get(PathOf("b")), "second");
  EXPECT_TRUE(MoveFileW(Wide(PathOf("a")).c_str(), Wide(PathOf("c")).c_str()));
  EXPECT_FALSE(ScratchFolder::Exists(PathOf("a")));
  EXPECT_EQ(ScratchFolder::Get(PathOf("c")), "first");
  EXPECT_FALSE(MoveFileW(Wide(PathOf("missing")).c_str(), Wide(PathOf("d")).c_str()));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FileTest, DeleteAndAttributes) {
  ScratchFolder::Put(PathOf("f"), "12345");
  WIN32_FILE_ATTRIBUTE_DATA data{};
  ASSERT_TRUE(GetFileAttributesExW(Wide(PathOf("f")).c_str(), GetFileExInfoStandard, &data));
  EXPECT_EQ(data.nFileSizeLow, 5u);
  EXPECT_EQ(data.nFileSizeHigh, 0u);
  EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_TRUE(DeleteFileW(Wide(PathOf("f")).c_str()));
  EXPECT_FALSE(GetFileAttributesExW(Wide(PathOf("f")).c_str(), GetFileExInfoStandard, &data));
  EXPECT_FALSE(DeleteFileW(Wide(PathOf("f")).c_str()));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

// ---- Mappings ----

TEST_F(FileTest, ReadOnlyViewShowsTheFileAndOutlivesItsHandles) {
  ScratchFolder::Put(PathOf("f"), "mapped bytes");
  const HANDLE file = Open(PathOf("f"), GENERIC_READ, OPEN_EXISTING);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(mapping, nullptr);
  const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(CloseHandle(mapping));
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_EQ(std::string(static_cast<const char*>(view), 12), "mapped bytes");
  EXPECT_TRUE(UnmapViewOfFile(view));
  EXPECT_FALSE(UnmapViewOfFile(view));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);
}

TEST_F(FileTest, EmptyFileCannotBeMapped) {
  ScratchFolder::Put(PathOf("empty"), "");
  const HANDLE file = Open(PathOf("empty"), GENERIC_READ, OPEN_EXISTING);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_INVALID);
  CloseHandle(file);
}

TEST_F(FileTest, MappingsAreReadOnlyAndWithinTheFile) {
  ScratchFolder::Put(PathOf("f"), std::string(100, 'm'));
  const HANDLE file = Open(PathOf("f"), GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  constexpr DWORD PAGE_READWRITE = 0x04;
  EXPECT_EQ(CreateFileMappingW(file, nullptr, PAGE_READWRITE, 0, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 200, nullptr), nullptr);  // would grow it
  EXPECT_EQ(CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, u"shared"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
  const HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 50, nullptr);
  ASSERT_NE(mapping, nullptr);
  EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 100, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MAPPED_ALIGNMENT);
  EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 60), nullptr);  // beyond the mapping
  constexpr DWORD FILE_MAP_WRITE = 0x0002;
  EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0), nullptr);
  const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(static_cast<const char*>(view)[49], 'm');
  UnmapViewOfFile(view);
  CloseHandle(mapping);
  CloseHandle(file);
}

}  // namespace
