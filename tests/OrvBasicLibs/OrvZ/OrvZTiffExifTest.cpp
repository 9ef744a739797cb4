#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemoryWrite.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExif.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifWithMakerNote.h"
#include "tests/support/FailingAllocator.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr int16_t kFailed = static_cast<int16_t>(0xFFFF);

OrvZTiffExifTag ShortTag(uint16_t id, uint16_t value) {
  OrvZTiffExifTag tag;
  tag.SetShort(id, value);
  return tag;
}

OrvZTiffExifTag LongTag(uint16_t id, uint32_t value) {
  OrvZTiffExifTag tag;
  tag.SetLong(id, value);
  return tag;
}

std::vector<uint16_t> IdsOf(OrvZTiffExifIFD& ifd) {
  std::vector<uint16_t> ids;
  for (int32_t j = 0; j < ifd.GetTagCount(); ++j) ids.push_back(ifd.GetTagPtr(j)->m_usTagID);
  return ids;
}

// A document with one empty IFD in every list.
void AddEmptyIFDs(OrvZTiffExif& doc) {
  OrvZTiffExifIFD empty;
  ASSERT_EQ(doc.InsertIFD(empty, -1), 0);
  ASSERT_EQ(doc.InsertExifIFD(empty, -1), 0);
  ASSERT_EQ(doc.InsertInteropIFD(empty, -1), 0);
  ASSERT_EQ(doc.InsertSubIFD(empty, -1), 0);
  ASSERT_EQ(doc.InsertGPSIFD(empty, -1), 0);
}

// A maker-note document whose maker hooks do nothing; enough to exercise the base class.
class PlainMakerNoteDocument : public OrvZTiffExifWithMakerNote {
 public:
  using OrvZTiffExifWithMakerNote::OrvZTiffExifWithMakerNote;
  int32_t FindMakerNoteIFD(const uint8_t*, int32_t) override { return -1; }
  int32_t GetMakerNoteIFDOffset() override { return 0; }
  int16_t WriteMakerNoteHeader(OrvZStorage*) override { return 0; }
};

// A memory stream holding `size` zero bytes.
void FillZeros(OrvZStorageMemoryWrite& storage, int32_t size) {
  std::vector<uint8_t> zeros(static_cast<size_t>(size), 0);
  int32_t length = size;
  ASSERT_EQ(storage.Write(zeros.data(), &length), 0);
}

std::vector<uint8_t> Contents(OrvZStorageMemoryWrite& storage) {
  return std::vector<uint8_t>(storage.GetData(), storage.GetData() + storage.GetSize());
}

}  // namespace

TEST(OrvZTiffExifTest, AFreshDocumentIsEmptyAndBigEndian) {
  OrvZTiffExif doc;
  EXPECT_TRUE(doc.IsBigEndian());
  EXPECT_EQ(doc.GetHeaderVersion(), 42);
  EXPECT_EQ(doc.GetIFDCount(), 0);
  EXPECT_EQ(doc.GetExifIFDCount(), 0);
  EXPECT_EQ(doc.GetInteropIFDCount(), 0);
  EXPECT_EQ(doc.GetSubIFDCount(), 0);
  EXPECT_EQ(doc.GetGPSIFDCount(), 0);
  EXPECT_EQ(doc.GetFileKind(), -1);
  EXPECT_EQ(doc.GetMakerCode(), -1);
  EXPECT_EQ(doc.m_lImageDataAlignment, 2);
  EXPECT_TRUE(doc.GetReadMakerNote());
  EXPECT_EQ(doc.GetClassCode(), 0);
  PlainMakerNoteDocument withMakerNote;
  EXPECT_FALSE(withMakerNote.GetReadMakerNote());
  EXPECT_EQ(withMakerNote.GetClassCode(), 10);
}

