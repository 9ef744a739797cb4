// The file interface and the two file streams over it, on real files in a scratch folder: open
// modes and their statuses, growing-only sizes, reopening, renaming without replacing, the
// library's marked wide paths, and the storage forms' seek origins, positions and mapped statuses.
#include "OrvBasicLibs/OrvZ/OrvZCacheManKey.h"
#include "OrvBasicLibs/OrvZ/OrvZFile4html.h"
#include "OrvBasicLibs/OrvZ/OrvZFileStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZInterlockedCounter.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageFile.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageFunctions.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using orvtest::ScratchFolder;
using File = OrvZFile4html;

constexpr int32_t kEnd = OrvZStorage::ERR_END_OF_DATA;

class OrvZFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(m_folder.Path().empty()); }
  std::string PathOf(const char* name) const { return m_folder.PathOf(name); }
  static OrvZString Name(const std::string& path) { return OrvZString(path.c_str()); }

  ScratchFolder m_folder;
};

// ---- The file interface ----

TEST_F(OrvZFileTest, CreateInReadModeCannotMakeAFile) {
  File file(Name(PathOf("new")));
  EXPECT_EQ(file.Create(File::MODE_READ), File::FILE_ERR_CREATE_FAILED);
  EXPECT_FALSE(ScratchFolder::Exists(PathOf("new")));
  EXPECT_EQ(file.GetMode(), 0);
  EXPECT_FALSE(file.WasOpened());
}

TEST_F(OrvZFileTest, CreateForUpdateWritesAndReadsBack) {
  File file(Name(PathOf("new")));
  ASSERT_EQ(file.Create(File::MODE_UPDATE), 0);
  int32_t done = -1;
  EXPECT_EQ(file.Write("hello", 5, &done), 0);
  EXPECT_EQ(done, 5);
  ASSERT_EQ(file.Seek(0, File::FILE_ORIGIN_START), 0);
  char buffer[8] = {};
  EXPECT_EQ(file.Read(buffer, 5, &done), 0);
  EXPECT_EQ(std::string(buffer, 5), "hello");
  EXPECT_EQ(file.GetMode(), File::MODE_UPDATE);
  EXPECT_EQ(file.Close(), 0);
  EXPECT_EQ(ScratchFolder::Get(PathOf("new")), "hello");
}

TEST_F(OrvZFileTest, CreateNeverReplacesAFile) {
  ScratchFolder::Put(PathOf("old"), "keep");
  File file(Name(PathOf("old")));
  for (int32_t mode : {1, 2, 3, 9}) EXPECT_EQ(file.Create(mode), File::FILE_ERR_EXISTS);
  EXPECT_EQ(ScratchFolder::Get(PathOf("old")), "keep");
  File other(Name(PathOf("other")));
  EXPECT_EQ(other.Create(9), File::FILE_ERR_UNKNOWN_MODE);
}

struct OpenCase {
  bool exists;
  int32_t mode;
  int32_t status;
  const char* contents;  // of the file afterwards
};

class OrvZFileOpenTest : public OrvZFileTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OrvZFileOpenTest, OpensByMode) {
  const OpenCase& c = GetParam();
  if (c.exists) ScratchFolder::Put(PathOf("f"), "content");
  {
    File file(Name(PathOf("f")));
    EXPECT_EQ(file.Open(c.mode), c.status);
    EXPECT_EQ(file.IsOpen(), c.status == 0);
    EXPECT_EQ(file.GetMode(), c.status == 0 ? c.mode : 0);
  }
  EXPECT_EQ(ScratchFolder::Get(PathOf("f")), c.contents);
}

INSTANTIATE_TEST_SUITE_P(Modes, OrvZFileOpenTest,
                         ::testing::Values(OpenCase{true, 1, 0, "content"}, OpenCase{true, 2, 0, "content"},
                                           OpenCase{true, 3, 0, ""},  // "wb" empties the file
                                           OpenCase{true, 0, File::FILE_ERR_UNKNOWN_MODE, "content"},
                                           OpenCase{true, 4, File::FILE_ERR_UNKNOWN_MODE, "content"},
                                           OpenCase{false, 1, File::FILE_ERR_NOT_FOUND, "<missing>"},
                                           OpenCase{false, 3, File::FILE_ERR_NOT_FOUND, "<missing>"}));

