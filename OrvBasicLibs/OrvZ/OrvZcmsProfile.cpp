#include "OrvBasicLibs/OrvZ/OrvZcmsProfile.h"

#include "OrvBasicLibs/OrvZ/OrvZNumeric.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsCreateElement.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementCurve.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementXYZ.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementMultiUnicode.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementText.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementTxtDesc.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsProfileAdobeRGB.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsProfileData.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsProfileSRGB.h"
#include "platform/Memory.h"

#include <cstring>
#include <new>

OrvZcmsProfile::OrvZcmsProfile() = default;

OrvZcmsProfile::OrvZcmsProfile(const OrvZcmsProfileData& data) { m_data.Attach(data.Clone()); }

OrvZcmsProfile& OrvZcmsProfile::operator=(const OrvZcmsProfile& other) {
  if (&other == this || m_bOpen) return *this;
  m_pProfile = nullptr;
  m_ulTagCount = 0;
  m_lMode = MODE_READ;
  if (other.m_data.Get() != nullptr) SetProfileData(*other.m_data.Get());
  return *this;
}

OrvZcmsProfile::~OrvZcmsProfile() {
  m_head.Attach(nullptr);
  FreeTable();
  m_data.Attach(nullptr);
}

void OrvZcmsProfile::FreeTable() {
  if (m_pTags != nullptr) platform::HeapFree(m_pTags);
  m_pTags = nullptr;
}

OrvZcmsProfile* OrvZcmsProfile::Clone() const {
  auto* copy = new (std::nothrow) OrvZcmsProfile();
  if (copy != nullptr && m_data.Get() != nullptr) copy->m_data.Attach(m_data.Get()->Clone());
  return copy;
}

int32_t OrvZcmsProfile::Open(int32_t mode) {
  if (m_bOpen) return -1;
  const int32_t result = OpenInternal(mode);
  if ((result & 0xFFFF) == 0) {
    m_bOpen = true;
    m_lMode = mode;
  }
  return result;
}

int32_t OrvZcmsProfile::Close() {
  if (!m_bOpen) return -1;
  const int32_t result = CloseInternal();
  m_bOpen = false;
  return result;
}

int32_t OrvZcmsProfile::SetProfileData(const OrvZcmsProfileData& data) {
  if (m_bOpen) return STATUS_FAILED;
  OrvZcmsProfileData* copy = data.Clone();
  m_data.Attach(copy);
  return copy != nullptr ? STATUS_OK : STATUS_FAILED;
}

int32_t OrvZcmsProfile::OpenInternal(int32_t mode) {
  if (m_bOpen || mode != MODE_READ || m_data.Get() == nullptr) return STATUS_FAILED;
  const uint8_t* bytes = m_data.Get()->GetBytes();
  const uint64_t size = static_cast<uint64_t>(m_data.Get()->GetByteCount());
  if (bytes == nullptr || size < 140) return STATUS_FAILED;
  const uint64_t count = OrvZcmsReadUInt32(bytes + 128);
  if (count == 0) return STATUS_FAILED;
  const uint64_t tableEnd = 132 + 12 * count;
  if (tableEnd >= size) return STATUS_FAILED;
  for (uint64_t i = 0; i < count; ++i) {
    const uint8_t* entry = bytes + 132 + 12 * i;
    const uint64_t offset = OrvZcmsReadUInt32(entry + 4);
    const uint64_t length = OrvZcmsReadUInt32(entry + 8);
    if (offset < tableEnd || offset >= size || offset + length < tableEnd || length > size - offset) {
      return STATUS_FAILED;
    }
  }
  auto* table = static_cast<OrvZcmsTagEntry*>(platform::HeapAllocate(sizeof(OrvZcmsTagEntry) * count));
  if (table == nullptr) return STATUS_FAILED;
  std::memset(table, 0, sizeof(OrvZcmsTagEntry) * count);
  for (uint64_t i = 0; i < count; ++i) std::memcpy(table[i].entry, bytes + 132 + 12 * i, 12);
  FreeTable();
  m_pTags = table;
  m_pProfile = bytes;
  m_ulTagCount = static_cast<uint32_t>(count);
  return STATUS_OK;
}

