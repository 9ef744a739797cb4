// A photographed colour chart: the layout and reference colours of its patches (read from a chart
// description), where the chart lies in an image, and per patch the statistics of the image pixels
// sampled inside it. The per-file colour matching reads a description, places the chart on the
// image through its four corners (a perspective view is allowed), feeds the image lines of the
// scan area one by one, drops badly sampled patches and fits a colour profile from the estimates.
//
// Chart description text: lines with a key at their start (any letter case); numbers inside a value
// are separated by runs of spaces, tabs and commas:
//   ChartName=<name>  ChartRect=l,t,r,b  PatchCount=columns,rows  PatchCenterTopLeft=x,y
//   PatchCenterBottomRight=x,y  PatchWidthHeight=w,h  (header keys, up to the first TargetColor=)
//   TargetColor=weight,column,row,a1,a2,a3   or   TargetColor=GRAY,column,row,a1,a2,a3 | a
//   ColorSpace=CIExyY  (reference colours given as x, y, Y; anywhere)
// The three reference numbers are stored reversed (component 0 is a3). Every grid cell needs a
// line; the first line that cannot be taken ends the reading. Reading builds the whole chart aside
// and changes the chart only when the description is complete, so a failed read leaves it exactly
// as it was.
//
// Scan result: an ini section "SCANRESULT" with SCANAREA (the four image corners, x and y each,
// "%.15g"), SCANCNT (the record count) and PATCHSSCAN000, PATCHSSCAN001, ... (sample count, reject
// count and the three sample sums, "%.15g" each).
//
// One thread at a time.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZColorPatch.h"
#include "OrvBasicLibs/OrvZ/OrvZColorPatchScan.h"
#include "OrvBasicLibs/OrvZ/OrvZColorProfile.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <cstdint>

class OrvZStorage;

class OrvZColorChart {
 public:
  OrvZColorChart();
  virtual ~OrvZColorChart();
  OrvZColorChart(const OrvZColorChart&) = delete;
  OrvZColorChart& operator=(const OrvZColorChart&) = delete;

  // Copies every field (both buffers record by record, the profile by assignment). 0, or -1 when
  // memory for a buffer ran out (the chart is then partly copied).
  virtual int16_t Copy(const OrvZColorChart& other);

  // Prepares sampling of `area` (left, top, right, bottom) of an image of `pixelBits` 32 or 64 in
  // which the chart's corners (top-left, top-right, bottom-right, bottom-left) lie at `corners`.
  // The scan profile is a copy of `profile` with its matrix, white point and first non-linear
  // conversion reset (the defaults without one). 0; -1 for other pixel bits or a chart without
  // patches (nothing changed) or when memory for the records runs out (the records are gone); the
  // failure of the corner transform (the records are then allocated but not placed).
  int16_t Place(const int32_t area[4], const double corners[4][2], int32_t pixelBits, const OrvZColorProfile* profile);
  // Records with fewer samples than 9/10 of their rectangle's area lose their samples (count 0).
  int16_t DropUndersampled();
  // Record i into *out: 0, or -1 for an index outside the records (out untouched).
  int16_t GetScan(OrvZColorPatchScan* out, int32_t i) const;
  int32_t GetScanCount() const;

  // See the header comment. 0, or -1 for any failure (the chart unchanged).
  static int16_t ReadDescription(OrvZColorChart* chart, OrvZStorage* storage);
  // Samples line CurrentLine of the scan area (ScanArea's width of pixels in the PixelBits format)
  // into the records whose rectangle covers it, and moves to the next line. Samples that reach the
  // scan profile's full-scale value in a component are counted as rejected. 0, or -1 without
  // records.
  static int16_t ScanLine(OrvZColorChart* chart, const void* pixels);
  // Writes the scan-result section to the storage. -1 for a null storage, else the first failing
  // step's status or the write's.
  static int16_t WriteScanResult(const OrvZColorChart* chart, OrvZStorage* storage);

  OrvZString Name;
  int32_t ChartRect[4];
  OrvZBuffer<OrvZColorPatch> Patches;
  bool CIEReference;
  double WhitePoint[3];
  double ReferenceMatrix[3][3];
  OrvZBuffer<OrvZColorPatchScan> Scans;
  int32_t PixelBits;
  OrvZColorProfile ScanProfile;
  int32_t CurrentLine;
  int32_t ScanArea[4];
  double ImageCorners[4][2];
};
