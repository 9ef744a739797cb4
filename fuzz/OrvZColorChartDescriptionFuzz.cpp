// Fuzz target: colour-chart descriptions (text files from outside the program). The input is the
// description text, read into a chart that already holds a valid description.
//
// Besides the sanitizers, the target checks the reader's promises: a failed read leaves the chart
// exactly as it was; a successful one gives a grid whose every patch has a rectangle of at least
// one pixel each way, which can be placed and written out as a scan result.
#include "OrvBasicLibs/OrvZ/OrvZColorChart.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemoryWrite.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char kValid[] =
    "ChartRect=0,0,100,60\nPatchCount=2,2\nPatchCenterTopLeft=20,15\nPatchCenterBottomRight=80,45\n"
    "PatchWidthHeight=10,8\nTargetColor=GRAY 0 0 200\nTargetColor=1 1 0 10 20 30\n"
    "TargetColor=1 0 1 40 50 60\nTargetColor=GRAY 1 1 50\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x40000) return 0;
  OrvZColorChart chart;
  OrvZStorageMemBrowse valid(kValid, static_cast<int32_t>(sizeof kValid - 1));
  if (OrvZColorChart::ReadDescription(&chart, &valid) != 0) std::abort();
  OrvZColorChart before;
  if (before.Copy(chart) != 0) std::abort();

  OrvZStorageMemBrowse source(data, static_cast<int32_t>(size));
  if (OrvZColorChart::ReadDescription(&chart, &source) != 0) {
    if (std::strcmp(chart.Name.GetString(), before.Name.GetString()) != 0) std::abort();
    if (std::memcmp(chart.ChartRect, before.ChartRect, sizeof chart.ChartRect) != 0) std::abort();
    if (chart.CIEReference != before.CIEReference) std::abort();
    if (chart.Patches.m_lCount != before.Patches.m_lCount) std::abort();
    if (std::memcmp(chart.Patches.m_pData, before.Patches.m_pData,
                    sizeof(OrvZColorPatch) * static_cast<size_t>(chart.Patches.m_lCount)) != 0) {
      std::abort();
    }
    return 0;
  }
  for (int32_t i = 0; i < chart.Patches.m_lCount; ++i) {
    const int32_t* r = chart.Patches.m_pData[i].Rect;
    if (static_cast<int64_t>(r[2]) - r[0] < 1 || static_cast<int64_t>(r[3]) - r[1] < 1) std::abort();
  }
  const int32_t area[4] = {0, 0, 64, 64};
  const double corners[4][2] = {{0, 0}, {64, 0}, {64, 48}, {0, 48}};
  if (chart.Place(area, corners, 32, nullptr) == 0) {
    uint8_t line[64 * 4];
    std::memset(line, 0x40, sizeof line);
    for (int y = 0; y < 4; ++y) OrvZColorChart::ScanLine(&chart, line);
    chart.DropUndersampled();
  }
  OrvZStorageMemoryWrite out;
  OrvZColorChart::WriteScanResult(&chart, &out);
  return 0;
}
