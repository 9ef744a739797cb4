#include "OrvBasicLibs/OrvZ/OrvZJpegAppContainer.h"

#include "OrvBasicLibs/OrvZ/OrvZIptcRecord.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"
#include "OrvBasicLibs/OrvZ/OrvZPSImageResource.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExif.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr int16_t kOk = 0;
constexpr int16_t kFailed = -1;

constexpr uint8_t kExifId[6] = {'E', 'x', 'i', 'f', 0, 0};
// The namespace URI that marks XMP in JPEG files, with its zero byte.
constexpr char kXmpId[] = "http://ns.adobe.com/xap/1.0/";
constexpr int32_t kXmpIdLength = 29;
constexpr uint8_t kMpfId[4] = {'M', 'P', 'F', 0};
constexpr int32_t kIccHeaderLength = 14;
constexpr int32_t kIccChunk = OrvZJpegAppContainer::MAX_PAYLOAD - kIccHeaderLength;  // 65517
constexpr int32_t kIccMaxChunks = 255;

static_assert(sizeof kXmpId == kXmpIdLength, "the XMP identifier is 28 characters and a zero byte");

}  // namespace

OrvZJpegAppContainer::~OrvZJpegAppContainer() {
  for (OrvZList& list : m_lists) list.RemoveAll();
}

OrvZJpegAppContainer::Segment* OrvZJpegAppContainer::SegmentAt(int32_t app, int32_t position) {
  if (!IsValidApp(app) || position < 0 || position >= m_lists[app].GetCount()) return nullptr;
  return static_cast<Segment*>(m_lists[app].GetAt(position));
}

OrvZBufferINT8U* OrvZJpegAppContainer::AddSegment(int32_t app, int32_t* position) {
  if (!IsValidApp(app)) return nullptr;
  Segment* segment = new (std::nothrow) Segment;
  if (segment == nullptr) return nullptr;
  const int32_t index = m_lists[app].GetCount();
  m_lists[app].AddTail(segment);
  if (position != nullptr) *position = index;
  return &segment->m_payload;
}

int16_t OrvZJpegAppContainer::RemoveSegment(int32_t app, int32_t position) {
  if (position == -1) {
    if (!IsValidApp(app)) return kFailed;
    m_lists[app].RemoveAll();
    return kOk;
  }
  if (!IsValidApp(app)) return -3;
  if (position < 0 || position >= m_lists[app].GetCount()) return -2;
  return m_lists[app].RemoveAt(position) == 0 ? kOk : kFailed;
}

int32_t OrvZJpegAppContainer::GetSegmentCount(int32_t app) {
  if (!IsValidApp(app)) return -1;
  return m_lists[app].GetCount();
}

int16_t OrvZJpegAppContainer::GetSegment(int32_t app, OrvZBufferINT8U* buffer, int32_t position) {
  if (!IsValidApp(app)) return kFailed;
  if (position < 0 || position >= m_lists[app].GetCount()) return 1;
  Segment* segment = SegmentAt(app, position);
  if (segment == nullptr) return kFailed;
  const int32_t n = PayloadLength(segment->m_payload);
  if (n > MAX_PAYLOAD) return kFailed;
  if (buffer == nullptr) return kFailed;
  if (buffer == &segment->m_payload) return kOk;
  if (n <= 0) {
    buffer->Alloc(0, true);
    return kOk;
  }
  if (buffer->Alloc(n, true) == nullptr) return kFailed;
  std::memcpy(buffer->m_pData, segment->m_payload.m_pData, static_cast<size_t>(n));
  return kOk;
}

int16_t OrvZJpegAppContainer::AppendPayload(int32_t app, const uint8_t* prefix, int32_t prefixLength,
                                            const uint8_t* data, int32_t length) {
  int32_t position = -1;
  OrvZBufferINT8U* payload = AddSegment(app, &position);
  if (payload == nullptr) return kFailed;
  if (payload->Alloc(prefixLength + length, true) == nullptr) {
    RemoveSegment(app, position);
    return kFailed;
  }
  if (prefixLength > 0) std::memcpy(payload->m_pData, prefix, static_cast<size_t>(prefixLength));
  if (length > 0) std::memcpy(payload->m_pData + prefixLength, data, static_cast<size_t>(length));
  return kOk;
}

int16_t OrvZJpegAppContainer::AddSegmentData(int32_t app, const uint8_t* data, int32_t length,
                                             const OrvZBufferINT8U* header) {
  if (!IsValidApp(app)) return kFailed;
  if (data == nullptr || length <= 0) {
    m_lists[app].RemoveAll();
    return kOk;
  }
  const int32_t headerLength = header != nullptr ? PayloadLength(*header) : 0;
  if (static_cast<int64_t>(headerLength) + length > MAX_PAYLOAD) return kFailed;
  return AppendPayload(app, headerLength > 0 ? header->m_pData : nullptr, headerLength, data, length);
}

int16_t OrvZJpegAppContainer::SetExif(const uint8_t* data, int32_t length) {
  if (data == nullptr || length <= 0) {
    m_lists[1].RemoveAll();
    return kOk;
  }
  if (length > MAX_EXIF_STREAM) {
    m_lists[1].RemoveAll();
    return STATUS_EXIF_TOO_LONG;
  }
  return AppendPayload(1, kExifId, 6, data, length);
}