TEST_F(OrvZFileTest, OpenTwiceIsRefused) {
  ScratchFolder::Put(PathOf("f"), "x");
  File file(Name(PathOf("f")));
  ASSERT_EQ(file.Open(File::MODE_READ), 0);
  EXPECT_EQ(file.Open(File::MODE_READ), File::FILE_ERR_ALREADY_OPEN);
}

TEST_F(OrvZFileTest, CreateOpenOnAnExistingFileUpdatesItWithoutTruncating) {
  ScratchFolder::Put(PathOf("f"), "abcdef");
  File file(Name(PathOf("f")));
  ASSERT_EQ(file.CreateOpen(File::MODE_UPDATE), 0);
  EXPECT_EQ(file.Write("XY", 2, nullptr), 0);
  file.Close();
  EXPECT_EQ(ScratchFolder::Get(PathOf("f")), "XYcdef");

  File fresh(Name(PathOf("g")));
  ASSERT_EQ(fresh.CreateOpen(File::MODE_UPDATE), 0);
  EXPECT_TRUE(ScratchFolder::Exists(PathOf("g")));
}

TEST_F(OrvZFileTest, WritesInReadModeAndReadsInWriteModeComeShort) {
  ScratchFolder::Put(PathOf("f"), "abc");
  File reader(Name(PathOf("f")));
  ASSERT_EQ(reader.Open(File::MODE_READ), 0);
  int32_t done = -1;
  EXPECT_EQ(reader.Write("x", 1, &done), File::FILE_ERR_WRITE_SHORT);
  EXPECT_EQ(done, 0);
  reader.Close();
  File writer(Name(PathOf("g")));
  ASSERT_EQ(writer.Create(File::MODE_WRITE), 0);
  char byte;
  EXPECT_EQ(writer.Read(&byte, 1, &done), File::FILE_ERR_READ_SHORT);
  EXPECT_EQ(done, 0);
}

TEST_F(OrvZFileTest, ShortReadReportsTheBytesThatCame) {
  ScratchFolder::Put(PathOf("f"), "abc");
  File file(Name(PathOf("f")));
  ASSERT_EQ(file.Open(File::MODE_READ), 0);
  char buffer[8];
  int32_t done = -1;
  EXPECT_EQ(file.Read(buffer, 8, &done), File::FILE_ERR_READ_SHORT);
  EXPECT_EQ(done, 3);
  int64_t wide = -1;
  EXPECT_EQ(file.Read64(buffer, 8, &wide), File::FILE_ERR_READ_SHORT);
  EXPECT_EQ(wide, 0);
}

TEST_F(OrvZFileTest, EveryTransferNeedsAnOpenFile) {
  File file(Name(PathOf("f")));
  char byte = 0;
  int32_t value = 0;
  int64_t wide = 0;
  EXPECT_EQ(file.Close(), File::FILE_ERR_NOT_OPEN);
  EXPECT_EQ(file.Flush(), File::FILE_ERR_NOT_OPEN);
  EXPECT_EQ(file.Read(&byte, 1, nullptr), File::FILE_ERR_NOT_OPEN);
  EXPECT_EQ(file.Write(&byte, 1, nullptr), File::FILE_ERR_NOT_OPEN);
  EXPECT_EQ(file.Seek(0, File::FILE_ORIGIN_START), File::FILE_ERR_NOT_OPEN);
  EXPECT_EQ(file.Tell(&value), File::FILE_ERR_NOT_OPEN);
  EXPECT_EQ(file.Tell64(&wide), File::FILE_ERR_NOT_OPEN);
  EXPECT_EQ(file.SetSize(4), File::FILE_ERR_NOT_OPEN);
  EXPECT_EQ(file.Reopen(), File::FILE_ERR_NOT_OPEN);
}

