// Speed of the regular-expression wrapper on the work of the XMP packet reader: a packet of about
// 60 KB searched with the reader's greedy property patterns, each compiled anew and each scanning
// the whole rest of the packet, as the reader does for every property.
#include "OrvBasicLibs/OrvX2/OrvXSdkBoostRegex.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string Packet() {
  std::string packet(
      "<?xpacket begin=\"\xef\xbb\xbf\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\" x:xmptk=\"bench\">\n"
      " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
      "  <rdf:Description rdf:about=\"\">\n"
      "   <xmp:CreatorTool>Bench 1.0</xmp:CreatorTool>\n"
      "   <exif:FNumber>28/10</exif:FNumber>\n"
      "   <exif:ISOSpeedRatings><rdf:Seq><rdf:li>200</rdf:li></rdf:Seq></exif:ISOSpeedRatings>\n");
  for (int i = 0; packet.size() < 60000; ++i) {
    packet += "   <dc:subject>keyword " + std::to_string(i) + " with some words of text</dc:subject>\n";
  }
  packet += "   <aux:Lens>EF 50mm f/1.4</aux:Lens>\n  </rdf:Description>\n </rdf:RDF>\n</x:xmpmeta>\n";
  return packet;
}

const char* const kPatterns[] = {
    ".*<x:xmpmeta [^<>]*>.*<rdf:RDF [^<>]*>",
    ".*<xmp:CreatorTool>([^<]*)</xmp:CreatorTool>",
    ".*<xmp:CreateDate>([^<]*)</xmp:CreateDate>",
    ".*<tiff:Make>([^<]*)</tiff:Make>",
    ".*<exif:ISOSpeedRatings>.*<rdf:Seq>.*<rdf:li>([0-9]+)</rdf:li>.*</rdf:Seq></exif:ISOSpeedRatings>",
    ".*<exif:PixelXDimension>[ \\t\\n\\r]*([0-9]+)[ \\t\\n\\r]*</exif:PixelXDimension>",
    ".*<exif:FNumber>[ \\t\\n\\r]*([0-9]+)[ \\t\\n\\r]*/[ \\t\\n\\r]*([0-9]+)[ \\t\\n\\r]*</exif:FNumber>",
    ".*<aux:Lens>([^<]*)</aux:Lens>",
};

void BM_XmpReaderPatterns(benchmark::State& state) {
  const std::string packet = Packet();
  const OrvZString text(packet.c_str(), static_cast<int32_t>(packet.size()));
  OrvXSdkBoostRegex regex;
  for (auto _ : state) {
    OrvZStringList results;
    for (const char* pattern : kPatterns) {
      regex.SetPattern(OrvZString(pattern));
      int32_t position = 0;
      benchmark::DoNotOptimize(regex.Search(text, true, position, results));
    }
    benchmark::DoNotOptimize(results.GetCount());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(packet.size()));
}
BENCHMARK(BM_XmpReaderPatterns)->Unit(benchmark::kMicrosecond);

}  // namespace
