#include "OrvBasicLibs/OrvZ/OrvZColorPatchScan.h"

#include <cmath>
#include <cstring>

void OrvZColorPatchScan::ResetMeasurement() {
  std::memset(SampleSum, 0, sizeof SampleSum);
  SampleCount = 0;
  RejectCount = 0;
  std::memset(CorrectedColor, 0, sizeof CorrectedColor);
  CorrectedColor[0] = -1.0;
  std::memset(ClusterSum, 0, sizeof ClusterSum);
  std::memset(ClusterCount, 0, sizeof ClusterCount);
}

double OrvZColorPatchScan::ClusterMean(int32_t k) const {
  return (ClusterSum[k][0] + ClusterSum[k][1] + ClusterSum[k][2]) / ClusterCount[k];
}

void OrvZColorPatchScan::InsertCluster(int32_t used, double c0, double c1, double c2) {
  const double d = c0 + c1 + c2;
  int32_t at = 0;
  while (at < used && !(ClusterMean(at) > d)) ++at;
  for (int32_t k = used; k > at; --k) {
    std::memcpy(ClusterSum[k], ClusterSum[k - 1], sizeof ClusterSum[k]);
    ClusterCount[k] = ClusterCount[k - 1];
  }
  ClusterSum[at][0] = c0;
  ClusterSum[at][1] = c1;
  ClusterSum[at][2] = c2;
  ClusterCount[at] = 1;
}

void OrvZColorPatchScan::AddSample(double c0, double c1, double c2) {
  if (SampleCount < CLUSTERS) {
    InsertCluster(SampleCount < 0 ? 0 : SampleCount, c0, c1, c2);
    return;
  }
  const double d = c0 + c1 + c2;
  int32_t f = 0;
  double h = std::fabs(ClusterMean(0) - d);
  for (int32_t k = 1; k < CLUSTERS; ++k) {
    const double diff = std::fabs(ClusterMean(k) - d);
    if (diff < h) h = diff, f = k;
  }
  int32_t g = 1;
  double gap = ClusterMean(1) - ClusterMean(0);
  for (int32_t k = 2; k < CLUSTERS; ++k) {
    const double diff = ClusterMean(k) - ClusterMean(k - 1);
    if (diff < gap) gap = diff, g = k;
  }
  if (gap < h) {
    for (int c = 0; c < 3; ++c) ClusterSum[g - 1][c] += ClusterSum[g][c];
    ClusterCount[g - 1] += ClusterCount[g];
    for (int32_t k = g; k + 1 < CLUSTERS; ++k) {
      std::memcpy(ClusterSum[k], ClusterSum[k + 1], sizeof ClusterSum[k]);
      ClusterCount[k] = ClusterCount[k + 1];
    }
    InsertCluster(CLUSTERS - 1, c0, c1, c2);
    return;
  }
  ClusterSum[f][0] += c0;
  ClusterSum[f][1] += c1;
  ClusterSum[f][2] += c2;
  ++ClusterCount[f];
}

int16_t OrvZColorPatchScan::EstimateMostPopulated(double colour[3]) const {
  if (SampleCount <= 0) return -1;
  int32_t best = -1, bestCount = 0;
  for (int32_t k = 0; k < CLUSTERS; ++k) {
    const int32_t n = ClusterCount[k] < 0 ? 0 : ClusterCount[k];
    if (n > bestCount) best = k, bestCount = n;
  }
  if (best < 0) return -1;
  for (int c = 0; c < 3; ++c) colour[c] = ClusterSum[best][c] / bestCount;
  return 0;
}

int16_t OrvZColorPatchScan::GetEstimate(int32_t kind, double colour[3]) const {
  if (kind == ESTIMATE_MOST_POPULATED) return EstimateMostPopulated(colour);
  if (SampleCount < 1) return -1;
  if (kind == ESTIMATE_MEDIAN_CLUSTER) {
    int32_t k = 0, running = 0;
    for (; k < CLUSTERS - 1; ++k) {
      running += ClusterCount[k];
      if (running > SampleCount / 2) break;
    }
    if (ClusterCount[k] <= 0) return -1;
    for (int c = 0; c < 3; ++c) colour[c] = ClusterSum[k][c] / ClusterCount[k];
    return 0;
  }
  for (int c = 0; c < 3; ++c) colour[c] = SampleSum[c] / SampleCount;
  return 0;
}
