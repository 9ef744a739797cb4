#include "OrvBasicLibs/OrvZ/OrvZTiffExifVANTOREXRAW.h"

#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const uint8_t kTiffHeader[] = {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// A storage kept alive by the test's own container, so the reader's references can be counted.
struct HeldStorage {
  HeldStorage() { holder.SetContents(new OrvZStorageMemBrowse(kTiffHeader, sizeof kTiffHeader), 0); }
  OrvZStorage* get() const { return static_cast<OrvZStorage*>(holder.m_pContents.load()); }
  int32_t Refs() const { return get()->GetRefCount(); }
  OrvZObjContainer<OrvZStorage> holder;
};

TEST(OrvZTiffExifVANTOREXRAWTest, FixedAnswers) {
  OrvZTiffExifVANTOREXRAW reader;
  EXPECT_EQ(reader.GetClassCode(), 140);
  EXPECT_EQ(reader.GetSensorKind(), 4096);
  int32_t description[16] = {};
  EXPECT_EQ(reader.GetSensorDescription(description), -1);
  EXPECT_EQ(reader.GetColorFilterPatternCode(), 270);
  EXPECT_EQ(reader.GetColorValue(), 0.0);
  EXPECT_FALSE(reader.GetRawContainerRGB48Flag());
  reader.SetRawContainerRGB48Flag(true);
  EXPECT_TRUE(reader.GetRawContainerRGB48Flag());
}

TEST(OrvZTiffExifVANTOREXRAWTest, ReadingAlwaysFailsEvenOnAValidTiff) {
  OrvZTiffExifVANTOREXRAW reader;
  OrvZStorageMemBrowse storage(kTiffHeader, sizeof kTiffHeader);
  EXPECT_EQ(reader.Read(&storage), -1);
  EXPECT_EQ(reader.Read(nullptr), -1);
  // Through the base class as the input stage calls it.
  OrvZTiffExif& document = reader;
  EXPECT_EQ(document.Read(&storage), -1);
  EXPECT_EQ(document.GetClassCode(), 140);
}

TEST(OrvZTiffExifVANTOREXRAWTest, SideFilesReplaceClearOrKeep) {
  HeldStorage jpeg1, log1, params1, jpeg2, params2;
  OrvZTiffExifVANTOREXRAW reader;
  reader.SetSideFileStorages(jpeg1.get(), log1.get(), params1.get());
  EXPECT_EQ(reader.GetJpegStorage(), jpeg1.get());
  EXPECT_EQ(reader.GetLogStorage(), log1.get());
  EXPECT_EQ(reader.GetDevelopParameterStorage(), params1.get());
  EXPECT_EQ(jpeg1.Refs(), 2);

  // A given storage replaces; a missing JPEG or log clears, a missing parameter file keeps.
  reader.SetSideFileStorages(jpeg2.get(), nullptr, nullptr);
  EXPECT_EQ(reader.GetJpegStorage(), jpeg2.get());
  EXPECT_EQ(reader.GetLogStorage(), nullptr);
  EXPECT_EQ(reader.GetDevelopParameterStorage(), params1.get());
  EXPECT_EQ(jpeg1.Refs(), 1);
  EXPECT_EQ(log1.Refs(), 1);

  reader.SetSideFileStorages(nullptr, log1.get(), params2.get());
  EXPECT_EQ(reader.GetJpegStorage(), nullptr);
  EXPECT_EQ(reader.GetLogStorage(), log1.get());
  EXPECT_EQ(reader.GetDevelopParameterStorage(), params2.get());
  EXPECT_EQ(params1.Refs(), 1);

  // After an open the JPEG and log go, the parameters stay.
  reader.SetSideFileStorages(jpeg1.get(), log1.get(), nullptr);
  reader.ReleaseJpegAndLogStorages();
  EXPECT_EQ(reader.GetJpegStorage(), nullptr);
  EXPECT_EQ(reader.GetLogStorage(), nullptr);
  EXPECT_EQ(reader.GetDevelopParameterStorage(), params2.get());
  EXPECT_EQ(jpeg1.Refs(), 1);
  EXPECT_EQ(params2.Refs(), 2);
}

TEST(OrvZTiffExifVANTOREXRAWTest, ReaderKeepsHandedStoragesAliveAndLetsGoAtTheEnd) {
  HeldStorage params;
  {
    auto reader = std::make_unique<OrvZTiffExifVANTOREXRAW>();
    // A storage handed over and then dropped by its maker lives on in the reader.
    {
      HeldStorage jpeg;
      reader->SetSideFileStorages(jpeg.get(), nullptr, params.get());
    }
    ASSERT_NE(reader->GetJpegStorage(), nullptr);
    EXPECT_EQ(reader->GetJpegStorage()->GetRefCount(), 1);
    EXPECT_EQ(params.Refs(), 2);
  }
  EXPECT_EQ(params.Refs(), 1);
}

TEST(OrvZTiffExifVANTOREXRAWTest, CloneAndCopyKeepTheClassAndSideFiles) {
  HeldStorage jpeg, params;
  OrvZTiffExifVANTOREXRAW reader;
  reader.SetSideFileStorages(jpeg.get(), nullptr, params.get());
  reader.SetRawContainerRGB48Flag(true);
  std::unique_ptr<OrvZTiffExif> clone(static_cast<const OrvZTiffExif&>(reader).Clone());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetClassCode(), 140);
  auto* own = dynamic_cast<OrvZTiffExifVANTOREXRAW*>(clone.get());
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->GetJpegStorage(), jpeg.get());
  EXPECT_EQ(own->GetDevelopParameterStorage(), params.get());
  EXPECT_TRUE(own->GetRawContainerRGB48Flag());
  EXPECT_EQ(jpeg.Refs(), 3);

  OrvZTiffExifVANTOREXRAW copy;
  ASSERT_EQ(copy.Copy(reader), 0);
  EXPECT_EQ(copy.GetJpegStorage(), jpeg.get());
  EXPECT_TRUE(copy.GetRawContainerRGB48Flag());
}

}  // namespace
