// Loading the string table through the byte-stream interface: over in-memory streams, over a
// stream that fails, and from a real table file that the table opens and closes itself.
#include "OrvBasicLibs/OrvZ/OrvZConstString.h"
#include "OrvBasicLibs/OrvZ/OrvZConstStringTable.h"
#include "OrvBasicLibs/OrvZ/OrvZMemoryStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageFile.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZStringTypeDefine.h"
#include "tests/OrvBasicLibs/OrvZ/OrvZConstStringTestSupport.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using orvztest::TableFileBytes;

const std::u16string kTableText = u"KQS_OPEN\tOpen\r\nKQS_SIZE\tSize: <<DIGIT>> px\r\nKQS_LAST\tno break";

// A memory view whose reads fail from the given read on, or whose seeks fail.
class FailingStream : public OrvZStorageMemBrowse {
 public:
  FailingStream(const std::string& bytes, int failReadsFrom, bool failSeeks)
      : OrvZStorageMemBrowse(bytes.data(), static_cast<int32_t>(bytes.size())),
        m_failReadsFrom(failReadsFrom),
        m_failSeeks(failSeeks) {}
  int32_t Read(void* buffer, int32_t* length) override {
    if (++m_reads >= m_failReadsFrom) {
      *length = 0;
      return ERR_FILE;
    }
    return OrvZStorageMemBrowse::Read(buffer, length);
  }
  int32_t Seek(int32_t offset, int32_t origin) override {
    return m_failSeeks ? ERR_SEEK : OrvZStorageMemBrowse::Seek(offset, origin);
  }

 private:
  int m_failReadsFrom;
  bool m_failSeeks;
  int m_reads = 0;
};

class OrvZConstStringTableStreamTest : public ::testing::Test {
 protected:
  void SetUp() override { table.SetCodePage(OrvZStringTypeDefine::CODEPAGE_UTF8); }
  void ExpectLoaded() {
    EXPECT_EQ(table.GetCount(), 3u);
    EXPECT_STREQ(table.Lookup("KQS_OPEN"), "Open");
    EXPECT_STREQ(table.Lookup("KQS_SIZE"), "Size: %d px");
    EXPECT_STREQ(table.Lookup("KQS_LAST"), "no break");  // the last line has no line break
  }
  OrvZConstStringTable table;
};

}  // namespace

TEST_F(OrvZConstStringTableStreamTest, ReadsAReadOnlyMemoryViewInEitherByteOrder) {
  for (bool bigEndian : {false, true}) {
    const std::string bytes = TableFileBytes(kTableText, bigEndian);
    OrvZStorageMemBrowse stream(bytes.data(), static_cast<int32_t>(bytes.size()));
    ASSERT_EQ(table.LoadFromStream(&stream), 0) << bigEndian;
    ExpectLoaded();
  }
}

TEST_F(OrvZConstStringTableStreamTest, ReadsTheWholeStreamFromItsStartWhereverItsPositionIs) {
  std::string bytes = TableFileBytes(kTableText);
  OrvZMemoryStorage stream(bytes.data(), static_cast<int32_t>(bytes.size()));
  ASSERT_EQ(stream.Seek(10, OrvZStorage::ORIGIN_START), OrvZStorage::STATUS_OK);
  ASSERT_EQ(table.LoadFromStream(&stream), 0);
  ExpectLoaded();
  EXPECT_EQ(stream.GetPosition(), static_cast<int32_t>(bytes.size()));
}