TEST(OrvZTiffExifTest, SortedInsertGoesAfterEqualIdsAndFirstIntoAnEmptyIFD) {
  OrvZTiffExifIFD ifd;
  ASSERT_EQ(ifd.InsertTag(ShortTag(300, 1), -2), 0);
  EXPECT_EQ(IdsOf(ifd), std::vector<uint16_t>({300}));
  ASSERT_EQ(ifd.InsertTag(ShortTag(274, 1), -2), 0);
  ASSERT_EQ(ifd.InsertTag(ShortTag(300, 2), -1), 0);  // appended, a second 300
  ASSERT_EQ(ifd.InsertTag(ShortTag(300, 3), -2), 0);
  ASSERT_EQ(ifd.InsertTag(ShortTag(256, 1), -2), 0);
  EXPECT_EQ(IdsOf(ifd), std::vector<uint16_t>({256, 274, 300, 300, 300}));
  int32_t value = 0;
  ASSERT_EQ(ifd.GetTagPtr(4)->GetInt(&value, 0), 0);
  EXPECT_EQ(value, 3);
  EXPECT_EQ(ifd.GetTagCount(), 5);
  EXPECT_EQ(ifd.InsertTag(ShortTag(1, 1), 7), kFailed);
  EXPECT_EQ(ifd.RemoveTag(999), 1);
  EXPECT_EQ(ifd.GetTagCount(), 5);
  EXPECT_EQ(ifd.RemoveTag(300), 0);
  EXPECT_EQ(ifd.GetTagCount(), 4);
}

TEST(OrvZTiffExifTest, ACopyOwnsItsIFDsAndSharesTheMakerNoteDocument) {
  OrvZTiffExif source;
  OrvZTiffExifIFD ifd;
  ifd.InsertTag(ShortTag(274, 6), -2);
  ASSERT_EQ(source.InsertIFD(ifd, -1), 0);
  source.SetFileKind(100);
  source.m_lImageDataAlignment = 4;
  source.m_makerNoteHolder.SetContents(new OrvZTiffExif, sizeof(OrvZTiffExif));

  OrvZTiffExif copy(source);
  ASSERT_EQ(copy.SetTag(ShortTag(274, 3), 0), 0);
  int32_t value = 0;
  ASSERT_EQ(source.GetTagInt(&value, 0, 274), 0);
  EXPECT_EQ(value, 6);
  EXPECT_EQ(copy.m_makerNoteHolder.m_pContents.load(), source.m_makerNoteHolder.m_pContents.load());
  EXPECT_EQ(copy.GetFileKind(), 100);
  EXPECT_EQ(copy.m_lImageDataAlignment, 4);

  OrvZTiffExif assigned;
  ASSERT_EQ(assigned.Copy(source), 0);  // file kind and maker code start over, alignment stays
  EXPECT_EQ(assigned.GetFileKind(), -1);
  EXPECT_EQ(assigned.m_lImageDataAlignment, 2);
  EXPECT_EQ(assigned.GetTagCount(0), 1);
  EXPECT_EQ(assigned.m_makerNoteHolder.m_pContents.load(), source.m_makerNoteHolder.m_pContents.load());
}

