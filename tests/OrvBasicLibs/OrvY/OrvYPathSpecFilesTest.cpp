// Operations of paths on real files, each test in a scratch folder of its own: queries, delete,
// move and copy, moves that keep times, raw handles, directory creation, the writability probe,
// unique names, touch, and deletes through the shell.
#include "OrvBasicLibs/OrvY/OrvYCreateDirectoryTree.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecA.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecDirA.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecUnicode.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecUtil.h"
#include "OrvBasicLibs/OrvY/OrvYStorageFactory.h"
#include "platform/File.h"
#include "platform/ShellFileOperation.h"
#include "tests/OrvBasicLibs/OrvY/PathSettingsScope.h"
#include "tests/support/FakeClock.h"
#include "tests/support/InstrumentedStorage.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

namespace {

using orvtest::ScratchFolder;

std::string S(const OrvZString& text) { return std::string(OrvZString(text).GetString()); }

std::u16string WideOf(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

OrvZString Z(const std::string& text) { return OrvZString(text.c_str(), OrvZString::WHOLE_TEXT, 65001); }

mode_t ModeOf(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? (status.st_mode & 07777) : 0;
}

// A storage factory for the probe: it makes instrumented storages and does the file work itself,
// the way the file storage does (a new file created exclusively, written, closed).
class ProbeStorageFactory : public OrvYStorageFactory {
 public:
  OrvZStorage* NewStorageFile(const OrvYPathSpecA& path, bool) override {
    auto* storage = new orvtest::InstrumentedStorage();
    m_paths[storage] = S(path.GetPath(true, false));
    return storage;
  }
  void HoldStorage(OrvZObjContainer<OrvZStorage>&, OrvZStorage* storage) override { DeleteStorage(storage); }
  int32_t CreateFile(OrvZStorage* storage, int32_t) override {
    m_fd = open(m_paths[storage].c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    return m_fd >= 0 ? 0 : -1;
  }
  int32_t Write(OrvZStorage*, const void* data, int32_t* length) override {
    if (failWrites) return -1;
    return write(m_fd, data, static_cast<size_t>(*length)) == *length ? 0 : -1;
  }
  int32_t CloseFile(OrvZStorage*) override {
    const int result = close(m_fd);
    m_fd = -1;
    return result;
  }
  void DeleteStorage(OrvZStorage* storage) override {
    m_paths.erase(storage);
    delete storage;
  }
  bool failWrites = false;

 private:
  std::map<OrvZStorage*, std::string> m_paths;
  int m_fd = -1;
};

class PathFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(m_scratch.Path().empty());
  }

  std::string In(const std::string& name) const { return m_scratch.PathOf(name); }
  static OrvYPathSpecA Path(const std::string& text) {
    OrvYPathSpecA path;
    EXPECT_EQ(path.SetPath(text.c_str()), 0) << text;
    return path;
  }
  static OrvYPathSpecDirA Dir(const std::string& text) {
    OrvYPathSpecDirA directory;
    directory.SetPath(text.c_str());
    return directory;
  }
  // A path of `length` bytes in the scratch folder, made of sub-folders of at most 200 bytes (a
  // single name may have 255); the folders are created.
  std::string LongPath(size_t length, const std::string& extension) {
    std::string path = m_scratch.Path();
    while (path.size() + 1 + 200 + extension.size() + 20 < length) {
      path += "/" + std::string(200, 'd');
      mkdir(path.c_str(), 0755);
    }
    path += "/";
    path += std::string(length - path.size() - extension.size(), 'n');
    return path + extension;
  }

  ScratchFolder m_scratch;

 private:
  orvy_test::PathSettingsScope m_pathSettings;
};

// ---- queries ----

TEST_F(PathFilesTest, QueriesOfAFile) {
  ScratchFolder::Put(In("a.jpg"), "0123456789");
  const OrvYPathSpecA path = Path(In("a.jpg"));
  EXPECT_TRUE(path.IsExist());
  EXPECT_TRUE(path.IsExistByStat());
  EXPECT_EQ(path.GetFileSize(), 10u);
  EXPECT_EQ(path.GetFileSize32(), 10);
  EXPECT_EQ(path.GetAttributeFlags(), 0u);
  EXPECT_FALSE(path.IsDirectory());
  int32_t seconds = 0;
  path.GetModifyTime(seconds);
  struct stat status {};
  ASSERT_EQ(stat(In("a.jpg").c_str(), &status), 0);
  EXPECT_EQ(seconds, static_cast<int32_t>(status.st_mtime));
  int32_t viaUtil = 0;
  EXPECT_EQ(OrvYPathSpecUtil::GetModifyTime(viaUtil, path), seconds);
}

TEST_F(PathFilesTest, QueriesOfAMissingFile) {
  const OrvYPathSpecA path = Path(In("missing.jpg"));
  EXPECT_FALSE(path.IsExist());
  EXPECT_FALSE(path.IsExistByStat());
  EXPECT_EQ(path.GetAttributeFlags(), 0u);
  EXPECT_FALSE(path.IsDirectory());
  EXPECT_EQ(path.GetFileSize(), UINT64_MAX);
  EXPECT_EQ(path.GetFileSize32(), -1);
  int32_t seconds = 0;
  EXPECT_EQ(OrvYPathSpecUtil::GetModifyTime(seconds, path), -1);
}

TEST_F(PathFilesTest, AttributeFlagsOfReadOnlyHiddenAndDirectory) {
  ScratchFolder::Put(In(".hidden"), "x");
  ScratchFolder::Put(In("ro.jpg"), "x");
  chmod(In("ro.jpg").c_str(), 0444);
  mkdir(In("sub").c_str(), 0755);
  EXPECT_EQ(Path(In(".hidden")).GetAttributeFlags(), 2u);
  EXPECT_EQ(Path(In("ro.jpg")).GetAttributeFlags(), 1u);
  const OrvYPathSpecA sub = Path(In("sub"));
  EXPECT_EQ(sub.GetAttributeFlags(), 8u);
  OrvYPathSpecDirA asDirectory;
  ASSERT_TRUE(sub.GetAsDirectory(asDirectory));
  EXPECT_EQ(S(asDirectory.GetPath(true, false)), In("sub"));
}

// Paths of any length: a long existing name is seen, so it is never taken for free.
TEST_F(PathFilesTest, LongExistingPathIsSeen) {
  const std::string longPath = LongPath(300, ".jpg");
  ScratchFolder::Put(longPath, "x");
  ASSERT_TRUE(ScratchFolder::Exists(longPath));
  const OrvYPathSpecA path = Path(longPath);
  EXPECT_TRUE(path.IsExist());
  EXPECT_TRUE(path.IsExistByStat());
  EXPECT_EQ(path.GetFileSize(), 1u);
}

// ---- delete ----

TEST_F(PathFilesTest, DeleteRemovesAReadOnlyFile) {
  ScratchFolder::Put(In("ro.jpg"), "x");
  chmod(In("ro.jpg").c_str(), 0444);
  EXPECT_EQ(OrvYPathSpecUtil::DeleteFile(Path(In("ro.jpg"))), 0);
  EXPECT_FALSE(ScratchFolder::Exists(In("ro.jpg")));
}

TEST_F(PathFilesTest, DeleteOfAMissingFileFailsAndChangesNothing) {
  ScratchFolder::Put(In("other.jpg"), "x");
  EXPECT_EQ(OrvYPathSpecUtil::DeleteFile(Path(In("missing.jpg"))), 0xFFFF);
  EXPECT_TRUE(ScratchFolder::Exists(In("other.jpg")));
}

// A read-only entry that cannot be removed (a folder with something in it) keeps its protection.
TEST_F(PathFilesTest, FailedDeleteRestoresTheReadOnlyAttribute) {
  mkdir(In("full").c_str(), 0755);
  ScratchFolder::Put(In("full/inside.jpg"), "x");
  chmod(In("full").c_str(), 0555);
  EXPECT_EQ(OrvYPathSpecUtil::DeleteFile(Path(In("full"))), 0xFFFF);
  EXPECT_EQ(ModeOf(In("full")), 0555u);
  EXPECT_TRUE(ScratchFolder::Exists(In("full/inside.jpg")));
  chmod(In("full").c_str(), 0755);
}

// ---- move and copy ----

TEST_F(PathFilesTest, MoveRefusesAnExistingTarget) {
  ScratchFolder::Put(In("a.jpg"), "source");
  ScratchFolder::Put(In("b.jpg"), "target");
  EXPECT_EQ(Path(In("a.jpg")).MoveTo(Path(In("b.jpg"))), 0xFFFF);
  EXPECT_EQ(Path(In("a.jpg")).CopyOrMoveTo(Path(In("b.jpg")), false), 0xFFFF);
  EXPECT_EQ(Path(In("a.jpg")).MoveToWithTimes(Path(In("b.jpg")), 0, false), -1);
  EXPECT_EQ(ScratchFolder::Get(In("a.jpg")), "source");
  EXPECT_EQ(ScratchFolder::Get(In("b.jpg")), "target");
}

TEST_F(PathFilesTest, MoveToAFreeName) {
  ScratchFolder::Put(In("a.jpg"), "source");
  EXPECT_EQ(Path(In("a.jpg")).MoveTo(Path(In("b.jpg"))), 0);
  EXPECT_FALSE(ScratchFolder::Exists(In("a.jpg")));
  EXPECT_EQ(ScratchFolder::Get(In("b.jpg")), "source");
  EXPECT_EQ(Path(In("b.jpg")).CopyOrMoveTo(Path(In("c.jpg")), false), 0);
  EXPECT_EQ(ScratchFolder::Get(In("c.jpg")), "source");
}

TEST_F(PathFilesTest, CopyOverwritesAnExistingTarget) {
  ScratchFolder::Put(In("a.jpg"), "new contents");
  ScratchFolder::Put(In("b.jpg"), "old");
  EXPECT_EQ(Path(In("a.jpg")).CopyOrMoveTo(Path(In("b.jpg")), true), 0);
  EXPECT_EQ(ScratchFolder::Get(In("b.jpg")), "new contents");
  EXPECT_EQ(ScratchFolder::Get(In("a.jpg")), "new contents");
}

TEST_F(PathFilesTest, MoveWithFormerTimesKeepsThem) {
  ScratchFolder::Put(In("a.jpg"), "x");
  const struct timespec times[2] = {{1500000000, 0}, {1400000000, 0}};  // access, write
  ASSERT_EQ(utimensat(AT_FDCWD, In("a.jpg").c_str(), times, 0), 0);
  ASSERT_EQ(Path(In("a.jpg")).MoveToWithTimes(Path(In("b.jpg")), 1, false), 0);
  struct stat status {};
  ASSERT_EQ(stat(In("b.jpg").c_str(), &status), 0);
  EXPECT_EQ(status.st_mtime, 1400000000);
  EXPECT_EQ(status.st_atime, 1500000000);
}

TEST_F(PathFilesTest, MoveWithPresentTimesStampsNow) {
  ScratchFolder::Put(In("a.jpg"), "x");
  const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, In("a.jpg").c_str(), times, 0), 0);
  const time_t before = time(nullptr);
  ASSERT_EQ(Path(In("a.jpg")).MoveToWithTimes(Path(In("b.jpg")), 2, false), 0);
  struct stat status {};
  ASSERT_EQ(stat(In("b.jpg").c_str(), &status), 0);
  EXPECT_GE(status.st_mtime, before - 2);
  EXPECT_LE(status.st_mtime, time(nullptr) + 2);
  EXPECT_EQ(status.st_atime, status.st_mtime);
}

