#include "OrvBasicLibs/OrvZ/OrvZcmsProfileWriter.h"

#include "OrvBasicLibs/OrvZ/OrvZcmsElementCurve.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementMeasurement.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementSignature.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementText.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementTxtDesc.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementView.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementXYZ.h"

#include <cmath>
#include <cstring>
#include <new>

OrvZcmsProfileWriter::TagAdd::TagAdd() { m_entry.Init(0); }

OrvZcmsProfileWriter::TagAdd::TagAdd(const TagAdd& other) : TagAdd() { *this = other; }

OrvZcmsProfileWriter::TagAdd& OrvZcmsProfileWriter::TagAdd::operator=(const TagAdd& other) {
  if (&other == this) return *this;
  m_entry.CopyWithLink(other.m_entry);
  const int32_t n = other.m_buffer.m_lCount;
  if (m_buffer.Create(n) != nullptr && n > 0)
    std::memcpy(m_buffer.m_pData, other.m_buffer.m_pData, static_cast<size_t>(n));
  return *this;
}

bool OrvZcmsProfileWriter::TagAdd::SetElement(uint32_t signature, OrvZcmsElement* element) {
  if (element == nullptr) return false;
  const uint32_t size = element->GetSize();
  if (size == 0 || size > 0x7FFFFFF0u) return false;
  const int32_t padded = static_cast<int32_t>((size + 3) & ~3u);
  if (m_buffer.Create(padded) == nullptr) return false;
  std::memset(m_buffer.m_pData, 0, static_cast<size_t>(padded));
  if (!element->CopyTo(m_buffer.m_pData, size)) return false;
  m_entry.Init(signature);
  m_entry.SetSize(size);
  return true;
}

int32_t OrvZcmsProfileWriter::OpenInternal(int32_t /*mode*/) { return STATUS_OK; }
int32_t OrvZcmsProfileWriter::CloseInternal() { return STATUS_OK; }
void* OrvZcmsProfileWriter::GetPlatformHandle() { return nullptr; }
const OrvZcmsProfileHead* OrvZcmsProfileWriter::GetHeader() { return m_writerHead.Get(); }
int32_t OrvZcmsProfileWriter::GetTagCount() { return m_tags.GetCount(); }

uint32_t OrvZcmsProfileWriter::GetTagSignature(int32_t index) {
  const TagAdd* tag = index >= 0 ? m_tags.GetAt(index) : nullptr;
  return tag != nullptr ? tag->m_entry.GetSignature() : 0;
}

const uint8_t* OrvZcmsProfileWriter::GetTagData(int32_t index) {
  TagAdd* tag = index >= 0 ? m_tags.GetAt(index) : nullptr;
  // Links are followed through at most as many steps as there are tags.
  for (int32_t steps = 0; tag != nullptr && tag->m_entry.GetLink() != 0; ++steps) {
    if (steps >= m_tags.GetCount()) return nullptr;
    const int32_t target = IndexOf(tag->m_entry.GetLink());
    tag = target >= 0 ? m_tags.GetAt(target) : nullptr;
  }
  return tag != nullptr ? tag->m_buffer.m_pData : nullptr;
}

uint32_t OrvZcmsProfileWriter::GetTagSize(int32_t index) {
  const TagAdd* tag = index >= 0 ? m_tags.GetAt(index) : nullptr;
  return tag != nullptr ? tag->m_entry.GetSize() : 0;
}

const OrvZcmsTagEntry* OrvZcmsProfileWriter::GetTagEntry(int32_t index) {
  TagAdd* tag = index >= 0 ? m_tags.GetAt(index) : nullptr;
  return tag != nullptr ? &tag->m_entry : nullptr;
}

const OrvZcmsTagEntry* OrvZcmsProfileWriter::GetTagEntryRaw(int32_t index) { return GetTagEntry(index); }

int32_t OrvZcmsProfileWriter::SetHeader(const OrvZcmsProfileHead* header) {
  if (!IsWritable() || header == nullptr) return -1;
  auto* copy = new (std::nothrow) OrvZcmsProfileHead(*header);
  if (copy == nullptr) return -1;
  m_writerHead.Attach(copy);
  return 0;
}