TEST(OrvZTiffExifTest, TagAccessByKindChecksTheIndexAndLeavesTheOutTagAlone) {
  OrvZTiffExif doc;
  OrvZTiffExifIFD exif;
  exif.InsertTag(ShortTag(34850, 2), -2);
  ASSERT_EQ(doc.InsertExifIFD(exif, -1), 0);

  OrvZTiffExifTag out = ShortTag(1, 77);
  EXPECT_EQ(doc.GetExifTag(&out, 1, 34850, nullptr), -1);  // i == count
  EXPECT_EQ(doc.GetExifTag(&out, 0, 0xFFFF, nullptr), kFailed);
  EXPECT_EQ(out.m_usTagID, 1);
  int32_t position = -1;
  EXPECT_EQ(doc.GetExifTag(&out, 0, 34850, &position), 0);
  EXPECT_EQ(out.m_usTagID, 34850);
  EXPECT_EQ(position, 0);
  EXPECT_EQ(doc.SetExifTagAt(ShortTag(1, 1), 0, 1), kFailed);
  EXPECT_EQ(doc.RemoveGPSTag(0, 5), -1);  // no GPS IFD
  OrvZTiffExifIFD gps;
  doc.InsertGPSIFD(gps, -1);
  EXPECT_EQ(doc.RemoveGPSTag(0, 5), 1);

  // Integer and real reads of the first value.
  OrvZTiffExifTag r;
  r.SetRational(33434, 1, 0);
  doc.SetExifTag(r, 0);
  int32_t i = 0;
  double d = 0;
  EXPECT_EQ(doc.GetExifTagInt(&i, 0, 33434), kFailed);
  EXPECT_EQ(doc.GetExifTagDouble(&d, 0, 33434), 0);
  EXPECT_EQ(d, -1e10);
  r.SetRational(33434, 3000000000u, 1);
  doc.SetExifTag(r, 0);
  EXPECT_EQ(doc.GetExifTagInt(&i, 0, 33434), 0);
  EXPECT_EQ(i, 2147483647);
  EXPECT_EQ(doc.GetExifTagDouble(&d, 0, 33434), 0);
  EXPECT_EQ(d, 1e9);
  doc.SetExifTag(LongTag(40965, 0), 0);
  OrvZTiffExifTag ifdTag;
  const uint32_t offset = 100;
  ifdTag.SetValue(40965, 13, 1, &offset);
  doc.SetExifTag(ifdTag, 0);
  EXPECT_EQ(doc.GetExifTagInt(&i, 0, 40965), kFailed);
  EXPECT_EQ(doc.GetExifTagDouble(&d, 0, 40965), kFailed);
}

TEST(OrvZTiffExifTest, NearestIndexAndInverseOrientation) {
  const int32_t series[] = {1, 2, 4, 8};
  EXPECT_EQ(OrvZTiffExif::NearestIndex(series, 4, 2.9), 2);
  EXPECT_EQ(OrvZTiffExif::NearestIndex(series, 4, 2.5), 1);
  EXPECT_EQ(OrvZTiffExif::NearestIndex(series, 4, 9), 3);
  EXPECT_EQ(OrvZTiffExif::NearestIndex(series, 4, 0.5), 0);
  EXPECT_EQ(OrvZTiffExif::InverseOrientation(6), 8);
  EXPECT_EQ(OrvZTiffExif::InverseOrientation(5), 5);
  EXPECT_EQ(OrvZTiffExif::InverseOrientation(0), -1);
}

TEST(OrvZTiffExifTest, KeepListsAreSortedAndFilterAnIFD) {
  OrvZTiffExif::OrvZTiffExifTagList list;
  EXPECT_EQ(OrvZTiffExif::MakeJpegKeepList(&list), 17);
  list.AddTag(700);
  std::vector<int32_t> ids;
  for (int32_t k = 0; k < list.GetCount(); ++k) ids.push_back(*list.GetAt(k));
  EXPECT_EQ(ids, std::vector<int32_t>(
                     {271, 272, 274, 282, 283, 296, 301, 305, 306, 315, 318, 319, 529, 531, 700, 33432, 34665, 34853}));
  list.AddTag(34665);
  EXPECT_EQ(list.GetCount(), 18);
  EXPECT_FALSE(list.RemoveTag(270));
  EXPECT_EQ(OrvZTiffExif::MakeTiffKeepList(&list), 25);
  EXPECT_EQ(OrvZTiffExif::MakeDngKeepList(&list), 79);

  OrvZTiffExif doc;
  OrvZTiffExifIFD ifd;
  for (uint16_t id : {256, 270, 274, 700}) ifd.InsertTag(ShortTag(id, 1), -2);
  doc.InsertIFD(ifd, -1);
  OrvZTiffExif::MakeJpegKeepList(&list);
  EXPECT_EQ(doc.KeepTags(&list, 0), 0);
  EXPECT_EQ(IdsOf(*doc.GetIFDRef(0, nullptr)), std::vector<uint16_t>({274}));
  OrvZTiffExif::OrvZTiffExifTagList none;
  EXPECT_EQ(doc.KeepTags(&none, 0), 0);
  EXPECT_EQ(doc.GetTagCount(0), 0);
  EXPECT_EQ(doc.KeepTags(&none, 1), -1);
}

