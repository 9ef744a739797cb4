// The lossless decoder: opens the lossless JPEG data inside a RAW file (or a camera maker's own
// coding of it) over a storage and hands out 16-bit sample lines in order from the top. The
// decoding type given at opening tells how rows are coded and how their samples are laid out in
// output lines (see GetLine); the RAW inputs choose it per camera.
//
// The JPEG openers read the headers up to the first SOS; the headerless openers of the camera
// codings take the frame size (width in the low, height in the high 32 bits) and the code table
// from the caller. Codec errors stay inside: the openers and GetLine answer false.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "cam3/OrvBH/OrvBHJpegReadStorage.h"

#include <cstdint>

class OrvBHJLosslessHaffmanDecoder;
class OrvZStorage;

class OrvBHJLossLessDecoder : public OrvBHJpegReadStorage {
 public:
  // Decoding types.
  static constexpr int32_t TYPE_PAIR_HALVES = 0;  // 2 components, a row gives two output lines
  static constexpr int32_t TYPE_INTERLEAVED = 1;  // 2 components interleaved, left predictor
  static constexpr int32_t TYPE_NONE = 2;
  static constexpr int32_t TYPE_PLAIN = 3;  // 1 to 3 components, gray or RGB triplets
  static constexpr int32_t TYPE_OLYMPUS = 5;
  static constexpr int32_t TYPE_INTERLEAVED_REL = 6;  // as 1, scan ids relative to the first
  static constexpr int32_t TYPE_PENTAX = 8;
  static constexpr int32_t TYPE_TWO_LINE = 10;
  static constexpr int32_t TYPE_CARRY = 14;
  static constexpr int32_t TYPE_HASSELBLAD = 16;
  static constexpr int32_t TYPE_SIGMA = 17;
  static constexpr int32_t TYPE_FOUR = 18;  // 4 components, two output lines per call

  // The widest line the openers accept; a frame is at most 65535 wide.
  static constexpr uint32_t MAX_HEADERLESS_WIDTH = 0x100000;

  OrvBHJLossLessDecoder();
  ~OrvBHJLossLessDecoder() override;

  // Reads the headers of a lossless JPEG stream of `length` bytes (-1: to the end of the storage)
  // from the storage's position and checks the component count against the decoding type.
  virtual bool Open(OrvZStorage* storage, int32_t length);
  // Sets the decoding type and the format version (-1 stored as 1), then opens.
  bool OpenWithType(OrvZStorage* storage, int32_t type, int32_t length, int32_t version);

  bool OpenOlympus(OrvZStorage* storage, uint64_t size, int32_t length = -1);
  bool OpenCarryCoded(OrvZStorage* storage, uint64_t size, int32_t length = -1);
  bool OpenTwoLineHuffman(OrvZStorage* storage, uint64_t size, const OrvZBuffer<uint16_t>& codeList,
                          int32_t initialValue, int32_t length = -1);
  bool OpenSigma(OrvZStorage* storage, uint64_t size, const OrvZBuffer<uint16_t>& codeList, int32_t initialValue,
                 int32_t length = -1);
  // The camera's table: `codeCount` (13 or 15) code lengths and codes for the symbols 0, 1, ...
  bool OpenPentax(OrvZStorage* storage, uint64_t size, const uint8_t* codeLengths, const uint16_t* codes,
                  int32_t codeCount, int32_t initialValue, int32_t length = -1);
  bool OpenHasselblad(OrvZStorage* storage, uint64_t size, const int32_t counts[16], const uint8_t* symbols,
                      int32_t symbolCount, int32_t length = -1);
  void Close();
  bool IsOpen() const { return m_bOpen; }

  // One output line (type 18: two) into `out` (null: decoded, nothing written): `count` samples
  // from sample `start` of the line, written from out[0] on. Start and count are clamped to the
  // line; a negative count means up to its end for types 0, 3 and 18, nothing for the others.
  // False when nothing more can be decoded, on damaged data, and for layouts the type does not
  // define (nothing is written then).
  bool GetLine(uint16_t* out, int32_t start, int32_t count);

  int32_t m_nDecodeType = -1;
  bool m_bDecodeNext = true;
  int32_t* m_pDecodedLine[4] = {};
  bool m_bGrayToRGB = false;
  bool m_bReadBits16 = false;
  OrvBHJLosslessHaffmanDecoder* m_pHuffmanDecoder = nullptr;
  int32_t m_nSRawVersion = 1;

 private:
  bool OpenHeaderless(OrvZStorage* storage, uint64_t size, int32_t length, int32_t type, bool pairs);
  bool GetLineStandard(uint16_t* out, int32_t start, int32_t count);
  bool GetLinePair(uint16_t* out, int32_t start, int32_t count);
  bool GetLineSigma(uint16_t* out, int32_t start, int32_t count);

  bool m_bOpen = false;
  bool m_bPairFailed = false;
};
