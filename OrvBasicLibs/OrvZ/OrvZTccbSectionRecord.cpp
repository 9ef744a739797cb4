// Tiled-image records of a section: writing an image into a container chunk and reading it back.
//
// Records are outside input when read: every length and count is bounded before anything is
// allocated, a reference is followed only when it points back to an entry that lies before it in
// the container (so it cannot leave the container or loop), and block mode is refused when the
// record's blocks are not this section's blocks. The image is assembled before it enters the
// section's list, so a refused record is simply deleted.
#include "OrvBasicLibs/OrvZ/OrvZByteOrder.h"
#include "OrvBasicLibs/OrvZ/OrvZDispTransform.h"
#include "OrvBasicLibs/OrvZ/OrvZFileFormat.h"
#include "OrvBasicLibs/OrvZ/OrvZFileQuery.h"
#include "OrvBasicLibs/OrvZ/OrvZFitRectTransformSnapped.h"
#include "OrvBasicLibs/OrvZ/OrvZProgress.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXRecursiveLocker.h"
#include "OrvBasicLibs/OrvZ/OrvZTccb.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbLineCodec.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbRefTable.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbSection.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbSequential.h"
#include "platform/Memory.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kFile = "OrvBasicLibs/OrvZ/OrvZTccbSectionRecord.cpp";
constexpr int32_t kHeaderSize = 48;
constexpr int32_t kVersion = 1;
constexpr int32_t kMaxHeaderSize = 1 << 20;
constexpr int64_t kMaxFillBytes = 16 << 20;
constexpr int64_t kMaxLineBytes = 64 << 20;
constexpr int64_t kMaxImageBytes = int64_t{1} << 40;
constexpr int16_t kNoAccess = -10409;
constexpr uint32_t kReferenceBit = 0x80000000u;
constexpr int32_t kProgressLines = 32;

struct RecordHeader {
  int32_t version;
  int32_t bytesPerPixel;
  int32_t blockWidth;
  int32_t blockHeight;
  int32_t fillEncoding;
  int32_t headerSize;
  int32_t left;
  int32_t top;
  int32_t width;
  int32_t height;
  int32_t pixelEncoding;
  int32_t dataOffset;
};
static_assert(sizeof(RecordHeader) == kHeaderSize);

// A heap block that is freed at the end of its scope.
class HeapBytes {
 public:
  explicit HeapBytes(int64_t size)
      : m_p(static_cast<uint8_t*>(size > 0 ? platform::HeapAllocate(static_cast<size_t>(size)) : nullptr)) {}
  ~HeapBytes() { platform::HeapFree(m_p); }
  HeapBytes(const HeapBytes&) = delete;
  HeapBytes& operator=(const HeapBytes&) = delete;
  uint8_t* get() const { return m_p; }

 private:
  uint8_t* m_p;
};

int16_t Status(int32_t status) { return static_cast<int16_t>(status); }

int32_t Tell(OrvZFileFormat* c, int32_t* position) { return c->FileTell(position); }

int32_t WriteInt(OrvZFileFormat* c, int32_t value) {
  uint8_t bytes[4];
  OrvZPutInt32LE(bytes, value);
  return c->WriteData(bytes, 4);
}

int32_t ReadInt(OrvZFileFormat* c, int32_t* value) {
  uint8_t bytes[4];
  const int32_t status = c->ReadData(bytes, 4);
  if (status != 0) return status;
  uint32_t v = static_cast<uint32_t>(OrvZGetInt32LE(bytes));
  if (c->IsBigEndian()) v = OrvZSwap32(v);
  *value = static_cast<int32_t>(v);
  return 0;
}

int32_t WriteHeader(OrvZFileFormat* c, const RecordHeader& h) {
  const int32_t fields[12] = {h.version, h.bytesPerPixel, h.blockWidth, h.blockHeight, h.fillEncoding,  h.headerSize,
                              h.left,    h.top,           h.width,      h.height,      h.pixelEncoding, h.dataOffset};
  uint8_t bytes[kHeaderSize];
  for (int32_t i = 0; i < 12; ++i) OrvZPutInt32LE(bytes + 4 * i, fields[i]);
  return c->WriteData(bytes, kHeaderSize);
}

