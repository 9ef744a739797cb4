// Spectral tables and helpers.
//
// Sources of the tables:
// - colour-matching functions: the CIE 1931 2-degree standard observer at 5 nm, 360 to 830 nm;
// - illuminants (two decimals): A by Planck's law at 2848 K with c2 = 1.435e-2 m K (the CIE
//   definition, 100 at 560 nm); C the CIE table; D65 the CIE table; D50, D55 and D75 by the CIE
//   daylight method from the S0, S1 and S2 vectors with M1 and M2 rounded to three decimals;
// - colour chart: only the rows 380, 450, 550, 650 and 780 nm of "dark skin", "light skin",
//   "blue sky", "white", "neutral 5" and "black" are tabulated; between them the reflectance is
//   interpolated linearly. The other patches have no data yet and read 0.
#include "OrvBasicLibs/OrvZ/OrvZColorSpectreBasicFunctions.h"

#include "OrvBasicLibs/OrvZ/OrvZColorSpectreLight.h"
#include "OrvBasicLibs/OrvZ/OrvZMatrixN.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXLocker.h"

#include <atomic>
#include <cmath>

namespace {

constexpr const char* kModuleFile = "OrvBasicLibs/OrvZ/OrvZColorSpectreBasicFunctions";

constexpr double kCmfFirst = 360.0;
constexpr double kCmf[][3] = {
    {0.0001299, 0.000003917, 0.0006061},  // 360
    {0.0002321, 0.000006965, 0.001086},   // 365
    {0.0004149, 0.00001239, 0.001946},    // 370
    {0.0007416, 0.00002202, 0.003486},    // 375
    {0.001368, 0.000039, 0.006450001},    // 380
    {0.002236, 0.000064, 0.01054999},     // 385
    {0.004243, 0.00012, 0.02005001},      // 390
    {0.00765, 0.000217, 0.03621},         // 395
    {0.01431, 0.000396, 0.06785001},      // 400
    {0.02319, 0.00064, 0.1102},           // 405
    {0.04351, 0.00121, 0.2074},           // 410
    {0.07763, 0.00218, 0.3713},           // 415
    {0.13438, 0.004, 0.6456},             // 420
    {0.21477, 0.0073, 1.0390501},         // 425
    {0.2839, 0.0116, 1.3856},             // 430
    {0.3285, 0.01684, 1.62296},           // 435
    {0.34828, 0.023, 1.74706},            // 440
    {0.34806, 0.0298, 1.7826},            // 445
    {0.3362, 0.038, 1.77211},             // 450
    {0.3187, 0.048, 1.7441},              // 455
    {0.2908, 0.06, 1.6692},               // 460
    {0.2511, 0.0739, 1.5281},             // 465
    {0.19536, 0.09098, 1.28764},          // 470
    {0.1421, 0.1126, 1.0419},             // 475
    {0.09564, 0.13902, 0.8129501},        // 480
    {0.05795001, 0.1693, 0.6162},         // 485
    {0.03201, 0.20802, 0.46518},          // 490
    {0.0147, 0.2586, 0.3533},             // 495
    {0.0049, 0.323, 0.272},               // 500
    {0.0024, 0.4073, 0.2123},             // 505
    {0.0093, 0.503, 0.1582},              // 510
    {0.0291, 0.6082, 0.1117},             // 515
    {0.06327, 0.71, 0.07824999},          // 520
    {0.1096, 0.7932, 0.05725001},         // 525
    {0.1655, 0.862, 0.04216},             // 530
    {0.2257499, 0.9148501, 0.02984},      // 535
    {0.2904, 0.954, 0.0203},              // 540
    {0.3597, 0.9803, 0.0134},             // 545
    {0.4334499, 0.9949501, 0.008749999},  // 550
    {0.5120501, 1.0, 0.005749999},        // 555
    {0.5945, 0.995, 0.0039},              // 560
    {0.6784, 0.9786, 0.002749999},        // 565
    {0.7621, 0.952, 0.0021},              // 570
    {0.8425, 0.9154, 0.0018},             // 575
    {0.9163, 0.87, 0.001650001},          // 580
    {0.9786, 0.8163, 0.0014},             // 585
    {1.0263, 0.757, 0.0011},              // 590
    {1.0567, 0.6949, 0.001},              // 595
    {1.0622, 0.631, 0.0008},              // 600
    {1.0456, 0.5668, 0.0006},             // 605
    {1.0026, 0.503, 0.00034},             // 610
    {0.9384, 0.4412, 0.00024},            // 615
    {0.8544499, 0.381, 0.00019},          // 620
    {0.7514, 0.321, 0.0001},              // 625
    {0.6424, 0.265, 0.00004999999},       // 630
    {0.5419, 0.217, 0.00003},             // 635
    {0.4479, 0.175, 0.00002},             // 640
    {0.3608, 0.1382, 0.00001},            // 645
    {0.2835, 0.107, 0.0},                 // 650
    {0.2187, 0.0816, 0.0},                // 655
    {0.1649, 0.061, 0.0},                 // 660
    {0.1212, 0.04458, 0.0},               // 665
    {0.0874, 0.032, 0.0},                 // 670
    {0.0636, 0.0232, 0.0},                // 675
    {0.04677, 0.017, 0.0},                // 680
    {0.0329, 0.01192, 0.0},               // 685
    {0.0227, 0.00821, 0.0},               // 690
    {0.01584, 0.005723, 0.0},             // 695
    {0.01135916, 0.004102, 0.0},          // 700
    {0.008110916, 0.002929, 0.0},         // 705
    {0.005790346, 0.002091, 0.0},         // 710
    {0.004109457, 0.001484, 0.0},         // 715
    {0.002899327, 0.001047, 0.0},         // 720
    {0.00204919, 0.00074, 0.0},           // 725
    {0.001439971, 0.00052, 0.0},          // 730
    {0.0009999493, 0.0003611, 0.0},       // 735
    {0.0006900786, 0.0002492, 0.0},       // 740
    {0.0004760213, 0.0001719, 0.0},       // 745
    {0.0003323011, 0.00012, 0.0},         // 750
    {0.0002348261, 0.0000848, 0.0},       // 755
    {0.0001661505, 0.00006, 0.0},         // 760
    {0.000117413, 0.0000424, 0.0},        // 765
    {0.00008307527, 0.00003, 0.0},        // 770
    {0.00005870652, 0.0000212, 0.0},      // 775
    {0.00004150994, 0.00001499, 0.0},     // 780
    {0.00002935326, 0.0000106, 0.0},      // 785
    {0.00002067383, 0.000007465, 0.0},    // 790
    {0.00001455977, 0.000005257, 0.0},    // 795
    {0.0000102554, 0.000003702, 0.0},     // 800
    {0.000007221456, 0.000002607, 0.0},   // 805
    {0.000005085868, 0.000001836, 0.0},   // 810
    {0.000003581652, 0.000001293, 0.0},   // 815
    {0.000002522525, 0.0000009109, 0.0},  // 820
    {0.000001776509, 0.0000006415, 0.0},  // 825
    {0.000001251141, 0.0000004519, 0.0},  // 830
};

constexpr double kIlluminantFirst = 380.0;
// Columns A, C, D50, D55, D65, D75.
constexpr double kIlluminants[][6] = {
    {9.80, 33.00, 24.49, 32.58, 49.98, 66.70},         // 380
    {10.90, 39.92, 27.18, 35.34, 52.31, 68.33},        // 385
    {12.09, 47.40, 29.87, 38.09, 54.65, 69.96},        // 390
    {13.35, 55.17, 39.59, 49.52, 68.70, 85.95},        // 395
    {14.71, 63.30, 49.31, 60.95, 82.75, 101.93},       // 400
    {16.15, 71.81, 52.91, 64.75, 87.12, 106.91},       // 405
    {17.68, 80.60, 56.51, 68.55, 91.49, 111.89},       // 410
    {19.29, 89.53, 58.27, 70.07, 92.46, 112.35},       // 415
    {20.99, 98.10, 60.03, 71.58, 93.43, 112.80},       // 420
    {22.79, 105.80, 58.93, 69.75, 90.06, 107.94},      // 425
    {24.67, 112.40, 57.82, 67.91, 86.68, 103.09},      // 430
    {26.64, 117.75, 66.32, 76.76, 95.77, 112.14},      // 435
    {28.70, 121.50, 74.82, 85.61, 104.86, 121.20},     // 440
    {30.85, 123.45, 81.04, 91.80, 110.94, 127.10},     // 445
    {33.09, 124.00, 87.25, 97.99, 117.01, 133.01},     // 450
    {35.41, 123.60, 88.93, 99.23, 117.41, 132.68},     // 455
    {37.81, 123.10, 90.61, 100.46, 117.81, 132.35},    // 460
    {40.30, 123.30, 90.99, 100.19, 116.34, 129.84},    // 465
    {42.87, 123.80, 91.37, 99.91, 114.86, 127.32},     // 470
    {45.52, 124.09, 93.24, 101.33, 115.39, 127.06},    // 475
    {48.24, 123.90, 95.11, 102.74, 115.92, 126.80},    // 480
    {51.04, 122.92, 93.54, 100.41, 112.37, 122.29},    // 485
    {53.91, 120.70, 91.96, 98.08, 108.81, 117.78},     // 490
    {56.85, 116.90, 93.84, 99.38, 109.08, 117.19},     // 495
    {59.86, 112.10, 95.72, 100.68, 109.35, 116.59},    // 500
    {62.93, 106.98, 96.17, 100.69, 108.58, 115.15},    // 505
    {66.06, 102.30, 96.61, 100.70, 107.80, 113.70},    // 510
    {69.25, 98.81, 96.87, 100.34, 106.30, 111.18},     // 515
    {72.50, 96.90, 97.13, 99.99, 104.79, 108.66},      // 520
    {75.79, 96.78, 99.61, 102.10, 106.24, 109.55},     // 525
    {79.13, 98.00, 102.10, 104.21, 107.69, 110.44},    // 530
    {82.52, 99.94, 101.43, 103.16, 106.05, 108.37},    // 535
    {85.95, 102.10, 100.75, 102.10, 104.41, 106.29},   // 540
    {89.41, 103.95, 101.54, 102.53, 104.23, 105.60},   // 545
    {92.91, 105.20, 102.32, 102.97, 104.05, 104.90},   // 550
    {96.44, 105.67, 101.16, 101.48, 102.02, 102.45},   // 555
    {100.00, 105.30, 100.00, 100.00, 100.00, 100.00},  // 560
    {103.58, 104.11, 98.87, 98.61, 98.17, 97.81},      // 565
    {107.18, 102.30, 97.73, 97.22, 96.33, 95.62},      // 570
    {110.80, 100.15, 98.33, 97.48, 96.06, 94.91},      // 575
    {114.44, 97.80, 98.92, 97.75, 95.79, 94.21},       // 580
    {118.08, 95.43, 96.21, 94.59, 92.24, 90.60},       // 585
    {121.73, 93.20, 93.50, 91.43, 88.69, 87.00},       // 590
    {125.39, 91.22, 95.59, 92.93, 89.35, 87.11},       // 595
    {129.04, 89.70, 97.69, 94.42, 90.01, 87.23},       // 600
    {132.70, 88.83, 98.48, 94.78, 89.80, 86.68},       // 605
    {136.35, 88.40, 99.27, 95.14, 89.60, 86.14},       // 610
    {139.99, 88.19, 99.16, 94.68, 88.65, 84.86},       // 615
    {143.62, 88.10, 99.04, 94.22, 87.70, 83.58},       // 620
    {147.24, 88.06, 97.38, 92.33, 85.49, 81.16},       // 625
    {150.84, 88.00, 95.72, 90.45, 83.29, 78.75},       // 630
    {154.42, 87.86, 97.29, 91.39, 83.49, 78.59},       // 635
    {157.98, 87.80, 98.86, 92.33, 83.70, 78.43},       // 640
    {161.52, 87.99, 97.26, 90.59, 81.86, 76.61},       // 645
    {165.03, 88.20, 95.67, 88.85, 80.03, 74.80},       // 650
    {168.51, 88.20, 96.93, 89.59, 80.12, 74.56},       // 655
    {171.96, 87.90, 98.19, 90.32, 80.21, 74.32},       // 660
    {175.38, 87.22, 100.60, 92.13, 81.25, 74.87},      // 665
    {178.77, 86.30, 103.00, 93.95, 82.28, 75.42},      // 670
    {182.12, 85.30, 101.07, 91.95, 80.28, 73.50},      // 675
    {185.43, 84.00, 99.13, 89.96, 78.28, 71.58},       // 680
    {188.70, 82.21, 93.26, 84.82, 74.00, 67.71},       // 685
    {191.93, 80.20, 87.38, 79.68, 69.72, 63.85},       // 690
    {195.12, 78.24, 89.49, 81.26, 70.67, 64.46},       // 695
    {198.26, 76.30, 91.60, 82.84, 71.61, 65.08},       // 700
    {201.36, 74.36, 92.25, 83.84, 72.98, 66.57},       // 705
    {204.41, 72.40, 92.89, 84.84, 74.35, 68.07},       // 710
    {207.41, 70.40, 84.87, 77.54, 67.98, 62.26},       // 715
    {210.36, 68.30, 76.85, 70.23, 61.60, 56.44},       // 720
    {213.27, 66.30, 81.68, 74.77, 65.74, 60.34},       // 725
    {216.12, 64.40, 86.51, 79.30, 69.89, 64.24},       // 730
    {218.92, 62.80, 89.55, 82.15, 72.49, 66.70},       // 735
    {221.67, 61.50, 92.58, 84.99, 75.09, 69.15},       // 740
    {224.36, 60.20, 85.40, 78.44, 69.34, 63.89},       // 745
    {227.00, 59.20, 78.23, 71.88, 63.59, 58.63},       // 750
    {229.59, 58.50, 67.96, 62.34, 55.01, 50.62},       // 755
    {232.12, 58.10, 57.69, 52.79, 46.42, 42.62},       // 760
    {234.59, 58.00, 70.31, 64.36, 56.61, 51.98},       // 765
    {237.01, 58.20, 82.92, 75.93, 66.81, 61.35},       // 770
    {239.37, 58.50, 80.60, 73.87, 65.09, 59.84},       // 775
    {241.68, 59.10, 78.27, 71.82, 63.38, 58.32},       // 780
};

constexpr const char* kIlluminantNames[7] = {"A", nullptr, "C", "D50", "D55", "D65", "D75"};
constexpr int kIlluminantColumn[7] = {0, -1, 1, 2, 3, 4, 5};

constexpr const char* kPatchNames[24] = {
    "dark skin", "light skin",    "blue sky",     "foliage",   "blue flower",  "bluish green",
    "orange",    "purplish blue", "moderate red", "purple",    "yellow green", "orange yellow",
    "blue",      "green",         "red",          "yellow",    "magenta",      "cyan",
    "white",     "neutral 8",     "neutral 6.5",  "neutral 5", "neutral 3.5",  "black"};

// The tabulated chart rows: wavelengths, then per patch its reflectances at them.
constexpr double kChartWavelengths[5] = {380, 450, 550, 650, 780};
struct ChartPatch {
  int32_t patch;
  double values[5];
};
constexpr ChartPatch kChart[] = {
    {0, {0.048, 0.053, 0.079, 0.188, 0.421}},  {1, {0.103, 0.224, 0.300, 0.590, 0.734}},
    {2, {0.113, 0.331, 0.191, 0.118, 0.120}},  {18, {0.153, 0.886, 0.886, 0.889, 0.879}},
    {21, {0.113, 0.205, 0.203, 0.198, 0.183}}, {23, {0.032, 0.035, 0.034, 0.033, 0.032}},
};

// Linear interpolation between 5 nm rows of `table`, exact on a row.
template <size_t Columns>
double ReadTable(const double (*table)[Columns], int32_t rows, double first, double nm, int32_t column) {
  const double last = first + 5.0 * (rows - 1);
  if (!(nm >= first && nm <= last)) return 0.0;
  int32_t j = static_cast<int32_t>(std::floor((nm - first) / 5.0));
  if (j >= rows) j = rows - 1;
  const double at = first + 5.0 * j;
  const double offset = nm - at;
  if (std::fabs(offset) <= std::fabs(nm * 1e-10) || j + 1 >= rows) return table[j][column];
  return ((5.0 - offset) * table[j][column] + offset * table[j + 1][column]) / 5.0;
}

constexpr int32_t kCmfRows = static_cast<int32_t>(sizeof(kCmf) / sizeof(kCmf[0]));
constexpr int32_t kIlluminantRows = static_cast<int32_t>(sizeof(kIlluminants) / sizeof(kIlluminants[0]));

const ChartPatch* FindPatch(int32_t patch) {
  for (const ChartPatch& p : kChart) {
    if (p.patch == patch) return &p;
  }
  return nullptr;
}

struct D65State {
  OrvZSemaphoreX lock;
  OrvZColorSpectreLight light;
  double xyz[3] = {0.0, 0.0, 0.0};
  std::atomic<bool> ready{false};
};

D65State& TheD65() {
  static D65State state;
  return state;
}

}  // namespace

