#include "OrvBasicLibs/OrvZ/OrvZTiffExifVANTOREXRAW.h"

#include <new>

namespace {

void Hold(OrvZObjContainer<OrvZStorage>& holder, OrvZStorage* storage) {
  // The concrete class of a storage is not known here, so it is not counted in the statistics.
  holder.SetContents(storage, 0);
}

}  // namespace

int32_t OrvZTiffExifVANTOREXRAW::GetClassCode() { return CLASS_CODE; }

OrvZTiffExif* OrvZTiffExifVANTOREXRAW::Clone() const {
  try {
    return new (std::nothrow) OrvZTiffExifVANTOREXRAW(*this);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

int16_t OrvZTiffExifVANTOREXRAW::Copy(const OrvZTiffExif& other) {
  if (this == &other) return STATUS_OK;
  const int16_t status = OrvZTiffExif::Copy(other);
  if (status != STATUS_OK) return status;
  if (const auto* own = dynamic_cast<const OrvZTiffExifVANTOREXRAW*>(&other)) {
    m_jpeg = own->m_jpeg;
    m_log = own->m_log;
    m_developParameters = own->m_developParameters;
    m_rgb48 = own->m_rgb48;
  }
  return STATUS_OK;
}

int16_t OrvZTiffExifVANTOREXRAW::Read(OrvZStorage*) { return STATUS_FAILED; }

void OrvZTiffExifVANTOREXRAW::SetSideFileStorages(OrvZStorage* jpeg, OrvZStorage* log, OrvZStorage* developParameters) {
  Hold(m_jpeg, jpeg);
  Hold(m_log, log);
  if (developParameters != nullptr) Hold(m_developParameters, developParameters);
}

void OrvZTiffExifVANTOREXRAW::ReleaseJpegAndLogStorages() {
  Hold(m_jpeg, nullptr);
  Hold(m_log, nullptr);
}

int32_t OrvZTiffExifVANTOREXRAW::GetSensorKind() const { return SENSOR_KIND; }

int16_t OrvZTiffExifVANTOREXRAW::GetSensorDescription(void*) const { return STATUS_FAILED; }

int32_t OrvZTiffExifVANTOREXRAW::GetColorFilterPatternCode() const { return COLOR_FILTER_PATTERN_CODE; }

double OrvZTiffExifVANTOREXRAW::GetColorValue() const { return 0.0; }