int32_t ReadHeader(OrvZFileFormat* c, RecordHeader* h) {
  int32_t fields[12];
  for (int32_t& field : fields) {
    const int32_t status = ReadInt(c, &field);
    if (status != 0) return status;
  }
  *h = {fields[0], fields[1], fields[2], fields[3], fields[4],  fields[5],
        fields[6], fields[7], fields[8], fields[9], fields[10], fields[11]};
  return 0;
}

// Rewrites the header at `start` and returns to the end.
int32_t PatchHeader(OrvZFileFormat* c, int32_t start, const RecordHeader& h) {
  int32_t end = 0;
  int32_t status = Tell(c, &end);
  if (status == 0) status = c->FileSeek(start);
  if (status == 0) status = WriteHeader(c, h);
  if (status == 0) status = c->FileSeek(end);
  return status;
}

bool Reachable(int64_t offset) { return offset >= -1073741824 && offset <= 1073741823; }

int32_t MakeReference(int32_t offset) {
  return static_cast<int32_t>(kReferenceBit | (static_cast<uint32_t>(offset) & 0x7FFFFFFFu));
}

bool IsReference(int32_t value) { return (static_cast<uint32_t>(value) & kReferenceBit) != 0; }

// The offset of a reference: its low 31 bits, sign-extended from bit 30.
int32_t ReferenceOffset(int32_t value) {
  uint32_t low = static_cast<uint32_t>(value) & 0x7FFFFFFFu;
  if ((low & 0x40000000u) != 0) low |= kReferenceBit;
  return static_cast<int32_t>(low);
}

// Packs `length` bytes and writes them as int32 n and n bytes into a `scratch` of length + 1 bytes.
int32_t WritePacked(OrvZFileFormat* c, const void* data, int32_t length, uint8_t* scratch) {
  const int32_t n = OrvZTccbPackLine(data, scratch, length / 4);
  if (n <= 0 || n > length + 1) return ORVZ_TCCB_FAILED;
  int32_t status = WriteInt(c, n);
  if (status == 0) status = c->WriteData(scratch, n);
  return status;
}

// One record being read.
class RecordReader {
 public:
  RecordReader(OrvZTccbSection* section, OrvZFileFormat* c, OrvZProgress* progress, OrvZTccbRefTable* table)
      : m_section(section), m_c(c), m_progress(progress), m_table(table) {}

  int16_t Read(uint8_t flushMode, int32_t creatorLine, const char* creatorFile, OrvZTccb** out);

 private:
  int16_t CheckHeader() const;
  // The packed entry of length n at the position (already read) into `bytes` bytes of dest.
  int16_t ReadPacked(int32_t n, uint8_t* dest, int32_t bytes);
  // The packed entry at an earlier container position, returning to the current one.
  int16_t ReadPackedAt(int32_t target, uint8_t* dest, int32_t bytes);
  // The position a reference read at `entry` points to, or -1 when it does not point back to an
  // earlier entry of the container.
  int32_t ReferenceTarget(int32_t value, int32_t entry) const;
  int16_t ReadBlocks();
  int16_t ReadLines(uint8_t flushMode);
  int16_t Progress();

  OrvZTccbSection* m_section;
  OrvZFileFormat* m_c;
  OrvZProgress* m_progress;
  OrvZTccbRefTable* m_table;
  RecordHeader m_h{};
  int32_t m_start = 0;
  OrvZTccb* m_image = nullptr;
};