TEST_F(PathFilesTest, FailedMoveIsRetriedOnceAfterAShortPause) {
  orvtest::FakeClock clock;
  EXPECT_EQ(Path(In("missing.jpg")).MoveToWithTimes(Path(In("b.jpg")), 0, true), -1);
  EXPECT_EQ(clock.Sleeps(), std::vector<DWORD>{10});
  EXPECT_EQ(Path(In("missing.jpg")).MoveToWithTimes(Path(In("b.jpg")), 0, false), -1);
  EXPECT_EQ(clock.Sleeps(), std::vector<DWORD>{10});
}

// ---- raw handles ----

TEST_F(PathFilesTest, OpenFileHandleModes) {
  HANDLE handle = nullptr;
  ASSERT_EQ(OrvYPathSpecUtil::OpenFileHandle(Path(In("new.bin")), 1, 0, &handle), 0);
  CloseHandle(handle);
  EXPECT_TRUE(ScratchFolder::Exists(In("new.bin")));
  EXPECT_EQ(OrvYPathSpecUtil::OpenFileHandle(Path(In("new.bin")), 1, 0, &handle), -10501);
  EXPECT_EQ(handle, INVALID_HANDLE_VALUE);
  EXPECT_EQ(OrvYPathSpecUtil::OpenFileHandle(Path(In("new.bin")), 3, 0, &handle), -1);
  EXPECT_EQ(handle, INVALID_HANDLE_VALUE);
  ASSERT_EQ(OrvYPathSpecUtil::OpenFileHandle(Path(In("new.bin")), 4, 0, &handle), 0);
  CloseHandle(handle);
  // Delete on close: the name goes, the handle stays usable.
  ASSERT_EQ(OrvYPathSpecUtil::OpenFileHandle(Path(In("temp.bin")), 2, 0x04000000u, &handle), 0);
  EXPECT_FALSE(ScratchFolder::Exists(In("temp.bin")));
  CloseHandle(handle);
}

