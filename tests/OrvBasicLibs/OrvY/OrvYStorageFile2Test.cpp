// The shared-access file storage: suspending and transparent reopening, the set marker, the stop
// flag of the file-access lock, registration texts, a suspension ended by Close and Open, and the
// factory through which paths make these storages.
#include "OrvBasicLibs/OrvY/OrvYStorageFile2.h"

#include "OrvBasicLibs/OrvY/OrvYPathSpecDirA.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecUtil.h"
#include "OrvBasicLibs/OrvY/OrvYStorageFileFactory.h"
#include "OrvBasicLibs/OrvZ/OrvZFileAccessLock.h"
#include "OrvBasicLibs/OrvZ/OrvZInterlockedCounter.h"
#include "tests/OrvBasicLibs/OrvY/PathSettingsScope.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using orvtest::ScratchFolder;

std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
  return bytes;
}

class StoppableLock : public OrvZFileAccessLock {
 public:
  void SetStop(bool stop) {
    m_stateLock.LockRecursive(0, nullptr);
    m_bStop = stop ? 1 : 0;
    m_stateLock.UnlockRecursive();
  }
};

class OrvYStorageFile2Test : public ::testing::Test {
 protected:
  OrvYStorageFile2Test() {
    bytes = Pattern(1000);
    ScratchFolder::Put(scratch.PathOf("a.jpg"), bytes);
    path.SetPath(scratch.PathOf("a.jpg").c_str());
    lock = new StoppableLock();
    lockHolder.SetContents(lock, sizeof(StoppableLock));
  }

  std::string ReadN(OrvZStorage& storage, int32_t n, int32_t* status) {
    std::string buffer(static_cast<size_t>(n), '\0');
    int32_t got = n;
    *status = storage.Read(buffer.data(), &got);
    return buffer.substr(0, static_cast<size_t>(got));
  }

  orvy_test::PathSettingsScope settings;
  ScratchFolder scratch;
  std::string bytes;
  OrvYPathSpecA path;
  StoppableLock* lock = nullptr;
  OrvZObjContainer<OrvZFileAccessLock> lockHolder;
};

TEST_F(OrvYStorageFile2Test, ReadAfterGivingTheFileUpReopensAtThePosition) {
  OrvYStorageFile2 storage(path, &lockHolder, nullptr);
  ASSERT_EQ(storage.Open(1), 0);
  EXPECT_EQ(lock->m_elements.GetCount(), 1);
  int32_t status = 0;
  EXPECT_EQ(ReadN(storage, 100, &status), bytes.substr(0, 100));
  const int64_t openFiles = OrvZFile4html::OpenFileCounter().Get().currentCount;
  EXPECT_TRUE(storage.SuspendAccess());
  EXPECT_TRUE(storage.IsSuspended());
  EXPECT_FALSE(storage.GetInner().IsFileOpen());
  EXPECT_EQ(OrvZFile4html::OpenFileCounter().Get().currentCount, openFiles - 1);
  EXPECT_EQ(lock->m_elements.GetCount(), 0);  // not registered while suspended
  EXPECT_EQ(ReadN(storage, 100, &status), bytes.substr(100, 100));
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(storage.IsSuspended());
  EXPECT_EQ(storage.GetInner().GetMode(), 1);
  EXPECT_EQ(lock->m_elements.GetCount(), 1);
  EXPECT_EQ(storage.Close(), 0);
  EXPECT_EQ(lock->m_elements.GetCount(), 0);
}

TEST_F(OrvYStorageFile2Test, SuspendAllOfTheLockSuspendsEveryUser) {
  OrvYStorageFile2 first(path, &lockHolder, nullptr);
  OrvYStorageFile2 second(path, &lockHolder, nullptr);
  ASSERT_EQ(first.Open(1), 0);
  ASSERT_EQ(second.Open(1), 0);
  EXPECT_TRUE(lock->SuspendAll());
  EXPECT_TRUE(first.IsSuspended());
  EXPECT_TRUE(second.IsSuspended());
  EXPECT_EQ(lock->m_elements.GetCount(), 0);
}