int16_t RecordReader::CheckHeader() const {
  const RecordHeader& h = m_h;
  if (h.version != kVersion || h.headerSize < kHeaderSize || h.headerSize > kMaxHeaderSize) return ORVZ_TCCB_FAILED;
  if (h.bytesPerPixel < 1 || h.bytesPerPixel > 16 || h.blockWidth < 1 || h.blockHeight < 1) return ORVZ_TCCB_FAILED;
  // Each factor is bounded first, so that the product cannot overflow.
  if (h.blockWidth > kMaxFillBytes || h.blockHeight > kMaxFillBytes) return ORVZ_TCCB_FAILED;
  if (int64_t{h.bytesPerPixel} * h.blockWidth * h.blockHeight > kMaxFillBytes) return ORVZ_TCCB_FAILED;
  if (h.fillEncoding != 0 && h.fillEncoding != 1 && h.fillEncoding != 3) return ORVZ_TCCB_FAILED;
  if (h.pixelEncoding < 0 || h.pixelEncoding > 3 || h.width < 0 || h.height < 0) return ORVZ_TCCB_FAILED;
  if (int64_t{h.left} + h.width > INT32_MAX || int64_t{h.top} + h.height > INT32_MAX) return ORVZ_TCCB_FAILED;
  if (int64_t{h.width} * h.bytesPerPixel > kMaxLineBytes) return ORVZ_TCCB_FAILED;
  if (int64_t{h.width} * h.height * h.bytesPerPixel > kMaxImageBytes) return ORVZ_TCCB_FAILED;
  if (h.dataOffset < h.headerSize || int64_t{m_start} + h.dataOffset > INT32_MAX) return ORVZ_TCCB_FAILED;
  return 0;
}

int16_t RecordReader::ReadPacked(int32_t n, uint8_t* dest, int32_t bytes) {
  const int32_t units = bytes / 4;
  if (n < 1 || n > units * 4 + 1) return ORVZ_TCCB_FAILED;
  HeapBytes packed(n);
  if (packed.get() == nullptr) return ORVZ_TCCB_FAILED;
  const int32_t status = m_c->ReadData(packed.get(), n);
  if (status != 0) return Status(status);
  return OrvZTccbUnpackLine(dest, packed.get(), units, n) == n ? int16_t{0} : ORVZ_TCCB_FAILED;
}

int16_t RecordReader::ReadPackedAt(int32_t target, uint8_t* dest, int32_t bytes) {
  int32_t back = 0;
  int32_t status = Tell(m_c, &back);
  if (status == 0) status = m_c->FileSeek(target);
  int32_t n = 0;
  if (status == 0) status = ReadInt(m_c, &n);
  // An entry that is itself a reference was never written: writers refer to packed entries only.
  if (status == 0) status = ReadPacked(n, dest, bytes);
  const int32_t restored = m_c->FileSeek(back);
  return Status(status != 0 ? status : restored);
}

int32_t RecordReader::ReferenceTarget(int32_t value, int32_t entry) const {
  const int64_t target = int64_t{m_start} + ReferenceOffset(value);
  // Entries lie behind the container's file header and before the reference that names them.
  if (target < OrvZFileFormat::HEADER_SIZE || target + 4 > entry) return -1;
  return static_cast<int32_t>(target);
}

int16_t RecordReader::Progress() {
  if (m_progress == nullptr) return 0;
  int32_t position = 0;
  if (Tell(m_c, &position) == 0) m_progress->SetPos(position);
  return m_progress->IsCancel() ? int16_t{1} : int16_t{0};
}