// ---- directory creation ----

TEST_F(PathFilesTest, CreateDirectoryTreeMakesEveryMissingLevel) {
  const std::string deep = In("a/b/c");
  EXPECT_TRUE(OrvYCreateDirectoryTree(WideOf(deep).c_str()));
  struct stat status {};
  ASSERT_EQ(stat(deep.c_str(), &status), 0);
  EXPECT_TRUE(S_ISDIR(status.st_mode));
  EXPECT_TRUE(OrvYCreateDirectoryTree(WideOf(deep).c_str()));  // existing: true
  EXPECT_TRUE(OrvYCreateDirectoryTree(u"/"));
  EXPECT_FALSE(OrvYCreateDirectoryTree(u""));
  EXPECT_FALSE(OrvYCreateDirectoryTree(nullptr));
  ScratchFolder::Put(In("file"), "x");
  EXPECT_FALSE(OrvYCreateDirectoryTree(WideOf(In("file")).c_str()));
  EXPECT_FALSE(OrvYCreateDirectoryTree(WideOf(In("file/below")).c_str()));
  EXPECT_TRUE(Dir(In("x/y/")).CreateDirectoryTree());
  EXPECT_TRUE(Dir(In("x/y/")).IsExist());
}

TEST_F(PathFilesTest, EmptyDirectoriesAreRemovedOnlyWhenEmpty) {
  mkdir(In("empty").c_str(), 0755);
  mkdir(In("full").c_str(), 0755);
  ScratchFolder::Put(In("full/.dot"), "x");
  EXPECT_TRUE(Dir(In("empty")).IsEmpty());
  EXPECT_FALSE(Dir(In("full")).IsEmpty());
  EXPECT_TRUE(Dir(In("missing")).IsEmpty());
  EXPECT_FALSE(Dir(In("missing")).RemoveIfEmpty());
  EXPECT_FALSE(Dir(In("full")).RemoveIfEmpty());
  EXPECT_TRUE(Dir(In("empty")).RemoveIfEmpty());
  EXPECT_FALSE(ScratchFolder::Exists(In("empty")));
}

