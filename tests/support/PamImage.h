// Writes a 32-bit image (blue, green, red, alpha bytes per pixel) as a PAM file into the folder
// "test-output" beside the running test, so that drawn test images can be looked at after a run.
// Reviewing aid only: nothing compares these files, and a write that fails is ignored.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace orvtest {

inline void WritePam(const std::string& name, const std::vector<uint32_t>& pixels, int32_t width, int32_t height) {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error) / "test-output";
  std::filesystem::create_directories(folder, error);
  std::FILE* file = std::fopen((folder / (name + ".pam")).string().c_str(), "wb");
  if (file == nullptr) return;
  std::fprintf(file, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n", width, height);
  for (uint32_t p : pixels) {
    const uint8_t rgba[4] = {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
                             static_cast<uint8_t>(p >> 24)};
    std::fwrite(rgba, 1, 4, file);
  }
  std::fclose(file);
}

}  // namespace orvtest
