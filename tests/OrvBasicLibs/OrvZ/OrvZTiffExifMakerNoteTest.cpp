#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExif.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifMakerNoteRegistry.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifORV.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Registry = OrvZTiffExifMakerNoteRegistry;

std::vector<uint8_t> Text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::vector<uint8_t> Cat(std::vector<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The own maker note of version 1, develop data "abcde" and cache key 0x1122334455667788.
std::vector<uint8_t> GoldenNote(bool big) {
  const std::vector<uint8_t> signature = Cat({Text("ORVMAKERNOTE000"), {0}});
  if (!big) {
    return Cat({signature,
                {'I', 'I', 0x34, 0x12, 8, 0, 0, 0},
                {3, 0},
                {1, 0, 7, 0, 4, 0, 0, 0, '0', '0', '0', '1'},
                {0, 1, 7, 0, 5, 0, 0, 0, 50, 0, 0, 0},
                {2, 1, 4, 0, 2, 0, 0, 0, 56, 0, 0, 0},
                {0, 0, 0, 0},
                {'a', 'b', 'c', 'd', 'e', 0},
                {0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11}});
  }
  return Cat({signature,
              {'M', 'M', 0x12, 0x34, 0, 0, 0, 8},
              {0, 3},
              {0, 1, 0, 7, 0, 0, 0, 4, '0', '0', '0', '1'},
              {1, 0, 0, 7, 0, 0, 0, 5, 0, 0, 0, 50},
              {1, 2, 0, 4, 0, 0, 0, 2, 0, 0, 0, 56},
              {0, 0, 0, 0},
              {'a', 'b', 'c', 'd', 'e', 0},
              {0x55, 0x66, 0x77, 0x88, 0x11, 0x22, 0x33, 0x44}});
}

// A document with Make in IFD 0 and an Exif IFD (optionally with a maker note).
void Fill(OrvZTiffExif& doc, const char* make, const std::vector<uint8_t>* note) {
  OrvZTiffExifIFD empty;
  ASSERT_EQ(doc.InsertIFD(empty, -1), 0);
  ASSERT_EQ(doc.InsertExifIFD(empty, -1), 0);
  ASSERT_EQ(doc.SetMake(make, 0), 0);
  OrvZTiffExifTag tag;
  tag.SetRational(33434, 1, 60);
  ASSERT_EQ(doc.SetExifTag(tag, 0), 0);
  if (note != nullptr) {
    tag.SetUndefined(37500, note->data(), static_cast<uint32_t>(note->size()));
    ASSERT_EQ(doc.SetExifTag(tag, 0), 0);
  }
}

std::vector<uint8_t> Written(OrvZTiffExif& doc) {
  OrvZBufferINT8U out;
  EXPECT_EQ(doc.WriteToBuffer(&out), 0);
  return out.m_pData != nullptr ? std::vector<uint8_t>(out.m_pData, out.m_pData + out.m_lCount)
                                : std::vector<uint8_t>();
}

std::vector<uint8_t> MakerNoteOf(OrvZTiffExif& doc) {
  OrvZBufferINT8U note;
  if (doc.GetMakerNote(&note, nullptr) != 0) return {};
  return std::vector<uint8_t>(note.m_pData, note.m_pData + note.m_lCount);
}

OrvZTiffExif* MakerNoteDocumentOf(OrvZTiffExif& doc) {
  return static_cast<OrvZTiffExif*>(doc.GetMakerNoteHolder().m_pContents.load());
}

// Reads the bytes as a plain document, which selects its maker-note reader.
void ReadPlain(OrvZTiffExif& doc, const std::vector<uint8_t>& bytes) {
  OrvZStorageMemBrowse storage(bytes.data(), static_cast<int32_t>(bytes.size()));
  ASSERT_EQ(doc.Read(&storage), 0);
}

// A maker reader double that logs the hooks in the order they run.
std::vector<std::string> g_calls;
int32_t g_foundOffset = 0;

class ReaderDouble : public OrvZTiffExifWithMakerNote {
 public:
  explicit ReaderDouble(const OrvZTiffExif& document) : OrvZTiffExifWithMakerNote(document) {}
  int32_t GetClassCode() override { return Registry::CLASS_CANON; }
  int32_t FindMakerNoteIFD(const uint8_t*, int32_t length) override {
    g_calls.push_back("find " + std::to_string(length));
    return g_foundOffset;
  }
  int32_t GetMakerNoteIFDOffset() override { return 0; }
  int16_t WriteMakerNoteHeader(OrvZStorage*) override { return 0; }
  int32_t GetMakerNoteBase(int32_t headerPosition, int32_t valueOffset) override {
    g_calls.push_back("base");
    return headerPosition + valueOffset;
  }
  int16_t ReadMakerNoteIFD(OrvZStorage* storage, bool bigEndian, int32_t base, bool skipBadEntries, int32_t extraOffset,
                           bool loadValues) override {
    g_calls.push_back("read at " + std::to_string(storage->GetPosition() - base));
    return OrvZTiffExifWithMakerNote::ReadMakerNoteIFD(storage, bigEndian, base, skipBadEntries, extraOffset,
                                                       loadValues);
  }
};

OrvZTiffExifWithMakerNote* MakeDouble(const OrvZTiffExif& document) { return new ReaderDouble(document); }

// Registers the double for the Canon class for one test.
class RegisteredDouble {
 public:
  RegisteredDouble() : m_previous(Registry::Register(Registry::CLASS_CANON, MakeDouble)) {
    g_calls.clear();
    g_foundOffset = 0;
  }
  ~RegisteredDouble() { Registry::Register(Registry::CLASS_CANON, m_previous); }

 private:
  Registry::Constructor m_previous;
};

// A maker-note directory of one SHORT tag, placed at the start of the maker note (big-endian).
std::vector<uint8_t> PlainNote() { return {0, 1, 0, 1, 0, 3, 0, 0, 0, 1, 0, 42, 0, 0, 0, 0, 0, 0, 0, 0}; }

}  // namespace

