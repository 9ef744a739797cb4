#include "cam3/OrvBH/OrvBHError.h"

void OrvBHJXERR(int32_t code) { throw OrvBHError{code, OrvBHError::KIND_ERR}; }

void OrvBHJXPROBLEM(int32_t code) { throw OrvBHError{code, OrvBHError::KIND_PROBLEM}; }

void OrvBHJXMARKER(int32_t markerCode) { throw OrvBHError{markerCode, OrvBHError::KIND_MARKER}; }