TEST_F(OrvZConstStringTableStreamTest, RefusedStreamsLeaveTheTableAsItWas) {
  const std::string keep = TableFileBytes(u"KEEP\tkept\n");
  OrvZStorageMemBrowse keepStream(keep.data(), static_cast<int32_t>(keep.size()));
  ASSERT_EQ(table.LoadFromStream(&keepStream), 0);

  const std::string good = TableFileBytes(kTableText);
  EXPECT_EQ(table.LoadFromStream(nullptr), OrvZConstStringTable::LOAD_FAILED);
  FailingStream failingRead(good, 1, false);
  EXPECT_EQ(table.LoadFromStream(&failingRead), OrvZConstStringTable::LOAD_FAILED);
  FailingStream failingSeek(good, 100, true);
  EXPECT_EQ(table.LoadFromStream(&failingSeek), OrvZConstStringTable::LOAD_FAILED);
  const std::string odd = good.substr(0, good.size() - 1);
  OrvZStorageMemBrowse oddStream(odd.data(), static_cast<int32_t>(odd.size()));
  EXPECT_EQ(table.LoadFromStream(&oddStream), OrvZConstStringTable::LOAD_FAILED);
  OrvZStorageMemBrowse emptyStream(nullptr, 0);
  EXPECT_EQ(table.LoadFromStream(&emptyStream), OrvZConstStringTable::LOAD_FAILED);
  const std::string noMark = good.substr(2) + "xx";
  OrvZStorageMemBrowse noMarkStream(noMark.data(), static_cast<int32_t>(noMark.size()));
  EXPECT_EQ(table.LoadFromStream(&noMarkStream), OrvZConstStringTable::LOAD_FAILED);

  EXPECT_EQ(table.GetCount(), 1u);
  EXPECT_STREQ(table.Lookup("KEEP"), "kept");
}

TEST_F(OrvZConstStringTableStreamTest, LoadsATableFileAndClosesItAgain) {
  orvtest::ScratchFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::string path = folder.PathOf("strings.txt");
  orvtest::ScratchFolder::Put(path, TableFileBytes(kTableText));

  OrvZStorageFile file{OrvZString(path.c_str())};
  ASSERT_EQ(table.Load(&file), 0);
  ExpectLoaded();
  EXPECT_FALSE(file.IsOpen());

  // A file that is open already is refused and left open.
  ASSERT_EQ(file.Open(OrvZFile4html::MODE_READ), 0);
  table.Clear();
  EXPECT_EQ(table.Load(&file), OrvZConstStringTable::LOAD_FAILED);
  EXPECT_TRUE(file.IsOpen());
  EXPECT_EQ(table.GetCount(), 0u);
  file.Close();

  OrvZStorageFile missing{OrvZString(folder.PathOf("missing.txt").c_str())};
  EXPECT_EQ(table.Load(&missing), OrvZConstStringTable::LOAD_FAILED);
  EXPECT_EQ(table.Load(static_cast<OrvZStorageFile*>(nullptr)), OrvZConstStringTable::LOAD_FAILED);
}

TEST_F(OrvZConstStringTableStreamTest, AnOddSizedFileIsClosedAgain) {
  orvtest::ScratchFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::string path = folder.PathOf("odd.txt");
  const std::string bytes = TableFileBytes(kTableText);
  orvtest::ScratchFolder::Put(path, bytes.substr(0, bytes.size() - 1));
  OrvZStorageFile file{OrvZString(path.c_str())};
  EXPECT_EQ(table.Load(&file), OrvZConstStringTable::LOAD_FAILED);
  EXPECT_FALSE(file.IsOpen());
}

TEST(OrvZConstStringStreamTest, ConvertsWithATableLoadedFromAStream) {
  OrvZConstString strings;
  strings.SetMarkers(OrvZString("<@"), OrvZString("@>"));
  strings.GetTable().SetCodePage(OrvZStringTypeDefine::CODEPAGE_UTF8);
  const std::string bytes = TableFileBytes(kTableText);
  OrvZStorageMemBrowse stream(bytes.data(), static_cast<int32_t>(bytes.size()));
  ASSERT_TRUE(strings.LoadFromStream(&stream));
  OrvZString out;
  strings.Convert(out, OrvZString("<@KQS_OPEN@> <@KQS_LAST@>"));
  EXPECT_STREQ(out.GetString(), "Open no break");

  // Loaded once: a second stream is not read.
  const std::string other = TableFileBytes(u"KQS_OPEN\tOther\n");
  OrvZStorageMemBrowse otherStream(other.data(), static_cast<int32_t>(other.size()));
  EXPECT_TRUE(strings.LoadFromStream(&otherStream));
  EXPECT_STREQ(strings.Lookup("KQS_OPEN"), "Open");
  EXPECT_EQ(otherStream.GetPosition(), 0);
}