TEST(OrvZTiffExifMakerNote, SelectionByMake) {
  const struct {
    const char* make;
    int32_t classCode;
  } cases[] = {
      {"Canon", 80},
      {"NIKON CORPORATION", 50},
      {"PENTAX Corporation", 30},
      {"PENTA", 30},
      {"SAMSUNG TECHWIN", 30},
      {"Samsung", 30},
      {"SAMSUN", 30},
      {"SAMSU", -1},
      {"RICOH", -1},
      {"RICOH IMAGING COMPANY, LTD.", 30},
      {"Ricoh Imaging Company, Ltd. ", 30},
      {"PENTAX RICOH IMAGING", 30},
      {"OLYMPUS IMAGING CORP.", 20},
      {"OLYMPU", 20},
      {"Minolta Co., Ltd.", 60},
      {"KONICA MINOLTA", 60},
      {"Konica", -1},
      {"SONY", 121},
      {"Sony Ericsson", 121},
      {"FUJIFILM", 70},
      {"FUJI", -1},
      {"Panasonic", 110},
      {"LEICA", -1},
      {"Hasselblad", -1},
      {"", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(Registry::ClassForMake(c.make), c.classCode) << c.make;
  EXPECT_EQ(Registry::ClassForMake(nullptr), -1);
}

TEST(OrvZTiffExifMakerNote, RegisteredReaderRunsTheHooksInOrder) {
  RegisteredDouble registered;
  const std::vector<uint8_t> note = PlainNote();
  OrvZTiffExif source;
  Fill(source, "Canon", &note);
  const std::vector<uint8_t> bytes = Written(source);

  OrvZTiffExif doc;
  ReadPlain(doc, bytes);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"find 20", "base", "read at 0"}));
  OrvZTiffExif* reader = MakerNoteDocumentOf(doc);
  ASSERT_NE(reader, nullptr);
  ASSERT_EQ(reader->GetClassCode(), Registry::CLASS_CANON);
  auto* withNote = static_cast<OrvZTiffExifWithMakerNote*>(reader);
  ASSERT_EQ(withNote->GetMakerNoteTagCount(), 1);
  int32_t value = 0;
  ASSERT_EQ(withNote->GetMakerNoteTagInt(&value, 0, 1), 0);
  EXPECT_EQ(value, 42);
  // The reader is a copy of the document.
  EXPECT_DOUBLE_EQ(reader->GetExposureTime(), 1.0 / 60);

  // A reader that does not recognise the bytes is not kept.
  g_calls.clear();
  g_foundOffset = -1;
  OrvZTiffExif refused;
  ReadPlain(refused, bytes);
  EXPECT_EQ(g_calls, std::vector<std::string>{"find 20"});
  EXPECT_EQ(MakerNoteDocumentOf(refused), nullptr);
}