int16_t RecordReader::Read(uint8_t flushMode, int32_t creatorLine, const char* creatorFile, OrvZTccb** out) {
  int32_t status = Tell(m_c, &m_start);
  if (status == 0) status = ReadHeader(m_c, &m_h);
  if (status != 0) return Status(status);
  int16_t checked = CheckHeader();
  if (checked != 0) return checked;
  status = m_c->FileSeek(m_start + m_h.headerSize);
  if (status != 0) return Status(status);

  // The fill entry.
  const int32_t fillBytes = m_h.bytesPerPixel * m_h.blockWidth * m_h.blockHeight;
  HeapBytes fill(fillBytes);
  if (fill.get() == nullptr) return ORVZ_TCCB_FAILED;
  std::memset(fill.get(), 0, static_cast<size_t>(fillBytes));
  int32_t sharedFill = -1;
  int32_t fillEntry = -1;
  if (m_h.fillEncoding == 0) {
    status = m_c->ReadData(fill.get(), fillBytes);
    if (status != 0) return Status(status);
  } else {
    status = Tell(m_c, &fillEntry);
    int32_t n = 0;
    if (status == 0) status = ReadInt(m_c, &n);
    if (status != 0) return Status(status);
    if (m_h.fillEncoding == 3 && IsReference(n)) {
      const int32_t target = ReferenceTarget(n, fillEntry);
      if (target < 0) return ORVZ_TCCB_FAILED;
      fillEntry = target;
      if (m_table->FindPosition(target, &sharedFill) != 0) {
        sharedFill = -1;
        checked = ReadPackedAt(target, fill.get(), fillBytes);
      }
    } else {
      checked = ReadPacked(n, fill.get(), fillBytes);
    }
    if (checked != 0) return checked;
  }

  m_image = m_section->CreateTccbObject(creatorLine, creatorFile);
  *out = m_image;
  if (m_image == nullptr) return ORVZ_TCCB_FAILED;
  checked = m_image->Create(m_h.bytesPerPixel, sharedFill >= 0 ? nullptr : fill.get(), fillBytes, sharedFill);
  if (checked != 0) return checked;
  if (m_h.fillEncoding == 3 && sharedFill < 0 && m_table->Add(m_image->GetFillHandle(), fillEntry) != 0) {
    return ORVZ_TCCB_FAILED;
  }
  if (m_h.width <= 0 || m_h.height <= 0) return 0;
  status = m_c->FileSeek(m_start + m_h.dataOffset);
  if (status != 0) return Status(status);
  return m_h.pixelEncoding == 3 ? ReadBlocks() : ReadLines(flushMode);
}

int16_t RecordReader::ReadBlocks() {
  // References and packed blocks are only meaningful between equal block geometries.
  if (m_h.blockWidth != m_image->GetBlockWidth() || m_h.blockHeight != m_image->GetBlockHeight()) {
    return ORVZ_TCCB_FAILED;
  }
  const int32_t blockBytes = m_section->GetBlockSize();
  const _ORVZRECT rect{m_h.left, m_h.top, m_h.left + m_h.width, m_h.top + m_h.height};
  const _ORVZRECT blocks = m_image->GetBlockRange(rect);
  for (int32_t row = blocks.top; row < blocks.bottom; ++row) {
    for (int32_t column = blocks.left; column < blocks.right; ++column) {
      int32_t entry = 0;
      int32_t n = 0;
      int32_t status = Tell(m_c, &entry);
      if (status == 0) status = ReadInt(m_c, &n);
      if (status != 0) return Status(status);
      int32_t target = entry;
      if (IsReference(n)) {
        target = ReferenceTarget(n, entry);
        if (target < 0) return ORVZ_TCCB_FAILED;
        int32_t handle = -1;
        if (m_table->FindPosition(target, &handle) == 0) {
          const int32_t shared = m_section->AddBlockRef(handle);
          if (shared < 0) return Status(shared);
          m_image->SetBlockIndex(column, row, shared);
          continue;
        }
      }
      OrvZTccbPixelBlock block;
      int16_t checked = m_image->GetBlockForWrite(&block, column, row, true);
      if (checked != 0) return checked;
      checked = target == entry ? ReadPacked(n, block.data, blockBytes) : ReadPackedAt(target, block.data, blockBytes);
      const int16_t released = m_image->ReleaseBlock(&block, checked == 0);
      if (checked != 0) return checked;
      if (released != 0) return released;
      if (m_table->Add(m_image->GetTableEntry(column, row), target) != 0) return ORVZ_TCCB_FAILED;
    }
    const int16_t cancelled = Progress();
    if (cancelled != 0) return cancelled;
  }
  m_image->AddUpdateRect(rect);
  return 0;
}

