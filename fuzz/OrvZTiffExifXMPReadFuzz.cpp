// Fuzz target: the XMP packet document over packets from outside. Every input goes through both
// roads of Read: the text scan (the Boost engine installed as the regular-expression factory), and
// the toolkit road through a stand-in toolkit that answers every property with the next line of
// the input and serialises the input with a length taken from its first bytes (which may claim more
// than the room it was given). Then every getter is asked, the packet is written back and read
// again, and ConvertXmpDate converts the whole input and every line of it.
//
// Packets above the document's 1 MB cap are refused before any search; run the fuzzer with
// -max_len=1048577 and -timeout=1, since every packet must be read well within a second.
//
// Besides the sanitizers, the target checks the document's promises: a converted date has the
// 19-character Exif layout, a packet written without a toolkit reads back to the same lens, and a
// serialisation longer than the room is refused.
#include "OrvBasicLibs/OrvX2/OrvXSdkBoostRegex.h"
#include "OrvBasicLibs/OrvZ/OrvZRegex.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifTag.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifXMP.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifXMPSDK.h"
#include "tests/support/XmpToolkitStub.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The input the stand-in toolkit answers from.
const std::string* g_input = nullptr;

class InputToolkit : public orvtest::XmpToolkitStub {
 public:
  bool IsAvailable() override { return true; }
  int16_t GetProperty(const OrvZString&, const OrvZString&, OrvZString& value, uint32_t*) override {
    return NextLine(value);
  }
  int16_t GetArrayItem(const OrvZString&, const OrvZString&, int32_t, OrvZString& value, uint32_t*) override {
    return NextLine(value);
  }
  int16_t ParseFromBuffer(const char* packet, uint32_t length, uint32_t) override {
    // Touch every byte the document claims to hand over.
    uint32_t sum = 0;
    for (uint32_t i = 0; i < length; ++i) sum += static_cast<uint8_t>(packet[i]);
    m_parsedSum = sum;
    m_next = 0;
    return 0;
  }
  int16_t SerializeToBuffer(char* buffer, uint32_t* length, uint32_t, int32_t, const OrvZString&, const OrvZString&,
                            int32_t) override {
    const std::string& input = *g_input;
    const size_t n = input.size() < *length ? input.size() : *length;
    std::memcpy(buffer, input.data(), n);
    // The claimed length: the first three input bytes, so some claims pass the room.
    uint32_t claim = 0;
    for (size_t i = 0; i < 3 && i < input.size(); ++i) claim = claim << 8 | static_cast<uint8_t>(input[i]);
    *length = claim;
    return 0;
  }

 private:
  int16_t NextLine(OrvZString& value) {
    const std::string& input = *g_input;
    if (m_next > input.size()) return -1;
    size_t end = input.find('\n', m_next);
    if (end == std::string::npos) end = input.size();
    value = OrvZString(input.substr(m_next, end - m_next).c_str());
    m_next = end + 1;
    return 0;
  }
  size_t m_next = 0;
  uint32_t m_parsedSum = 0;
};

OrvZTiffExifXMPSDK* MakeToolkit() { return new InputToolkit; }

const uint16_t kExifIds[] = {34855, 36867, 40962, 40963, 37378, 37377, 37386, 37380, 41986, 33434, 33437};

void AskEverything(OrvZTiffExifXMP& doc) {
  OrvZTiffExifTag tag;
  for (const uint16_t id : kExifIds) {
    if (doc.GetExifIFDCount() > 0 && doc.GetExifTag(&tag, 0, id, nullptr) == 0) {
      double value = 0;
      tag.GetDouble(&value, 0);
      OrvZString text;
      tag.FormatDumpLine(&text, nullptr);
    }
  }
  if (doc.GetIFDCount() > 0) {
    doc.GetTag(&tag, 0, 271, nullptr);
    doc.GetTag(&tag, 0, 272, nullptr);
  }
  const char* const properties[][2] = {{OrvZTiffExifXMP::NS_XMP, "CreatorTool"},
                                       {OrvZTiffExifXMP::NS_XMP, "CreateDate"},
                                       {OrvZTiffExifXMP::NS_LEAF, "Flags"},
                                       {OrvZTiffExifXMP::NS_AUX, "Lens"}};
  for (const auto& property : properties) {
    OrvZString value;
    doc.GetProperty(OrvZString(property[0]), OrvZString(property[1]), value);
  }
}

void CheckDate(const OrvZString& text, OrvZRegex* regex) {
  OrvZString out("unset");
  OrvZTiffExifXMP::ConvertXmpDate(text, out, regex);
  if (!(out == "unset") && out.GetLength() != 19) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  OrvXSdkBoostRegex::InstallFactory();
  const std::string input(reinterpret_cast<const char*>(data), size);
  g_input = &input;

  // The text scan, then a written packet read back.
  {
    OrvZTiffExifXMPSDK::SetXmpToolkitFactory(nullptr);
    OrvZTiffExifXMP doc;
    OrvZStorageMemBrowse storage(data, static_cast<int32_t>(size));
    doc.Read(&storage);
    AskEverything(doc);
    OrvZBufferINT8U packet;
    if (doc.WritePacketToBuffer(&packet) != 0) std::abort();
    OrvZTiffExifXMP back;
    if (back.ReadFromBuffer(packet) != 0) std::abort();
    OrvZString lens, again;
    doc.GetProperty(OrvZString(OrvZTiffExifXMP::NS_AUX), OrvZString("Lens"), lens);
    back.GetProperty(OrvZString(OrvZTiffExifXMP::NS_AUX), OrvZString("Lens"), again);
    // Control characters that XML cannot carry are left out of the packet; everything else returns.
    std::string kept;
    for (const char* p = lens.GetString(); *p != '\0'; ++p) {
      const unsigned char c = static_cast<unsigned char>(*p);
      if (c >= 0x20 || c == '\t' || c == '\n' || c == '\r') kept += static_cast<char>(c);
    }
    if (kept != again.GetString()) std::abort();
  }

  // The toolkit road through the stand-in.
  {
    OrvZTiffExifXMPSDK::SetXmpToolkitFactory(&MakeToolkit);
    OrvZTiffExifXMP doc;
    OrvZStorageMemBrowse storage(data, static_cast<int32_t>(size));
    doc.Read(&storage);
    AskEverything(doc);
    OrvZString out("kept");
    const int16_t status = doc.WritePacket(out, 0);
    uint32_t claim = 0;
    for (size_t i = 0; i < 3 && i < size; ++i) claim = claim << 8 | data[i];
    if (claim > OrvZTiffExifXMP::MAX_SERIALIZED_BYTES && (status == 0 || !(out == "kept"))) std::abort();
    OrvZTiffExifXMPSDK::SetXmpToolkitFactory(nullptr);
  }

  // Dates.
  {
    std::unique_ptr<OrvZRegex> regex(OrvZRegex::Create());
    if (size <= 4096) {
      CheckDate(OrvZString(input.c_str()), regex.get());
      size_t start = 0;
      while (start <= input.size()) {
        size_t end = input.find('\n', start);
        if (end == std::string::npos) end = input.size();
        CheckDate(OrvZString(input.substr(start, end - start).c_str()), regex.get());
        start = end + 1;
      }
    }
  }
  g_input = nullptr;
  return 0;
}