TEST(OrvZTiffExifMakerNote, UnregisteredOrUnknownMakesGetNoReader) {
  const std::vector<uint8_t> note = PlainNote();
  for (const char* make : {"Canon", "LEICA", "RICOH"}) {
    OrvZTiffExif source;
    Fill(source, make, &note);
    OrvZTiffExif doc;
    ReadPlain(doc, Written(source));
    EXPECT_EQ(MakerNoteDocumentOf(doc), nullptr) << make;
    OrvZObjContainer<OrvZTiffExif> holder;
    OrvZStorageMemBrowse storage(nullptr, 0);
    EXPECT_EQ(doc.CreateMakerNoteReader(&storage, &holder), -1) << make;
  }
  // Without a maker note or without a make there is nothing to select.
  RegisteredDouble registered;
  OrvZTiffExif noNote;
  Fill(noNote, "Canon", nullptr);
  OrvZTiffExif doc;
  ReadPlain(doc, Written(noNote));
  EXPECT_EQ(MakerNoteDocumentOf(doc), nullptr);
  EXPECT_TRUE(g_calls.empty());
}

TEST(OrvZTiffExifMakerNote, OwnMakerNoteGoldenBytesInBothOrders) {
  for (bool big : {false, true}) {
    OrvZTiffExifORV own;
    Fill(own, "Maker", nullptr);
    own.SetByteOrder(big);
    ASSERT_EQ(own.SetVersion(1), 0);
    ASSERT_EQ(own.SetDevelopData(reinterpret_cast<const uint8_t*>("abcde"), 5), 0);
    ASSERT_EQ(own.SetCacheKey(0x1122334455667788ull), 0);
    const std::vector<uint8_t> bytes = Written(own);

    OrvZTiffExif plain;
    ReadPlain(plain, bytes);
    EXPECT_EQ(MakerNoteOf(plain), GoldenNote(big)) << big;
    bool readBig = !big;
    EXPECT_EQ(CheckOrvMakerNoteHeader(GoldenNote(big).data(), 80, &readBig), 24);
    EXPECT_EQ(readBig, big);
  }
}

