// Fuzz target: IPTC-IIM records from outside (TIFF tag 33723, Photoshop resource 1028). The bytes
// are parsed as a record; besides the sanitizers, the target checks that what was parsed
// serialises to the size it claims and parses back to the same data sets.
//
// Inputs above 4 MB are skipped; long runs under libFuzzer use -timeout=1 (one second per input).
#include "OrvBasicLibs/OrvZ/OrvZIptcRecord.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4u << 20) return 0;
  OrvZIptcRecord record;
  const int32_t status = record.Parse(data, static_cast<int32_t>(size));
  if (status != 0 && record.GetCount() != 0) std::abort();
  OrvZBufferINT8U bytes;
  if (record.SerializeToBytes(&bytes) != 0) std::abort();
  if (bytes.m_lCount != record.GetSerializedSize()) std::abort();
  OrvZIptcRecord back;
  if (back.Parse(bytes.m_pData, bytes.m_lCount) != 0 || back.GetCount() != record.GetCount()) std::abort();
  for (int32_t i = 0; i < record.GetCount(); ++i) {
    const OrvZIptcElem* a = record.GetDataSet(i);
    const OrvZIptcElem* b = back.GetDataSet(i);
    if (a->m_ucRecord != b->m_ucRecord || a->m_ucDataSet != b->m_ucDataSet || a->m_lLength != b->m_lLength)
      std::abort();
    if (a->m_lLength > 0 && std::memcmp(a->m_pData, b->m_pData, static_cast<size_t>(a->m_lLength)) != 0) std::abort();
  }
  return 0;
}