void OrvZColorSpectreBasicFunctions::GetColorMatchingFunction(double nm, double* xyz) {
  for (int32_t k = 0; k < 3; ++k) xyz[k] = ReadTable(kCmf, kCmfRows, kCmfFirst, nm, k);
}

double OrvZColorSpectreBasicFunctions::GetIlluminantSpectre(double nm, int32_t code, const char** name) {
  if (code < 0 || code > 6 || kIlluminantColumn[code] < 0) {
    if (name != nullptr) *name = nullptr;
    return 0.0;
  }
  if (name != nullptr) *name = kIlluminantNames[code];
  return ReadTable(kIlluminants, kIlluminantRows, kIlluminantFirst, nm, kIlluminantColumn[code]);
}

bool OrvZColorSpectreBasicFunctions::HasColorChartData(int32_t patch) { return FindPatch(patch) != nullptr; }

double OrvZColorSpectreBasicFunctions::GetColorChartReflectance(double nm, int32_t patch, const char** name) {
  if (patch < 0 || patch >= CHART_PATCH_COUNT) {
    if (name != nullptr) *name = nullptr;
    return 0.0;
  }
  if (name != nullptr) *name = kPatchNames[patch];
  const ChartPatch* p = FindPatch(patch);
  if (p == nullptr || !(nm >= kChartWavelengths[0] && nm <= kChartWavelengths[4])) return 0.0;
  for (int k = 0; k < 4; ++k) {
    const double a = kChartWavelengths[k];
    const double b = kChartWavelengths[k + 1];
    if (std::fabs(nm - a) <= std::fabs(nm * 1e-10)) return p->values[k];
    if (nm < b) return p->values[k] + (p->values[k + 1] - p->values[k]) * (nm - a) / (b - a);
  }
  return p->values[4];
}