int32_t OrvZcmsProfile::CloseInternal() {
  if (!m_bOpen) return -1;
  m_pProfile = nullptr;
  m_ulTagCount = 0;
  FreeTable();
  m_head.Attach(nullptr);
  return STATUS_OK;
}

void* OrvZcmsProfile::GetPlatformHandle() { return nullptr; }

bool OrvZcmsProfile::IsValid() { return true; }

const OrvZcmsProfileHead* OrvZcmsProfile::GetHeader() {
  if (!m_bOpen) return nullptr;
  if (m_head.Get() == nullptr) {
    auto* head = new (std::nothrow) OrvZcmsProfileHead;
    if (head == nullptr) return nullptr;
    if (m_pProfile != nullptr) {
      std::memcpy(head->bytes, m_pProfile, sizeof(head->bytes));
    } else {
      OrvZcmsInitHeader(head);
    }
    m_head.Attach(head);
  }
  return m_head.Get();
}

int32_t OrvZcmsProfile::FindTag(uint32_t signature) {
  const int32_t n = GetTagCount();
  for (int32_t i = 0; i < n; ++i) {
    if (GetTagSignature(i) == signature) return i;
  }
  return -1;
}

bool OrvZcmsProfile::HasTag(uint32_t signature) { return m_bOpen && GetTagCount() > 0 && FindTag(signature) >= 0; }

int32_t OrvZcmsProfile::GetTagCount() { return static_cast<int32_t>(m_ulTagCount); }

uint32_t OrvZcmsProfile::GetTagSignature(int32_t index) {
  const OrvZcmsTagEntry* entry = GetTagEntry(index);
  return entry != nullptr ? entry->GetSignature() : 0;
}

const OrvZcmsTagEntry* OrvZcmsProfile::GetTagEntry(int32_t index) {
  if (!m_bOpen || m_pTags == nullptr || index < 0 || static_cast<uint32_t>(index) >= m_ulTagCount) return nullptr;
  return &m_pTags[index];
}

const OrvZcmsTagEntry* OrvZcmsProfile::GetTagEntryRaw(int32_t index) { return OrvZcmsProfile::GetTagEntry(index); }

const uint8_t* OrvZcmsProfile::GetTagData(int32_t index) {
  const OrvZcmsTagEntry* entry = OrvZcmsProfile::GetTagEntry(index);
  if (entry == nullptr || m_pProfile == nullptr) return nullptr;
  return m_pProfile + entry->GetOffset();
}

uint32_t OrvZcmsProfile::GetTagSize(int32_t index) {
  const OrvZcmsTagEntry* entry = OrvZcmsProfile::GetTagEntry(index);
  return entry != nullptr ? entry->GetSize() : 0;
}

uint8_t* OrvZcmsProfile::CopyTagDataAt(int32_t index, uint32_t* size) {
  if (!m_bOpen || index < 0 || index >= GetTagCount()) return nullptr;
  const uint32_t bytes = GetTagSize(index);
  const uint8_t* data = GetTagData(index);
  if (bytes == 0 || data == nullptr) return nullptr;
  auto* copy = static_cast<uint8_t*>(platform::HeapAllocate(bytes));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, data, bytes);
  if (size != nullptr) *size = bytes;
  return copy;
}

uint8_t* OrvZcmsProfile::CopyTagData(uint32_t signature, uint32_t* size) {
  if (!HasTag(signature)) return nullptr;
  return CopyTagDataAt(FindTag(signature), size);
}

