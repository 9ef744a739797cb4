#include "OrvBasicLibs/OrvZ/OrvZFileFormat.h"

#include "OrvBasicLibs/OrvZ/OrvZFileFormat_Storage.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemoryWrite.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The 76-byte header of a new container, spelled out byte by byte.
Bytes EmptyContainer() {
  const char text[] = "ORV Multi purpose file format.";
  Bytes bytes(text, text + 30);
  bytes.push_back(0x1A);
  bytes.insert(bytes.end(), 33, 0);
  const uint8_t tail[12] = {0, 0, 0, 0, 1, 0, 0, 0, 76, 0, 0, 0};
  bytes.insert(bytes.end(), tail, tail + 12);
  return bytes;
}

void Append32(Bytes& bytes, uint32_t v, bool bigEndian = false) {
  for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<uint8_t>(v >> (bigEndian ? 24 - 8 * k : 8 * k)));
}

// A chunk header and payload as a writer of either byte order lays them down.
void AppendChunk(Bytes& bytes, int32_t kind, int32_t parameter, const Bytes& payload, bool bigEndian = false) {
  Append32(bytes, static_cast<uint32_t>(payload.size() + 20), bigEndian);
  Append32(bytes, 1, bigEndian);
  Append32(bytes, static_cast<uint32_t>(kind), bigEndian);
  Append32(bytes, static_cast<uint32_t>(parameter), bigEndian);
  Append32(bytes, 20, bigEndian);
  bytes.insert(bytes.end(), payload.begin(), payload.end());
}

Bytes Contents(OrvZStorageMemoryWrite& storage) {
  return Bytes(storage.GetData(), storage.GetData() + storage.GetSize());
}

// A folder of its own for the tests that use real files.
class OrvZFileFormatFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/orvz-mpf-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_dir = dir;
  }
  void TearDown() override {
    for (const char* name : {"/a.mpf", "/b.mpf", "/c.mpf"}) std::remove((m_dir + name).c_str());
    rmdir(m_dir.c_str());
  }
  std::string PathOf(const char* name) const { return m_dir + "/" + name; }
  Bytes ReadFile(const std::string& path) const {
    Bytes bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return bytes;
    int c;
    while ((c = std::fgetc(file)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(file);
    return bytes;
  }
  void WriteFile(const std::string& path, const Bytes& bytes) const {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }

  std::string m_dir;
};

OrvZString Marked(const std::string& utf8) {
  const std::u16string wide(utf8.begin(), utf8.end());  // ASCII paths only
  OrvZString marked;
  OrvZString::MakeEncodedPath(&marked, wide.c_str());
  return marked;
}

}  // namespace

// ---- the layout, byte for byte ----

TEST(OrvZFileFormatTest, MadeHeaderIsTheFixedLayout) {
  uint8_t header[76];
  std::memset(header, 0xCC, sizeof header);
  OrvZFileFormatMakeHeader(header);
  EXPECT_EQ(Bytes(header, header + 76), EmptyContainer());
}

TEST(OrvZFileFormatTest, EmptyContainerIsTheHeaderAlone) {
  OrvZStorageMemoryWrite storage;
  {
    OrvZFileFormat_Storage container(&storage, true);
    EXPECT_EQ(container.Close(), 0);
  }
  EXPECT_EQ(Contents(storage), EmptyContainer());

  storage.Seek(0, OrvZStorage::ORIGIN_START);
  OrvZFileFormat_Storage reader(&storage, false);
  EXPECT_EQ(reader.ReadNextChunk(nullptr, nullptr, nullptr), OrvZFileFormat::ERR_READ);
}

