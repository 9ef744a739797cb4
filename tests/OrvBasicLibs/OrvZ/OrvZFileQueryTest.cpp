#include "OrvBasicLibs/OrvZ/OrvZFileQuery.h"

#include "OrvBasicLibs/OrvZ/OrvZCacheManKey.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/LastError.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A folder of its own for each test, removed with what the test left in it.
class OrvZFileQueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/orvz-query-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_dir = dir;
  }
  void TearDown() override {
    for (const std::string& path : m_files) std::remove(path.c_str());
    rmdir(m_dir.c_str());
  }
  // A file of `size` bytes modified at `modified`.
  std::string MakeFile(const std::string& name, size_t size, time_t modified) {
    const std::string path = m_dir + "/" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    const std::string bytes(size, 'd');
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    const struct timespec times[2] = {{modified, 0}, {modified, 0}};
    EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    m_files.push_back(path);
    return path;
  }

  std::string m_dir;
  std::vector<std::string> m_files;
};

OrvZCacheManKey KeyOf(const OrvZString& path) {
  OrvZCacheManKey key;
  EXPECT_EQ(OrvZFileIdentityKey(path, &key), 0);
  return key;
}

OrvZString Marked(const std::string& utf8) {
  const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
  std::u16string wide(static_cast<size_t>(units), u'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.data(), units);
  OrvZString marked;
  EXPECT_EQ(OrvZString::MakeEncodedPath(&marked, wide.c_str()), 0);
  return marked;
}

}  // namespace

TEST_F(OrvZFileQueryTest, KeyOfAFileIsItsUpperCasedPathTimeAndSize) {
  const std::string path = MakeFile("photo.jpg", 1234, 1600000000);
  OrvZCacheManKey expected;
  std::string upper = path;
  for (char& c : upper) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  expected.AddString(upper.c_str());
  expected.Add(1600000000u);
  expected.Add(1234u);
  EXPECT_EQ(KeyOf(OrvZString(path.c_str())), expected);
}

TEST_F(OrvZFileQueryTest, KeyChangesWithTheFilesSizeOrTime) {
  const std::string path = MakeFile("a.raw", 10, 1600000000);
  const OrvZCacheManKey before = KeyOf(OrvZString(path.c_str()));
  const struct timespec later[2] = {{1600000001, 0}, {1600000001, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
  EXPECT_FALSE(KeyOf(OrvZString(path.c_str())) == before);
}

TEST_F(OrvZFileQueryTest, AsciiCaseIsFoldedOtherCharactersAreNot) {
  // Two files with the same size and time, named with differing ASCII case.
  const std::string lower = MakeFile("image.nef", 99, 1500000000);
  const std::string upper = MakeFile("IMAGE.NEF", 99, 1500000000);
  EXPECT_EQ(KeyOf(OrvZString(lower.c_str())), KeyOf(OrvZString(upper.c_str())));
  const std::string e1 = m_dir + "/caf\xC3\xA9";  // é
  const std::string e2 = m_dir + "/CAF\xC3\x89";  // É
  EXPECT_FALSE(KeyOf(OrvZString(e1.c_str())) == KeyOf(OrvZString(e2.c_str())));
}

TEST_F(OrvZFileQueryTest, MissingFileKeysByItsPathAlone) {
  const std::string path = m_dir + "/missing.tif";
  OrvZCacheManKey expected;
  std::string upper = path;
  for (char& c : upper) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  expected.AddString(upper.c_str());
  EXPECT_EQ(KeyOf(OrvZString(path.c_str())), expected);
}

TEST_F(OrvZFileQueryTest, MarkedPathUsesTheWideQueryWith64BitValues) {
  const std::string path = MakeFile("wide.dng", 77, 1400000000);
  const OrvZString marked = Marked(path);
  OrvZCacheManKey expected;
  OrvZString upper(marked);
  upper.MakeUpper();
  expected.AddString(upper.GetString());
  expected.AddInt64(1400000000);
  expected.AddInt64(77);
  EXPECT_EQ(KeyOf(marked), expected);
}

TEST_F(OrvZFileQueryTest, EmptyPathIsRefusedAndTheKeyKept) {
  OrvZCacheManKey key;
  key.Add(5);
  const OrvZCacheManKey before = key;
  EXPECT_EQ(static_cast<uint16_t>(OrvZFileIdentityKey(OrvZString(""), &key)), 0xFFFF);
  EXPECT_EQ(key, before);
}

TEST_F(OrvZFileQueryTest, FullPathOfARelativeNameIsTheCurrentFolderJoined) {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  OrvZString full;
  const int32_t units = OrvZGetFullPathName(OrvZString("sub/./caf\xC3\xA9.jpg"), &full);
  const std::string expected = std::string(cwd) + "/sub/caf\xC3\xA9.jpg";
  EXPECT_STREQ(full.GetString(), expected.c_str());
  EXPECT_EQ(full.GetCodePage(), 65001);
  EXPECT_EQ(units, static_cast<int32_t>(expected.size()) - 1);  // é is two bytes but one unit
  OrvZString untouched("keep");
  EXPECT_EQ(OrvZGetFullPathName(OrvZString(""), &untouched), 0);
}

TEST_F(OrvZFileQueryTest, FileSizeOfAnOpenHandleAndOfABadOne) {
  const std::string path = MakeFile("size.bin", 4321, 1600000000);
  const std::u16string wide(path.begin(), path.end());
  const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  SetLastError(ERROR_FILE_NOT_FOUND);  // left over from some earlier call
  int64_t size = 0;
  DWORD error = 99;
  EXPECT_EQ(OrvZGetFileSizeEx(file, &size, &error), 0);
  EXPECT_EQ(size, 4321);
  EXPECT_EQ(error, ERROR_SUCCESS);
  CloseHandle(file);

  size = -5;
  EXPECT_EQ(static_cast<uint16_t>(OrvZGetFileSizeEx(file, &size, &error)), 0xFFFF);
  EXPECT_EQ(error, ERROR_INVALID_HANDLE);
  EXPECT_EQ(size, -5);
}