int16_t RecordReader::ReadLines(uint8_t flushMode) {
  const _ORVZRECT rect{m_h.left, m_h.top, m_h.left + m_h.width, m_h.top + m_h.height};
  const int32_t encoding = m_h.pixelEncoding;
  if (encoding == 2) {
    if (m_section->m_pDecode == nullptr || m_h.bytesPerPixel != 4) return ORVZ_TCCB_FAILED;
    int32_t length = 0;
    int32_t status = ReadInt(m_c, &length);
    if (status != 0) return Status(status);
    if (length < 0 || length > INT32_MAX - 1) return ORVZ_TCCB_FAILED;
    HeapBytes payload(length > 0 ? length : 1);
    if (payload.get() == nullptr) return ORVZ_TCCB_FAILED;
    if (length > 0) {
      status = m_c->ReadData(payload.get(), length);
      if (status != 0) return Status(status);
    }
    const int16_t decoded = m_section->m_pDecode(m_image, payload.get(), length, m_h.left, m_h.top, 1);
    if (decoded != 0) return decoded;
  }
  const int32_t lineBytes = m_h.width * m_h.bytesPerPixel;
  // Packed lines are whole four-byte units; the last one is padded.
  const int32_t bufferBytes = (lineBytes + 3) / 4 * 4;
  HeapBytes line(bufferBytes);
  if (line.get() == nullptr) return ORVZ_TCCB_FAILED;
  std::memset(line.get(), 0, static_cast<size_t>(bufferBytes));
  OrvZTccbSequential* writer =
      OrvZTccb::CreateSequential(m_image, rect, true, flushMode, false, encoding == 2 ? 16 : 17, nullptr, nullptr);
  if (writer == nullptr) return kNoAccess;
  int16_t result = 0;
  for (int32_t y = 0; y < m_h.height && result == 0; ++y) {
    int32_t status = 0;
    if (encoding == 0) {
      status = m_c->ReadData(line.get(), lineBytes);
    } else {
      int32_t n = 0;
      status = ReadInt(m_c, &n);
      if (status == 0 && encoding == 2) {
        if (n == 0) break;  // the alpha lines end early; the rest stays as it is
        if (n < 1 || n > m_h.width + 1) {
          status = ORVZ_TCCB_FAILED;
        } else {
          HeapBytes packed(n);
          status = packed.get() == nullptr ? ORVZ_TCCB_FAILED : m_c->ReadData(packed.get(), n);
          if (status == 0 && OrvZTccbUnpackAlpha(line.get(), packed.get(), m_h.width, n) != n) {
            status = ORVZ_TCCB_FAILED;
          }
        }
      } else if (status == 0) {
        status = ReadPacked(n, line.get(), bufferBytes);
      }
    }
    if (status == 0) status = writer->SetWriteLine(line.get());
    if (status == 0 && y % kProgressLines == 0) status = Progress();
    result = Status(status);
  }
  const int16_t finished = OrvZTccb::DeleteSequential(writer);
  return result != 0 ? result : finished;
}

}  // namespace

int16_t OrvZTccbSection::WritePackedBlock(OrvZFileFormat* container, const void* data, int32_t length) {
  if (container == nullptr || data == nullptr || length < 4) return ORVZ_TCCB_FAILED;
  HeapBytes scratch(int64_t{length} + 1);
  if (scratch.get() == nullptr) return ORVZ_TCCB_FAILED;
  return Status(WritePacked(container, data, length, scratch.get()));
}

int16_t OrvZTccbSection::WriteFillBlock(OrvZTccb* image, OrvZFileFormat* container, bool packed) {
  if (image == nullptr || container == nullptr) return ORVZ_TCCB_FAILED;
  // The fill block as the header describes it: block width x height pixels.
  const int32_t bytes = image->GetBytesPerPixel() * image->GetBlockWidth() * image->GetBlockHeight();
  const int32_t handle = image->GetFillHandle();
  const void* data = LockBlockRead(handle);
  if (data == nullptr) return ORVZ_TCCB_NO_DATA;
  const int16_t status = packed ? WritePackedBlock(container, data, bytes) : Status(container->WriteData(data, bytes));
  ReleaseBlock(handle);
  return status;
}

