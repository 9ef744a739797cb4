#include "OrvBasicLibs/OrvZ/OrvZIptcRecord.h"
#include "OrvBasicLibs/OrvZ/OrvZPSImageResource.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

OrvZIptcElem* NewDataSet(uint8_t record, uint8_t dataSet, const std::string& data) {
  auto* element = new OrvZIptcElem;
  element->m_ucRecord = record;
  element->m_ucDataSet = dataSet;
  element->SetData(data.data(), static_cast<int32_t>(data.size()));
  return element;
}

std::string DataOf(const OrvZContainer* c) {
  return std::string(reinterpret_cast<const char*>(c->m_pData), c->m_lLength);
}

std::vector<uint8_t> Serialized(const OrvZIptcRecord& record) {
  OrvZBufferINT8U bytes;
  EXPECT_EQ(record.SerializeToBytes(&bytes), 0);
  return std::vector<uint8_t>(bytes.m_pData, bytes.m_pData + bytes.m_lCount);
}

OrvZPSImageResourceElem* NewResource(uint16_t id, const char* name, const std::string& data) {
  auto* resource = new OrvZPSImageResourceElem;
  resource->m_usResourceID = id;
  resource->m_name = name;
  resource->SetData(data.data(), static_cast<int32_t>(data.size()));
  return resource;
}

}  // namespace

TEST(OrvZIptcRecordTest, LongDataSetsUseTheExtendedLength) {
  OrvZIptcRecord record;
  record.AddElement(NewDataSet(2, 120, std::string(40000, 'x')));
  EXPECT_EQ(record.GetDataSet(0)->GetSize(), 40007);
  const std::vector<uint8_t> bytes = Serialized(record);
  ASSERT_EQ(bytes.size(), 40007u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 7),
            std::vector<uint8_t>({0x1C, 2, 120, 0x80, 0x02, 0x9C, 0x40}));
  OrvZIptcRecord back;
  ASSERT_EQ(back.Parse(bytes.data(), static_cast<int32_t>(bytes.size())), 0);
  ASSERT_EQ(back.GetCount(), 1);
  EXPECT_EQ(back.GetDataSet(0)->m_lLength, 40000);
  EXPECT_EQ(back.GetDataSet(0)->m_ucDataSet, 120);

  OrvZIptcRecord standard;
  standard.AddElement(NewDataSet(2, 25, std::string(32767, 'k')));
  const std::vector<uint8_t> s = Serialized(standard);
  EXPECT_EQ(s.size(), 32772u);
  EXPECT_EQ(s[3], 0x7F);
  EXPECT_EQ(s[4], 0xFF);
}

TEST(OrvZIptcRecordTest, ParsingStopsAtPaddingAndNeverReadsPastTheBytes) {
  OrvZIptcRecord record;
  record.AddElement(NewDataSet(2, 25, "one"));
  record.AddElement(NewDataSet(2, 25, "two"));
  std::vector<uint8_t> bytes = Serialized(record);
  bytes.insert(bytes.end(), 3, 0);  // padded to a multiple of four
  OrvZIptcRecord back;
  EXPECT_EQ(back.Parse(bytes.data(), static_cast<int32_t>(bytes.size())), 0);
  ASSERT_EQ(back.GetCount(), 2);
  EXPECT_EQ(DataOf(back.GetDataSet(1)), "two");

  const uint8_t zeroFirst[] = {0, 0x1C, 2, 25, 0, 0};
  EXPECT_EQ(back.Parse(zeroFirst, sizeof zeroFirst), -1);
  EXPECT_EQ(back.GetCount(), 0);
  EXPECT_EQ(back.Parse(zeroFirst, 0), 0);

  // A length that claims more than the bytes given, a cut header, and five length bytes.
  const uint8_t tooLong[] = {0x1C, 2, 25, 0x00, 0x10, 'a', 'b'};
  EXPECT_EQ(back.Parse(tooLong, sizeof tooLong), -1);
  const uint8_t cutHeader[] = {0x1C, 2, 25};
  EXPECT_EQ(back.Parse(cutHeader, sizeof cutHeader), -1);
  const uint8_t fiveLengthBytes[] = {0x1C, 2, 25, 0x80, 0x05, 0, 0, 0, 0, 1, 'z'};
  EXPECT_EQ(back.Parse(fiveLengthBytes, sizeof fiveLengthBytes), -1);
  const uint8_t cutLength[] = {0x1C, 2, 25, 0x80, 0x04, 0, 0};
  EXPECT_EQ(back.Parse(cutLength, sizeof cutLength), -1);
}

