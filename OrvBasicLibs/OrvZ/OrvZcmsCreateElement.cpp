#include "OrvBasicLibs/OrvZ/OrvZcmsCreateElement.h"

#include "OrvBasicLibs/OrvZ/OrvZcmsElementCrdInfo.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementCurve.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementDateTime.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementLut16.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementLut8.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementMeasurement.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementMultiUnicode.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementNamedColor2.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementProfileSequenceDesc.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementS15Fixed16Array.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementScreening.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementSignature.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementText.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementTxtDesc.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementU16Fixed16Array.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementUI16Array.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementUI32Array.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementUI8Array.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementUcrBg.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementView.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElementXYZ.h"
#include "platform/Memory.h"

#include <new>

using Element = OrvZcmsProfile::OrvZcmsElement;

namespace {

Element* NewKind(uint32_t type, uint8_t* data, uint32_t size) {
  switch (type) {
    case OrvZcmsSig("XYZ "):
    case 0x07C3B10Cu:
      return new (std::nothrow) OrvZcmsProfile::OrvZcmsElementXYZ(data, size);
    case OrvZcmsSig("text"):
      return new (std::nothrow) OrvZcmsProfile::OrvZcmsElementText(data, size);
    case OrvZcmsSig("mluc"):
      return new (std::nothrow) OrvZcmsProfile::OrvZcmsElementMultiUnicode(data, size);
    case OrvZcmsSig("curv"):
      return new (std::nothrow) OrvZcmsProfile::OrvZcmsElementCurve(data, size);
    case OrvZcmsSig("desc"):
      return new (std::nothrow) OrvZcmsProfile::OrvZcmsElementTxtDesc(data, size);
    case OrvZcmsSig("view"):
      return new (std::nothrow) OrvZcmsProfile::OrvZcmsElementView(data, size);
    case OrvZcmsSig("meas"):
      return new (std::nothrow) OrvZcmsProfile::OrvZcmsElementMeasurement(data, size);
    case OrvZcmsSig("sig "):
      return new (std::nothrow) OrvZcmsProfile::OrvZcmsElementSignature(data, size);
    case OrvZcmsSig("dtim"):
      return new (std::nothrow) OrvZcmsProfile::OrvZcmsElementDateTime(data, size);
    case OrvZcmsSig("bfd "):
      return new (std::nothrow) OrvZcmsProfile::OrvZcmsElementUcrBg(data, size);
    case OrvZcmsSig("ncl2"):
      return new (std::nothrow) OrvZcmsProfile::OrvZcmsElementNamedColor2(data, size);
    case OrvZcmsSig("scrn"):
      return new (std::nothrow) OrvZcmsProfile::OrvZcmsElementScreening(data, size);
    case OrvZcmsSig("crdi"):
      return new (std::nothrow) OrvZcmsProfile::OrvZcmsElementCrdInfo(data, size);
    case OrvZcmsSig("pseq"):
      return new (std::nothrow) OrvZcmsProfile::OrvZcmsElementProfileSequenceDesc(data, size);
    case OrvZcmsSig("mft2"):
      return new (std::nothrow) OrvZcmsProfile::OrvZcmsElementLut16(data, size);
    case OrvZcmsSig("mft1"):
      return new (std::nothrow) OrvZcmsProfile::OrvZcmsElementLut8(data, size);
    case OrvZcmsSig("sf32"):
      return new (std::nothrow) OrvZcmsProfile::OrvZcmsElementS15Fixed16Array(data, size);
    case OrvZcmsSig("uf32"):
      return new (std::nothrow) OrvZcmsProfile::OrvZcmsElementU16Fixed16Array(data, size);
    case OrvZcmsSig("ui32"):
      return new (std::nothrow) OrvZcmsProfile::OrvZcmsElementUI32Array(data, size);
    case OrvZcmsSig("ui16"):
      return new (std::nothrow) OrvZcmsProfile::OrvZcmsElementUI16Array(data, size);
    case OrvZcmsSig("ui08"):
      return new (std::nothrow) OrvZcmsProfile::OrvZcmsElementUI8Array(data, size);
    default:
      return nullptr;
  }
}

}  // namespace

Element* OrvZcmsCreateElement(uint8_t* data, uint32_t size) {
  if (data == nullptr || size < 4) return nullptr;
  Element* element = NewKind(OrvZcmsReadUInt32(data), data, size);
  if (element == nullptr) return nullptr;
  if (!element->IsValid()) {
    if (element->m_pData == data) element->Detach(nullptr);  // the block goes back to the caller
    delete element;
    return nullptr;
  }
  if (element->m_pData != data) platform::HeapFree(data);  // refused for its size: nobody else owns it
  return element;
}