int32_t OrvZcmsProfile::MakeElement(int32_t index, OrvZObjContainer<OrvZcmsElement>* out) {
  if (!m_bOpen || out == nullptr || index < 0) return STATUS_FAILED;
  uint32_t size = 0;
  uint8_t* copy = CopyTagDataAt(index, &size);
  if (copy == nullptr) return STATUS_FAILED;
  OrvZcmsElement* element = OrvZcmsCreateElement(copy, size);
  if (element == nullptr) {
    platform::HeapFree(copy);
    return STATUS_FAILED;
  }
  out->SetContents(element, 0);
  return STATUS_OK;
}

int32_t OrvZcmsProfile::GetElement(uint32_t signature, OrvZObjContainer<OrvZcmsElement>* out) {
  if (!m_bOpen) return STATUS_FAILED;
  return MakeElement(FindTag(signature), out);
}

int32_t OrvZcmsProfile::GetElementAt(int32_t index, OrvZObjContainer<OrvZcmsElement>* out) {
  return MakeElement(index, out);
}

bool OrvZcmsProfile::GetTagText(uint32_t signature, OrvZString* text) {
  if (!m_bOpen || !HasTag(signature) || text == nullptr) return false;
  OrvZObjContainer<OrvZcmsElement> holder;
  if (GetElement(signature, &holder) != STATUS_OK) return false;
  auto* element = static_cast<OrvZcmsElement*>(holder.m_pContents.load());
  const uint32_t type = element->GetTypeSignature();
  if (type == OrvZcmsSig("desc")) {
    const char* ascii = static_cast<OrvZcmsElementTxtDesc*>(element)->GetBody().GetAscii();
    *text = ascii != nullptr ? ascii : "";
    return true;
  }
  if (type == OrvZcmsSig("text")) {
    // Only valid text tags become elements, so the text's terminator lies inside the tag.
    const char* own = static_cast<OrvZcmsElementText*>(element)->GetText();
    *text = own != nullptr ? own : "";
    return true;
  }
  return false;
}

OrvZString OrvZcmsProfile::GetDescription() {
  OrvZString description;
  if (!m_bOpen) return description;
  OrvZObjContainer<OrvZcmsElement> holder;
  if (GetElement(OrvZcmsSig("desc"), &holder) != STATUS_OK) return description;
  auto* element = static_cast<OrvZcmsElement*>(holder.m_pContents.load());
  const uint32_t type = element->GetTypeSignature();
  if (type == OrvZcmsSig("desc")) {
    const char* ascii = static_cast<OrvZcmsElementTxtDesc*>(element)->GetBody().GetAscii();
    description = ascii != nullptr ? ascii : "";
    description.SetCodePage(OrvZString::CODEPAGE_SYSTEM);
  } else if (type == OrvZcmsSig("mluc")) {
    auto* multi = static_cast<OrvZcmsElementMultiUnicode*>(element);
    std::optional<std::u16string> text = multi->GetTextByLanguage(0x656E, nullptr);  // "en"
    if (!text.has_value()) text = multi->GetRecordText(0);
    if (text.has_value()) {
      if (description.GetCodePage() == OrvZString::CODEPAGE_ENCODED) {
        description.SetFromWideEncoded(text->c_str());
      } else {
        const int32_t codePage =
            description.GetCodePage() == OrvZString::CODEPAGE_NONE ? 65001 : description.GetCodePage();
        description.SetFromWide(text->c_str(), false, codePage);
      }
    }
  }
  return description;
}

