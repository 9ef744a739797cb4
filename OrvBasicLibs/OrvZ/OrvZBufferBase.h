// Common root of every growable buffer of the library. It holds nothing and does nothing: it only
// gives all buffer classes one base type, with no virtual table of its own (OrvZBuffer<T> brings
// the virtual operations), so that it costs nothing in the buffers' layout.
#pragma once

class OrvZBufferBase {};