// ---- the writability probe ----

class ProbeTest : public PathFilesTest {
 protected:
  void SetUp() override {
    PathFilesTest::SetUp();
    m_previous = OrvYPathSpecUtil::SetStorageFactory(&m_factory);
  }
  void TearDown() override {
    OrvYPathSpecUtil::SetStorageFactory(m_previous);
    PathFilesTest::TearDown();
  }
  ProbeStorageFactory m_factory;

 private:
  OrvYStorageFactory* m_previous = nullptr;
};

TEST_F(ProbeTest, WritableDirectoryLeavesNoProbeFiles) {
  EXPECT_EQ(Dir(m_scratch.Path()).CheckWritable(), 0);
  EXPECT_FALSE(ScratchFolder::Exists(In("$$$ORV_WrChk00.$$$")));
  EXPECT_FALSE(ScratchFolder::Exists(In("$$$ORV_WrChk01.$$$")));
}

TEST_F(ProbeTest, LeftOverProbeFilesAreRemovedFirst) {
  ScratchFolder::Put(In("$$$ORV_WrChk00.$$$"), "old");
  ScratchFolder::Put(In("$$$ORV_WrChk01.$$$"), "old");
  chmod(In("$$$ORV_WrChk01.$$$").c_str(), 0444);
  EXPECT_EQ(Dir(m_scratch.Path()).CheckWritable(), 0);
  EXPECT_FALSE(ScratchFolder::Exists(In("$$$ORV_WrChk00.$$$")));
  EXPECT_FALSE(ScratchFolder::Exists(In("$$$ORV_WrChk01.$$$")));
}

TEST_F(ProbeTest, MissingDirectoryCannotBeCreatedIn) { EXPECT_EQ(Dir(In("missing")).CheckWritable(), -2); }