TEST(OrvZFileFormatTest, TwoChunksFollowEachOtherWithoutPadding) {
  OrvZStorageMemoryWrite storage;
  {
    OrvZFileFormat_Storage container(&storage, true);
    ASSERT_EQ(container.BeginChunk(7, 3), 0);
    ASSERT_EQ(container.WriteData("hello", 5), 0);
    ASSERT_EQ(container.EndChunk(), 0);
    ASSERT_EQ(container.BeginChunk(-2, 0), 0);
    int32_t offset = 0;
    ASSERT_EQ(container.FileTell(&offset), 0);
    EXPECT_EQ(offset, 101 + 20);  // the second header starts at 76 + 25
    ASSERT_EQ(container.WriteData("abc", 3), 0);
    ASSERT_EQ(container.EndChunk(), 0);
    ASSERT_EQ(container.Close(), 0);
  }
  Bytes expected = EmptyContainer();
  AppendChunk(expected, 7, 3, Bytes{'h', 'e', 'l', 'l', 'o'});
  AppendChunk(expected, -2, 0, Bytes{'a', 'b', 'c'});
  ASSERT_EQ(expected.size(), 124u);
  EXPECT_EQ(Contents(storage), expected);

  storage.Seek(0, OrvZStorage::ORIGIN_START);
  OrvZFileFormat_Storage reader(&storage, false);
  int32_t kind = 0, parameter = 0, length = 0;
  ASSERT_EQ(reader.ReadNextChunk(&kind, &parameter, &length), 0);
  EXPECT_EQ(kind, 7);
  EXPECT_EQ(parameter, 3);
  EXPECT_EQ(length, 5);
  char part[5] = {};
  ASSERT_EQ(reader.ReadData(part, 4), 0);  // a part of the payload; the walk skips the rest
  EXPECT_STREQ(part, "hell");
  ASSERT_EQ(reader.ReadNextChunk(&kind, &parameter, &length), 0);
  EXPECT_EQ(kind, -2);
  EXPECT_EQ(length, 3);
  EXPECT_EQ(reader.m_lChunkStart, 101);
  EXPECT_EQ(reader.ReadNextChunk(&kind, &parameter, &length), OrvZFileFormat::ERR_READ);
}

TEST(OrvZFileFormatTest, EmptyPayloadHasLengthTwenty) {
  OrvZStorageMemoryWrite storage;
  {
    OrvZFileFormat_Storage container(&storage, true);
    container.BeginChunk(1, 0);
    container.EndChunk();
  }
  Bytes expected = EmptyContainer();
  AppendChunk(expected, 1, 0, Bytes{});
  EXPECT_EQ(Contents(storage), expected);
  storage.Seek(0, OrvZStorage::ORIGIN_START);
  OrvZFileFormat_Storage reader(&storage, false);
  int32_t length = -1;
  ASSERT_EQ(reader.ReadNextChunk(nullptr, nullptr, &length), 0);
  EXPECT_EQ(length, 0);
}

TEST(OrvZFileFormatTest, BigEndianContainerSwapsHeadersButNotPayloads) {
  Bytes bytes = EmptyContainer();
  // Byte order, version and first-chunk offset as a big-endian writer stores them.
  const uint8_t tail[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 76};
  std::memcpy(bytes.data() + 64, tail, 12);
  AppendChunk(bytes, 0x0102, 9, Bytes{1, 2, 3, 4}, true);
  AppendChunk(bytes, 5, 6, Bytes{}, true);
  OrvZStorageMemBrowse storage(bytes.data(), static_cast<int32_t>(bytes.size()));
  OrvZFileFormat_Storage reader(&storage, false);
  ASSERT_TRUE(reader.m_bOpen);
  EXPECT_TRUE(reader.IsBigEndian());
  int32_t kind = 0, parameter = 0, length = 0;
  ASSERT_EQ(reader.ReadNextChunk(&kind, &parameter, &length), 0);
  EXPECT_EQ(kind, 0x0102);
  EXPECT_EQ(parameter, 9);
  EXPECT_EQ(length, 4);
  uint8_t payload[4];
  ASSERT_EQ(reader.ReadData(payload, 4), 0);
  EXPECT_EQ(Bytes(payload, payload + 4), (Bytes{1, 2, 3, 4}));
  ASSERT_EQ(reader.ReadNextChunk(&kind, &parameter, &length), 0);
  EXPECT_EQ(kind, 5);
  EXPECT_EQ(length, 0);
}

TEST(OrvZFileFormatTest, AnotherVersionIsRefusedAndLeavesItClosed) {
  Bytes bytes = EmptyContainer();
  bytes[68] = 2;
  OrvZStorageMemBrowse storage(bytes.data(), static_cast<int32_t>(bytes.size()));
  OrvZFileFormat_Storage reader(&storage, false);
  EXPECT_FALSE(reader.m_bOpen);
  EXPECT_EQ(reader.ReadNextChunk(nullptr, nullptr, nullptr), OrvZFileFormat::ERR_NEXT);
  // The object can be opened again once the data is right.
  bytes[68] = 1;
  storage.Seek(0, OrvZStorage::ORIGIN_START);
  EXPECT_EQ(reader.OpenRead(nullptr), 0);
  EXPECT_TRUE(reader.m_bOpen);
}

