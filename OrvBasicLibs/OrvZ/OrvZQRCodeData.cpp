#include "OrvBasicLibs/OrvZ/OrvZQRCodeData.h"

OrvZQRCodeData* OrvZQRCodeData::SetDefaults() {
  m_version = 1;
  m_mode = 0;
  m_level = 0;
  m_maskPattern = -1;
  m_fifth = 1;
  m_textLength = 0;
  return this;
}

namespace {

int32_t Keep(int16_t* field, int32_t value, int32_t lowest, int32_t highest) {
  if (value < lowest || value > highest) return OrvZQRCodeData::ERR_OUT_OF_RANGE;
  *field = static_cast<int16_t>(value);
  return 0;
}

}  // namespace

int32_t OrvZQRCodeData::SetVersion(int32_t version) { return Keep(&m_version, version, 1, 40); }
int32_t OrvZQRCodeData::SetMode(int32_t mode) { return Keep(&m_mode, mode, 0, 3); }
int32_t OrvZQRCodeData::SetLevel(int32_t level) { return Keep(&m_level, level, 0, 3); }
int32_t OrvZQRCodeData::SetMaskPattern(int32_t pattern) { return Keep(&m_maskPattern, pattern, -1, 7); }
int32_t OrvZQRCodeData::SetFifthSetting(int32_t value) { return Keep(&m_fifth, value, 1, 32767); }
