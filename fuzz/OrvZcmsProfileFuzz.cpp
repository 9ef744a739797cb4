// Fuzz target: the ICC profile reader over bytes from outside (a profile embedded in an image, or
// an installed profile file). The profile is read, opened with its validated tag table, and every
// tag is made into its element, dumped and copied; the description and the sRGB and Adobe RGB
// matching run on it too. Besides the sanitizers, the target checks that an opened profile's tags
// lie inside its bytes and that copies of a tag have the tag's size.
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElement.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsProfile.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsProfileData.h"
#include "platform/Memory.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x100000) return 0;
  OrvZStorageMemBrowse source(data, static_cast<int32_t>(size));
  OrvZcmsProfileData profileData;
  profileData.ReadFromStorage(&source);
  if (source.GetPosition() != 0) std::abort();
  OrvZcmsProfile profile(profileData);
  if (profile.Open(OrvZcmsProfile::MODE_READ) != 0) return 0;
  const uint64_t bytes = static_cast<uint64_t>(profile.GetProfileData()->GetByteCount());
  for (int32_t i = 0; i < profile.GetTagCount(); ++i) {
    const OrvZcmsTagEntry* entry = profile.GetTagEntry(i);
    if (!entry->IsInside(static_cast<uint32_t>(bytes), 132 + 12 * static_cast<uint32_t>(profile.GetTagCount()))) {
      std::abort();
    }
    uint32_t copied = 0;
    uint8_t* copy = profile.CopyTagDataAt(i, &copied);
    if (copy != nullptr) {
      if (copied != entry->GetSize()) std::abort();
      platform::HeapFree(copy);
    }
    OrvZObjContainer<OrvZcmsProfile::OrvZcmsElement> holder;
    if (profile.GetElementAt(i, &holder) != 0) continue;
    auto* element = static_cast<OrvZcmsProfile::OrvZcmsElement*>(holder.m_pContents.load());
    OrvZString text;
    element->Dump(&text);
    element->DumpTables(&text);
    std::vector<uint8_t> out(element->GetSize() + 1);
    if (!element->CopyTo(out.data(), static_cast<uint32_t>(out.size()))) std::abort();
    OrvZString tagText;
    profile.GetTagText(profile.GetTagSignature(i), &tagText);
  }
  profile.GetHeader();
  profile.GetDescription();
  profile.IsSRGB();
  profile.IsAdobeRGB(false);
  profile.IsAdobeRGB(true);
  return 0;
}