TEST(OrvZTiffExifTest, RemoveEmptyIFDsMovesTheLaterIFDsUp) {
  OrvZTiffExif doc;
  AddEmptyIFDs(doc);
  OrvZTiffExifIFD exif1;
  exif1.InsertTag(ShortTag(34850, 2), -2);
  doc.InsertExifIFD(exif1, -1);
  EXPECT_EQ(doc.RemoveEmptyIFDs(), 5);
  ASSERT_EQ(doc.GetExifIFDCount(), 1);
  EXPECT_EQ(doc.GetExifTagCount(0), 1);
  EXPECT_EQ(doc.GetIFDCount(), 0);
}

TEST(OrvZTiffExifTest, RemoveEmptyTagsDropsCountZeroTags) {
  OrvZTiffExif doc;
  OrvZTiffExifIFD ifd;
  OrvZTiffExifTag empty;
  empty.Reset(270, 2, 0);
  ifd.InsertTag(empty, -2);
  ifd.InsertTag(ShortTag(274, 1), -2);
  empty.Reset(305, 2, 0);
  ifd.InsertTag(empty, -2);
  doc.InsertIFD(ifd, -1);
  EXPECT_EQ(doc.RemoveEmptyTags(), 2);
  EXPECT_EQ(IdsOf(*doc.GetIFDRef(0, nullptr)), std::vector<uint16_t>({274}));
}

TEST(OrvZTiffExifTest, IFDByteSizeCountsOnlyOutOfLineValuesRoundedToEven) {
  OrvZTiffExifIFD ifd;
  OrvZTiffExifTag tag;
  tag.SetAscii(271, "abc");  // 4 bytes: inline
  ifd.InsertTag(tag, -2);
  const uint8_t five[5] = {1, 2, 3, 4, 5};
  tag.SetUndefined(37500, five, 5);
  ifd.InsertTag(tag, -2);
  EXPECT_EQ(ifd.GetByteSize(), 36);
}

TEST(OrvZTiffExifTest, LayoutOfAnIFD0OnlyDocumentRemovesThePointerTags) {
  OrvZTiffExif doc;
  OrvZTiffExifIFD ifd;
  for (uint16_t id : {330, 34665, 34853, 274}) ifd.InsertTag(LongTag(id, 0), -2);
  doc.InsertIFD(ifd, -1);
  const int32_t length = doc.LayoutForWrite();
  EXPECT_EQ(IdsOf(*doc.GetIFDRef(0, nullptr)), std::vector<uint16_t>({274}));
  EXPECT_EQ(length, 8 + 12 + 6);

  // With an Exif IFD and an Interoperability IFD the pointers are set and counted.
  OrvZTiffExifIFD exif;
  exif.InsertTag(ShortTag(34850, 2), -2);
  doc.InsertExifIFD(exif, -1);
  doc.InsertInteropIFD(OrvZTiffExifIFD(), -1);
  const int32_t withExif = doc.LayoutForWrite();
  EXPECT_EQ(doc.GetTagCount(0), 2);      // 274 and 34665
  EXPECT_EQ(doc.GetExifTagCount(0), 2);  // 34850 and 40965
  EXPECT_EQ(withExif, 8 + (12 * 2 + 6) + (12 * 2 + 6) + 6);
}

