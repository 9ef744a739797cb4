// Fuzz target: Photoshop image-resource blocks from outside (the payload of a JPEG APP13 segment
// after "Photoshop 3.0", or the resource section of a Photoshop file). The blocks are parsed, the
// IPTC record is taken out of resource 1028, and the set is written as an APP13 payload again,
// which must parse back to as many blocks.
//
// Inputs above 4 MB are skipped; long runs under libFuzzer use -timeout=1 (one second per input).
#include "OrvBasicLibs/OrvZ/OrvZIptcRecord.h"
#include "OrvBasicLibs/OrvZ/OrvZPSImageResource.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4u << 20) return 0;
  OrvZPSImageResource resources;
  const int32_t status = resources.Parse(data, static_cast<int32_t>(size));
  if (status != 0 && resources.GetCount() != 0) std::abort();
  std::unique_ptr<OrvZIptcRecord> record(resources.GetIptcRecord());
  if (record != nullptr) resources.SetIptcRecord(record.get());
  OrvZBufferINT8U segment;
  if (resources.WritePhotoshopSegment(&segment) != 0) return 0;
  OrvZPSImageResource back;
  if (back.Parse(segment.m_pData + 14, segment.m_lCount - 14) != 0) std::abort();
  if (back.GetCount() != resources.GetCount()) std::abort();
  return 0;
}