namespace {

using Container = OrvZObjContainer<OrvZcmsProfile::OrvZcmsElement>;

OrvZcmsProfile::OrvZcmsElement* ElementOf(OrvZcmsProfile* profile, uint32_t signature, Container* holder,
                                          uint32_t type) {
  if (profile->GetElement(signature, holder) != OrvZcmsProfile::STATUS_OK) return nullptr;
  auto* element = static_cast<OrvZcmsProfile::OrvZcmsElement*>(holder->m_pContents.load());
  return element->GetTypeSignature() == type ? element : nullptr;
}

// Both profiles hold the tag as an XYZ element with data, the values within 0.001.
bool SameXYZ(OrvZcmsProfile* profile, OrvZcmsProfile* reference, uint32_t signature) {
  Container mine;
  Container theirs;
  auto* a = static_cast<OrvZcmsProfile::OrvZcmsElementXYZ*>(ElementOf(profile, signature, &mine, OrvZcmsSig("XYZ ")));
  auto* b =
      static_cast<OrvZcmsProfile::OrvZcmsElementXYZ*>(ElementOf(reference, signature, &theirs, OrvZcmsSig("XYZ ")));
  if (a == nullptr || b == nullptr || a->GetData() == nullptr || b->GetData() == nullptr) return false;
  return OrvZDoubleIsEqual(a->GetX(), b->GetX(), 0.001) && OrvZDoubleIsEqual(a->GetY(), b->GetY(), 0.001) &&
         OrvZDoubleIsEqual(a->GetZ(), b->GetZ(), 0.001);
}

// Both curves have the same count; one gamma within 0.01 (relative), or every entry equal.
bool SameCurve(OrvZcmsProfile* profile, OrvZcmsProfile* reference, uint32_t signature) {
  Container mine;
  Container theirs;
  auto* a = static_cast<OrvZcmsProfile::OrvZcmsElementCurve*>(ElementOf(profile, signature, &mine, OrvZcmsSig("curv")));
  auto* b =
      static_cast<OrvZcmsProfile::OrvZcmsElementCurve*>(ElementOf(reference, signature, &theirs, OrvZcmsSig("curv")));
  if (a == nullptr || b == nullptr || a->GetCount() != b->GetCount()) return false;
  if (a->GetCount() == 1) return OrvZDoubleIsEqual(a->GetGamma(), b->GetGamma(), 0.01);
  for (uint32_t i = 0; i < a->GetCount(); ++i) {
    if (a->GetEntry(i) != b->GetEntry(i)) return false;
  }
  return true;
}

bool Matches(OrvZcmsProfile* profile, OrvZcmsProfile* reference, bool skipLuminance) {
  const OrvZcmsProfileHead* mine = profile->GetHeader();
  const OrvZcmsProfileHead* theirs = reference->GetHeader();
  if (mine == nullptr || theirs == nullptr) return false;
  if (OrvZcmsGetPCSSignature(mine) != OrvZcmsGetPCSSignature(theirs)) return false;
  if (OrvZcmsGetColorSpaceSignature(mine) != OrvZcmsGetColorSpaceSignature(theirs)) return false;
  for (const uint32_t signature : {OrvZcmsSig("wtpt"), OrvZcmsSig("rXYZ"), OrvZcmsSig("gXYZ"), OrvZcmsSig("bXYZ")}) {
    if (!SameXYZ(profile, reference, signature)) return false;
  }
  // A reference without a luminance tag (Adobe RGB) cannot ask for one.
  if (!skipLuminance && reference->HasTag(OrvZcmsSig("lumi")) && !SameXYZ(profile, reference, OrvZcmsSig("lumi"))) {
    return false;
  }
  for (const uint32_t signature : {OrvZcmsSig("rTRC"), OrvZcmsSig("gTRC"), OrvZcmsSig("bTRC")}) {
    if (!SameCurve(profile, reference, signature)) return false;
  }
  return true;
}

}  // namespace

bool OrvZcmsProfile::IsSRGB() {
  if (!m_bOpen) return false;
  OrvZcmsProfileSRGB reference;
  if (!reference.Build()) return false;
  const bool result = Matches(this, &reference, false);
  reference.Close();
  return result;
}

bool OrvZcmsProfile::IsAdobeRGB(bool skipLuminance) {
  if (!m_bOpen) return false;
  OrvZcmsProfileAdobeRGB reference;
  if (!reference.Build()) return false;
  const bool result = Matches(this, &reference, skipLuminance);
  reference.Close();
  return result;
}