TEST_F(ProbeTest, FailedWriteIsReportedAndTheNextProbeCleansUp) {
  m_factory.failWrites = true;
  EXPECT_EQ(Dir(m_scratch.Path()).CheckWritable(), -3);
  EXPECT_TRUE(ScratchFolder::Exists(In("$$$ORV_WrChk00.$$$")));
  m_factory.failWrites = false;
  EXPECT_EQ(Dir(m_scratch.Path()).CheckWritable(), 0);
  EXPECT_FALSE(ScratchFolder::Exists(In("$$$ORV_WrChk00.$$$")));
}

TEST_F(ProbeTest, ReadOnlyDirectoryCannotBeWritten) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  mkdir(In("ro").c_str(), 0555);
  EXPECT_EQ(Dir(In("ro")).CheckWritable(), -2);
  chmod(In("ro").c_str(), 0755);
}

TEST_F(PathFilesTest, ProbeWithoutAStorageFactoryReportsNoStorage) {
  OrvYStorageFactory* previous = OrvYPathSpecUtil::SetStorageFactory(nullptr);
  EXPECT_EQ(Dir(m_scratch.Path()).CheckWritable(), -1);
  OrvZObjContainer<OrvZStorage> holder;
  EXPECT_EQ(Path(In("a.jpg")).OpenStorage(holder), 0xFFFF);
  EXPECT_EQ(Path(In("a.jpg")).NewStorageFile(), nullptr);
  OrvYPathSpecUtil::SetStorageFactory(previous);
}

// ---- unique names ----

struct UniqueCase {
  int32_t style;
  std::vector<std::string> existing;
  int32_t limit;
  std::string expected;  // empty: no name
};

class UniqueNameTest : public PathFilesTest, public ::testing::WithParamInterface<UniqueCase> {};

TEST_P(UniqueNameTest, FindsTheFirstFreeCandidate) {
  const UniqueCase& c = GetParam();
  for (const std::string& name : c.existing) ScratchFolder::Put(In(name), "x");
  int32_t style = c.style;
  const OrvZString name = OrvYPathSpecUtil::MakeUniqueName(Z(In("IMG_0001")), Z(".JPG"), c.limit, style);
  EXPECT_EQ(S(name), c.expected.empty() ? "" : In(c.expected));
  const OrvYPathSpecA path = OrvYPathSpecUtil::MakeUniquePath(Path(In("IMG_0001.JPG")), c.limit, style);
  EXPECT_EQ(S(path.GetPath(true, false)), c.expected.empty() ? "" : In(c.expected));
  EXPECT_EQ(path.IsValid(), !c.expected.empty());
}

std::vector<std::string> Numbered(int from, int to) {
  std::vector<std::string> names = {"IMG_0001.JPG"};
  for (int n = from; n <= to; ++n) {
    char name[64];
    snprintf(name, sizeof(name), n <= 100 ? "IMG_0001_%02d.JPG" : "IMG_0001_%d.JPG", n);
    names.push_back(name);
  }
  return names;
}

INSTANTIATE_TEST_SUITE_P(
    Table, UniqueNameTest,
    ::testing::Values(UniqueCase{0, {}, -1, "IMG_0001.JPG"}, UniqueCase{0, {"IMG_0001.JPG"}, -1, "IMG_0001 (2).JPG"},
                      UniqueCase{0, {"IMG_0001.JPG", "IMG_0001 (2).JPG", "IMG_0001 (3).JPG"}, -1, "IMG_0001 (4).JPG"},
                      UniqueCase{1, {"IMG_0001.JPG"}, -1, "IMG_0001_01.JPG"},
                      UniqueCase{1, Numbered(1, 99), -1, "IMG_0001_100.JPG"},
                      UniqueCase{1, Numbered(1, 100), -1, "IMG_0001_101.JPG"}, UniqueCase{0, {"IMG_0001.JPG"}, 0, ""},
                      UniqueCase{
                          0, {"IMG_0001.JPG", "IMG_0001 (2).JPG", "IMG_0001 (3).JPG", "IMG_0001 (4).JPG"}, 3, ""},
                      UniqueCase{0, {"IMG_0001.JPG", "IMG_0001 (2).JPG", "IMG_0001 (3).JPG"}, 3, "IMG_0001 (4).JPG"}));

