// Speed of reading an XMP packet of about 60 KB through the text scan of the XMP document (no
// toolkit): the envelope, then one search per property over the whole rest of the packet, each
// pattern compiled anew. Expected well under 5 ms per packet. A second case reads a hostile packet
// of the same size built from unclosed ISO arrays, the shape that made the greedy single-pattern
// scan take cubic time.
#include "OrvBasicLibs/OrvX2/OrvXSdkBoostRegex.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifXMP.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifXMPSDK.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr size_t kPacketBytes = 60000;

std::string CameraPacket() {
  std::string packet(
      "<?xpacket begin=\"\xef\xbb\xbf\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\" x:xmptk=\"bench\">\n"
      " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
      "  <rdf:Description rdf:about=\"\">\n"
      "   <xmp:CreatorTool>Bench 1.0</xmp:CreatorTool>\n"
      "   <xmp:CreateDate>2021-05-06T07:08:09+09:00</xmp:CreateDate>\n"
      "   <tiff:Make>Maker</tiff:Make>\n"
      "   <tiff:Model>Model 7</tiff:Model>\n"
      "   <exif:ISOSpeedRatings>\n    <rdf:Seq>\n     <rdf:li>200</rdf:li>\n    </rdf:Seq>\n"
      "   </exif:ISOSpeedRatings>\n"
      "   <exif:DateTimeOriginal>2021-05-06T07:08:09+09:00</exif:DateTimeOriginal>\n"
      "   <exif:PixelXDimension>6000</exif:PixelXDimension>\n"
      "   <exif:PixelYDimension>4000</exif:PixelYDimension>\n"
      "   <exif:ApertureValue>24361/8200</exif:ApertureValue>\n"
      "   <exif:ShutterSpeedValue>56573/7102</exif:ShutterSpeedValue>\n"
      "   <exif:FocalLength>50/1</exif:FocalLength>\n"
      "   <exif:ExposureBiasValue>-1/3</exif:ExposureBiasValue>\n"
      "   <exif:ExposureMode>0</exif:ExposureMode>\n"
      "   <exif:ExposureTime>1/250</exif:ExposureTime>\n"
      "   <exif:FNumber>28/10</exif:FNumber>\n");
  for (int i = 0; packet.size() < kPacketBytes; ++i) {
    packet += "   <dc:subject>keyword " + std::to_string(i) + " with some words of text</dc:subject>\n";
  }
  packet += "   <aux:Lens>EF 50mm f/1.4</aux:Lens>\n  </rdf:Description>\n </rdf:RDF>\n</x:xmpmeta>\n";
  return packet;
}

std::string HostilePacket() {
  std::string packet("<x:xmpmeta a>\n<rdf:RDF a>\n");
  while (packet.size() < kPacketBytes) packet += "<exif:ISOSpeedRatings><rdf:Seq><rdf:li>1";
  return packet;
}

void ReadPacket(benchmark::State& state, const std::string& packet) {
  OrvXSdkBoostRegex::InstallFactory();
  OrvZTiffExifXMPSDK::SetXmpToolkitFactory(nullptr);
  for (auto _ : state) {
    OrvZTiffExifXMP doc;
    OrvZStorageMemBrowse storage(packet.data(), static_cast<int32_t>(packet.size()));
    benchmark::DoNotOptimize(doc.Read(&storage));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(packet.size()));
}

void BM_XmpReadCameraPacket(benchmark::State& state) { ReadPacket(state, CameraPacket()); }
void BM_XmpReadHostilePacket(benchmark::State& state) { ReadPacket(state, HostilePacket()); }

}  // namespace

BENCHMARK(BM_XmpReadCameraPacket)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmpReadHostilePacket)->Unit(benchmark::kMillisecond);
