// Fuzz target: a whole JPEG or TIFF stream from outside through the document reader. Bit 0 of the
// first byte asks for the thumbnail; the rest is the stream. After a read that succeeds every plain
// getter runs, the document is written back and the written bytes must read again with the same
// main chain.
//
// Inputs above 4 MB are skipped; long runs under libFuzzer use -timeout=1 (one second per input).
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExif.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Touch(OrvZTiffExif& doc) {
  OrvZTiffExifTag tag;
  for (int32_t i = 0; i < doc.GetIFDCount(); ++i) {
    for (int32_t j = 0; j < doc.GetTagCount(i); ++j) {
      if (doc.GetTagAt(&tag, i, j) != 0) std::abort();
      int32_t n = 0;
      double d = 0;
      doc.GetTagInt(&n, i, tag.m_usTagID);
      doc.GetTagDouble(&d, i, tag.m_usTagID);
    }
  }
  for (int32_t i = 0; i < doc.GetExifIFDCount(); ++i) {
    for (int32_t j = 0; j < doc.GetExifTagCount(i); ++j) doc.GetExifTagAt(&tag, i, j);
  }
  for (int32_t i = 0; i < doc.GetInteropIFDCount(); ++i) doc.GetInteropTagCount(i);
  for (int32_t i = 0; i < doc.GetSubIFDCount(); ++i) doc.GetSubIFDTagCount(i);
  for (int32_t i = 0; i < doc.GetGPSIFDCount(); ++i) doc.GetGPSTagCount(i);
  doc.GetThumbnailSize();
  doc.HasJpegThumbnail();
  doc.GetIccProfile();
  doc.HasXmpPacket();
  doc.GetFileKind();
  doc.IsBigEndian();
  doc.GetHeaderVersion();
  doc.GetTiffHeaderPosition();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 4u << 20) return 0;
  OrvZStorageMemBrowse storage(data + 1, static_cast<int32_t>(size - 1));
  OrvZTiffExif doc;
  doc.SetHasThumbnail((data[0] & 1) != 0);
  if (doc.Read(&storage) != 0) return 0;
  if (storage.GetPosition() < 0 || storage.GetPosition() > static_cast<int32_t>(size - 1)) std::abort();
  Touch(doc);
  OrvZBufferINT8U written;
  if (doc.WriteToBuffer(&written) != 0) return 0;
  OrvZStorageMemBrowse again(written.m_pData, written.m_lCount);
  OrvZTiffExif back;
  if (back.Read(&again) != 0) std::abort();
  // The main chain comes back whole, with the one GPS directory that is written under IFD0.
  if (back.GetIFDCount() != doc.GetIFDCount()) std::abort();
  if (back.GetGPSIFDCount() != (doc.GetGPSIFDCount() > 0 ? 1 : 0)) std::abort();
  Touch(back);
  return 0;
}
