#include "OrvBasicLibs/OrvZ/OrvZColorProfile.h"

#include <algorithm>

// Products go through 64 bits: with channels of 32768 and more the 32-bit products would overflow,
// and below that the results are the same.
void OrvZColorProfile::ClipHighlight(int32_t& c0, int32_t& c1, int32_t& c2, int32_t limit, int32_t spread,
                                     int32_t compression) {
  int32_t* ch[3] = {&c0, &c1, &c2};
  for (int32_t* c : ch) *c = std::max(*c, 0);
  const int64_t L = limit;
  if (c0 <= limit && c1 <= limit && c2 <= limit) return;
  if (c0 > limit && c1 > limit && c2 > limit) {
    c0 = c1 = c2 = limit;
    return;
  }
  int64_t v[3];
  int64_t shares = 0;
  for (int n = 0; n < 3; ++n) {
    v[n] = *ch[n];
    if (v[n] <= L) {
      shares += v[n];
      continue;
    }
    shares += spread > 0 ? L + (v[n] - L) * spread / 256 : L;
    if (compression != 256) v[n] = L + (v[n] - L) * compression / 256;
  }
  const int64_t excess = shares - 2 * L;
  int k;
  if (v[2] >= v[0] && v[2] >= v[1]) {
    k = 2;
  } else {
    k = v[0] > v[1] ? 0 : 1;
  }
  const int i = k == 0 ? 1 : 0;
  const int j = k == 2 ? 1 : 2;
  const int64_t w = 2 * v[k] - v[i] - v[j];
  if (w == 0) {
    // Only when all three are equal, which makes channel 2 the leader: the compressed values stay.
    for (int n = 0; n < 3; ++n) *ch[n] = static_cast<int32_t>(v[n]);
    return;
  }
  const int64_t vi = (L * (v[k] - v[j]) + (v[k] - v[i]) * excess) / w;
  const int64_t vj = (L * (v[k] - v[i]) + (v[k] - v[j]) * excess) / w;
  *ch[i] = static_cast<int32_t>(std::min(L, vi));
  *ch[j] = static_cast<int32_t>(std::min(L, vj));
  *ch[k] = limit;
}
