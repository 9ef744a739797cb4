// Fuzz target: the ICC tag element parsers over the bytes of one tag. The first input byte picks
// the tag type (so every kind is reached), the rest follows the 4 type bytes as the tag's data.
// Each element the factory accepts is asked for all its values, dumped and copied. Besides the
// sanitizers, the target checks that a refused tag is left with its caller and that an element's
// copy has the element's size.
#include "OrvBasicLibs/OrvZ/OrvZcmsCreateElement.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementCurve.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementFixed16Array.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementLut.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementMultiUnicode.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementProfileSequenceDesc.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementText.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementTxtDesc.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementXYZ.h"
#include "platform/Memory.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Lengths are added here so that reading the texts is not optimised away.
size_t g_sink = 0;

const char* const kTypes[] = {"XYZ ", "curv", "desc", "text", "mluc", "view", "meas", "sig ", "dtim", "mft1", "mft2",
                              "bfd ", "crdi", "ncl2", "pseq", "scrn", "sf32", "uf32", "ui08", "ui16", "ui32"};

void Exercise(OrvZcmsProfile::OrvZcmsElement* element) {
  using P = OrvZcmsProfile;
  if (auto* curve = dynamic_cast<P::OrvZcmsElementCurve*>(element)) {
    curve->GetGamma();
    for (uint32_t i = 0; i < curve->GetCount() && i < 4096; ++i) curve->GetEntry(i);
  }
  if (auto* lut = dynamic_cast<P::OrvZcmsElementLut*>(element)) {
    for (uint32_t c = 0; c < 3; ++c) {
      lut->GetInputValue(c, 0);
      lut->GetOutputValue(c, 255);
      lut->GetClutValue(c, c, c, c);
      lut->GetMatrix(c, 2);
    }
  }
  if (auto* multi = dynamic_cast<P::OrvZcmsElementMultiUnicode*>(element)) {
    for (uint32_t i = 0; i < multi->GetRecordCount() && i < 64; ++i) multi->GetRecordText(i);
    multi->GetTextByLanguage(0x656E, nullptr);
  }
  if (auto* description = dynamic_cast<P::OrvZcmsElementTxtDesc*>(element)) {
    const OrvZcmsDescBody& body = description->GetBody();
    if (const char* ascii = body.GetAscii()) g_sink += std::strlen(ascii);
    if (const char* mac = body.GetMacDescription()) g_sink += std::strlen(mac);
  }
  if (auto* text = dynamic_cast<P::OrvZcmsElementText*>(element)) g_sink += std::strlen(text->GetText());
  if (auto* sequence = dynamic_cast<P::OrvZcmsElementProfileSequenceDesc*>(element)) {
    if (const OrvZcmsSequenceDescList* list = sequence->GetList()) {
      for (int32_t i = 0; i < list->GetCount(); ++i) {
        const char* maker = list->GetAt(i)->GetManufacturerDescription().GetAscii();
        if (maker != nullptr) g_sink += std::strlen(maker);
      }
    }
  }
  if (auto* array = dynamic_cast<P::OrvZcmsElementFixed16Array*>(element)) array->GetValue(array->GetCount());
  OrvZString text;
  element->Dump(&text);
  element->DumpTables(&text);
  std::vector<uint8_t> copy(element->GetSize());
  if (!element->CopyTo(copy.data(), static_cast<uint32_t>(copy.size()))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 0x40000) return 0;
  const size_t tagSize = size - 1 + 4;
  auto* block = static_cast<uint8_t*>(platform::HeapAllocate(tagSize));
  if (block == nullptr) return 0;
  std::memcpy(block, kTypes[data[0] % (sizeof(kTypes) / sizeof(kTypes[0]))], 4);
  if (size > 1) std::memcpy(block + 4, data + 1, size - 1);
  OrvZcmsProfile::OrvZcmsElement* element = OrvZcmsCreateElement(block, static_cast<uint32_t>(tagSize));
  if (element == nullptr) {
    platform::HeapFree(block);  // still the caller's: a double free here would be the factory's fault
    return 0;
  }
  Exercise(element);
  delete element;
  return 0;
}