TEST(OrvZTiffExifTest, LayoutWithIFDDataAlignsEachImage) {
  OrvZTiffExif doc;
  OrvZTiffExifIFD ifd;
  ifd.InsertTag(ShortTag(274, 1), -2);  // 18 bytes when written
  ASSERT_NE(ifd.m_imageData.Alloc(5, true), nullptr);
  doc.InsertIFD(ifd, -1);
  doc.InsertIFD(ifd, -1);
  // 8 + 18 + 18 = 44, + 5 = 49, aligned to 50, + 5 = 55.
  EXPECT_EQ(doc.LayoutForWriteWithIFDData(), 55);
}

TEST(OrvZTiffExifTest, PlacingImageDataAlignsTheRunningPosition) {
  OrvZTiffExif doc;
  OrvZTiffExifIFD ifd;
  ASSERT_NE(ifd.m_imageData.Alloc(10, true), nullptr);
  int32_t position = 1001;
  ASSERT_EQ(doc.PlaceSingleIFDImageData(&ifd, &position), 0);
  OrvZBufferINT32U offsets;
  ASSERT_EQ(ifd.GetStripOffsets(&offsets), 0);
  EXPECT_EQ(offsets.m_pData[0], 1002u);
  EXPECT_EQ(position, 1012);

  const uint32_t counts[] = {3, 0, 4};
  OrvZTiffExifTag tag;
  tag.SetLongs(279, counts, 3);
  ifd.SetTag(tag);
  position = 101;
  ASSERT_EQ(doc.PlaceIFDImageData(&ifd, &position), 0);
  ASSERT_EQ(ifd.GetStripOffsets(&offsets), 0);
  EXPECT_EQ(offsets.m_pData[0], 102u);
  EXPECT_EQ(offsets.m_pData[1], 105u);
  EXPECT_EQ(offsets.m_pData[2], 106u);
  EXPECT_EQ(position, 110);
}

TEST(OrvZTiffExifTest, StripsAreReadFromTheirOwnOffsets) {
  // Three strips of 100, 100 and 50 bytes, scattered and out of order in the file.
  std::vector<uint8_t> file(1000, 0xEE);
  const uint32_t offsets[] = {600, 100, 900};
  const uint32_t counts[] = {100, 100, 50};
  for (int s = 0; s < 3; ++s) std::memset(file.data() + offsets[s], 'a' + s, counts[s]);
  OrvZStorageMemBrowse storage(file.data(), static_cast<int32_t>(file.size()));

  OrvZTiffExif doc;
  OrvZTiffExifIFD ifd;
  OrvZTiffExifTag tag;
  tag.SetLongs(273, offsets, 3);
  ifd.InsertTag(tag, -2);
  tag.SetLongs(279, counts, 3);
  ifd.InsertTag(tag, -2);
  ASSERT_EQ(doc.InsertIFD(ifd, -1), 0);
  ASSERT_EQ(doc.ReadImageData(&storage), 0);
  const OrvZTiffExifIFD* read = doc.GetIFDRef(0, nullptr);
  ASSERT_EQ(read->m_imageData.m_lCount, 250);
  std::vector<uint8_t> expected;
  expected.insert(expected.end(), 100, 'a');
  expected.insert(expected.end(), 100, 'b');
  expected.insert(expected.end(), 50, 'c');
  EXPECT_EQ(std::vector<uint8_t>(read->m_imageData.m_pData, read->m_imageData.m_pData + 250), expected);

  // A strip that ends past the storage is refused before anything is allocated.
  const uint32_t huge[] = {100, 100, 0xFFFFFF00u};
  tag.SetLongs(279, huge, 3);
  doc.SetTag(tag, 0);
  EXPECT_EQ(doc.ReadIFDImageData(&storage, doc.GetIFDRef(0, nullptr)), kFailed);
  // Without StripOffsets there is nothing to read.
  OrvZTiffExifIFD bare;
  EXPECT_EQ(doc.ReadIFDImageData(&storage, &bare), 0);
}