TEST(OrvZTiffExifMakerNote, OwnMakerNoteRoundTripThroughTheSelection) {
  OrvZTiffExifORV own;
  Fill(own, "Maker", nullptr);
  ASSERT_EQ(own.SetVersion(1), 0);
  std::vector<uint8_t> develop(40960);
  for (size_t k = 0; k < develop.size(); ++k) develop[k] = static_cast<uint8_t>(k * 13);
  ASSERT_EQ(own.SetDevelopData(develop.data(), static_cast<int32_t>(develop.size())), 0);
  ASSERT_EQ(own.SetCacheKey(0x0102030405060708ull), 0);

  OrvZTiffExif plain;
  ReadPlain(plain, Written(own));
  OrvZTiffExif* reader = MakerNoteDocumentOf(plain);
  ASSERT_NE(reader, nullptr);
  ASSERT_EQ(reader->GetClassCode(), 300);
  EXPECT_STREQ(reader->GetMakerTypeName(), "ORV");
  auto* back = static_cast<OrvZTiffExifORV*>(reader);
  EXPECT_EQ(back->GetVersion(), 1);
  OrvZBufferINT8U data;
  ASSERT_EQ(back->GetDevelopData(&data), 0);
  EXPECT_EQ(std::vector<uint8_t>(data.m_pData, data.m_pData + data.m_lCount), develop);
  OrvZTiffExifTag key;
  ASSERT_EQ(back->GetMakerNoteTag(&key, 258), 0);
  OrvZBufferINT32U words;
  ASSERT_EQ(key.GetLongs(&words), 0);
  EXPECT_EQ(words.m_pData[0], 0x05060708u);
  EXPECT_EQ(words.m_pData[1], 0x01020304u);
  EXPECT_EQ(back->GetMakerNoteTagNameTable(), OrvZTiffExifORV::GetOwnTagNameTable());
}

TEST(OrvZTiffExifMakerNote, OwnMakerNoteInTheOtherByteOrderIsReadInItsOwn) {
  const std::vector<uint8_t> little = GoldenNote(false);
  OrvZTiffExif source;  // big-endian document
  Fill(source, "Maker", &little);
  OrvZTiffExif plain;
  ReadPlain(plain, Written(source));
  auto* reader = static_cast<OrvZTiffExifORV*>(MakerNoteDocumentOf(plain));
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->GetVersion(), 1);
  OrvZBufferINT8U data;
  ASSERT_EQ(reader->GetDevelopData(&data), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data.m_pData), data.m_lCount), "abcde");
}

TEST(OrvZTiffExifMakerNote, SignatureRules) {
  RegisteredDouble registered;
  // Lower case is taken as the own maker note by the selection, then fails the exact check: no
  // reader, and the make is never consulted.
  std::vector<uint8_t> lower = GoldenNote(true);
  for (size_t k = 0; k < 12; ++k) lower[k] = static_cast<uint8_t>(std::tolower(lower[k]));
  OrvZTiffExif source;
  Fill(source, "Canon", &lower);
  OrvZTiffExif doc;
  ReadPlain(doc, Written(source));
  EXPECT_EQ(MakerNoteDocumentOf(doc), nullptr);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(CheckOrvMakerNoteHeader(lower.data(), static_cast<int32_t>(lower.size()), nullptr), -1);

  // Exactly 12 bytes of the signature fall through to the make.
  const std::vector<uint8_t> twelve = Text("ORVMAKERNOTE");
  OrvZTiffExif shortSource;
  Fill(shortSource, "Canon", &twelve);
  OrvZTiffExif shortDoc;
  ReadPlain(shortDoc, Written(shortSource));
  EXPECT_EQ(g_calls.size(), 3u);
  ASSERT_FALSE(g_calls.empty());
  EXPECT_EQ(g_calls[0], "find 12");
}

TEST(OrvZTiffExifMakerNote, HeaderCheckCases) {
  const std::vector<uint8_t> good = GoldenNote(false);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int32_t expected;
  };
  std::vector<Case> cases = {{"good", good, 24},
                             {"23 bytes", std::vector<uint8_t>(good.begin(), good.begin() + 23), -1}};
  Case mixed{"IM", good, -1};
  mixed.bytes[17] = 'M';
  cases.push_back(mixed);
  Case check{"check value", good, -1};
  check.bytes[18] = 0x35;
  cases.push_back(check);
  Case zero{"no zero byte", good, -1};
  zero.bytes[15] = ' ';
  cases.push_back(zero);
  Case offset{"offset 100", good, 116};
  offset.bytes[20] = 100;
  cases.push_back(offset);
  for (const Case& c : cases) {
    EXPECT_EQ(CheckOrvMakerNoteHeader(c.bytes.data(), static_cast<int32_t>(c.bytes.size()), nullptr), c.expected)
        << c.name;
    OrvZTiffExifORV own;
    EXPECT_EQ(own.FindMakerNoteIFD(c.bytes.data(), static_cast<int32_t>(c.bytes.size())), c.expected) << c.name;
    EXPECT_EQ(own.GetMakerNoteIFDOffset(), c.expected > 0 ? c.expected : 24) << c.name;
  }
  EXPECT_EQ(CheckOrvMakerNoteHeader(nullptr, 100, nullptr), -1);
}