TEST_F(OrvYStorageFile2Test, SeekWhileSuspendedIsRecordedWithoutReopening) {
  OrvYStorageFile2 storage(path, &lockHolder, nullptr);
  ASSERT_EQ(storage.Open(1), 0);
  ASSERT_TRUE(storage.SuspendAccess());
  EXPECT_EQ(storage.Seek(500, OrvZStorage::ORIGIN_START), 0);
  EXPECT_EQ(storage.GetPosition(), 500);
  EXPECT_TRUE(storage.IsSuspended());
  int32_t status = 0;
  EXPECT_EQ(ReadN(storage, 10, &status), bytes.substr(500, 10));
  EXPECT_FALSE(storage.IsSuspended());
}

TEST_F(OrvYStorageFile2Test, PositionFromTheEndWhileSuspendedReopens) {
  OrvYStorageFile2 storage(path, &lockHolder, nullptr);
  ASSERT_EQ(storage.Open(1), 0);
  ASSERT_TRUE(storage.SuspendAccess());
  EXPECT_EQ(storage.Seek(-10, OrvZStorage::ORIGIN_END), 0);
  EXPECT_EQ(storage.GetPosition(), 990);
  EXPECT_FALSE(storage.IsSuspended());
}

TEST_F(OrvYStorageFile2Test, StopFlagSuspendsAndRefusesUntilCleared) {
  OrvYStorageFile2 storage(path, &lockHolder, nullptr);
  ASSERT_EQ(storage.Open(1), 0);
  lock->SetStop(true);
  int32_t status = 0;
  EXPECT_EQ(ReadN(storage, 10, &status), "");
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(storage.IsSuspended());
  EXPECT_EQ(storage.GetPosition(), -3);
  EXPECT_EQ(storage.GetSize(), -3);
  EXPECT_EQ(storage.Seek(3, OrvZStorage::ORIGIN_START), 1);
  lock->SetStop(false);
  EXPECT_EQ(ReadN(storage, 10, &status), bytes.substr(0, 10));
  EXPECT_EQ(status, 0);
}

TEST_F(OrvYStorageFile2Test, OpenWhileStoppedRegistersNothing) {
  lock->SetStop(true);
  OrvYStorageFile2 storage(path, &lockHolder, nullptr);
  EXPECT_EQ(storage.Open(1), 1);
  EXPECT_FALSE(storage.IsLogicallyOpen());
  EXPECT_FALSE(storage.GetInner().IsFileOpen());
  EXPECT_EQ(lock->m_elements.GetCount(), 0);
}

TEST_F(OrvYStorageFile2Test, FailedOpenTakesItsEntryBack) {
  OrvYPathSpecA missing;
  missing.SetPath(scratch.PathOf("missing.jpg").c_str());
  OrvYStorageFile2 storage(missing, &lockHolder, nullptr);
  EXPECT_NE(storage.Open(1), 0);
  EXPECT_EQ(lock->m_elements.GetCount(), 0);
}

TEST_F(OrvYStorageFile2Test, ClosingSuspendedStorageDoesNotCloseTwice) {
  OrvYStorageFile2 storage(path, &lockHolder, nullptr);
  ASSERT_EQ(storage.Open(1), 0);
  ASSERT_TRUE(storage.SuspendAccess());
  EXPECT_EQ(storage.Close(), 0);
  EXPECT_FALSE(storage.IsLogicallyOpen());
  EXPECT_EQ(storage.Close() & 0xFFFF, 0xFFFF);
  EXPECT_EQ(storage.GetPosition(), -1);
}

// A storage closed while suspended is usable when opened again: no stale saved position or marker.
TEST_F(OrvYStorageFile2Test, CloseEndsTheSuspension) {
  OrvYStorageFile2 storage(path, &lockHolder, nullptr);
  ASSERT_EQ(storage.Open(1), 0);
  int32_t status = 0;
  ReadN(storage, 100, &status);
  ASSERT_TRUE(storage.SuspendAccess());
  ASSERT_EQ(storage.Seek(700, OrvZStorage::ORIGIN_START), 0);
  ASSERT_EQ(storage.Close(), 0);
  EXPECT_FALSE(storage.IsSuspended());
  EXPECT_EQ(storage.GetMode(), 0);
  ASSERT_EQ(storage.Open(1), 0);
  EXPECT_EQ(storage.GetPosition(), 0);
  EXPECT_EQ(ReadN(storage, 10, &status), bytes.substr(0, 10));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(storage.GetSize(), 1000);
}