TEST(OrvZTiffExifTest, AStripBufferThatCannotBeAllocatedIsReported) {
  std::vector<uint8_t> file(10000, 1);
  OrvZStorageMemBrowse storage(file.data(), static_cast<int32_t>(file.size()));
  OrvZTiffExif doc;
  OrvZTiffExifIFD ifd;
  ifd.InsertTag(LongTag(273, 100), -2);
  ifd.InsertTag(LongTag(279, 8000), -2);
  orvtest::FakeClock clock;
  orvtest::FailingAllocator allocator(-1);
  EXPECT_EQ(doc.ReadIFDImageData(&storage, &ifd), kFailed);
  EXPECT_EQ(ifd.m_imageData.m_lCount, 0);
}

TEST(OrvZTiffExifTest, UpdateTagInFileNeedsTheSameTypeAndCount) {
  OrvZStorageMemoryWrite storage;
  FillZeros(storage, 32);
  OrvZTiffExif doc;
  OrvZTiffExifIFD ifd;
  OrvZTiffExifTag stored = ShortTag(274, 6);
  stored.m_ulValueOffset = 10;
  ifd.InsertTag(stored, -2);
  doc.InsertIFD(ifd, -1);

  OrvZTiffExifTag two;
  const uint16_t values[] = {1, 1};
  two.SetShorts(274, values, 2);
  EXPECT_EQ(doc.UpdateTagInFile(&storage, two, 0), kFailed);
  EXPECT_EQ(Contents(storage), std::vector<uint8_t>(32, 0));

  int32_t result = 0;
  ASSERT_EQ(doc.UpdateOrientationInFile(&storage, 6, true, &result), 0);
  EXPECT_EQ(result, 3);
  std::vector<uint8_t> expected(32, 0);
  expected[11] = 3;  // big-endian SHORT at offset 10
  EXPECT_EQ(Contents(storage), expected);
  EXPECT_EQ(doc.GetIFDRef(0, nullptr)->GetTagPtr(0)->m_ulValueOffset, 10u);
  int32_t now = 0;
  ASSERT_EQ(doc.GetTagInt(&now, 0, 274), 0);
  EXPECT_EQ(now, 3);
}

TEST(OrvZTiffExifTest, OrientationOutsideOneToEightNeverReachesTheFile) {
  OrvZStorageMemoryWrite storage;
  FillZeros(storage, 16);
  OrvZTiffExif doc;
  doc.SetByteOrder(false);
  OrvZTiffExifIFD ifd;
  OrvZTiffExifTag stored = ShortTag(274, 9);  // a bad value in the file
  stored.m_ulValueOffset = 4;
  ifd.InsertTag(stored, -2);
  doc.InsertIFD(ifd, -1);
  int32_t result = -5;
  EXPECT_EQ(doc.UpdateOrientationInFile(&storage, 6, true, &result), kFailed);
  EXPECT_EQ(doc.UpdateOrientationInFile(&storage, 0, false, &result), kFailed);
  EXPECT_EQ(doc.UpdateOrientationInFile(&storage, 12, false, &result), kFailed);
  EXPECT_EQ(result, -5);
  EXPECT_EQ(Contents(storage), std::vector<uint8_t>(16, 0));
  ASSERT_EQ(doc.UpdateOrientationInFile(&storage, 8, false, &result), 0);
  EXPECT_EQ(result, 8);
  EXPECT_EQ(Contents(storage)[4], 8);  // little-endian
  EXPECT_EQ(doc.UpdateOrientationInFile(&storage, 0, true, &result), kFailed);
}