TEST(OrvZTiffExifMakerNote, OwnMakerNoteMembers) {
  OrvZTiffExifORV own;
  EXPECT_EQ(own.GetVersion(), -1);
  const uint8_t five[5] = {'0', '0', '0', '1', '0'};
  OrvZTiffExifTag tag;
  tag.SetUndefined(1, five, 5);
  ASSERT_EQ(own.SetMakerNoteTag(tag, 0), 0);
  EXPECT_EQ(own.GetVersion(), -1);
  tag.SetUndefined(1, reinterpret_cast<const uint8_t*>("abcd"), 4);
  ASSERT_EQ(own.SetMakerNoteTag(tag, 0), 0);
  EXPECT_EQ(own.GetVersion(), -1);
  ASSERT_EQ(own.SetVersion(12), 0);
  ASSERT_EQ(own.GetMakerNoteTag(&tag, 1), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(tag.m_value.m_pData), 4), "0012");
  EXPECT_EQ(own.GetVersion(), 12);

  const _ORVZTIFFEXIF_TAGNAME other[] = {{5, "Other"}, {0, ""}};
  own.SetMakerNoteTagNameTable(other);
  EXPECT_EQ(own.GetMakerNoteTagNameTable(), other);
  own.SetMakerNoteTagNameTable(nullptr);
  EXPECT_EQ(own.GetMakerNoteTagNameTable(), OrvZTiffExifORV::GetOwnTagNameTable());
  EXPECT_STREQ(OrvZTiffExifORV::GetOwnTagNameTable()[1].name, "DevelopedParameter(ZRP)");

  EXPECT_EQ(own.GetMakerNoteBase(100, 40), 156);
  own.m_lMakerNoteIFDOffset = 30;
  std::unique_ptr<OrvZTiffExif> copy(own.Clone());
  ASSERT_EQ(copy->GetClassCode(), 300);
  EXPECT_EQ(static_cast<OrvZTiffExifORV*>(copy.get())->GetMakerNoteIFDOffset(), 30);
  EXPECT_EQ(static_cast<OrvZTiffExifORV*>(copy.get())->GetVersion(), 12);
  OrvZTiffExifORV target;
  ASSERT_EQ(target.CopyFrom(own), 0);
  EXPECT_EQ(target.GetMakerNoteIFDOffset(), 30);
  EXPECT_EQ(target.GetVersion(), 12);
}

TEST(OrvZTiffExifMakerNote, LocalVersionNames) {
  int32_t count = 0;
  const OrvZTiffExifLocalVersionName* names = GetLocalVersionNames(&count);
  ASSERT_EQ(count, 5);
  const OrvZTiffExifLocalVersionName expected[] = {{"ZLV_UNDEFINED_VER", -1},
                                                   {"ZLV_INITIAL_VER", 1},
                                                   {"ZLV_20140823_VER", 2},
                                                   {"ZLV_20150203_VER", 3},
                                                   {"ZLV_LATEST_VER", 32767}};
  for (int32_t k = 0; k < count; ++k) {
    EXPECT_STREQ(names[k].name, expected[k].name);
    EXPECT_EQ(names[k].value, expected[k].value);
  }
}