TEST_F(PathFilesTest, DirectoryOfTheCandidatesNameCountsAsTaken) {
  mkdir(In("IMG_0001.JPG").c_str(), 0755);
  int32_t style = 0;
  EXPECT_EQ(S(OrvYPathSpecUtil::MakeUniqueName(Z(In("IMG_0001")), Z(".JPG"), -1, style)), In("IMG_0001 (2).JPG"));
}

// A taken name of 300 bytes is seen as taken: it is never handed out (and so never overwritten).
TEST_F(PathFilesTest, LongExistingNameIsNotReused) {
  const std::string longPath = LongPath(300, ".JPG");
  ScratchFolder::Put(longPath, "keep");
  const std::string base = longPath.substr(0, longPath.size() - 4);
  int32_t style = 0;
  EXPECT_EQ(S(OrvYPathSpecUtil::MakeUniqueName(Z(base), Z(".JPG"), -1, style)), base + " (2).JPG");
  const OrvYPathSpecA created = OrvYPathSpecUtil::CreateUniqueFile(Path(longPath), -1, style);
  EXPECT_EQ(S(created.GetPath(true, false)), base + " (2).JPG");
  EXPECT_EQ(ScratchFolder::Get(longPath), "keep");
}

TEST_F(PathFilesTest, CreateUniqueFileCreatesTheNameItReturns) {
  ScratchFolder::Put(In("IMG_0001.JPG"), "keep");
  mkdir(In("IMG_0001 (2).JPG").c_str(), 0755);
  int32_t style = 0;
  const OrvYPathSpecA first = OrvYPathSpecUtil::CreateUniqueFile(Path(In("IMG_0001.JPG")), -1, style);
  EXPECT_EQ(S(first.GetPath(true, false)), In("IMG_0001 (3).JPG"));
  EXPECT_TRUE(ScratchFolder::Exists(In("IMG_0001 (3).JPG")));
  // The name just created is taken for the next caller.
  const OrvYPathSpecA second = OrvYPathSpecUtil::CreateUniqueFile(Path(In("IMG_0001.JPG")), -1, style);
  EXPECT_EQ(S(second.GetPath(true, false)), In("IMG_0001 (4).JPG"));
  EXPECT_EQ(ScratchFolder::Get(In("IMG_0001.JPG")), "keep");
  EXPECT_FALSE(OrvYPathSpecUtil::CreateUniqueFile(Path(In("IMG_0001.JPG")), 2, style).IsValid());
}

// ---- small utilities ----

TEST_F(PathFilesTest, ThmCompanion) {
  EXPECT_EQ(S(OrvYPathSpecUtil::GetThmCompanion(Path("/img/IMG_0001.CR2")).GetPath(true, false)), "/img/IMG_0001.THM");
  EXPECT_EQ(S(OrvYPathSpecUtil::GetThmCompanion(Path("/img/IMG_0001")).GetPath(true, false)), "/img/IMG_0001.THM");
}

TEST_F(PathFilesTest, TouchSetsTheLastWriteTimeToNow) {
  ScratchFolder::Put(In("a.jpg"), "x");
  const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, In("a.jpg").c_str(), times, 0), 0);
  const time_t before = time(nullptr);
  EXPECT_EQ(OrvYPathSpecUtil::TouchFile(Path(In("a.jpg"))), 0);
  struct stat status {};
  ASSERT_EQ(stat(In("a.jpg").c_str(), &status), 0);
  EXPECT_GE(status.st_mtime, before - 2);
  EXPECT_EQ(status.st_atime, 1000000000);
  EXPECT_EQ(OrvYPathSpecUtil::TouchFile(Path(In("missing.jpg"))), 0xFFFF);
}

struct AbsoluteCase {
  const char* text;
  bool absolute;
};

class AbsolutePathTest : public ::testing::TestWithParam<AbsoluteCase> {};

TEST_P(AbsolutePathTest, RecognisesAbsoluteTexts) {
  EXPECT_EQ(OrvYPathSpecUtil::IsAbsolutePath(GetParam().text), GetParam().absolute);
}

INSTANTIATE_TEST_SUITE_P(Table, AbsolutePathTest,
                         ::testing::Values(AbsoluteCase{"/x", true}, AbsoluteCase{"\\x", true},
                                           AbsoluteCase{"C:\\x", true}, AbsoluteCase{"c:/x", true},
                                           AbsoluteCase{"\\\\server\\share", true}, AbsoluteCase{"C:", false},
                                           AbsoluteCase{"C:x", false}, AbsoluteCase{"1:/x", false},
                                           AbsoluteCase{"x", false}, AbsoluteCase{"", false},
                                           AbsoluteCase{nullptr, false}));

