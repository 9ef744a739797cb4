// The container-header reader of the system's own RAW containers (".vantorexraw"). The input stage
// of such files hands it up to three side files found beside the container (a JPEG image and a log
// with the container's name, and the shared develop-parameter file) before asking it to read the
// container, and asks it a few fixed questions about the sensor.
//
// This build has no decoder for the container, so the reader is inert: reading always fails (-1),
// the sensor kind is always 4096 and there is no sensor description (-1). It still keeps the side
// files by the rules the input stage relies on, so that opening a container attaches them and ends
// in a clean failure instead of a half-opened image:
// - a given JPEG or log storage replaces the one held, a missing one clears it;
// - a given develop-parameter storage replaces the one held, a missing one keeps it (the file is
//   shared by all containers of a folder and stays with the reader after a successful open).
// Storages are shared objects: the reader holds one counted reference to each.
//
// The class code (maker kind) is 140. The fixed answers for the engine: colour-filter pattern code
// 270, colour value 0.0, and the RGB48 flag of the container (stored, clear for a new reader).
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExif.h"

#include <cstdint>

class OrvZTiffExifVANTOREXRAW : public OrvZTiffExif {
 public:
  static constexpr int32_t CLASS_CODE = 140;
  static constexpr int32_t SENSOR_KIND = 4096;
  static constexpr int32_t COLOR_FILTER_PATTERN_CODE = 270;

  OrvZTiffExifVANTOREXRAW() = default;
  // Shares the other reader's side-file storages and copies its flag.
  OrvZTiffExifVANTOREXRAW(const OrvZTiffExifVANTOREXRAW& other) = default;
  ~OrvZTiffExifVANTOREXRAW() override = default;

  int32_t GetClassCode() override;
  OrvZTiffExif* Clone() const override;
  // Also takes the side files and the flag when `other` is a reader of this class.
  int16_t Copy(const OrvZTiffExif& other) override;
  // The container cannot be decoded here: always -1, the document is left as it was.
  int16_t Read(OrvZStorage* storage) override;

  // Hands the side files over (each may be null): see the header comment for the rules.
  void SetSideFileStorages(OrvZStorage* jpeg, OrvZStorage* log, OrvZStorage* developParameters);
  // Lets go of the JPEG and log storages; the develop-parameter storage stays.
  void ReleaseJpegAndLogStorages();
  OrvZStorage* GetJpegStorage() const { return Held(m_jpeg); }
  OrvZStorage* GetLogStorage() const { return Held(m_log); }
  OrvZStorage* GetDevelopParameterStorage() const { return Held(m_developParameters); }

  // Always SENSOR_KIND.
  int32_t GetSensorKind() const;
  // The sensor description record of the reader; this one has none: -1, nothing is written.
  int16_t GetSensorDescription(void* description) const;
  // Always COLOR_FILTER_PATTERN_CODE.
  int32_t GetColorFilterPatternCode() const;
  // Always 0.0.
  double GetColorValue() const;

  // Whether the container's pixels are 48-bit RGB rather than a mosaic.
  bool GetRawContainerRGB48Flag() const { return m_rgb48 != 0; }
  void SetRawContainerRGB48Flag(bool rgb48) { m_rgb48 = rgb48 ? 1 : 0; }

 private:
  // The holders are only ever set to storages, so the contents are storages.
  static OrvZStorage* Held(const OrvZObjContainer<OrvZStorage>& holder) {
    return static_cast<OrvZStorage*>(holder.m_pContents.load());
  }

  OrvZObjContainer<OrvZStorage> m_jpeg;
  OrvZObjContainer<OrvZStorage> m_log;
  OrvZObjContainer<OrvZStorage> m_developParameters;
  uint8_t m_rgb48 = 0;
};
