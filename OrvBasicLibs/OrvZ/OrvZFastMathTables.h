// Process-wide lookup tables that replace square roots, 8-bit products and divisions by 255 in
// per-pixel loops (blending, pen drawing). Readers index the tables directly; they are filled once
// by OrvZInitFastMathTables (the library start-up calls it; users that may run earlier call it
// again, which costs nothing) and never change afterwards.
#pragma once

#include <cstdint>

inline constexpr int32_t ORVZ_FAST_TABLE_SIZE = 65026;  // indexes 0 .. 255 * 255

// floor(sqrt(i) + 1e-10) for i = 0 .. 65025, so 0 .. 255.
extern uint8_t OrvZFastSqrtTable[ORVZ_FAST_TABLE_SIZE];
// a * b at index a * 256 + b, for a and b in 0 .. 255.
extern uint16_t OrvZFastMulTable[256 * 256];
// (i + 254) / 255 for i = 0 .. 65025: i / 255 rounded up.
extern uint8_t OrvZFastDiv255Table[ORVZ_FAST_TABLE_SIZE];

// Fills the three tables the first time; later calls return at once. Concurrent first calls are
// safe: one fills, the others wait until the tables are complete.
void OrvZInitFastMathTables();
