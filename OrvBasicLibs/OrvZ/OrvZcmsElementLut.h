// Common base of the lookup-table tags lut16Type ("mft2") and lut8Type ("mft1"): input channels i
// (byte 8), output channels o (byte 9), grid points g (byte 10), a 3 x 3 s15Fixed16 matrix (bytes
// 12..47), then the input tables (i tables of n values), the CLUT (o values per grid point, g^i
// points, the last input varying fastest) and the output tables (o tables of m values), without
// gaps. The kinds differ in where the tables start, the width of a value and the entry counts.
//
// A tag whose declared tables do not fit into it is invalid (the factory drops it), and every
// value is read only inside the tag, so a damaged table reads as 0 rather than past the data.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZcmsElement.h"

#include <cstdint>

class OrvZcmsProfile::OrvZcmsElementLut : public OrvZcmsProfile::OrvZcmsElement {
 public:
  // The counts, the matrix, and the tables through the value operations below.
  bool Dump(OrvZString* text) override;
  // The input tables, the CLUT (always walked over three grid dimensions) and the output tables.
  bool DumpTables(OrvZString* text) override;
  // Data present and all declared tables inside the tag.
  bool IsValid() override;

  // Each 0 without data.
  virtual uint32_t GetInputChannels();
  virtual uint32_t GetOutputChannels();
  virtual uint32_t GetGridPoints();
  // The matrix element; 0 for a row or column above 2.
  virtual double GetMatrix(uint32_t row, uint32_t column);
  virtual uint32_t GetInputEntries();
  virtual uint32_t GetOutputEntries();
  // 0 for a channel or index out of range.
  virtual uint32_t GetInputValue(uint32_t channel, uint32_t index);
  // The CLUT read as a three-input table; 0 when the position lies outside the tables.
  virtual uint32_t GetClutValue(uint32_t a, uint32_t b, uint32_t c, uint32_t outputChannel);
  virtual uint32_t GetOutputValue(uint32_t channel, uint32_t index);
  // The counts as the tag stores them; they expect data.
  virtual uint32_t ReadInputChannels() = 0;
  virtual uint32_t ReadOutputChannels() = 0;
  virtual uint32_t ReadInputEntries() = 0;
  virtual uint32_t ReadOutputEntries() = 0;

  // Position of a CLUT value among the table values: input length + ((a * g + b) * g + c) * o + k.
  uint64_t GetClutIndex(uint32_t a, uint32_t b, uint32_t c, uint32_t outputChannel);
  uint64_t GetClutValueCount() const { return m_ullClutLength; }
  uint64_t GetInputTableLength() const { return m_ullInputLength; }

  // A dump text longer than this counts as a buffer that cannot be had: the table dump is then
  // left out, as for a failed reservation.
  static constexpr uint64_t MAX_TABLE_TEXT = 64u * 1024u * 1024u;

 protected:
  // Takes the data (when `take`) and computes the input table and CLUT lengths from the counts.
  void TakeTables(bool take, uint8_t* data, uint32_t size);
  // The raw table value at a position counted from the first input-table value; 0 outside the tag.
  virtual uint32_t ValueAt(uint64_t position) = 0;
  // Where the tables start and how wide a value is.
  virtual uint32_t TablesOffset() = 0;
  virtual uint32_t ValueBytes() = 0;

  uint64_t m_ullInputLength = 0;  // input entries x input channels
  uint64_t m_ullClutLength = 0;   // output channels x grid points ^ input channels (saturated)
};