int32_t OrvZcmsProfileWriter::IndexOf(uint32_t signature) {
  if (!m_bOpen) return -1;
  const int32_t n = m_tags.GetCount();
  for (int32_t i = 0; i < n; ++i) {
    const TagAdd* tag = m_tags.GetAt(i);
    if (tag != nullptr && tag->m_entry.GetSignature() == signature) return i;
  }
  return -1;
}

bool OrvZcmsProfileWriter::AddTag(uint32_t signature, OrvZcmsElement* element) {
  if (!IsWritable()) return false;
  TagAdd tag;
  if (!tag.SetElement(signature, element)) return false;
  const int32_t before = m_tags.GetCount();
  return m_tags.AddTail(tag) > before;
}

bool OrvZcmsProfileWriter::AddLink(uint32_t signature, uint32_t target) {
  if (!IsWritable() || IndexOf(signature) >= 0) return false;
  const int32_t index = IndexOf(target);
  if (index < 0) return false;
  TagAdd link;
  link.m_entry.CopyFrom(m_tags.GetAt(index)->m_entry);
  OrvZcmsWriteUInt32(link.m_entry.entry, signature);
  link.m_entry.SetLink(target);
  const int32_t before = m_tags.GetCount();
  return m_tags.AddTail(link) > before;
}

bool OrvZcmsProfileWriter::SetTag(uint32_t signature, OrvZcmsElement* element) {
  if (!IsWritable() || element == nullptr || element->GetSize() == 0) return false;
  const int32_t index = IndexOf(signature);
  if (index < 0) {
    if (!AddTag(signature, element)) return false;
  } else {
    TagAdd replacement;
    if (!replacement.SetElement(signature, element)) return false;
    *m_tags.GetAt(index) = replacement;
  }
  Layout();
  return true;
}

bool OrvZcmsProfileWriter::Layout() {
  if (!IsWritable() || m_writerHead.Get() == nullptr) return false;
  const int32_t n = m_tags.GetCount();
  uint64_t position = 132 + 12 * static_cast<uint64_t>(n);
  for (int32_t i = 0; i < n; ++i) {
    TagAdd* tag = m_tags.GetAt(i);
    if (tag->m_entry.GetLink() != 0) continue;
    tag->m_entry.SetOffset(static_cast<uint32_t>(position));
    position = (position + tag->m_entry.GetSize() + 3) & ~uint64_t{3};
  }
  for (int32_t i = 0; i < n; ++i) {
    TagAdd* link = m_tags.GetAt(i);
    if (link->m_entry.GetLink() == 0) continue;
    TagAdd* target = link;
    for (int32_t steps = 0; target != nullptr && target->m_entry.GetLink() != 0 && steps <= n; ++steps) {
      const int32_t next = IndexOf(target->m_entry.GetLink());
      target = next >= 0 ? m_tags.GetAt(next) : nullptr;
    }
    if (target == nullptr || target->m_entry.GetLink() != 0) continue;  // a chain that reaches no tag
    link->m_entry.SetOffset(target->m_entry.GetOffset());
    link->m_entry.SetSize(target->m_entry.GetSize());
  }
  OrvZcmsProfileHead head = *m_writerHead.Get();
  OrvZcmsWriteUInt32(head.bytes, static_cast<uint32_t>(position));
  return SetHeader(&head) == 0;
}

bool OrvZcmsProfileWriter::Write(OrvZStorage* storage) {
  if (storage == nullptr || !Layout()) return false;
  auto put = [storage](const void* bytes, int32_t n) {
    int32_t length = n;
    return storage->Write(bytes, &length) == 0 && length == n;
  };
  if (!put(m_writerHead.Get()->bytes, 128)) return false;
  const int32_t n = m_tags.GetCount();
  uint8_t count[4];
  OrvZcmsWriteUInt32(count, static_cast<uint32_t>(n));
  if (!put(count, 4)) return false;
  for (int32_t i = 0; i < n; ++i) {
    const TagAdd* tag = m_tags.GetAt(i);
    if (tag == nullptr || !put(tag->m_entry.entry, 12)) return false;
  }
  bool written = true;
  for (int32_t i = 0; i < n && written; ++i) {
    const TagAdd* tag = m_tags.GetAt(i);
    if (tag->m_entry.GetLink() != 0) continue;
    const int32_t padded = static_cast<int32_t>((tag->m_entry.GetSize() + 3) & ~3u);
    written = put(tag->m_buffer.m_pData, padded);
  }
  const int32_t flushed = storage->Flush();
  return written && flushed == 0;
}