TEST_F(OrvYStorageFile2Test, EntryTextNamesTheOperationFileAndLabel) {
  const OrvZString label("viewer");
  OrvYStorageFile2 storage(path, &lockHolder, &label);
  ASSERT_EQ(storage.Open(1), 0);
  EXPECT_STREQ(storage.GetRegistrationText().GetString(), "OrvYStorageFile2::Open() - a.jpg <= viewer");
  ASSERT_TRUE(storage.SuspendAccess());
  int32_t position = storage.GetSize();
  EXPECT_EQ(position, 1000);
  EXPECT_STREQ(storage.GetRegistrationText().GetString(), "OrvYStorageFile2::ReopenInternal() <= viewer");
}

TEST_F(OrvYStorageFile2Test, SuspendedWriterKeepsWhatItWrote) {
  const std::string out = scratch.PathOf("out.bin");
  OrvYPathSpecA outPath;
  outPath.SetPath(out.c_str());
  OrvYStorageFile2 storage(outPath, nullptr, nullptr);
  EXPECT_EQ(storage.GetKind(), OrvZStorage::KIND_WIN_FILE2);
  ASSERT_EQ(storage.CreateOpen(3), 0);
  int32_t n = 3;
  EXPECT_EQ(storage.Write("abc", &n), 0);
  ASSERT_TRUE(storage.SuspendAccess());
  n = 3;
  EXPECT_EQ(storage.Write("def", &n), OrvZStorage::STATUS_OK);
  int64_t size = 0;
  EXPECT_EQ(storage.GetSize64(&size), 0);
  EXPECT_EQ(size, 6);
  EXPECT_EQ(storage.Close(), 0);
  EXPECT_EQ(ScratchFolder::Get(out), "abcdef");
}

}  // namespace

// ---- the path classes' storage factory ----

namespace {

class StorageFactoryTest : public OrvYStorageFile2Test {
 protected:
  StorageFactoryTest() : m_previous(OrvYStorageFileFactory::Install()), m_shared(OrvYPathSpecUtil::s_bStorageFile2) {}
  ~StorageFactoryTest() override {
    OrvYPathSpecUtil::SetStorageFactory(m_previous);
    OrvYPathSpecUtil::s_bStorageFile2 = m_shared;
  }
  OrvYStorageFactory* m_previous;
  uint8_t m_shared;
};

TEST_F(StorageFactoryTest, PathsOpenTheKindOfStorageTheStartUpChose) {
  for (uint8_t shared : {0, 1}) {
    OrvYPathSpecUtil::s_bStorageFile2 = shared;
    OrvZObjContainer<OrvZStorage> holder;
    ASSERT_EQ(path.OpenStorage(holder), 0);
    auto* storage = static_cast<OrvZStorage*>(holder.m_pContents.load());
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(storage->GetKind(), shared ? OrvZStorage::KIND_WIN_FILE2 : OrvZStorage::KIND_WIN_FILE);
    auto* file = dynamic_cast<OrvZStorageFile*>(storage);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->Open(1), 0);
    int32_t status = 0;
    EXPECT_EQ(ReadN(*storage, 20, &status), bytes.substr(0, 20));
  }
}

TEST_F(StorageFactoryTest, WritabilityProbeUsesTheRealStorages) {
  for (uint8_t shared : {0, 1}) {
    OrvYPathSpecUtil::s_bStorageFile2 = shared;
    OrvYPathSpecDirA directory;
    directory.SetPath(scratch.Path().c_str());
    EXPECT_EQ(directory.CheckWritable(), 0) << static_cast<int>(shared);
  }
}

}  // namespace