int16_t OrvZTccbSection::WriteTccb(OrvZTccb* image, OrvZFileFormat* container, int32_t pixelKind,
                                   OrvZProgress* progress, void* encodeData, OrvZTccbRefTable* table) {
  if (image == nullptr || container == nullptr) return ORVZ_TCCB_FAILED;
  if (image->GetSection() != this) return ORVZ_TCCB_NOT_IN_SECTION;
  // Image before section: the order every image operation takes them in.
  OrvZSemaphoreXRecursiveLocker imageLocker(&image->m_imageLock, __LINE__, kFile);
  OrvZSemaphoreXRecursiveLocker sectionLocker(&m_lock, __LINE__, kFile);
  OrvZTccbRefTable ownTable;
  if (table == nullptr) table = &ownTable;
  const int32_t encoding = pixelKind >= 0 && pixelKind <= 2 ? pixelKind : 3;
  const int32_t bpp = image->GetBytesPerPixel();
  if (encoding == 2 && bpp != 4) return ORVZ_TCCB_BAD_PIXEL_SIZE;

  _ORVZRECT rect;
  image->GetValidRect(&rect);
  const bool empty = rect.right <= rect.left || rect.bottom <= rect.top;
  if (empty) rect = {0, 0, 0, 0};
  RecordHeader h{kVersion,
                 bpp,
                 image->GetBlockWidth(),
                 image->GetBlockHeight(),
                 encoding == 3 ? 3 : 1,
                 kHeaderSize,
                 rect.left,
                 rect.top,
                 rect.right - rect.left,
                 rect.bottom - rect.top,
                 encoding,
                 0};
  int32_t start = 0;
  int32_t status = Tell(container, &start);
  if (status == 0) status = WriteHeader(container, h);
  if (status != 0) return Status(status);

  int32_t entry = 0;
  status = Tell(container, &entry);
  if (status != 0) return Status(status);
  int32_t known = 0;
  if (encoding == 3 && table->FindHandle(image->GetFillHandle(), &known) == 0 && Reachable(int64_t{known} - start)) {
    status = WriteInt(container, MakeReference(known - start));
  } else {
    status = WriteFillBlock(image, container, true);
    if (status == 0 && encoding == 3 && table->Add(image->GetFillHandle(), entry) != 0) status = ORVZ_TCCB_FAILED;
  }
  if (status != 0) return Status(status);
  int32_t dataStart = 0;
  status = Tell(container, &dataStart);
  if (status != 0) return Status(status);
  h.dataOffset = dataStart - start;

  if (!empty && encoding == 2) {
    if (m_pEncode == nullptr) return ORVZ_TCCB_FAILED;
    void* payload = nullptr;
    int32_t length = 0;
    const int16_t encoded = m_pEncode(image, &payload, &length, encodeData);
    if (encoded != 0) {
      platform::HeapFree(payload);
      return encoded;
    }
    status = WriteInt(container, length);
    if (status == 0 && length > 0) status = container->WriteData(payload, length);
    platform::HeapFree(payload);
    if (status != 0) return Status(status);
  }
  if (!empty && encoding != 3) {
    const int32_t width = rect.right - rect.left;
    const int32_t lineBytes = width * bpp;
    const int32_t bufferBytes = (lineBytes + 3) / 4 * 4;
    HeapBytes padded(bufferBytes);
    HeapBytes scratch(int64_t{bufferBytes} + 1);
    if (padded.get() == nullptr || scratch.get() == nullptr) return ORVZ_TCCB_FAILED;
    std::memset(padded.get(), 0, static_cast<size_t>(bufferBytes));
    OrvZTccbSequential* reader = OrvZTccb::CreateSequential(image, rect, false, 0, false, 17, nullptr, nullptr);
    if (reader == nullptr) return kNoAccess;
    for (int32_t y = 0; y < rect.bottom - rect.top && status == 0; ++y) {
      const uint8_t* line = reader->GetReadLine();
      if (line == nullptr) {
        status = kNoAccess;
        break;
      }
      if (encoding == 0) {
        status = container->WriteData(line, lineBytes);
      } else if (encoding == 1) {
        std::memcpy(padded.get(), line, static_cast<size_t>(lineBytes));
        status = WritePacked(container, padded.get(), bufferBytes, scratch.get());
      } else {
        const int32_t n = OrvZTccbPackAlpha(line, scratch.get(), width);
        status = WriteInt(container, n);
        if (status == 0) status = container->WriteData(scratch.get(), n);
      }
      if (status == 0 && progress != nullptr && y % kProgressLines == 0) {
        progress->SetPos(kProgressLines, true);
        if (progress->IsCancel()) status = 1;
      }
    }
    OrvZTccb::DeleteSequential(reader);
    if (status != 0) return Status(status);
  }
  if (!empty && encoding == 3) {
    const int32_t blockBytes = GetBlockSize();
    HeapBytes scratch(int64_t{blockBytes} + 1);
    if (scratch.get() == nullptr) return ORVZ_TCCB_FAILED;
    const _ORVZRECT blocks = image->GetBlockRange(rect);
    for (int32_t row = blocks.top; row < blocks.bottom && status == 0; ++row) {
      for (int32_t column = blocks.left; column < blocks.right && status == 0; ++column) {
        const int32_t handle = image->GetBlockIndex(column, row);
        if (handle < 0) return Status(handle);
        status = Tell(container, &entry);
        if (status != 0) break;
        if (table->FindHandle(handle, &known) == 0 && Reachable(int64_t{known} - start)) {
          status = WriteInt(container, MakeReference(known - start));
          continue;
        }
        const void* data = LockBlockRead(handle);
        if (data == nullptr) return ORVZ_TCCB_FAILED;
        status = WritePacked(container, data, blockBytes, scratch.get());
        ReleaseBlock(handle);
        if (status == 0 && table->Add(handle, entry) != 0) status = ORVZ_TCCB_FAILED;
      }
    }
    if (status != 0) return Status(status);
  }
  return Status(PatchHeader(container, start, h));
}