bool OrvZcmsProfileWriter::SetXYZTag(uint32_t signature, double x, double y, double z) {
  if (!IsWritable()) return false;
  OrvZcmsElementXYZ element;
  element.Set(x, y, z);
  return SetTag(signature, &element);
}

bool OrvZcmsProfileWriter::SetWhitePoint(double x, double y, double z) {
  return SetXYZTag(OrvZcmsSig("wtpt"), x, y, z);
}
bool OrvZcmsProfileWriter::SetBlackPoint(double x, double y, double z) {
  return SetXYZTag(OrvZcmsSig("bkpt"), x, y, z);
}
bool OrvZcmsProfileWriter::SetRedColorant(double x, double y, double z) {
  return SetXYZTag(OrvZcmsSig("rXYZ"), x, y, z);
}
bool OrvZcmsProfileWriter::SetGreenColorant(double x, double y, double z) {
  return SetXYZTag(OrvZcmsSig("gXYZ"), x, y, z);
}
bool OrvZcmsProfileWriter::SetBlueColorant(double x, double y, double z) {
  return SetXYZTag(OrvZcmsSig("bXYZ"), x, y, z);
}
bool OrvZcmsProfileWriter::SetRedGamma(double gamma) { return SetTRCGamma(OrvZcmsSig("rTRC"), gamma); }
bool OrvZcmsProfileWriter::SetGreenGamma(double gamma) { return SetTRCGamma(OrvZcmsSig("gTRC"), gamma); }
bool OrvZcmsProfileWriter::SetBlueGamma(double gamma) { return SetTRCGamma(OrvZcmsSig("bTRC"), gamma); }

bool OrvZcmsProfileWriter::SetTRCGamma(uint32_t signature, double gamma) {
  if (!IsWritable()) return false;
  OrvZcmsElementCurve curve;
  curve.SetGamma(gamma);
  return SetTag(signature, &curve);
}

bool OrvZcmsProfileWriter::SetDescription(const OrvZString& text) {
  if (!IsWritable()) return false;
  OrvZcmsElementTxtDesc description;
  if (!description.GetBody().SetAscii(text.GetString())) return false;
  return SetTag(OrvZcmsSig("desc"), &description);
}

namespace {

// A text description tag with the text in its ASCII part, and in its ScriptCode part when asked.
bool AddDescription(OrvZcmsProfileWriter* writer, uint32_t signature, const char* text, bool scriptCode) {
  OrvZcmsProfile::OrvZcmsElementTxtDesc description;
  if (!description.GetBody().SetAscii(text)) return false;
  if (scriptCode && !description.GetBody().SetMacDescription(text)) return false;
  return writer->AddTag(signature, &description);
}

bool AddXYZ(OrvZcmsProfileWriter* writer, uint32_t signature, uint32_t x, uint32_t y, uint32_t z) {
  uint8_t raw[12];
  OrvZcmsProfile::OrvZcmsElementXYZ element;
  element.SetRaw(OrvZcmsMakeXYZNumber(raw, x, y, z));
  return writer->AddTag(signature, &element);
}

bool AddNotice(OrvZcmsProfileWriter* writer) {
  OrvZcmsProfile::OrvZcmsElementText notice;
  notice.SetText(OrvZcmsProfileWriter::kNoticeLine);
  return writer->AddTag(OrvZcmsSig("cprt"), &notice);
}

// The sRGB tone curve sampled at 1024 points, rounded to 16 bits as the reference profile has it.
uint16_t SRGBCurveEntry(int32_t i) {
  const double x = i / 1023.0;
  const double v = x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  const int64_t scaled = static_cast<int64_t>(v * 65535.0 * 10.0);
  return static_cast<uint16_t>((scaled + 5) / 10);
}

}  // namespace