TEST(OrvZFileFormatTest, RereadChunkReturnsTheSameChunkAgain) {
  Bytes bytes = EmptyContainer();
  AppendChunk(bytes, 4, 1, Bytes{9, 9});
  AppendChunk(bytes, 8, 2, Bytes{7});
  OrvZStorageMemBrowse storage(bytes.data(), static_cast<int32_t>(bytes.size()));
  OrvZFileFormat_Storage reader(&storage, false);
  EXPECT_EQ(reader.RereadChunk(), OrvZFileFormat::ERR_REREAD);
  int32_t kind = 0, length = 0;
  ASSERT_EQ(reader.ReadNextChunk(&kind, nullptr, &length), 0);
  ASSERT_EQ(reader.RereadChunk(), 0);
  kind = 0;
  ASSERT_EQ(reader.ReadNextChunk(&kind, nullptr, &length), 0);
  EXPECT_EQ(kind, 4);
  EXPECT_EQ(length, 2);
  ASSERT_EQ(reader.ReadNextChunk(&kind, nullptr, &length), 0);
  EXPECT_EQ(kind, 8);
}

TEST(OrvZFileFormatTest, ChunkOperationsOutOfOrderAreRefused) {
  OrvZStorageMemoryWrite storage;
  OrvZFileFormat_Storage container(&storage, true);
  EXPECT_EQ(container.WriteData("x", 1), OrvZFileFormat::ERR_WRITE);
  EXPECT_EQ(container.EndChunk(), OrvZFileFormat::ERR_END);
  EXPECT_EQ(container.BeginChunk(1, 0), 0);
  EXPECT_EQ(container.BeginChunk(1, 0), OrvZFileFormat::ERR_BEGIN);
  EXPECT_EQ(container.FileRemove("x"), OrvZFileFormat::ERR_NOT_SUPPORTED);
  EXPECT_EQ(container.SetFileName("x"), OrvZFileFormat::ERR_NOT_SUPPORTED);
  OrvZFileFormat closed;
  EXPECT_EQ(closed.Close(), OrvZFileFormat::ERR_CLOSE);
  EXPECT_EQ(closed.BeginChunk(1, 0), OrvZFileFormat::ERR_BEGIN);
  EXPECT_EQ(closed.ReadData(nullptr, 1), OrvZFileFormat::ERR_READ);
  EXPECT_EQ(closed.GetFileSize(), OrvZFileFormat::ERR_READ);
}

TEST(OrvZFileFormatTest, StorageFormWrittenAtPosition1000CountsFromThere) {
  OrvZStorageMemoryWrite storage;
  const Bytes lead(1000, 0xEE);
  ASSERT_EQ(storage.WriteExact(lead.data(), 1000), 0);
  {
    OrvZFileFormat_Storage container(&storage, true);
    EXPECT_EQ(container.m_lOrigin, 1000);
    int32_t offset = -1;
    ASSERT_EQ(container.FileTell(&offset), 0);
    EXPECT_EQ(offset, 76);
    ASSERT_EQ(container.BeginChunk(3, 0), 0);
    EXPECT_EQ(container.m_lChunkStart, 76);
    ASSERT_EQ(container.WriteData("xyz", 3), 0);
    ASSERT_EQ(container.EndChunk(), 0);
    ASSERT_EQ(container.Close(), 0);
  }
  EXPECT_EQ(storage.GetPosition(), 1000 + 76 + 23);
  const Bytes all = Contents(storage);
  EXPECT_EQ(Bytes(all.begin() + 1000, all.begin() + 1076), EmptyContainer());
  Bytes chunk;
  AppendChunk(chunk, 3, 0, Bytes{'x', 'y', 'z'});
  EXPECT_EQ(Bytes(all.begin() + 1076, all.end()), chunk);

  storage.Seek(1000, OrvZStorage::ORIGIN_START);
  OrvZFileFormat_Storage reader(&storage, false);
  int32_t kind = 0;
  ASSERT_EQ(reader.ReadNextChunk(&kind, nullptr, nullptr), 0);
  EXPECT_EQ(kind, 3);
  EXPECT_EQ(reader.m_lChunkStart, 76);
}

