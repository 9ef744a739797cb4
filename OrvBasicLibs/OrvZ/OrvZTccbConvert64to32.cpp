#include "OrvBasicLibs/OrvZ/OrvZTccbConvert64to32.h"

#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXRecursiveLocker.h"
#include "OrvBasicLibs/OrvZ/OrvZTccb.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbSection.h"

#include <cstring>

OrvZTccbConvert64to32::~OrvZTccbConvert64to32() { delete m_pParam; }

int16_t OrvZTccbConvert64to32::SetParam(const OrvZTccbConvertParam& param) {
  OrvZTccbConvertParam* copy = param.Clone();
  if (copy == nullptr) return -10003;
  delete m_pParam;
  m_pParam = copy;
  return 0;
}

OrvZTccb* OrvZTccbConvert64to32::CreateDestination(OrvZTccb* source) {
  if (source == nullptr) return nullptr;
  OrvZTccbPixelBlock fill;
  if (source->GetBlock(&fill, ORVZ_TCCB_FILL_POSITION, ORVZ_TCCB_FILL_POSITION) != 0) return nullptr;
  uint8_t pixel[4] = {0, 0, 0, 0xFF};
  if (m_pParam != nullptr && fill.data != nullptr) {
    uint16_t wide[4];
    std::memcpy(wide, fill.data, sizeof(wide));
    m_pParam->ConvertPixel64(pixel, wide);
  }
  OrvZTccb* image = nullptr;
  {
    OrvZSemaphoreXRecursiveLocker locker(&source->m_imageLock, __LINE__, __FILE__);
    image = source->GetSection()->NewTccb(4, pixel, 4, -1, __LINE__, __FILE__, -1);
  }
  source->ReleaseBlock(&fill, false);
  return image;
}

int16_t OrvZTccbConvert64to32::Convert(OrvZTccb* destination, OrvZTccb* source, const _ORVZRECT& rect, _ORVZRECT* out) {
  if (m_pParam == nullptr) return -1;
  return OrvZTccb::ConvertFrom64(destination, source, rect, m_pParam, out);
}

OrvZTccbConvertBase* OrvZTccbConvert64to32::Clone() const {
  OrvZTccbConvert64to32* copy = new OrvZTccbConvert64to32;
  if (copy == nullptr) return nullptr;
  if (m_pParam != nullptr && copy->SetParam(*m_pParam) != 0) {
    delete copy;
    return nullptr;
  }
  return copy;
}
