// Fuzz target: hue, saturation and value table files (filter settings handed in from outside the
// program). The input is the file's text, read twice at two strengths into one table; the table is
// then applied to a line of varied pixels, with and without a mask.
//
// Besides the sanitizers, the target checks the reader's promises: the result is 0 or the
// malformed-row status, and every cell's curve keeps level 0 at 0 and level 255 at 255.
#include "OrvBasicLibs/OrvZ/OrvZHSVAdjustTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

int16_t Read(OrvZHSVAdjustTable& table, std::vector<char>& text, uint16_t strength) {
  std::FILE* file = fmemopen(text.data(), text.size(), "r");
  if (file == nullptr) std::abort();
  const int16_t result = table.ReadTable(file, strength);
  std::fclose(file);
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 0x40000) return 0;
  std::vector<char> text(data, data + size);
  OrvZHSVAdjustTable table;
  const uint16_t strengths[] = {255, 77};
  for (uint16_t strength : strengths) {
    const int16_t result = Read(table, text, strength);
    if (result != 0 && result != ORVZ_HSVTABLE_BAD_ROW) std::abort();
  }
  for (int32_t i = 0; i < OrvZHSVAdjustTable::CELL_COUNT; ++i) {
    const OrvZHSVAdjustCell& cell = table.Cell(i);
    if (cell.Map(0) != 0 || cell.Map(255) != 255) std::abort();
  }
  std::vector<uint32_t> line(512);
  std::vector<uint8_t> mask(line.size() * 4);
  for (size_t i = 0; i < line.size(); ++i) {
    line[i] = static_cast<uint32_t>(i * 2654435761u);
    mask[4 * i] = static_cast<uint8_t>(i & 1);
  }
  std::vector<uint32_t> copy = line;
  table.ApplyLine(line.data(), static_cast<int32_t>(line.size()), nullptr);
  table.ApplyLine(copy.data(), static_cast<int32_t>(copy.size()), mask.data());
  for (size_t i = 0; i < line.size(); ++i) {
    if ((line[i] >> 24) != ((static_cast<uint32_t>(i * 2654435761u)) >> 24)) std::abort();  // fourth byte kept
  }
  return 0;
}