int16_t OrvZColorSpectreBasicFunctions::CalcPseudoInverseWide(const OrvZMatrixN& a, OrvZMatrixN& result) {
  OrvZMatrixN transposed;
  a.Transpose(transposed);
  OrvZMatrixN product;
  transposed.Multiply(product, a);  // A AT
  OrvZMatrixN inverse;
  const int16_t status = product.Inverse(inverse);
  if (status != 0) return status;
  OrvZMatrixN r;
  inverse.Multiply(r, transposed);  // AT (A AT)^-1
  return result.Assign(r);
}

int16_t OrvZColorSpectreBasicFunctions::InitD65() {
  D65State& state = TheD65();
  if (state.ready.load(std::memory_order_acquire)) return 1;
  OrvZSemaphoreXLocker locker(&state.lock, __LINE__, kModuleFile);
  if (state.ready.load(std::memory_order_relaxed)) return 1;
  double samples[kIlluminantRows];
  for (int32_t i = 0; i < kIlluminantRows; ++i) samples[i] = kIlluminants[i][4];
  const int16_t status = state.light.SetSpectre(380.0, 780.0, 5.0, samples);
  if (status != 0) return status;
  state.light.SetName("D65");
  state.light.CalcXYZ(state.xyz);
  state.ready.store(true, std::memory_order_release);
  return 0;
}

const OrvZColorSpectreLight* OrvZColorSpectreBasicFunctions::GetD65Light() {
  const D65State& state = TheD65();
  return state.ready.load(std::memory_order_acquire) ? &state.light : nullptr;
}

void OrvZColorSpectreBasicFunctions::GetD65XYZ(double* xyz) {
  const D65State& state = TheD65();
  const bool ready = state.ready.load(std::memory_order_acquire);
  for (int k = 0; k < 3; ++k) xyz[k] = ready ? state.xyz[k] : 0.0;
}
