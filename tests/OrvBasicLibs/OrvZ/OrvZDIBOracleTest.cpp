// Bitmap files written by two independent tools (Pillow and ImageMagick) at test time, read by
// OrvZDIB::ReadBMP and compared pixel by pixel with Pillow's own decoding; layered-image headers
// written by ImageMagick; HSV doubles against Python's colorsys. The tools are required: a missing
// one fails the test.
#include "OrvBasicLibs/OrvZ/OrvZColorModel.h"
#include "OrvBasicLibs/OrvZ/OrvZDIB.h"
#include "OrvBasicLibs/OrvZ/OrvZPSColorModeData.h"
#include "OrvBasicLibs/OrvZ/OrvZPSFileHeader.h"
#include "OrvBasicLibs/OrvZ/OrvZPSLayerMaskInformation.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageFunctions.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kPython = "/usr/bin/python3";
constexpr const char* kConvert = "/usr/bin/convert";

// Writes the bitmap files into the folder given as argument, each with "<name>.ref": width, height,
// whether alpha counts, then the pixels top row first as R G B A bytes, decoded by Pillow.
constexpr const char* kMakeBitmaps = R"PY(
import io, os, random, struct, subprocess, sys
from PIL import Image
out = sys.argv[1]
convert = sys.argv[2]
os.chdir(out)
random.seed(11)
W, H = 37, 23
pal = [(random.randrange(256), random.randrange(256), random.randrange(256)) for _ in range(12)]
full = Image.new('RGB', (W, H))
full.putdata([pal[(x // 5 + y // 3) % 12] if y < 12 else (x * 6, y * 11, (x * y) % 256) for y in range(H) for x in range(W)])
full.save('full.png')
few = Image.new('RGB', (W, H))
few.putdata([pal[(x // 5 + y // 3) % 12] for y in range(H) for x in range(W)])
few.save('few.png')
alpha = full.convert('RGBA')
alpha.putalpha(Image.new('L', (W, H), 0).point(lambda v: v))
alpha.putdata([p[:3] + ((i * 7) % 256,) for i, p in enumerate(alpha.getdata())])
alpha.save('alpha.png')
cases = []
def pil(name, image):
    image.save(name + '.bmp')
    cases.append((name, name))
pil('pil1', full.convert('1'))
pil('pil8', full.quantize(200))
pil('pilL', full.convert('L'))
pil('pil24', full)
pil('pil32', alpha)
def im(name, source, args, reference=None):
    subprocess.run([convert, source] + args[:-1] + [args[-1] + name + '.bmp'], check=True)
    cases.append((name, reference or name))
im('im4', 'few.png', ['-type', 'Palette', 'BMP3:'])
im('imrle8', 'full.png', ['-type', 'Palette', '-compress', 'RLE', 'BMP3:'])
im('im565v5', 'full.png', ['-define', 'bmp:subtype=RGB565', 'BMP:'])
# Written with compression 3 but without its masks: Pillow refuses it, and so must we.
im('im565', 'full.png', ['-define', 'bmp:subtype=RGB565', 'BMP3:'])
im('im555', 'full.png', ['-define', 'bmp:subtype=RGB555', 'BMP:'])
im('imcore', 'full.png', ['-type', 'Palette', 'BMP2:'])
im('imcore24', 'full.png', ['BMP2:'])
im('imv5', 'alpha.png', ['-type', 'TrueColorAlpha', 'BMP:'])
im('imv5rgb', 'full.png', ['BMP:'])
# Run-length files of our own layout, decoded by Pillow: 4-bit runs and 8-bit runs with odd
# absolute runs.
def rle_file(name, bits, rows, table):
    data = b''.join(rows) + b'\x00\x01'
    hdr = struct.pack('<IiiHHIIiiII', 40, W, H, 1, bits, 2 if bits == 4 else 1, len(data), 0, 0, len(table), 0)
    tab = b''.join(bytes([b, g, r, 0]) for r, g, b in table)
    off = 14 + 40 + len(tab)
    open(name + '.bmp', 'wb').write(b'BM' + struct.pack('<IHHI', off + len(data), 0, 0, off) + hdr + tab + data)
    cases.append((name, name))
rows4 = []
for y in range(H):
    row = b''
    if y % 2 == 0:
        row += bytes([0, 6, 0x12, 0x34, 0x56, 0])  # absolute run of 6 pixels, padded
        row += bytes([31, ((y % 16) << 4) | ((y + 3) % 16)])
    else:
        row += bytes([37, 0x7A])
    rows4.append(row + b'\x00\x00')
rle_file('rle4', 4, rows4, [(i * 16, 255 - i * 16, (i * 77) % 256) for i in range(16)])
# (Pillow mishandles deltas and early ends; the unit tests pin those.)
rows8 = [bytes([0, 3, y, y + 1, y + 2, 0, 34, 200 - y, 0, 0]) for y in range(H)]
rle_file('rle8', 8, rows8, [(i, 255 - i, (i * 3) % 256) for i in range(256)])
# A version-4 header (108 bytes): the version-5 file with the last 16 header bytes taken out.
raw = open('imv5.bmp', 'rb').read()
off = struct.unpack('<I', raw[10:14])[0]
v4 = bytearray(raw[:14]) + struct.pack('<I', 108) + raw[18:14 + 108] + raw[14 + 124:]
v4[2:6] = struct.pack('<I', len(v4))
v4[10:14] = struct.pack('<I', off - 16)
open('imv4.bmp', 'wb').write(v4)
cases.append(('imv4', 'imv4'))
# Top-down: the rows of a Pillow file stored the other way round with a negative height.
raw = open('pil24.bmp', 'rb').read()
off = struct.unpack('<I', raw[10:14])[0]
stride = (W * 3 + 3) // 4 * 4
rows = [raw[off + i * stride: off + (i + 1) * stride] for i in range(H)]
topdown = bytearray(raw[:off]) + b''.join(reversed(rows))
topdown[22:26] = struct.pack('<i', -H)
open('topdown.bmp', 'wb').write(topdown)
cases.append(('topdown', 'topdown'))
with open('cases.txt', 'w') as manifest:
    for name, reference in cases:
        try:
            image = Image.open(reference + '.bmp')
            image.load()
        except Exception:
            open(name + '.ref', 'wb').write(struct.pack('<iii', -1, -1, 0))
            manifest.write(name + '\n')
            continue
        has_alpha = image.mode == 'RGBA'
        pixels = image.convert('RGBA').tobytes()
        open(name + '.ref', 'wb').write(struct.pack('<iii', image.width, image.height, int(has_alpha)) + pixels)
        manifest.write(name + '\n')
)PY";

std::vector<uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int32_t Int(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

int32_t RunTool(const std::string& command) { return std::system(command.c_str()); }

}  // namespace

TEST(OrvZDIBOracleTest, BitmapFilesDecodeLikePillow) {
  orvtest::ScratchFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::string script = folder.PathOf("make.py");
  orvtest::ScratchFolder::Put(script, kMakeBitmaps);
  ASSERT_EQ(RunTool(std::string(kPython) + " " + script + " " + folder.Path() + " " + kConvert), 0)
      << "python3 with Pillow and ImageMagick's convert are needed (tools/install-deps)";
  std::ifstream manifest(folder.PathOf("cases.txt"));
  std::string name;
  int cases = 0;
  while (std::getline(manifest, name)) {
    SCOPED_TRACE(name);
    ++cases;
    std::vector<uint8_t> file = Bytes(folder.PathOf(name + ".bmp"));
    std::vector<uint8_t> ref = Bytes(folder.PathOf(name + ".ref"));
    ASSERT_GE(ref.size(), 12u);
    const int32_t width = Int(ref, 0), height = Int(ref, 4);
    const bool alpha = Int(ref, 8) != 0;
    OrvZStorageMemBrowse storage(file.data(), static_cast<int32_t>(file.size()));
    OrvZDIB dib;
    if (width < 0) {  // Pillow refused the file
      EXPECT_EQ(OrvZDIB::ReadBMP(&dib, &storage), -10005);
      continue;
    }
    ASSERT_EQ(OrvZDIB::ReadBMP(&dib, &storage), 0);
    // Bit-field channels narrower than 8 bits are widened by a shift; Pillow scales them to the full
    // range instead. Both keep the channel's value, which is what is compared for them.
    int32_t widths[4] = {8, 8, 8, 8};  // blue, green, red, alpha
    if (dib.GetBitCount() == 16) {
      widths[0] = dib.GetMaskWidth(2);
      widths[1] = dib.GetMaskWidth(1);
      widths[2] = dib.GetMaskWidth(0);
    }
    auto same = [&](uint32_t ours, uint32_t pillow, int32_t w) {
      if (w >= 8) return ours == pillow;
      const uint32_t top = (1u << w) - 1;
      return ours == ((pillow * top + 127) / 255) << (8 - w);
    };
    ASSERT_EQ(dib.GetWidth(), width);
    ASSERT_EQ(dib.GetHeight(), height);
    int mismatches = 0;
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        const uint8_t* p = ref.data() + 12 + (static_cast<size_t>(y) * width + x) * 4;
        const uint32_t c = dib.GetPixelColour(x, y);
        const bool equal = same(c & 0xFF, p[2], widths[0]) && same((c >> 8) & 0xFF, p[1], widths[1]) &&
                           same((c >> 16) & 0xFF, p[0], widths[2]) && (!alpha || (c >> 24) == p[3]);
        if (!equal && ++mismatches <= 3) {
          ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << c << " vs R" << int(p[0]) << " G"
                        << int(p[1]) << " B" << int(p[2]) << " A" << int(p[3]);
        }
      }
    }
    EXPECT_EQ(mismatches, 0);
  }
  EXPECT_EQ(cases, 18);
}

TEST(OrvZDIBOracleTest, LayeredImageHeadersOfImageMagick) {
  orvtest::ScratchFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  for (int depth : {8, 16}) {
    SCOPED_TRACE(depth);
    const std::string path = folder.PathOf("image" + std::to_string(depth) + ".psd");
    ASSERT_EQ(
        RunTool(std::string(kConvert) + " -size 300x7 gradient:red-blue -depth " + std::to_string(depth) + " " + path),
        0)
        << "ImageMagick's convert is needed (tools/install-deps)";
    std::vector<uint8_t> file = Bytes(path);
    OrvZStorageMemBrowse storage(file.data(), static_cast<int32_t>(file.size()));
    OrvZPSFileHeader header;
    ASSERT_EQ(header.Read(&storage), 0);
    EXPECT_EQ(header.GetWidth(), 300);
    EXPECT_EQ(header.GetHeight(), 7);
    EXPECT_EQ(header.GetDepth(), depth);
    EXPECT_EQ(header.GetChannels(), 3);
    auto length = [&]() {
      uint8_t b[4] = {};
      EXPECT_EQ(storage.ReadExact(b, 4), 0);
      return static_cast<int32_t>(static_cast<uint32_t>(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3]);
    };
    OrvZPSColorModeData colourMode;
    EXPECT_EQ(colourMode.Read(&storage, length()), 0);
    EXPECT_EQ(OrvZStorageSkip(&storage, length()), 0);  // image resources
    OrvZPSLayerMaskInformation layers;
    EXPECT_EQ(layers.Read(&storage, length()), 0);
    uint8_t compression[2] = {9, 9};
    ASSERT_EQ(storage.ReadExact(compression, 2), 0);
    EXPECT_EQ(compression[0], 0);
    EXPECT_LE(compression[1], 1);  // raw or run-length image data follows
  }
}

TEST(OrvZDIBOracleTest, HSVDoublesMatchColorsys) {
  orvtest::ScratchFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::string out = folder.PathOf("hsv.txt");
  const std::string script =
      "import colorsys, random\n"
      "random.seed(5)\n"
      "with open('" +
      out +
      "', 'w') as f:\n"
      "    for _ in range(2000):\n"
      "        r, g, b = random.random(), random.random(), random.random()\n"
      "        if random.random() < 0.1: g = r\n"
      "        h, s, v = colorsys.rgb_to_hsv(r, g, b)\n"
      "        f.write(' '.join(repr(x) for x in (r, g, b, h, s, v)) + '\\n')\n";
  orvtest::ScratchFolder::Put(folder.PathOf("hsv.py"), script);
  ASSERT_EQ(RunTool(std::string(kPython) + " " + folder.PathOf("hsv.py")), 0) << "python3 is needed";
  std::ifstream in(out);
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    fields.imbue(std::locale::classic());
    double r, g, b, h, s, v;
    ASSERT_TRUE(fields >> r >> g >> b >> h >> s >> v);
    double oh, os, ov;
    OrvZRGBToHSVDouble(b, g, r, &oh, &os, &ov);
    EXPECT_NEAR(oh, h, 1e-12) << line;
    EXPECT_NEAR(os, s, 1e-12) << line;
    EXPECT_NEAR(ov, v, 1e-12) << line;
    double ob, og, orr;
    OrvZHSVToRGBDouble(h, s, v, &ob, &og, &orr);
    EXPECT_NEAR(orr, r, 1e-12) << line;
    EXPECT_NEAR(og, g, 1e-12) << line;
    EXPECT_NEAR(ob, b, 1e-12) << line;
    ++rows;
  }
  EXPECT_EQ(rows, 2000);
}
