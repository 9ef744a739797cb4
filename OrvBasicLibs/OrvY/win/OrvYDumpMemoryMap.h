// A diagnostic of the process address space: which ranges are free and which are in use, one line
// per range, for the memory report when an image allocation fails.
//
// The map comes from /proc/self/maps: the mapped ranges (adjacent ones joined) are in use, the gaps
// between them are free; the first range starts at address 0 and the last free range ends at the
// top of the user address space. Addresses are printed with at least eight hexadecimal digits and
// with as many as they need above 4 GiB.
#pragma once

class OrvZString;

// Fills `out` with lines "<first>H-<last>H (<bytes>Bytes <MiB>MB  ) : Free\r\n" and, unless
// `freeOnly` is set, "... #) : InUse\r\n" for the used ranges.
void OrvYDumpMemoryMap(OrvZString& out, bool freeOnly);