OrvZTccb* OrvZTccbSection::ReadTccb(OrvZFileFormat* container, uint8_t flushMode, int32_t position, int32_t creatorLine,
                                    const char* creatorFile, OrvZProgress* progress, OrvZTccbRefTable* table) {
  if (container == nullptr) return nullptr;
  if (position >= 0 && position > GetTccbCount()) return nullptr;
  OrvZTccbRefTable ownTable;
  if (table == nullptr) table = &ownTable;
  const int32_t mark = table->GetCount();
  OrvZTccb* image = nullptr;
  RecordReader reader(this, container, progress, table);
  int16_t status = reader.Read(flushMode, creatorLine, creatorFile, &image);
  if (status == 0 && image != nullptr) {
    OrvZSemaphoreXRecursiveLocker sectionLocker(&m_lock, __LINE__, kFile);
    if (!((position >= 0 && position > m_images.GetCount()) || !Insert(image, position))) return image;
    status = ORVZ_TCCB_FAILED;
  }
  // Pairs of this record name blocks of the image that goes now.
  table->Truncate(mark);
  if (image != nullptr) {
    OrvZSemaphoreXRecursiveLocker sectionLocker(&m_lock, __LINE__, kFile);
    Destroy(image, false);
  }
  return nullptr;
}

int16_t OrvZTccbSection::PeekTccbHeader(OrvZFileFormat* container, int32_t* pixelEncoding, _ORVZRECT* rect) {
  if (container == nullptr) return ORVZ_TCCB_FAILED;
  int32_t start = 0;
  RecordHeader h{};
  int32_t status = Tell(container, &start);
  if (status == 0) status = ReadHeader(container, &h);
  const int32_t back = container->FileSeek(start);
  if (status == 0) status = back;
  if (status != 0) return Status(status);
  if (pixelEncoding != nullptr) *pixelEncoding = h.pixelEncoding;
  if (rect != nullptr) *rect = {h.left, h.top, h.left + h.width, h.top + h.height};
  return 0;
}

int16_t OrvZTccbSection::WriteEncodedTccb(OrvZFileFormat* container, int32_t pixelKind, const void* payload,
                                          int32_t payloadLength, int32_t width, int32_t height) {
  if (container == nullptr) return ORVZ_TCCB_FAILED;
  constexpr int32_t kFillBytes = 4 * 32 * 32;
  RecordHeader h{kVersion, 4, 32, 32, 1, kHeaderSize, 0, 0, width, height, pixelKind, 0};
  int32_t start = 0;
  int32_t status = Tell(container, &start);
  if (status == 0) status = WriteHeader(container, h);
  if (status != 0) return Status(status);
  HeapBytes zeros(kFillBytes);
  if (zeros.get() == nullptr) return ORVZ_TCCB_NO_DATA;
  std::memset(zeros.get(), 0, kFillBytes);
  status = WritePackedBlock(container, zeros.get(), kFillBytes);
  int32_t dataStart = 0;
  if (status == 0) status = Tell(container, &dataStart);
  if (status != 0) return Status(status);
  h.dataOffset = dataStart - start;
  if (width != 0 && height != 0) {
    if (payloadLength < 0 || (payloadLength > 0 && payload == nullptr)) return ORVZ_TCCB_FAILED;
    status = WriteInt(container, payloadLength);
    if (status == 0 && payloadLength > 0) status = container->WriteData(payload, payloadLength);
    if (status == 0) status = WriteInt(container, 0);
    if (status != 0) return Status(status);
  }
  return Status(PatchHeader(container, start, h));
}

