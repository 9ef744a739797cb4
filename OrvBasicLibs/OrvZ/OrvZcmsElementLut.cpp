#include "OrvBasicLibs/OrvZ/OrvZcmsElementLut.h"

void OrvZcmsProfile::OrvZcmsElementLut::TakeTables(bool take, uint8_t* data, uint32_t size) {
  TakeIf(take, data, size);
  if (m_pData == nullptr) return;
  m_ullInputLength = static_cast<uint64_t>(ReadInputEntries()) * ReadInputChannels();
  // Saturates far above any tag size, so a huge grid cannot wrap into a small length.
  uint64_t clut = ReadOutputChannels();
  const uint64_t grid = GetGridPoints();
  for (uint32_t k = 0; k < ReadInputChannels() && clut != 0; ++k) {
    clut *= grid;
    if (clut > (uint64_t{1} << 40)) clut = uint64_t{1} << 40;
  }
  m_ullClutLength = clut;
}

bool OrvZcmsProfile::OrvZcmsElementLut::IsValid() {
  if (m_pData == nullptr) return false;
  const uint64_t outputLength = static_cast<uint64_t>(ReadOutputChannels()) * ReadOutputEntries();
  const uint64_t values = m_ullInputLength + m_ullClutLength + outputLength;
  return TablesOffset() + values * ValueBytes() <= m_ulSize;
}

uint32_t OrvZcmsProfile::OrvZcmsElementLut::GetInputChannels() { return m_pData != nullptr ? ReadInputChannels() : 0; }
uint32_t OrvZcmsProfile::OrvZcmsElementLut::GetOutputChannels() {
  return m_pData != nullptr ? ReadOutputChannels() : 0;
}
uint32_t OrvZcmsProfile::OrvZcmsElementLut::GetGridPoints() { return m_pData != nullptr ? m_pData[10] : 0; }
uint32_t OrvZcmsProfile::OrvZcmsElementLut::GetInputEntries() { return m_pData != nullptr ? ReadInputEntries() : 0; }
uint32_t OrvZcmsProfile::OrvZcmsElementLut::GetOutputEntries() { return m_pData != nullptr ? ReadOutputEntries() : 0; }

double OrvZcmsProfile::OrvZcmsElementLut::GetMatrix(uint32_t row, uint32_t column) {
  if (m_pData == nullptr || row > 2 || column > 2) return 0.0;
  return OrvZcmsS15Fixed16ToDouble(m_pData + 12 + 4 * (3 * row + column));
}

uint32_t OrvZcmsProfile::OrvZcmsElementLut::GetInputValue(uint32_t channel, uint32_t index) {
  if (m_pData == nullptr || channel >= ReadInputChannels() || index >= ReadInputEntries()) return 0;
  return ValueAt(static_cast<uint64_t>(channel) * ReadInputEntries() + index);
}

uint64_t OrvZcmsProfile::OrvZcmsElementLut::GetClutIndex(uint32_t a, uint32_t b, uint32_t c, uint32_t outputChannel) {
  const uint64_t g = GetGridPoints();
  return m_ullInputLength + ((a * g + b) * g + c) * GetOutputChannels() + outputChannel;
}

uint32_t OrvZcmsProfile::OrvZcmsElementLut::GetClutValue(uint32_t a, uint32_t b, uint32_t c, uint32_t outputChannel) {
  if (m_pData == nullptr) return 0;
  return ValueAt(GetClutIndex(a, b, c, outputChannel));
}

uint32_t OrvZcmsProfile::OrvZcmsElementLut::GetOutputValue(uint32_t channel, uint32_t index) {
  if (m_pData == nullptr || channel >= ReadOutputChannels() || index >= ReadOutputEntries()) return 0;
  return ValueAt(m_ullInputLength + m_ullClutLength + static_cast<uint64_t>(channel) * ReadOutputEntries() + index);
}

bool OrvZcmsProfile::OrvZcmsElementLut::Dump(OrvZString* text) {
  std::string own;
  OrvZcmsAppendFormat(&own, "channels:i=%d o=%d\r\nentries :i=%d o=%d c=%d\r\n--- matrix ---\r\n",
                      static_cast<int32_t>(GetInputChannels()), static_cast<int32_t>(GetOutputChannels()),
                      static_cast<int32_t>(GetInputEntries()), static_cast<int32_t>(GetOutputEntries()),
                      static_cast<int32_t>(GetGridPoints()));
  for (uint32_t row = 0; row < 3; ++row) {
    OrvZcmsAppendFormat(&own, "%f %f %f\r\n", GetMatrix(row, 0), GetMatrix(row, 1), GetMatrix(row, 2));
  }
  return DumpWith(text, own);
}

bool OrvZcmsProfile::OrvZcmsElementLut::DumpTables(OrvZString* text) {
  const uint64_t c = GetInputChannels();
  const uint64_t d = GetOutputChannels();
  const uint64_t n = GetInputEntries();
  const uint64_t m = GetOutputEntries();
  const uint64_t g = GetGridPoints();
  const uint64_t estimate = n * (6 * c + 9) + g * g * (g * (12 * d + 9) + 15) + 54 * m * d + 42;
  if (estimate > MAX_TABLE_TEXT) return true;
  std::string own;
  own.reserve(static_cast<size_t>(estimate));
  own.append("--- Input Table ---");
  for (uint32_t i = 0; i < n; ++i) {
    OrvZcmsAppendFormat(&own, "\r\n%5d :", static_cast<int32_t>(i));
    for (uint32_t j = 0; j < c; ++j) OrvZcmsAppendFormat(&own, " %5d", GetInputValue(j, i) & 0xFFFFu);
  }
  own.append("\r\n--- CLUT:Color LookUp Table ---");
  for (uint32_t j = 0; j < g; ++j) {
    for (uint32_t k = 0; k < g; ++k) {
      OrvZcmsAppendFormat(&own, "\r\n[%5d,%5d]", static_cast<int32_t>(j), static_cast<int32_t>(k));
      for (uint32_t l = 0; l < g; ++l) {
        OrvZcmsAppendFormat(&own, "\r\n%5d :", static_cast<int32_t>(l));
        for (uint32_t o = 0; o < d; ++o) {
          const uint32_t value = GetClutValue(j, k, l, o) & 0xFFFFu;
          OrvZcmsAppendFormat(&own, " %5d[%04X]", value, value);
        }
      }
    }
  }
  own.append("\r\n--- Output Table ---");
  for (uint32_t j = 0; j < m; ++j) {
    OrvZcmsAppendFormat(&own, "\r\n%5d :", static_cast<int32_t>(j));
    for (uint32_t k = 0; k < d; ++k) OrvZcmsAppendFormat(&own, " %5d", GetOutputValue(k, j) & 0xFFFFu);
  }
  *text = own.c_str();
  return true;
}