struct FileSeekCase {
  int32_t offset;
  int32_t origin;
  int32_t status;
  int64_t position;  // from 10 in a file of 20 bytes
};

class OrvZFileSeekTest : public OrvZFileTest, public ::testing::WithParamInterface<FileSeekCase> {};

TEST_P(OrvZFileSeekTest, OriginsCountFromZero) {
  const FileSeekCase& c = GetParam();
  ScratchFolder::Put(PathOf("f"), std::string(20, 'x'));
  File file(Name(PathOf("f")));
  ASSERT_EQ(file.Open(File::MODE_READ), 0);
  ASSERT_EQ(file.Seek(10, File::FILE_ORIGIN_START), 0);
  EXPECT_EQ(file.Seek(c.offset, c.origin), c.status);
  int64_t position = -1;
  EXPECT_EQ(file.Tell64(&position), 0);
  EXPECT_EQ(position, c.position);
}

INSTANTIATE_TEST_SUITE_P(
    Origins, OrvZFileSeekTest,
    ::testing::Values(FileSeekCase{3, 0, 0, 3}, FileSeekCase{-4, 1, 0, 16}, FileSeekCase{0, 1, 0, 20},
                      FileSeekCase{-3, 2, 0, 7}, FileSeekCase{25, 0, 0, 25},  // beyond the end is allowed
                      FileSeekCase{-1, 0, File::FILE_ERR_SEEK, 10}, FileSeekCase{-11, 2, File::FILE_ERR_SEEK, 10},
                      FileSeekCase{0, 3, File::FILE_ERR_SEEK, 10}, FileSeekCase{0, -1, File::FILE_ERR_SEEK, 10}));

TEST_F(OrvZFileTest, SizeOnlyGrows) {
  ScratchFolder::Put(PathOf("f"), "abcdef");
  File file(Name(PathOf("f")));
  ASSERT_EQ(file.Open(File::MODE_UPDATE), 0);
  EXPECT_EQ(file.SetSize(4), File::FILE_ERR_SET_SIZE);
  EXPECT_EQ(file.SetSize(-1), File::FILE_ERR_SET_SIZE);
  EXPECT_EQ(file.SetSize(6), 0);
  EXPECT_EQ(file.SetSize(9), 0);
  int32_t position = 0;
  EXPECT_EQ(file.Tell(&position), 0);
  EXPECT_EQ(position, 9);
  int32_t size = 0;
  EXPECT_EQ(file.GetSize(&size), 0);
  EXPECT_EQ(size, 9);
  file.Close();
  EXPECT_EQ(ScratchFolder::Get(PathOf("f")), std::string("abcdef\0\0\0", 9));

  File reader(Name(PathOf("f")));
  ASSERT_EQ(reader.Open(File::MODE_READ), 0);
  EXPECT_EQ(reader.SetSize(12), File::FILE_ERR_SET_SIZE);  // a read-only file cannot grow
}

TEST_F(OrvZFileTest, SizeOfAClosedFileComesFromItsStatus) {
  ScratchFolder::Put(PathOf("f"), "12345");
  File file(Name(PathOf("f")));
  int32_t size = 0;
  int64_t wide = 0;
  EXPECT_EQ(file.GetSize(&size), 0);
  EXPECT_EQ(size, 5);
  EXPECT_EQ(file.GetSize64(&wide), 0);
  EXPECT_EQ(wide, 5);
  EXPECT_TRUE(file.Exists());
  File missing(Name(PathOf("missing")));
  EXPECT_EQ(missing.GetSize(&size), File::FILE_ERR_STATUS);
  EXPECT_FALSE(missing.Exists());
}

TEST_F(OrvZFileTest, SizeOfAnOpenFileSeesEveryWrite) {
  File file(Name(PathOf("f")));
  ASSERT_EQ(file.Create(File::MODE_WRITE), 0);
  file.Write("abc", 3, nullptr);
  int32_t size = 0;
  EXPECT_EQ(file.GetSize(&size), 0);
  EXPECT_EQ(size, 3);
}

