// SPDX-License-Identifier: GPL-3.0-or-later
// Every printing test runs with a home folder of its own and with CUPS
// pointed at a server address of the test's choosing, so nothing of the
// machine's own printers or documents is touched.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/scratch_directory.h"

namespace print_test {

// The temporary home of this test process.
inline std::filesystem::path home;

// Makes a fresh HOME; CUPS goes to CUPS_SERVER when the caller set it (the
// CUPS test script does), else to a socket path where nothing listens.
class PrintEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    m_home = std::make_unique<test_support::ScratchDirectory>("print");
    home = m_home->Path();
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    if (!std::getenv("GUMLEAF_TEST_CUPS")) setenv("CUPS_SERVER", (home / "no-cupsd.sock").c_str(), 1);
  }
  void TearDown() override { m_home.reset(); }

 private:
  std::unique_ptr<test_support::ScratchDirectory> m_home;
};

// A field of a byte-packed structure such as PRINTDLGA, as a value: the test
// macros bind references, which must not point at a misaligned field.
template <typename T>
T Field(T value) {
  return value;
}

inline bool CupsServerExpected() { return std::getenv("GUMLEAF_TEST_CUPS") != nullptr; }

// The files of a folder, by name; empty when it does not exist.
inline std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

inline std::string Output(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    pclose(pipe);
  }
  return text;
}

// A page of a PDF rasterised by pdftoppm (binary PPM), pixels 0xRRGGBB.
struct Raster {
  int width{0};
  int height{0};
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline bool HavePdftoppm() { return std::system("command -v pdftoppm >/dev/null 2>&1") == 0; }

// A binary PPM (P6, 8 bits) as 0x00RRGGBB pixels; empty when it isn't one.
inline Raster ParsePpm(const std::string& ppm) {
  Raster raster;
  int maxValue = 0, consumed = 0;
  if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &raster.width, &raster.height, &maxValue, &consumed) != 3) return {};
  size_t start = static_cast<size_t>(consumed) + 1;
  size_t count = static_cast<size_t>(raster.width) * raster.height;
  if (maxValue != 255 || ppm.size() < start + 3 * count) return {};
  raster.pixels.resize(count);
  for (size_t i = 0; i < count; ++i) {
    auto byte = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(ppm[start + 3 * i + k])); };
    raster.pixels[i] = byte(0) << 16 | byte(1) << 8 | byte(2);
  }
  return raster;
}

inline Raster Rasterise(const std::filesystem::path& pdf, int dpi, int page = 1) {
  std::string command = "pdftoppm -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
                        std::to_string(page) + " '" + pdf.string() + "' 2>/dev/null";
  return ParsePpm(Output(command));
}

// Channels within a tolerance: the PDF path may round colours by one.
inline bool Near(uint32_t a, uint32_t b, int tolerance = 8) {
  for (int shift : {0, 8, 16}) {
    int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > tolerance || d < -tolerance) return false;
  }
  return true;
}

}  // namespace print_test
