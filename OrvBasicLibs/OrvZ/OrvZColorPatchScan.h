// A patch of a placed colour chart while the image is sampled: the reference patch, the sums of
// the samples accepted inside its rectangle, the samples rejected as clipped, and up to five
// brightness clusters of the samples. The clusters let the colour matching estimate a patch from
// its dominant part (a reflection or a shadow across a patch forms a cluster of its own instead of
// pulling the mean).
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZColorPatch.h"

#include <cstdint>

struct OrvZColorPatchScan : OrvZColorPatch {
  static constexpr int32_t CLUSTERS = 5;

  // Estimate kinds of GetEstimate.
  static constexpr int32_t ESTIMATE_MEAN = 0;
  static constexpr int32_t ESTIMATE_MEDIAN_CLUSTER = 1;
  static constexpr int32_t ESTIMATE_MOST_POPULATED = 2;

  // Everything behind the reference patch to 0, except CorrectedColor[0], which becomes -1.0 (not
  // corrected yet).
  void ResetMeasurement();

  // Adds an accepted sample to the brightness clusters; the caller adds it to SampleSum and
  // SampleCount afterwards. While fewer than five samples were accepted each becomes a cluster;
  // then the sample joins the nearest cluster, unless two neighbouring clusters are closer to each
  // other than the sample is to any cluster: those two merge and the sample starts a new cluster.
  void AddSample(double c0, double c1, double c2);

  // The mean of the cluster with the most samples (the first on ties). -1 when SampleCount <= 0 or
  // no cluster has samples; `colour` is then untouched.
  int16_t EstimateMostPopulated(double colour[3]) const;

  // The patch colour as the colour matching estimates it: ESTIMATE_MEAN (and any unknown kind) the
  // mean of all samples; ESTIMATE_MEDIAN_CLUSTER the cluster, in brightness order, in which the
  // running count passes half the samples; ESTIMATE_MOST_POPULATED as above. 0, or -1 when the
  // patch has no usable samples (`colour` untouched).
  int16_t GetEstimate(int32_t kind, double colour[3]) const;

  double SampleSum[3];
  int32_t SampleCount;
  int32_t RejectCount;
  double CorrectedColor[3];
  double ClusterSum[CLUSTERS][3];
  int32_t ClusterCount[CLUSTERS];

 private:
  double ClusterMean(int32_t k) const;
  void InsertCluster(int32_t used, double c0, double c1, double c2);
};