TEST(OrvZTiffExifTest, ImageStructureGettersOfAnIFD) {
  OrvZTiffExifIFD empty;
  OrvZBufferINT32U longs;
  OrvZBufferINT16U shorts;
  EXPECT_EQ(empty.GetImageLength(), static_cast<int32_t>(0x80000000u));
  EXPECT_EQ(empty.GetImageWidth(), static_cast<int32_t>(0x80000000u));
  EXPECT_EQ(empty.GetNewSubfileType(), -1);
  EXPECT_EQ(empty.GetPhotometric(), -1);
  EXPECT_EQ(empty.GetTileWidth(), static_cast<int32_t>(0x80000000u));
  EXPECT_EQ(empty.GetStripOffsets(&longs), kFailed);
  EXPECT_EQ(empty.GetStripByteCounts(&longs), kFailed);
  EXPECT_EQ(empty.GetTileOffsets(&longs), kFailed);
  EXPECT_EQ(empty.GetTileByteCounts(&longs), kFailed);
  EXPECT_EQ(empty.GetMinSampleValue(&shorts), kFailed);
  EXPECT_EQ(empty.GetMaxSampleValue(&shorts), kFailed);
  EXPECT_EQ(empty.GetReferenceBlackWhite(&longs), kFailed);

  OrvZTiffExifIFD ifd;
  OrvZTiffExifTag tag;
  tag.SetRational(257, 3000, 1);
  ifd.InsertTag(tag, -2);
  EXPECT_EQ(ifd.GetImageLength(), 3000);
  tag.SetRational(257, 3000, 0);
  ifd.SetTag(tag);
  EXPECT_EQ(ifd.GetImageLength(), static_cast<int32_t>(0x80000000u));
  ifd.SetTag(LongTag(254, 5));
  EXPECT_EQ(ifd.GetNewSubfileType(), 1);
  ifd.SetTag(LongTag(254, 65540));
  EXPECT_EQ(ifd.GetNewSubfileType(), 65540);

  const uint16_t shortOffsets[] = {8, 208};
  tag.SetShorts(273, shortOffsets, 2);
  ifd.SetTag(tag);
  ASSERT_EQ(ifd.GetStripOffsets(&longs), 0);  // SHORT offsets are valid TIFF
  EXPECT_EQ(longs.m_pData[1], 208u);
  tag.SetShorts(279, shortOffsets, 2);
  ifd.SetTag(tag);
  ASSERT_EQ(ifd.GetStripByteCounts(&longs), 0);
  EXPECT_EQ(longs.m_pData[0], 8u);

  ifd.SetTag(LongTag(280, 7));
  shorts.Alloc(1, true);
  shorts.m_pData[0] = 0x1234;
  EXPECT_EQ(ifd.GetMinSampleValue(&shorts), kFailed);
  EXPECT_EQ(shorts.m_pData[0], 0x1234);
}

TEST(OrvZTiffExifTest, MakerNoteDirectoryOperations) {
  OrvZTiffExif source;
  source.SetByteOrder(false);
  PlainMakerNoteDocument doc(source);
  EXPECT_FALSE(doc.GetMakerNoteByteOrder());
  ASSERT_EQ(doc.SetMakerNoteTag(ShortTag(1, 42), 0), 0);
  EXPECT_EQ(doc.SetMakerNoteTag(ShortTag(2, 1), 1), -1);
  int32_t value = 0;
  EXPECT_EQ(doc.GetMakerNoteTagInt(&value, 0, 1), 0);
  EXPECT_EQ(value, 42);
  EXPECT_EQ(doc.GetMakerNoteTagInt(&value, 1, 1), -1);
  EXPECT_EQ(doc.RemoveMakerNoteTag(0, 9), 1);

  PlainMakerNoteDocument copy(doc);
  EXPECT_EQ(copy.GetMakerNoteTagCount(), 1);
  EXPECT_EQ(doc.RemoveAllMakerNoteTags(), 0);
  EXPECT_EQ(doc.GetMakerNoteTagCount(), 0);
  EXPECT_EQ(copy.GetMakerNoteTagCount(), 1);

  // Without a maker-note tag of its own the layout drops 37500 from Exif IFD 0.
  doc.InsertIFD(OrvZTiffExifIFD(), -1);
  OrvZTiffExifIFD exif;
  exif.InsertTag(ShortTag(37500, 1), -2);
  doc.InsertExifIFD(exif, -1);
  doc.LayoutForWrite();
  EXPECT_EQ(doc.GetExifTagCount(0), 0);
  EXPECT_EQ(doc.GetColorSpaceCode(), 2);
}
