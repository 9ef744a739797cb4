// The lossless JPEG encoder (the Huffman-coded lossless process): writes SOI, a SOF3 frame, one
// Huffman table computed from the image's own difference statistics (code lengths limited to 16
// bits, no code of all 1-bits), DRI when restarts are asked for, one interleaved scan and EOI.
//
// Its rows come from an OrvBHJImageReader. The options beyond the 16-bit-sample flag of Encode:
// - components: samples per pixel, 1 to 4 (0, the default: the reader's component count, 1 when
//   it gives none);
// - predictor: 1 to 7 (default 1, the left neighbour, which suits sensor data);
// - point transform: 0 up to P-1 (default 0); samples are shifted right by it before coding;
// - restart interval in MCUs: 0 (the default) writes no restart markers;
// - precision P: 2 to 16 (0, the default: 16 for 16-bit samples, 8 for 8-bit samples).
// Prediction at row starts and after restarts follows the rules of OrvBHJLossLessDecoder's
// standard path, so any restart interval, also one that ends inside a row, decodes back exactly.
#pragma once

#include <cstdint>

class OrvBHJImageReader;
class OrvZStorage;

class OrvBHJLossLessEncoder {
 public:
  struct Options {
    int32_t m_nComponents = 0;
    int32_t m_nPredictor = 1;
    int32_t m_nPointTransform = 0;
    int32_t m_nRestartInterval = 0;
    int32_t m_nPrecision = 0;
  };
  static constexpr uint16_t STATUS_REFUSED = 0xFFFF;

  OrvBHJLossLessEncoder() = default;
  OrvBHJLossLessEncoder(const OrvBHJLossLessEncoder&) = delete;
  OrvBHJLossLessEncoder& operator=(const OrvBHJLossLessEncoder&) = delete;

  // False when a storage is attached already or none is given.
  bool SetStorage(OrvZStorage* storage);
  void DetachStorage() { m_pStorage = nullptr; }
  uint16_t GetWriteStatus() const { return m_nWriteStatus; }
  void SetImageReader(OrvBHJImageReader* reader) { m_pReader = reader; }
  void SetOptions(const Options& options) { m_Options = options; }

  // Encodes the reader's image into the storage at its position. `samples16`: the reader delivers
  // 16-bit samples, else bytes. 0 on success; STATUS_REFUSED for missing storage or reader, an
  // unreadable row, or options and sizes outside their ranges; else the storage's write status.
  uint16_t Encode(bool samples16);

 private:
  OrvZStorage* m_pStorage = nullptr;
  OrvBHJImageReader* m_pReader = nullptr;
  Options m_Options;
  uint16_t m_nWriteStatus = 0;
};