int16_t OrvZJpegAppContainer::SetXmp(const OrvZBufferINT8U* packet) {
  const int32_t n = packet != nullptr ? PayloadLength(*packet) : 0;
  if (n <= 0) {
    m_lists[1].RemoveAll();
    return kOk;
  }
  if (static_cast<int64_t>(kXmpIdLength) + n > MAX_PAYLOAD) return kFailed;
  return AppendPayload(1, reinterpret_cast<const uint8_t*>(kXmpId), kXmpIdLength, packet->m_pData, n);
}

int16_t OrvZJpegAppContainer::SetIccProfileData(const uint8_t* data, int32_t length) {
  if (data == nullptr || length <= 0) {
    m_lists[2].RemoveAll();
    return kOk;
  }
  const int32_t count = static_cast<int32_t>((static_cast<int64_t>(length) + kIccChunk - 1) / kIccChunk);
  // Chunk number and count are single bytes: a longer profile cannot be stored whole.
  if (count > kIccMaxChunks) return kFailed;
  uint8_t header[kIccHeaderLength] = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0, 0, 0};
  header[13] = static_cast<uint8_t>(count);
  int32_t done = 0;
  for (int32_t i = 1; i <= count; ++i) {
    const int32_t n = length - done < kIccChunk ? length - done : kIccChunk;
    header[12] = static_cast<uint8_t>(i);
    if (AppendPayload(2, header, kIccHeaderLength, data + done, n) != kOk) {
      m_lists[2].RemoveAll();
      return kFailed;
    }
    done += n;
  }
  return kOk;
}

int16_t OrvZJpegAppContainer::SetIccProfile(OrvZTiffExif* document) {
  const OrvZBufferINT8U* profile = document != nullptr ? document->GetIccProfile() : nullptr;
  if (profile == nullptr) {
    m_lists[2].RemoveAll();
    return kOk;
  }
  return SetIccProfileData(profile->m_pData, PayloadLength(*profile));
}

namespace {

// A copy of the document, held for the duration of one call.
class DocumentCopy {
 public:
  explicit DocumentCopy(OrvZTiffExif* document) {
    OrvZTiffExif* copy = document->Clone();
    if (copy != nullptr) m_holder.SetContents(copy, 0);
    m_pCopy = copy;
  }
  OrvZTiffExif* Get() const { return m_pCopy; }

 private:
  OrvZObjContainer<OrvZTiffExif> m_holder;
  OrvZTiffExif* m_pCopy = nullptr;
};

}  // namespace

int16_t OrvZJpegAppContainer::SetMpf(OrvZTiffExif* document) {
  if (document == nullptr) {
    m_lists[2].RemoveAll();
    return kOk;
  }
  DocumentCopy copy(document);
  if (copy.Get() == nullptr) return kFailed;
  OrvZBufferINT8U stream;
  const int16_t status = copy.Get()->WriteToBuffer(&stream);
  if (status != kOk) return status;
  const int32_t n = PayloadLength(stream);
  if (n <= 0) {
    m_lists[2].RemoveAll();
    return kOk;
  }
  if (4 + static_cast<int64_t>(n) > MAX_PAYLOAD) return kFailed;
  return AppendPayload(2, kMpfId, 4, stream.m_pData, n);
}

int16_t OrvZJpegAppContainer::SetExifAndXmp(OrvZTiffExif* document) {
  if (document == nullptr) {
    m_lists[1].RemoveAll();
    return kOk;
  }
  DocumentCopy copy(document);
  if (copy.Get() == nullptr) return kFailed;
  OrvZBufferINT8U xmp;
  OrvZTiffExifTag tag;
  if (copy.Get()->GetTag(&tag, 0, 700, nullptr) == kOk) {
    tag.GetBytes(&xmp);
    copy.Get()->RemoveTag(0, 700);
  }
  OrvZBufferINT8U stream;
  int16_t status = copy.Get()->WriteToBuffer(&stream);
  if (status != kOk) return status;
  status = SetExif(stream.m_pData, PayloadLength(stream));
  if (status != kOk) return status;
  if (PayloadLength(xmp) > 0) return SetXmp(&xmp);
  return kOk;
}

int16_t OrvZJpegAppContainer::SetPhotoshopResources(OrvZTiffExif* document) {
  std::unique_ptr<OrvZIptcRecord> record(document != nullptr ? document->CloneIptcRecord() : nullptr);
  if (record == nullptr) {
    m_lists[13].RemoveAll();
    return kOk;
  }
  OrvZPSImageResource resources;
  resources.SetIptcRecord(record.get());
  int32_t position = -1;
  OrvZBufferINT8U* payload = AddSegment(13, &position);
  if (payload == nullptr) return kFailed;
  int16_t status = static_cast<int16_t>(resources.WritePhotoshopSegment(payload));
  if (status == kOk && PayloadLength(*payload) > MAX_PAYLOAD) status = kFailed;
  if (status != kOk) RemoveSegment(13, position);
  return status;
}