OrvZTccb* OrvZTccbSection::ReadTccbFile(const char* path, uint8_t flushMode, int32_t position, int32_t creatorLine,
                                        const char* creatorFile, OrvZProgress* progress) {
  OrvZFileFormat file;
  if (file.OpenRead(path) != 0) return nullptr;
  OrvZTccb* image = nullptr;
  int32_t kind = 0;
  while (file.ReadNextChunk(&kind, nullptr, nullptr) == 0) {
    if (kind == 1) {
      image = ReadTccb(&file, flushMode, position, creatorLine, creatorFile, progress, nullptr);
      break;
    }
  }
  file.Close();
  return image;
}

int16_t OrvZTccbSection::ReadTccbFileRect(const char* path, _ORVZRECT* rect) {
  OrvZFileFormat file;
  int32_t status = file.OpenRead(path);
  if (status != 0) return Status(status);
  int32_t kind = 0;
  while ((status = file.ReadNextChunk(&kind, nullptr, nullptr)) == 0 && kind != 1) {
  }
  RecordHeader h{};
  if (status == 0) status = ReadHeader(&file, &h);
  file.Close();
  if (status != 0) return Status(status);
  if (h.version != kVersion) return Status(OrvZFileFormat::ERR_VERSION);
  if (rect != nullptr) *rect = {h.left, h.top, h.left + h.width, h.top + h.height};
  return 0;
}

int16_t OrvZTccbSection::WriteTccbFile(OrvZTccb* image, const char* path, int32_t pixelKind, OrvZProgress* progress,
                                       void* encodeData) {
  if (image == nullptr || path == nullptr) return -1;
  OrvZFileFormat file;
  int32_t status = file.CreateOverwrite(path);
  if (status != 0) status = file.Create(path);
  if (status != 0) return Status(status);
  // The thumbnail: the valid rectangle fitted, centred, into 200 x 200. An empty image keeps the
  // identity and so gets an empty thumbnail.
  constexpr int32_t kThumbnailSide = 200;
  const _ORVZRECT box{0, 0, kThumbnailSide, kThumbnailSide};
  _ORVZRECT valid{};
  image->GetValidRect(&valid);
  OrvZDispTransform transform;
  OrvZFitRectTransformSnapped(&transform, valid, box, 0.0, 1e10);
  _ORVZRECT target{};
  transform.MapRect(target, valid);
  if (!OrvZRectGetOverlap(&target, target, box)) target = {0, 0, 0, 0};
  OrvZTccb* thumbnail = image->DupCompatible(-1, image->GetCreatorLine(), image->GetCreatorFile());
  if (thumbnail == nullptr) status = -1;
  if (status == 0) status = OrvZTccb::ZoomCopy(image, thumbnail, target, &transform, 0, 1, nullptr, nullptr);
  if (status == 0) status = file.BeginChunk(256, 0);
  if (status == 0) status = WriteTccb(thumbnail, &file, 1, nullptr, nullptr, nullptr);
  if (status == 0) status = file.EndChunk();
  if (thumbnail != nullptr) thumbnail->Release();
  if (status == 0) status = file.BeginChunk(1, 0);
  if (status == 0) status = WriteTccb(image, &file, pixelKind, progress, encodeData, nullptr);
  if (status == 0) status = file.EndChunk();
  const int32_t closed = file.Close();
  if (status == 0) status = closed;
  if (status != 0) {
    // No half-written file stays behind under the name.
    OrvZString native;
    if (OrvZNativePathFromText(path, &native) && !native.IsEmpty()) std::remove(native.GetString());
  }
  return Status(status);
}