TEST_F(PathFilesTest, TemporaryFolderFollowsTmpdir) {
  const char* saved = getenv("TMPDIR");
  const std::string previous = saved != nullptr ? saved : "";
  setenv("TMPDIR", m_scratch.Path().c_str(), 1);
  OrvYPathSpecDirA directory;
  EXPECT_EQ(OrvYPathSpecUtil::GetTempDirectory(&directory), 0);
  EXPECT_EQ(S(directory.GetPath(true, false)), m_scratch.Path());
  EXPECT_EQ(OrvYPathSpecUtil::GetTempDirectory(nullptr), 0xFFFF);
  if (saved != nullptr) {
    setenv("TMPDIR", previous.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
}

// ---- deletes through the shell ----

// The user interface of the shell operations for a test: answers every question with `answer`
// and cancels before the item whose number is `cancelAt` (counting from 1; 0 never).
class ScriptedShellUi : public platform::ShellOperationUi {
 public:
  bool IsCancelled(UINT, FILEOP_FLAGS) override { return cancelAll || ++m_items == cancelAt; }
  bool ConfirmDelete(const char*, bool) override { return answer; }
  bool ConfirmReplace(const char*, const char*) override { return answer; }
  bool answer = true;
  bool cancelAll = false;
  int cancelAt = 0;

 private:
  int m_items = 0;
};

class ShellDeleteTest : public PathFilesTest {
 protected:
  void SetUp() override {
    PathFilesTest::SetUp();
    const char* saved = getenv("XDG_DATA_HOME");
    m_hadDataHome = saved != nullptr;
    if (m_hadDataHome) m_dataHome = saved;
    mkdir(In("data").c_str(), 0700);
    setenv("XDG_DATA_HOME", In("data").c_str(), 1);
    m_previousUi = platform::SetShellOperationUi(&m_ui);
  }
  void TearDown() override {
    platform::SetShellOperationUi(m_previousUi);
    if (m_hadDataHome) {
      setenv("XDG_DATA_HOME", m_dataHome.c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    PathFilesTest::TearDown();
  }
  OrvZListTemplate<OrvYPathSpecA> List(const std::vector<std::string>& names) {
    OrvZListTemplate<OrvYPathSpecA> list;
    for (const std::string& name : names) list.AddTail(Path(In(name)));
    return list;
  }
  ScriptedShellUi m_ui;

 private:
  bool m_hadDataHome = false;
  std::string m_dataHome;
  platform::ShellOperationUi* m_previousUi = nullptr;
};

TEST_F(ShellDeleteTest, DeleteThatCanBeUndoneGoesToTheTrash) {
  ScratchFolder::Put(In("a.jpg"), "photo");
  OrvZListTemplate<OrvYPathSpecA> list = List({"a.jpg"});
  EXPECT_EQ(OrvYPathSpecUtil::ShellDelete(list, nullptr, Z("Deleting"), FOF_ALLOWUNDO | FOF_NOCONFIRMATION), 0);
  EXPECT_FALSE(ScratchFolder::Exists(In("a.jpg")));
  EXPECT_EQ(ScratchFolder::Get(In("data/Trash/files/a.jpg")), "photo");
  EXPECT_TRUE(ScratchFolder::Exists(In("data/Trash/info/a.jpg.trashinfo")));
}

TEST_F(ShellDeleteTest, CancelledDeleteIsReportedAsCancelled) {
  ScratchFolder::Put(In("a.jpg"), "1");
  ScratchFolder::Put(In("b.jpg"), "2");
  m_ui.cancelAt = 2;
  OrvZListTemplate<OrvYPathSpecA> list = List({"a.jpg", "b.jpg"});
  EXPECT_EQ(OrvYPathSpecUtil::ShellDelete(list, nullptr, Z("Deleting"), FOF_NOCONFIRMATION), 1002);
  EXPECT_FALSE(ScratchFolder::Exists(In("a.jpg")));
  EXPECT_TRUE(ScratchFolder::Exists(In("b.jpg")));
}

TEST_F(ShellDeleteTest, DeclinedDeleteIsReportedAsCancelled) {
  ScratchFolder::Put(In("a.jpg"), "1");
  m_ui.answer = false;
  OrvZListTemplate<OrvYPathSpecA> list = List({"a.jpg"});
  EXPECT_EQ(OrvYPathSpecUtil::ShellDelete(list, nullptr, Z("Deleting"), 0), 1002);
  EXPECT_TRUE(ScratchFolder::Exists(In("a.jpg")));
}

TEST_F(ShellDeleteTest, DeleteOfAMissingFileFails) {
  OrvZListTemplate<OrvYPathSpecA> list = List({"missing.jpg"});
  EXPECT_EQ(OrvYPathSpecUtil::ShellDelete(list, nullptr, Z("Deleting"), FOF_NOCONFIRMATION), 0xFFFF);
  OrvZListTemplate<OrvYPathSpecA> empty;
  EXPECT_EQ(OrvYPathSpecUtil::ShellDelete(empty, nullptr, Z("Deleting"), FOF_NOCONFIRMATION), 0xFFFF);
}

TEST_F(ShellDeleteTest, CopyMoveOfListsOfDifferentLengthsFails) {
  ScratchFolder::Put(In("a.jpg"), "1");
  ScratchFolder::Put(In("b.jpg"), "2");
  OrvZListTemplate<OrvYPathSpecA> two = List({"a.jpg", "b.jpg"});
  OrvZListTemplate<OrvYPathSpecA> three = List({"x.jpg", "y.jpg", "z.jpg"});
  EXPECT_EQ(OrvYPathSpecUtil::ShellCopyMove(two, three, nullptr, Z("Copying"), true, false, false), 0xFFFF);
  OrvZListTemplate<OrvYPathSpecA> none;
  OrvZListTemplate<OrvYPathSpecA> none2;
  EXPECT_EQ(OrvYPathSpecUtil::ShellCopyMove(none, none2, nullptr, Z("Copying"), true, false, false), 0xFFFF);
  EXPECT_FALSE(ScratchFolder::Exists(In("x.jpg")));
}

TEST_F(ShellDeleteTest, CopyMoveToTheTargetsAtTheSamePositions) {
  ScratchFolder::Put(In("a.jpg"), "1");
  ScratchFolder::Put(In("b.jpg"), "2");
  OrvZListTemplate<OrvYPathSpecA> sources = List({"a.jpg", "b.jpg"});
  OrvZListTemplate<OrvYPathSpecA> targets = List({"out/x.jpg", "out/y.jpg"});
  EXPECT_EQ(OrvYPathSpecUtil::ShellCopyMove(sources, targets, nullptr, Z("Moving"), false, false, false), 0);
  EXPECT_EQ(ScratchFolder::Get(In("out/x.jpg")), "1");
  EXPECT_EQ(ScratchFolder::Get(In("out/y.jpg")), "2");
  EXPECT_FALSE(ScratchFolder::Exists(In("a.jpg")));
}

TEST_F(ShellDeleteTest, DirectoryDeleteByShellKeepsTheDirectoryWhenAskedTo) {
  mkdir(In("dir").c_str(), 0755);
  ScratchFolder::Put(In("dir/a.jpg"), "1");
  bool permanent = false;
  bool withDirectory = false;
  EXPECT_EQ(Dir(In("dir")).DeleteByShell(permanent, withDirectory), 0);
  EXPECT_TRUE(ScratchFolder::Exists(In("dir")));
  EXPECT_FALSE(ScratchFolder::Exists(In("dir/a.jpg")));
  EXPECT_TRUE(ScratchFolder::Exists(In("data/Trash/files/a.jpg")));
  permanent = true;
  withDirectory = true;
  EXPECT_TRUE(Dir(In("dir")).Delete(permanent, withDirectory));
  EXPECT_FALSE(ScratchFolder::Exists(In("dir")));
}

TEST_F(ShellDeleteTest, StoppedDirectoryDeleteIsNotReportedAsDone) {
  mkdir(In("dir").c_str(), 0755);
  ScratchFolder::Put(In("dir/a.jpg"), "1");
  m_ui.cancelAll = true;
  bool permanent = true;
  bool withDirectory = true;
  EXPECT_EQ(Dir(In("dir")).DeleteByShell(permanent, withDirectory), 1002);
  EXPECT_FALSE(Dir(In("dir")).Delete(permanent, withDirectory));
  EXPECT_TRUE(ScratchFolder::Exists(In("dir/a.jpg")));
}

}  // namespace