TEST(OrvZFileFormatTest, DestroyedWriterFinishesItsOpenChunk) {
  OrvZStorageMemoryWrite storage;
  {
    OrvZFileFormat_Storage container(&storage, true);
    container.BeginChunk(2, 0);
    container.WriteData("abcd", 4);
    container.WriteData("efgh", 4);
  }
  Bytes expected = EmptyContainer();
  AppendChunk(expected, 2, 0, Bytes{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'});
  EXPECT_EQ(Contents(storage), expected);
  EXPECT_EQ(storage.GetPosition(), static_cast<int32_t>(expected.size()));
}

namespace {

// A storage that takes no more than `capacity` bytes in all and reports a shorter write as done
// (status 0 with the count it took), as a full medium may.
class ShortWriteStorage : public OrvZStorageMemoryWrite {
 public:
  explicit ShortWriteStorage(int32_t capacity) : m_lCapacity(capacity) {}
  int32_t Write(const void* data, int32_t* length) override {
    const int32_t room = m_lCapacity - GetPosition();
    if (*length > room) *length = room > 0 ? room : 0;
    return *length > 0 ? OrvZStorageMemoryWrite::Write(data, length) : 0;
  }

 private:
  int32_t m_lCapacity;
};

// A storage whose seeks can be made to fail.
class SeekFailingStorage : public OrvZStorageMemoryWrite {
 public:
  int32_t Seek(int32_t offset, int32_t origin) override {
    return m_bFail ? ERR_SEEK : OrvZStorageMemoryWrite::Seek(offset, origin);
  }
  bool m_bFail = false;
};

}  // namespace

TEST(OrvZFileFormatTest, ShortWritesAreErrorsNotSuccess) {
  ShortWriteStorage storage(76 + 20 + 3);
  OrvZFileFormat_Storage container(&storage, true);
  ASSERT_TRUE(container.m_bOpen);
  ASSERT_EQ(container.BeginChunk(1, 0), 0);
  EXPECT_EQ(container.WriteData("abc", 3), 0);
  EXPECT_EQ(container.WriteData("d", 1), OrvZFileFormat::ERR_WRITE);
  EXPECT_EQ(container.EndChunk(), 0);  // the patched header overwrites bytes already there
  // A container that cannot hold its own header, or a chunk header, is refused.
  ShortWriteStorage tiny(50);
  OrvZFileFormat_Storage cut(&tiny, true);
  EXPECT_FALSE(cut.m_bOpen);
  ShortWriteStorage noRoom(76 + 10);
  OrvZFileFormat_Storage full(&noRoom, true);
  ASSERT_TRUE(full.m_bOpen);
  EXPECT_EQ(full.BeginChunk(1, 0), OrvZFileFormat::ERR_WRITE);
  EXPECT_FALSE(full.m_bInChunk);
}

TEST(OrvZFileFormatTest, FailedEndChunkKeepsTheChunkOpenUntilItSucceeds) {
  SeekFailingStorage storage;
  OrvZFileFormat_Storage container(&storage, true);
  ASSERT_EQ(container.BeginChunk(4, 0), 0);
  ASSERT_EQ(container.WriteData("xy", 2), 0);
  storage.m_bFail = true;
  EXPECT_EQ(container.EndChunk(), OrvZStorage::ERR_SEEK);
  EXPECT_TRUE(container.m_bInChunk);
  storage.m_bFail = false;
  ASSERT_EQ(container.EndChunk(), 0);
  EXPECT_FALSE(container.m_bInChunk);
  Bytes expected = EmptyContainer();
  AppendChunk(expected, 4, 0, Bytes{'x', 'y'});
  EXPECT_EQ(Contents(storage), expected);
}

// ---- damaged and cut containers ----

struct DamagedCase {
  const char* name;
  Bytes bytes;
  int32_t goodChunks;  // chunks read before the walk ends
};

class OrvZFileFormatDamagedTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(OrvZFileFormatDamagedTest, WalkEndsWithReadErrorAndStaysEnded) {
  const Bytes& bytes = GetParam().bytes;
  OrvZStorageMemBrowse storage(bytes.data(), static_cast<int32_t>(bytes.size()));
  OrvZFileFormat_Storage reader(&storage, false);
  ASSERT_TRUE(reader.m_bOpen);
  for (int32_t i = 0; i < GetParam().goodChunks; ++i) EXPECT_EQ(reader.ReadNextChunk(nullptr, nullptr, nullptr), 0);
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(reader.ReadNextChunk(nullptr, nullptr, nullptr), OrvZFileFormat::ERR_READ);
  }
}

namespace {

Bytes WithChunkLength(int32_t length, int32_t goodBefore) {
  Bytes bytes = EmptyContainer();
  for (int32_t i = 0; i < goodBefore; ++i) AppendChunk(bytes, 1, i, Bytes{1, 2});
  AppendChunk(bytes, 9, 0, Bytes(30, 0));
  const size_t at = bytes.size() - 50;
  for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<uint8_t>(static_cast<uint32_t>(length) >> (8 * k));
  return bytes;
}

Bytes Cut(Bytes bytes, size_t keep) {
  bytes.resize(keep);
  return bytes;
}

Bytes TwoChunks() {
  Bytes bytes = EmptyContainer();
  AppendChunk(bytes, 1, 0, Bytes(10, 1));
  AppendChunk(bytes, 2, 0, Bytes(10, 2));
  return bytes;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Cases, OrvZFileFormatDamagedTest,
                         ::testing::Values(DamagedCase{"LengthTwelve", WithChunkLength(12, 0), 0},
                                           DamagedCase{"LengthZeroAfterAGoodChunk", WithChunkLength(0, 1), 1},
                                           DamagedCase{"NegativeLength", WithChunkLength(-40, 0), 0},
                                           DamagedCase{"LengthPastTheEnd", WithChunkLength(51, 2), 2},
                                           DamagedCase{"HugeLength", WithChunkLength(0x7FFFFFF0, 0), 0},
                                           DamagedCase{"CutInsideSecondHeader", Cut(TwoChunks(), 76 + 30 + 7), 1},
                                           DamagedCase{"CutInsideSecondPayload", Cut(TwoChunks(), 76 + 30 + 25), 1}),
                         [](const ::testing::TestParamInfo<DamagedCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(OrvZFileFormatTest, TruncatedFileHeaderIsAnError) {
  const Bytes whole = EmptyContainer();
  for (size_t keep : {0u, 1u, 40u, 75u}) {
    const Bytes cut(whole.begin(), whole.begin() + static_cast<long>(keep));
    OrvZStorageMemBrowse storage(cut.data(), static_cast<int32_t>(cut.size()));
    OrvZFileFormat_Storage reader(&storage, false);
    EXPECT_FALSE(reader.m_bOpen) << keep;
  }
}

TEST(OrvZFileFormatTest, FirstChunkOffsetOutsideTheDataEndsTheWalk) {
  // 0 and 20 point into the file header: read as a chunk at 0 it would be handed out again forever.
  for (int32_t offset : {-8, 0, 20, 75, 1 << 30}) {
    Bytes bytes = EmptyContainer();
    for (int k = 0; k < 4; ++k) bytes[72 + k] = static_cast<uint8_t>(static_cast<uint32_t>(offset) >> (8 * k));
    AppendChunk(bytes, 1, 0, Bytes{1});
    OrvZStorageMemBrowse storage(bytes.data(), static_cast<int32_t>(bytes.size()));
    OrvZFileFormat_Storage reader(&storage, false);
    ASSERT_TRUE(reader.m_bOpen);
    EXPECT_EQ(reader.ReadNextChunk(nullptr, nullptr, nullptr), OrvZFileFormat::ERR_READ) << offset;
  }
}

// ---- the file form ----

TEST_F(OrvZFileFormatFileTest, WritesAndReadsTheSameBytesAsTheStorageForm) {
  const std::string path = PathOf("a.mpf");
  {
    OrvZFileFormat container;
    ASSERT_EQ(container.CreateOverwrite(path.c_str()), 0);
    EXPECT_STREQ(container.GetFileName(), path.c_str());
    ASSERT_EQ(container.BeginChunk(7, 3), 0);
    ASSERT_EQ(container.WriteData("hello", 5), 0);
    EXPECT_EQ(container.WriteData("", 0), OrvZFileFormat::ERR_WRITE);
    ASSERT_EQ(container.EndChunk(), 0);
    EXPECT_EQ(container.GetFileSize(), 101);
    ASSERT_EQ(container.Close(), 0);
    EXPECT_EQ(container.GetFileName(), nullptr);
  }
  Bytes expected = EmptyContainer();
  AppendChunk(expected, 7, 3, Bytes{'h', 'e', 'l', 'l', 'o'});
  EXPECT_EQ(ReadFile(path), expected);

  OrvZFileFormat reader;
  ASSERT_EQ(reader.OpenRead(path.c_str()), 0);
  EXPECT_EQ(reader.OpenRead(path.c_str()), OrvZFileFormat::ERR_OPEN);
  int32_t kind = 0, length = 0;
  ASSERT_EQ(reader.ReadNextChunk(&kind, nullptr, &length), 0);
  EXPECT_EQ(kind, 7);
  char payload[6] = {};
  ASSERT_EQ(reader.ReadData(payload, 5), 0);
  EXPECT_STREQ(payload, "hello");
  EXPECT_EQ(reader.ReadNextChunk(&kind, nullptr, &length), OrvZFileFormat::ERR_READ);
  EXPECT_EQ(reader.Close(), 0);
}

TEST_F(OrvZFileFormatFileTest, CreateRefusesAnExistingFileAndLeavesItAlone) {
  const std::string path = PathOf("b.mpf");
  WriteFile(path, Bytes{1, 2, 3});
  OrvZFileFormat container;
  EXPECT_EQ(container.Create(path.c_str()), OrvZFileFormat::ERR_CREATE);
  EXPECT_FALSE(container.m_bOpen);
  EXPECT_EQ(ReadFile(path), (Bytes{1, 2, 3}));
  ASSERT_EQ(container.CreateOverwrite(path.c_str()), 0);
  container.Close();
  EXPECT_EQ(ReadFile(path), EmptyContainer());
}

TEST_F(OrvZFileFormatFileTest, CreatedContainerFinishesItsOpenChunkWhenDestroyed) {
  const std::string path = PathOf("c.mpf");
  {
    OrvZFileFormat container;
    ASSERT_EQ(container.Create(path.c_str()), 0);
    ASSERT_EQ(container.BeginChunk(5, 1), 0);
    ASSERT_EQ(container.WriteData("abc", 3), 0);
  }
  Bytes expected = EmptyContainer();
  AppendChunk(expected, 5, 1, Bytes{'a', 'b', 'c'});
  EXPECT_EQ(ReadFile(path), expected);
}

TEST_F(OrvZFileFormatFileTest, ReadingAVersionTwoFileFailsAndCloses) {
  const std::string path = PathOf("a.mpf");
  Bytes bytes = EmptyContainer();
  bytes[68] = 2;
  WriteFile(path, bytes);
  OrvZFileFormat reader;
  EXPECT_EQ(reader.OpenRead(path.c_str()), OrvZFileFormat::ERR_VERSION);
  EXPECT_FALSE(reader.m_bOpen);
  EXPECT_EQ(reader.m_pFile, nullptr);
  EXPECT_EQ(reader.OpenRead(PathOf("missing").c_str()), OrvZFileFormat::ERR_OPEN);
}

TEST_F(OrvZFileFormatFileTest, RemoveAndRenameTakeMarkedPathsOnly) {
  const std::string a = PathOf("a.mpf");
  const std::string b = PathOf("b.mpf");
  WriteFile(a, Bytes{1});
  OrvZFileFormat container;
  EXPECT_EQ(container.FileRename(a.c_str(), b.c_str()), OrvZFileFormat::ERR_RENAME);
  EXPECT_EQ(container.FileRename(Marked(a).GetString(), Marked(b).GetString()), 0);
  EXPECT_EQ(ReadFile(b), (Bytes{1}));
  WriteFile(a, Bytes{2});
  EXPECT_EQ(container.FileRename(Marked(a).GetString(), Marked(b).GetString()), OrvZFileFormat::ERR_RENAME);
  EXPECT_EQ(ReadFile(b), (Bytes{1}));  // never replaced
  EXPECT_EQ(container.FileRemove(b.c_str()), OrvZFileFormat::ERR_REMOVE);
  EXPECT_EQ(container.FileRemove(Marked(b).GetString()), 0);
  EXPECT_EQ(container.FileRemove(Marked(b).GetString()), OrvZFileFormat::ERR_REMOVE);
}

TEST_F(OrvZFileFormatFileTest, OpenHelperKnowsThreeModes) {
  const std::string a = PathOf("a.mpf");
  WriteFile(a, Bytes{1, 2});
  for (int32_t mode : {0, 4}) EXPECT_EQ(OrvZOpenCFile(a.c_str(), mode), nullptr) << mode;
  FILE* file = OrvZOpenCFile(Marked(a).GetString(), 2);  // read and write, keeping the bytes
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_EQ(ReadFile(a), (Bytes{1, 2}));
  file = OrvZOpenCFile(a.c_str(), 3);
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_EQ(ReadFile(a), Bytes{});
}
