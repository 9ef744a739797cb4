// One channel's level mapping: values from an input range onto an output range, straight or
// through a gamma table. The display path of 16-bit images maps each channel's black and white
// levels onto 0 ... 255 with it, and the older develop filters keep per-channel gamma tables as
// curves of their own.
//
// A gamma curve is evaluated through a table of 16-bit values indexed by the scaled input, so one
// value costs a multiplication and a look-up; a curve with gamma 1 keeps no table and maps by the
// linear slope, and a curve whose input range equals its output range is inactive (it only limits
// the value to the output range).
#pragma once

#include <cstddef>
#include <cstdint>

class OrvZLevelCurve {
 public:
  // The identity: gamma 1, input and output 0 ... 65535, table size 65536, no table.
  OrvZLevelCurve();
  ~OrvZLevelCurve();
  OrvZLevelCurve(const OrvZLevelCurve&) = delete;
  OrvZLevelCurve& operator=(const OrvZLevelCurve&) = delete;

  static void* operator new(size_t bytes) noexcept;
  static void operator delete(void* block) noexcept;

  // Maps input inMin ... inMax onto outMin ... outMax. With gamma exactly 1 the mapping is linear
  // and any table is dropped; otherwise a table of `tableSize` entries is built, entry j being
  // trunc((j / (tableSize - 1)) ^ gamma x 65535). -10003 when the table cannot be had and -10001
  // for a gamma table of fewer than 2 entries; in both cases the curve is left as it was.
  int16_t Set(double gamma, double inMin, double inMax, double outMin, double outMax, int32_t tableSize);

  // The mapped value: below the input range the output minimum, above it the output maximum.
  // Inline: the display conversion runs it for every channel of every pixel.
  double Apply(double value) const {
    if (!m_bActive) {
      if (value < m_dOutMin) return m_dOutMin;
      if (value > m_dOutMax) return m_dOutMax;
      return value;
    }
    const double v = value - m_dInMin;
    if (v <= 0.0) return m_dOutMin;
    if (v >= m_dInSpan) return m_dOutMax;
    if (m_pTable != nullptr) {
      // v lies inside the span, so the index is below tableSize - 1 but for rounding.
      int32_t index = static_cast<int32_t>(v * m_dTableScale);
      if (index >= m_lTableSize) index = m_lTableSize - 1;
      return m_dOutMin + m_pTable[index] * m_dTableValueScale;
    }
    return m_dOutMin + v * m_dSlope;
  }

  // A separate curve with its own copy of the table; null when out of memory.
  OrvZLevelCurve* Clone() const;

  bool IsActive() const { return m_bActive; }
  int32_t GetTableSize() const { return m_lTableSize; }
  // The gamma table, null for a linear curve.
  const uint16_t* GetTable() const { return m_pTable; }
  double GetGamma() const { return m_dGamma; }

 private:
  void FreeTable();

  bool m_bActive = false;
  int32_t m_lTableSize = 65536;
  uint16_t* m_pTable = nullptr;
  bool m_bOwnsTable = false;
  double m_dGamma = 1.0;
  double m_dInMin = 0.0;
  double m_dInMax = 65535.0;
  double m_dOutMin = 0.0;
  double m_dOutMax = 65535.0;
  double m_dInSpan = 65535.0;
  double m_dOutSpan = 65535.0;
  double m_dTableScale = 1.0;
  double m_dTableValueScale = 1.0;
  double m_dSlope = 1.0;
};
