// The names the path classes share: their status values and the file-type codes by which the whole
// system tells file formats apart. An empty base, so that every path class has the names without a
// field or a virtual table being added.
#pragma once

#include <cstdint>

class OrvYPathSpecTypeDefine {
 public:
  // Statuses of the path operations: 16-bit, 0 for success.
  static constexpr uint16_t STATUS_OK = 0;
  static constexpr uint16_t STATUS_FAILED = 0xFFFF;
  static constexpr uint16_t STATUS_NOT_FILE_SYSTEM_FILE = 0xFFFE;  // a stored item ID list names no file
  static constexpr uint16_t STATUS_TRUNCATED_ENTRY = 0xFFFC;       // a stored entry runs past the text
  static constexpr uint16_t STATUS_CANCELLED = 1002;               // the user stopped a shell operation

  // File-type codes of the extension table and of the formats other parts recognise.
  static constexpr int32_t FILETYPE_NONE = -1;
  static constexpr int32_t FILETYPE_NO_EXTENSION = 0;
  static constexpr int32_t FILETYPE_TIFF = 100;
  static constexpr int32_t FILETYPE_JPEG = 101;
  static constexpr int32_t FILETYPE_THM = 102;
  static constexpr int32_t FILETYPE_RAW = 110;
  static constexpr int32_t FILETYPE_OWN_RAW = 111;
  static constexpr int32_t FILETYPE_DNG = 120;
  static constexpr int32_t FILETYPE_PSD = 150;
  static constexpr int32_t FILETYPE_CRW = 202;
  static constexpr int32_t FILETYPE_CR2 = 204;
  static constexpr int32_t FILETYPE_CR3 = 205;
  static constexpr int32_t FILETYPE_NEF = 212;
  static constexpr int32_t FILETYPE_NRW = 213;
  static constexpr int32_t FILETYPE_ORF = 222;
  static constexpr int32_t FILETYPE_ORI = 223;
  static constexpr int32_t FILETYPE_MRW = 232;
  static constexpr int32_t FILETYPE_PEF = 242;
  static constexpr int32_t FILETYPE_RAF = 252;
  static constexpr int32_t FILETYPE_DCR = 272;
  static constexpr int32_t FILETYPE_KDC = 273;
  static constexpr int32_t FILETYPE_MEF = 282;
  static constexpr int32_t FILETYPE_PRV = 283;
  static constexpr int32_t FILETYPE_ERF = 302;
  static constexpr int32_t FILETYPE_RW2 = 313;
  static constexpr int32_t FILETYPE_RWL = 314;
  static constexpr int32_t FILETYPE_SR2 = 322;
  static constexpr int32_t FILETYPE_ARW = 332;
  static constexpr int32_t FILETYPE_ARQ = 333;
  static constexpr int32_t FILETYPE_FFF = 340;
  static constexpr int32_t FILETYPE_3FR = 341;
  static constexpr int32_t FILETYPE_X3F = 360;
  static constexpr int32_t FILETYPE_MOS = 370;
  static constexpr int32_t FILETYPE_SRW = 384;
  static constexpr int32_t FILETYPE_ZRP = 500;
  static constexpr int32_t FILETYPE_ZRT = 501;
  static constexpr int32_t FILETYPE_ZRJ = 502;
  static constexpr int32_t FILETYPE_ZRO = 503;
  static constexpr int32_t FILETYPE_ZRI = 510;
  static constexpr int32_t FILETYPE_ZTF = 520;
  static constexpr int32_t FILETYPE_PGM = 600;
};
