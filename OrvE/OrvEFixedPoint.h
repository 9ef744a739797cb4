// Fixed-point forms of colour matrices for the engine's per-pixel integer paths. A 3x3 matrix in
// 16.16 fixed point comes with, per input channel, the largest input for which a sum of three
// 32-bit products cannot overflow, so that a line converter can keep to 32-bit arithmetic for all
// ordinary pixels and take a 64-bit path only for the rare ones above a limit.
#pragma once

#include <cstdint>

namespace OrvE {

// floor(65536 * v + 0.5), saturated to the 32-bit range, into `out`: true. A value outside
// -32768..32767 (or not a number) has no 16.16 form: false, `out` unchanged.
bool ToFixed16(int32_t& out, double v);

// `in` row k is the contribution of input k (row vectors times the matrix). out[3i + j] is the
// 16.16 form of in[j][i], the coefficient of input j in output i (an output-by-input matrix, row by
// row); a coefficient without a 16.16 form is left as it was. out[9 + j] is the smallest of
// 715827882 / |out[3i + j]| (integer division) over the three outputs, 2147483647 when all three
// are 0: an input channel at or below its limit keeps each product, and a sum of three, within 32
// bits.
void ToFixedMatrix16(int32_t out[12], const double in[3][3]);

}  // namespace OrvE