bool OrvZcmsProfileWriter::BuildSRGB() {
  if (!AddNotice(this)) return false;
  if (!AddDescription(this, OrvZcmsSig("desc"), "sRGB IEC61966-2.1", true)) return false;
  if (!AddXYZ(this, OrvZcmsSig("wtpt"), 0xF351, 0x10000, 0x116CC)) return false;
  if (!AddXYZ(this, OrvZcmsSig("bkpt"), 0, 0, 0)) return false;
  if (!AddXYZ(this, OrvZcmsSig("rXYZ"), 0x6FA2, 0x38F5, 0x0390)) return false;
  if (!AddXYZ(this, OrvZcmsSig("gXYZ"), 0x6299, 0xB785, 0x18DA)) return false;
  if (!AddXYZ(this, OrvZcmsSig("bXYZ"), 0x24A0, 0x0F84, 0xB6CF)) return false;
  if (!AddDescription(this, OrvZcmsSig("dmnd"), kStandardsBody, true)) return false;
  if (!AddDescription(this, OrvZcmsSig("dmdd"), "IEC 61966-2.1 Default RGB colour space - sRGB", true)) return false;
  if (!AddDescription(this, OrvZcmsSig("vued"), "Reference Viewing Condition in IEC61966-2.1", true)) return false;
  OrvZcmsElementView view;
  uint8_t xyz[12];
  view.SetIlluminant(OrvZcmsMakeXYZNumber(xyz, 0x13A4FE, 0x145F2E, 0x10CF14));
  view.SetSurround(OrvZcmsMakeXYZNumber(xyz, 0x3EDCC, 0x4130B, 0x35C9E));
  view.SetIlluminantType(1);
  if (!AddTag(OrvZcmsSig("view"), &view)) return false;
  if (!AddXYZ(this, OrvZcmsSig("lumi"), 0x4C0956, 0x500000, 0x571FE7)) return false;
  OrvZcmsElementMeasurement measurement;
  measurement.SetObserver(1);
  measurement.SetFlare(0x028F);
  measurement.SetIlluminantType(2);
  if (!AddTag(OrvZcmsSig("meas"), &measurement)) return false;
  OrvZcmsElementSignature technology;
  technology.SetSignature(OrvZcmsSig("CRT "));
  if (!AddTag(OrvZcmsSig("tech"), &technology)) return false;
  OrvZcmsElementCurve curve;
  curve.SetCount(1024);
  for (int32_t i = 0; i < 1024; ++i) curve.SetEntry(static_cast<uint32_t>(i), SRGBCurveEntry(i));
  if (!AddTag(OrvZcmsSig("rTRC"), &curve)) return false;
  if (!AddLink(OrvZcmsSig("gTRC"), OrvZcmsSig("rTRC"))) return false;
  return AddLink(OrvZcmsSig("bTRC"), OrvZcmsSig("rTRC"));
}

bool OrvZcmsProfileWriter::BuildAdobeRGB() {
  if (!AddNotice(this)) return false;
  if (!AddDescription(this, OrvZcmsSig("desc"), "Adobe RGB (1998)", false)) return false;
  if (!AddXYZ(this, OrvZcmsSig("wtpt"), 0xF351, 0x10000, 0x116CC)) return false;
  if (!AddXYZ(this, OrvZcmsSig("bkpt"), 0, 0, 0)) return false;
  OrvZcmsElementCurve curve;
  curve.SetCount(1);
  curve.SetEntry(0, 0x0233);
  if (!AddTag(OrvZcmsSig("rTRC"), &curve)) return false;
  if (!AddTag(OrvZcmsSig("gTRC"), &curve)) return false;
  if (!AddTag(OrvZcmsSig("bTRC"), &curve)) return false;
  if (!AddXYZ(this, OrvZcmsSig("rXYZ"), 0x9C18, 0x4FA5, 0x04FC)) return false;
  if (!AddXYZ(this, OrvZcmsSig("gXYZ"), 0x348D, 0xA02C, 0x0F95)) return false;
  return AddXYZ(this, OrvZcmsSig("bXYZ"), 0x2631, 0x102F, 0xBE9C);
}