TEST(OrvZIptcRecordTest, LongsAndClonesKeepTheDataSets) {
  OrvZIptcRecord record;
  record.AddElement(NewDataSet(1, 90, "\x1b%G"));
  record.AddElement(NewDataSet(2, 5, "title"));
  OrvZBufferINT32U longs;
  ASSERT_EQ(record.SerializeToLongs(&longs), 0);
  EXPECT_EQ(longs.m_lCount, (record.GetSerializedSize() + 3) / 4);
  OrvZIptcRecord back;
  ASSERT_EQ(back.ParseFromLongs(longs), 0);
  ASSERT_EQ(back.GetCount(), 2);
  std::unique_ptr<OrvZIptcRecord> clone(back.Clone());
  ASSERT_EQ(clone->GetCount(), 2);
  EXPECT_EQ(clone->GetDataSet(1)->m_ucDataSet, 5);
  EXPECT_EQ(DataOf(clone->GetDataSet(1)), "title");
  std::vector<uint8_t> small(5);
  EXPECT_EQ(record.Serialize(small.data(), 5), -1);
}

TEST(OrvZIptcRecordTest, ResourcesRoundTripWithEvenPadding) {
  OrvZPSImageResource resources;
  resources.AddElement(NewResource(1028, "", "abc"));
  resources.AddElement(NewResource(1036, "thumb", "0123"));
  resources.AddElement(NewResource(1028, "", "second"));
  EXPECT_EQ(resources.GetResource(0)->GetSize(), 16);  // 10 + 2 + 3, rounded up to even
  OrvZBufferINT8U segment;
  ASSERT_EQ(resources.WritePhotoshopSegment(&segment), 0);
  ASSERT_GT(segment.m_lCount, 14);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(segment.m_pData)), "Photoshop 3.0");
  EXPECT_EQ(segment.m_pData[14 + 15], 0);  // the pad byte after the odd data

  OrvZPSImageResource back;
  ASSERT_EQ(back.Parse(segment.m_pData + 14, segment.m_lCount - 14), 0);
  ASSERT_EQ(back.GetCount(), 3);
  EXPECT_EQ(DataOf(back.GetResource(1)), "0123");
  EXPECT_STREQ(back.GetResource(1)->m_name.GetString(), "thumb");
  EXPECT_EQ(back.FindResource(1028, -5), 0);
  EXPECT_EQ(back.FindResource(1028, 0), 2);
  EXPECT_EQ(back.FindResource(1028, 2), -1);

  // Setting a record replaces the first 1028 only and appends the new one.
  OrvZIptcRecord record;
  record.AddElement(NewDataSet(2, 120, "caption"));
  ASSERT_EQ(back.SetIptcRecord(&record), 0);
  ASSERT_EQ(back.GetCount(), 3);
  EXPECT_EQ(back.GetResource(0)->m_usResourceID, 1036);
  EXPECT_EQ(DataOf(back.GetResource(1)), "second");
  EXPECT_EQ(back.GetResource(2)->m_usResourceID, 1028);
  std::unique_ptr<OrvZIptcRecord> first(back.GetIptcRecord());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetCount(), 0);  // "second" is no data set
}

TEST(OrvZIptcRecordTest, BadResourceBlocksAreRefused) {
  OrvZPSImageResource resources;
  const uint8_t notBlock[] = {'8', 'B', 'I', 'X', 4, 4, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(resources.Parse(notBlock, sizeof notBlock), -1);
  const uint8_t cutSize[] = {'8', 'B', 'I', 'M', 4, 4, 0, 0, 0, 0};
  EXPECT_EQ(resources.Parse(cutSize, sizeof cutSize), -1);
  const uint8_t longName[] = {'8', 'B', 'I', 'M', 4, 4, 200, 'a', 0, 0, 0, 0};
  EXPECT_EQ(resources.Parse(longName, sizeof longName), -1);
  const uint8_t dataTooLong[] = {'8', 'B', 'I', 'M', 4, 4, 0, 0, 0xFF, 0xFF, 0xFF, 0xF0, 1, 2};
  EXPECT_EQ(resources.Parse(dataTooLong, sizeof dataTooLong), -1);
  EXPECT_EQ(resources.GetCount(), 0);
  OrvZBufferINT8U segment;
  EXPECT_EQ(resources.WritePhotoshopSegment(&segment), -1);
}

TEST(OrvZIptcRecordTest, ReadFromStorageNeedsAllItsBytes) {
  OrvZPSImageResource source;
  source.AddElement(NewResource(1028, "", "abcd"));
  std::vector<uint8_t> bytes(static_cast<size_t>(source.GetResource(0)->GetSize()));
  ASSERT_EQ(source.WriteBlocks(bytes.data(), static_cast<int32_t>(bytes.size())), 0);
  OrvZStorageMemBrowse storage(bytes.data(), static_cast<int32_t>(bytes.size()));
  OrvZPSImageResource read;
  ASSERT_EQ(read.ReadFromStorage(&storage, static_cast<int32_t>(bytes.size())), 0);
  EXPECT_EQ(read.GetCount(), 1);
  storage.Seek(0, OrvZStorage::ORIGIN_START);
  EXPECT_NE(read.ReadFromStorage(&storage, static_cast<int32_t>(bytes.size()) + 4), 0);
  EXPECT_EQ(source.WriteBlocks(bytes.data(), 4), -1);
}
