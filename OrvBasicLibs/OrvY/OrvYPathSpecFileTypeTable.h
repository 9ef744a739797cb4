// The extension table of the file kinds: each extension with its file-type code, in the order in
// which a lookup tests them. The reverse lists of OrvYPathSpecUtil::GetFileKinds are read from it
// (extensions of one code in this order), so the two directions can never disagree.
#pragma once

#include <cstdint>

struct OrvYPathSpecFileTypeEntry {
  const char* extension;
  int32_t fileType;
};

inline constexpr OrvYPathSpecFileTypeEntry kOrvYPathSpecFileTypes[] = {
    {".tif", 100},  {".tiff", 100}, {".jpg", 101}, {".jpeg", 101}, {".jpe", 101}, {".thm", 102},
    {".raw", 110},  {".vantorexraw", 111},        {".bay", 111},   {".by2", 111}, {".dng", 120},
    {".psd", 150},  {".orf", 222},  {".pef", 242}, {".nef", 212},  {".nrw", 213}, {".mrw", 232},
    {".raf", 252},  {".crw", 202},  {".dcr", 272}, {".kdc", 273},  {".mef", 282}, {".prv", 283},
    {".erf", 302},  {".cr2", 204},  {".zrp", 500}, {".zrt", 501},  {".zrj", 502}, {".zro", 503},
    {".zri", 510},  {".sr2", 322},  {".arw", 332}, {".x3f", 360},  {".mos", 370}, {".rw2", 313},
    {".rwl", 314},  {".srw", 384},  {".pgm", 600}, {".fff", 340},  {".3fr", 341}, {".ori", 223},
    {".ztf", 520},  {".zt6", 520},  {".arq", 333}, {".cr3", 205},
};