TEST_F(OrvZFileTest, CloseKeepsTheModeButReopenNeedsAnOpenFile) {
  ScratchFolder::Put(PathOf("f"), "x");
  File file(Name(PathOf("f")));
  ASSERT_EQ(file.Open(File::MODE_UPDATE), 0);
  ASSERT_EQ(file.Close(), 0);
  EXPECT_EQ(file.GetMode(), File::MODE_UPDATE);
  EXPECT_TRUE(file.WasOpened());
  EXPECT_EQ(file.Reopen(), File::FILE_ERR_NOT_OPEN);
  EXPECT_FALSE(file.IsOpen());
}

class OrvZFileReopenTest : public OrvZFileTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(OrvZFileReopenTest, ComesBackInTheSameModeAtTheSamePositionWithTheContentKept) {
  const int32_t mode = GetParam();
  ScratchFolder::Put(PathOf("f"), "0123456789abcdefghij");
  File file(Name(PathOf("f")));
  ASSERT_EQ(file.Open(mode), 0);
  if (mode == File::MODE_WRITE) {
    ASSERT_EQ(file.Write("0123456789abcdef", 16, nullptr), 0);
  }
  ASSERT_EQ(file.Seek(12, File::FILE_ORIGIN_START), 0);
  EXPECT_EQ(file.Reopen(), 0);
  EXPECT_TRUE(file.IsOpen());
  EXPECT_EQ(file.GetMode(), mode);
  int32_t position = -1;
  EXPECT_EQ(file.Tell(&position), 0);
  EXPECT_EQ(position, 12);
  if (mode != File::MODE_READ) {
    EXPECT_EQ(file.Write("XY", 2, nullptr), 0);
  }
  file.Close();
  const std::string expected = mode == File::MODE_READ     ? "0123456789abcdefghij"
                               : mode == File::MODE_UPDATE ? "0123456789abXYefghij"
                                                           : "0123456789abXYef";
  // A file opened for writing was written before the reopen; reopening must not empty it.
  EXPECT_EQ(ScratchFolder::Get(PathOf("f")), expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, OrvZFileReopenTest, ::testing::Values(1, 2, 3));

TEST_F(OrvZFileTest, RenameNeverReplacesAFile) {
  ScratchFolder::Put(PathOf("a"), "first");
  ScratchFolder::Put(PathOf("b"), "second");
  File a(Name(PathOf("a")));
  File b(Name(PathOf("b")));
  EXPECT_EQ(a.Rename(&b), File::FILE_ERR_RENAME);
  EXPECT_EQ(ScratchFolder::Get(PathOf("a")), "first");
  EXPECT_EQ(ScratchFolder::Get(PathOf("b")), "second");

  File c(Name(PathOf("c")));
  EXPECT_EQ(a.Rename(&c), 0);
  EXPECT_FALSE(ScratchFolder::Exists(PathOf("a")));
  EXPECT_EQ(ScratchFolder::Get(PathOf("c")), "first");
  EXPECT_EQ(std::string(a.GetPath().GetString()), PathOf("a"));  // the object's path stays
  EXPECT_EQ(a.Rename(nullptr), File::FILE_ERR_RENAME);
}

TEST_F(OrvZFileTest, RemoveDeletesOpenOrNot) {
  ScratchFolder::Put(PathOf("f"), "x");
  File file(Name(PathOf("f")));
  ASSERT_EQ(file.Open(File::MODE_READ), 0);
  EXPECT_EQ(file.Remove(), 0);
  EXPECT_FALSE(ScratchFolder::Exists(PathOf("f")));
  EXPECT_EQ(file.Remove(), File::FILE_ERR_REMOVE);
  File empty{OrvZString("")};
  EXPECT_EQ(empty.Remove(), File::FILE_ERR_REMOVE);
}

TEST_F(OrvZFileTest, MarkedWidePathIsTheUtf8NameOnDisk) {
  const std::string name = "\xE6\x97\xA5\xE6\x9C\xAC-\xC3\xA9.txt";  // UTF-8 of a Japanese and a Latin name
  const std::u16string wide = u"/\u65E5\u672C-\u00E9.txt";
  std::u16string full;
  for (char ch : m_folder.Path()) full += static_cast<char16_t>(static_cast<unsigned char>(ch));
  full += wide;
  OrvZString marked;
  ASSERT_EQ(OrvZString::MakeEncodedPath(&marked, full.c_str()), 0);
  ASSERT_TRUE(OrvZString::IsEncodedPath(marked.GetString()));
  File file(marked);
  ASSERT_EQ(file.Create(File::MODE_UPDATE), 0);
  EXPECT_EQ(file.Write("wide", 4, nullptr), 0);
  file.Close();
  EXPECT_EQ(ScratchFolder::Get(PathOf(name.c_str())), "wide");

  // The same file named by its UTF-8 bytes.
  File bytes(Name(PathOf(name.c_str())));
  EXPECT_TRUE(bytes.Exists());
  EXPECT_EQ(bytes.Open(File::MODE_READ), 0);
}

TEST_F(OrvZFileTest, CountsOpenFiles) {
  ScratchFolder::Put(PathOf("f"), "x");
  const int64_t before = File::OpenFileCounter().Get().currentCount;
  {
    File file(Name(PathOf("f")));
    ASSERT_EQ(file.Open(File::MODE_READ), 0);
    EXPECT_EQ(File::OpenFileCounter().Get().currentCount, before + 1);
    EXPECT_NE(file.Open(File::MODE_READ), 0);  // a refused open counts nothing
    EXPECT_EQ(File::OpenFileCounter().Get().currentCount, before + 1);
  }  // the destructor closes
  EXPECT_EQ(File::OpenFileCounter().Get().currentCount, before);
}

// ---- OrvZStorageFile ----

struct StorageSeekCase {
  int32_t offset;
  int32_t origin;
  int32_t status;
  int32_t position;  // from 10 in a file of 20 bytes
};

class OrvZStorageFileSeekTest : public OrvZFileTest, public ::testing::WithParamInterface<StorageSeekCase> {};

TEST_P(OrvZStorageFileSeekTest, OriginsCountFromOneAndEndCountsAsFseek) {
  const StorageSeekCase& c = GetParam();
  ScratchFolder::Put(PathOf("f"), std::string(20, 'x'));
  OrvZStorageFile stream(Name(PathOf("f")));
  ASSERT_EQ(stream.Open(File::MODE_READ), 0);
  ASSERT_EQ(stream.Seek(10, OrvZStorage::ORIGIN_START), 0);
  EXPECT_EQ(stream.Seek(c.offset, c.origin), c.status);
  EXPECT_EQ(stream.GetPosition(), c.position);
  int32_t real = -1;
  stream.Tell(&real);
  EXPECT_EQ(real, c.position);  // the kept position is the file's
}

INSTANTIATE_TEST_SUITE_P(Origins, OrvZStorageFileSeekTest,
                         ::testing::Values(StorageSeekCase{0, 2, 0, 20}, StorageSeekCase{-4, 2, 0, 16},
                                           StorageSeekCase{4, 1, 0, 4}, StorageSeekCase{10, 1, 0, 10},
                                           StorageSeekCase{5, 3, 0, 15}, StorageSeekCase{-3, 3, 0, 7},
                                           StorageSeekCase{0, 3, 0, 10}, StorageSeekCase{30, 1, 0, 30},
                                           StorageSeekCase{7, 0, 0, 7},  // other origins count from the start
                                           StorageSeekCase{-1, 1, OrvZStorage::ERR_SEEK, 10},
                                           StorageSeekCase{-30, 2, OrvZStorage::ERR_SEEK, 10},
                                           StorageSeekCase{-11, 3, OrvZStorage::ERR_SEEK, 10}));

TEST_F(OrvZFileTest, StorageFileShortReadIsEndOfDataWithTheCount) {
  ScratchFolder::Put(PathOf("f"), std::string(100, 'r'));
  OrvZStorageFile stream(Name(PathOf("f")));
  ASSERT_EQ(stream.Open(File::MODE_READ), 0);
  ASSERT_EQ(stream.Seek(60, OrvZStorage::ORIGIN_START), 0);
  char buffer[100];
  int32_t length = 100;
  EXPECT_EQ(stream.Read(buffer, &length), kEnd);
  EXPECT_EQ(length, 40);
  EXPECT_EQ(stream.GetPosition(), 100);
  length = 100;
  EXPECT_EQ(stream.Read(buffer, &length), kEnd);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(stream.GetPosition(), 100);
}

TEST_F(OrvZFileTest, StorageFileWritesAndSizes) {
  OrvZStorageFile stream(Name(PathOf("f")));
  EXPECT_EQ(stream.GetKind(), OrvZStorage::KIND_FILE);
  EXPECT_EQ(stream.GetCapabilities(), 0xE3);
  ASSERT_EQ(stream.Create(File::MODE_UPDATE), 0);
  int32_t length = 6;
  EXPECT_EQ(stream.Write("abcdef", &length), 0);
  EXPECT_EQ(length, 6);
  EXPECT_EQ(stream.GetPosition(), 6);
  EXPECT_EQ(stream.GetSize(), 6);
  EXPECT_EQ(stream.SetSize(3), OrvZStorage::ERR_OUT_OF_RANGE);  // files only grow
  EXPECT_EQ(stream.SetSize(10), 0);
  EXPECT_EQ(stream.GetPosition(), 10);
  EXPECT_EQ(stream.Flush(), 0);
  stream.Close();
  EXPECT_EQ(ScratchFolder::Get(PathOf("f")), std::string("abcdef\0\0\0\0", 10));
}

TEST_F(OrvZFileTest, StorageFileWithoutAnOpenFileKeepsItsPosition) {
  ScratchFolder::Put(PathOf("f"), "abc");
  OrvZStorageFile stream(Name(PathOf("f")));
  char buffer[4];
  int32_t length = 4;
  EXPECT_EQ(stream.Read(buffer, &length), OrvZStorage::ERR_OUT_OF_RANGE);
  EXPECT_EQ(length, 0);
  length = 2;
  EXPECT_EQ(stream.Write("xy", &length), OrvZStorage::ERR_OUT_OF_RANGE);
  EXPECT_EQ(stream.Seek(0, OrvZStorage::ORIGIN_START), OrvZStorage::ERR_OUT_OF_RANGE);
  EXPECT_EQ(stream.GetPosition(), 0);
  EXPECT_EQ(stream.GetSize(), 3);  // the size of the closed file from its status
}

// A stream closed at some position and opened again stands at the start of the file; a seek back
// to the old position must not be taken for one that is already there.
TEST_F(OrvZFileTest, StorageFileOpenedAgainStartsAtTheStart) {
  ScratchFolder::Put(PathOf("f"), "0123456789");
  OrvZStorageFile stream(Name(PathOf("f")));
  ASSERT_EQ(stream.Open(File::MODE_READ), 0);
  char buffer[4];
  ASSERT_EQ(stream.ReadExact(buffer, 4), 0);
  ASSERT_EQ(stream.Seek(5, OrvZStorage::ORIGIN_START), 0);
  ASSERT_EQ(stream.Close(), 0);
  ASSERT_EQ(stream.CreateOpen(File::MODE_READ), 0);
  EXPECT_EQ(stream.GetPosition(), 0);
  ASSERT_EQ(stream.Seek(5, OrvZStorage::ORIGIN_START), 0);
  ASSERT_EQ(stream.ReadExact(buffer, 2), 0);
  EXPECT_EQ(std::string(buffer, 2), "56");
}

TEST_F(OrvZFileTest, StorageFileStatusMapping) {
  const struct {
    int32_t file;
    int32_t storage;
  } table[] = {{0, 0},           {-10521, -10603}, {-10518, -10604}, {-10516, -10602}, {-10515, -10601},
               {-10511, -10606}, {-10510, -10605}, {-10503, -10001}, {-10320, -10001}, {-1, -10001}};
  for (const auto& row : table) EXPECT_EQ(OrvZStorageFile::MapFileStatus(row.file), row.storage) << row.file;
}

TEST_F(OrvZFileTest, StorageFilePathAndKey) {
  ScratchFolder::Put(PathOf("f"), "abc");
  OrvZStorageFile stream(Name(PathOf("f")));
  OrvZString path;
  EXPECT_EQ(stream.GetPath(&path), 0);
  EXPECT_EQ(std::string(path.GetString()), PathOf("f"));
  OrvZCacheManKey key;
  EXPECT_EQ(stream.GetCacheManKey(&key), 0);
  EXPECT_TRUE(key == stream.m_key);
  EXPECT_EQ(stream.GetCacheManKey(nullptr) & 0xFFFF, 0xFFFF);
  OrvZCacheManKey other;
  other.Add(7);
  EXPECT_FALSE(stream.SetCacheManKey(other));  // it has one

  OrvZStorageFile unnamed{OrvZString("")};
  EXPECT_EQ(unnamed.GetCacheManKey(&key) & 0xFFFF, 0xFFFF);
  EXPECT_TRUE(unnamed.SetCacheManKey(other));
  EXPECT_EQ(unnamed.GetCacheManKey(&key), 0);
  EXPECT_TRUE(key == other);
}

TEST_F(OrvZFileTest, CreateStorageFileNamesThePath) {
  ScratchFolder::Put(PathOf("f"), "made");
  std::unique_ptr<OrvZStorageFile> stream(OrvZCreateStorageFile(PathOf("f").c_str()));
  ASSERT_NE(stream, nullptr);
  EXPECT_FALSE(stream->IsOpen());
  ASSERT_EQ(stream->Open(File::MODE_READ), 0);
  char buffer[4];
  EXPECT_EQ(stream->ReadExact(buffer, 4), 0);
  EXPECT_EQ(std::string(buffer, 4), "made");
}

// ---- OrvZFileStorage ----

TEST_F(OrvZFileTest, FileStorageAsksTheFileAndReportsItsCodes) {
  ScratchFolder::Put(PathOf("f"), "0123456789");
  OrvZFileStorage stream(Name(PathOf("f")));
  EXPECT_EQ(stream.GetKind(), OrvZStorage::KIND_STORAGE);
  EXPECT_EQ(stream.GetPosition(), 0);  // closed: 0
  ASSERT_EQ(stream.Open(File::MODE_UPDATE), 0);
  EXPECT_EQ(stream.Seek(-4, OrvZStorage::ORIGIN_END), 0);
  EXPECT_EQ(stream.GetPosition(), 6);
  char buffer[8];
  int32_t length = 8;
  EXPECT_EQ(stream.Read(buffer, &length), File::FILE_ERR_READ_SHORT);
  EXPECT_EQ(length, 4);
  EXPECT_EQ(stream.Seek(2, OrvZStorage::ORIGIN_START), 0);
  length = 3;
  EXPECT_EQ(stream.Write("abc", &length), 0);
  EXPECT_EQ(length, 3);
  EXPECT_EQ(stream.Seek(-1, OrvZStorage::ORIGIN_START), File::FILE_ERR_SEEK);
  EXPECT_EQ(stream.SetSize(4), File::FILE_ERR_SET_SIZE);
  EXPECT_EQ(stream.GetSize(), 10);
  EXPECT_EQ(stream.Flush(), 0);
  stream.Close();
  EXPECT_EQ(ScratchFolder::Get(PathOf("f")), "01abc56789");
  OrvZString path;
  EXPECT_EQ(stream.GetPath(&path), -1);
}

}  // namespace
