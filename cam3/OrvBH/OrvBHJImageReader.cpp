#include "cam3/OrvBH/OrvBHJImageReader.h"

bool OrvBHJImageReader::GetImageInfo(ORVBHJIMAGEINFO* /*info*/) { return false; }

void OrvBHJImageReader::SetDensity(int32_t vertical, int32_t horizontal) {
  m_nDensityY = vertical;
  m_nDensityX = horizontal;
}

uint16_t OrvBHJImageReader::ReadLine(int32_t /*row*/, void* /*destination*/) { return 0xFFFF; }
