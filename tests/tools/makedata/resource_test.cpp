// SPDX-License-Identifier: GPL-3.0-or-later
// The resources: every manifest entry is written, the sounds are short soft
// PCM WAVE files of the right lengths, the cursors and the icon have the
// layouts the layer loads, and the dialog pictures fit their OK button, in
// every language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

#include "generated_files.h"
#include "settings/file_catalogue.h"
#include "tools/makedata/picture_texts.h"

namespace makedata_test {
namespace {

// Holds the generated resources to fixed binary layouts, field by field. Each test goes from the
// manifest text through FilesByName, which turns a resource name into a file name, to ReadAll and
// then to readers such as U16 and S32 at known offsets. No state is kept between tests, so every
// lookup reads the manifest again. The cursor and icon tests assert the file size first, because
// the field readers index without a range check. The dialog test joins both sources of pictures,
// resources for English and data images for the other languages.
struct ManifestEntry {
  std::string type, name, file;
};

std::vector<ManifestEntry> Manifest() {
  std::ifstream in(GUMLEAF_MANIFEST);
  std::vector<ManifestEntry> entries;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    ManifestEntry e;
    // Fields are split at white space, so none may contain a space. Text after the third is
    // ignored, and a short line leaves the remaining fields empty.
    fields >> e.type >> e.name >> e.file;
    entries.push_back(e);
  }
  return entries;
}

std::map<std::string, std::string> FilesByName() {
  std::map<std::string, std::string> files;
  // If a name occurs twice, the later entry wins.
  for (const auto& e : Manifest()) files[e.name] = e.file;
  return files;
}

TEST(Resources, ManifestNamesEveryResourceTheProgramLoadsAndEachFileExists) {
  const auto files = FilesByName();
  // "#100" is the Windows way of writing the integer identifier 100 as a string; the icon test
  // finds its file under it.
  for (const char* name : {"#100", "ArrowCursor", "HandCursor", "HandCursor2", "HourCursor", "RemoveCursor",
                           "FlipCursor", "ClearWAVE", "FlipWAVE", "PeelWAVE", "RemoveWAVE", "StickWAVE", "SelectWAVE",
                           "OKButtonUp", "OKButtonDown", "NewStkrDialogBkg", "MoveStkrDialogBkg", "FlipStkrDialogBkg",
                           "RemoveStkrDialogBkg", "NoMoreDialogBkg", "AboutDialogBkg"})
    ASSERT_TRUE(files.count(name)) << name;
  // This goes through the entries themselves, so it also covers files whose names are not in the
  // list above.
  for (const auto& e : Manifest())
    EXPECT_TRUE(std::filesystem::is_regular_file(ResourceFile(e.file))) << e.file;
}

struct Wave {
  // The zeros make a file without a "fmt " chunk fail the format checks.
  uint32_t format{0}, channels{0}, rate{0}, byteRate{0}, blockAlign{0}, bits{0};
  Bytes samples;
};

// Walks the RIFF chunks by their lengths.
Wave ParseWave(const Bytes& b) {
  Wave w;
  EXPECT_TRUE(b.size() >= 12 && std::equal(b.begin(), b.begin() + 4, "RIFF") &&
              std::equal(b.begin() + 8, b.begin() + 12, "WAVE"));
  // The RIFF length leaves out the eight bytes of the tag and of the length itself.
  EXPECT_EQ(U32(b, 4), b.size() - 8);
  // `at` stands on a chunk header, four bytes of id and four of length, so the body starts at at +
  // 8.
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string id(b.begin() + at, b.begin() + at + 4);
    const uint32_t length = U32(b, at + 4);
    if (id == "fmt ") {
      w.format = U16(b, at + 8);
      w.channels = U16(b, at + 10);
      w.rate = U32(b, at + 12);
      w.byteRate = U32(b, at + 16);
      w.blockAlign = U16(b, at + 20);
      w.bits = U16(b, at + 22);
    } else if (id == "data") {
      w.samples.assign(b.begin() + at + 8, b.begin() + at + 8 + length);
    }
    // Chunks are padded to an even length, and the length field does not count the pad byte: a
    // body of 5 bytes moves on by 8 + 5 + 1 = 14.
    at += 8 + length + (length & 1);
  }
  return w;
}

TEST(SoundEffects, ArePcmMono22kHz8BitOfTheirLengthsAndSoft) {
  const std::pair<const char*, double> effects[] = {{"ClearWAVE", 0.42}, {"FlipWAVE", 0.15},  {"PeelWAVE", 0.13},
                                                     {"RemoveWAVE", 0.13}, {"StickWAVE", 0.04}, {"SelectWAVE", 0.04}};
  const auto files = FilesByName();
  for (const auto& [name, seconds] : effects) {
    const Wave w = ParseWave(ReadAll(ResourceFile(files.at(name))));
    EXPECT_EQ(w.format, 1u) << name;
    EXPECT_EQ(w.channels, 1u) << name;
    EXPECT_EQ(w.rate, 22050u) << name;
    EXPECT_EQ(w.byteRate, 22050u) << name;
    EXPECT_EQ(w.blockAlign, 1u) << name;
    EXPECT_EQ(w.bits, 8u) << name;
    // Half a sample of tolerance allows either rounding: 0.15 s is 3307.5 samples, so 3307 and
    // 3308 both pass. The 1e-9 absorbs floating-point error at that limit.
    EXPECT_NEAR(static_cast<double>(w.samples.size()) / 22050.0, seconds, 0.5 / 22050 + 1e-9) << name;
    ASSERT_FALSE(w.samples.empty());
    // soft: well short of full scale, with no click at either end
    int loudest = 0;
    // Samples of 8-bit PCM are unsigned with silence at 128, so loudness is the distance from 128.
    for (uint8_t s : w.samples) loudest = std::max(loudest, std::abs(s - 128));
    EXPECT_GT(loudest, 30) << name << " is almost silent";
    EXPECT_LT(loudest, 100) << name;
    EXPECT_LE(std::abs(w.samples.front() - 128), 8) << name;
    EXPECT_LE(std::abs(w.samples.back() - 128), 8) << name;
  }
}

TEST(Cursors, AreMonochrome32x32WithTheirHotSpotsOnTheShape) {
  const struct {
    const char* name;
    uint32_t hotX, hotY;
  } cursors[] = {{"ArrowCursor", 3, 3},   {"HandCursor", 11, 5},   {"HandCursor2", 17, 17},
                 {"HourCursor", 15, 15}, {"RemoveCursor", 15, 15}, {"FlipCursor", 15, 15}};
  const auto files = FilesByName();
  for (const auto& c : cursors) {
    const Bytes b = ReadAll(ResourceFile(files.at(c.name)));
    // Hot spot 4, header 40, two palette entries 8, then two masks of 32 rows at 4 bytes each: 308
    // bytes.
    ASSERT_EQ(b.size(), 4u + 40 + 8 + 2 * 32 * 4) << c.name;
    EXPECT_EQ(U16(b, 0), c.hotX) << c.name;
    EXPECT_EQ(U16(b, 2), c.hotY) << c.name;
    EXPECT_EQ(U32(b, 4), 40u);
    EXPECT_EQ(S32(b, 8), 32);
    // The height is doubled because it counts the XOR mask and the AND mask together.
    EXPECT_EQ(S32(b, 12), 64);
    EXPECT_EQ(U16(b, 18), 1u);  // bits per pixel
    EXPECT_EQ(U32(b, 44), 0x000000u);
    EXPECT_EQ(U32(b, 48), 0xFFFFFFu);
    const size_t xorRows = 52, andRows = xorRows + 32 * 4;
    auto bit = [&](size_t rows, uint32_t x, uint32_t y) {  // y from the top; rows stored bottom-up
      // The leftmost pixel is the highest bit of its byte. For x = 11, y = 5 this reads byte (31 -
      // 5) * 4 + 1 = 105 of the mask and shifts it by 7 - 3 = 4.
      return (b[rows + (31 - y) * 4 + x / 8] >> (7 - x % 8)) & 1;
    };
    EXPECT_EQ(bit(andRows, c.hotX, c.hotY), 0) << c.name << ": the hot spot is not on the shape";
    int black = 0, white = 0, inverted = 0;
    for (uint32_t y = 0; y < 32; ++y)
      for (uint32_t x = 0; x < 32; ++x) {
        // A clear AND bit draws the XOR bit, black for 0 and white for 1. With the AND bit set,
        // XOR 0 leaves the screen as it is and XOR 1 inverts it.
        const int a = bit(andRows, x, y), o = bit(xorRows, x, y);
        black += !a && !o;
        white += !a && o;
        inverted += a && o;
      }
    EXPECT_GT(black, 20) << c.name;
    EXPECT_GT(white, 20) << c.name;
    EXPECT_EQ(inverted, 0) << c.name;
  }
}

TEST(Icon, IsA48x48BgraDibWithTransparentCorners) {
  const Bytes b = ReadAll(ResourceFile(FilesByName().at("#100")));
  // The pixels end the file: 40 + 9216 = 9256 bytes, with no mask behind them, and the height
  // below is accordingly not doubled.
  ASSERT_EQ(b.size(), 40u + 48 * 48 * 4);
  EXPECT_EQ(U32(b, 0), 40u);
  EXPECT_EQ(S32(b, 4), 48);
  EXPECT_EQ(S32(b, 8), 48);
  EXPECT_EQ(U16(b, 14), 32u);
  EXPECT_EQ(b[40 + 3], 0) << "the corner should be see-through";
  // Alpha is the fourth byte of a pixel, hence the + 3. Pixel 24 of row 24 is number 1176, so its
  // alpha lies at 40 + 4704 + 3 = 4747.
  EXPECT_EQ(b[40 + (24 * 48 + 24) * 4 + 3], 255) << "the middle should be solid";
}

Picture LoadBitmapResource(const std::string& name) {
  const Bytes b = ReadAll(ResourceFile(FilesByName().at(name)));
  EXPECT_EQ(U32(b, 0), 40u) << name;
  EXPECT_EQ(U16(b, 14), 24u) << name;
  EXPECT_EQ(U32(b, 16), 0u) << name;
  // A bitmap resource has no file header: the info header is at 0 and the pixels follow at 40.
  const Picture p = DecodeDib24(b, 0, 40);
  // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and are stored in 16.
  const size_t stride = (static_cast<size_t>(p.width) * 3 + 3) & ~size_t{3};
  EXPECT_EQ(b.size(), 40 + stride * p.height) << name;
  return p;
}

// A data image: a file header of its own, then a 24-bit DIB.
Picture LoadDataImage(const std::string& path) {
  const Bytes b = ReadAll(path);
  // 54 bytes are the 14 of the file header and the 40 of the info header, which the reads below
  // need.
  if (b.size() < 54 || b[0] != 'G' || b[1] != '5') {
    ADD_FAILURE() << path << " is no data image";
    return {};
  }
  return DecodeDib24(b, 14, U32(b, 10));
}

// "\data5\b0015.dat" of the language: its folder of data5 (English: data5 itself).
std::string InLanguage(const std::string& name, const std::string& language) {
  // Cuts off the 7 characters of "\data5\" and the 4 of ".dat". The example has 16 characters, so
  // 16 - 11 = 5 remain: "b0015".
  const std::string stem = name.substr(7, name.size() - 11);
  return DataFile(language.empty() ? stem : language + "/" + stem);
}

// Every language has its pictures with words, each at the size of the English
// one, and in the dialogs no word runs into the spot of the OK button: the
// button's square corners must vanish into it.
TEST(Dialogs, BackgroundsFitTheOkButtonAtItsPlaceInEveryLanguage) {
  const Picture up = LoadBitmapResource("OKButtonUp"), down = LoadBitmapResource("OKButtonDown");
  ASSERT_EQ(up.width, 128);
  ASSERT_EQ(up.height, 50);
  ASSERT_EQ(down.width, 128);
  ASSERT_EQ(down.height, 50);
  EXPECT_NE(up.pixels, down.pixels);
  // One corner pixel stands for the button's surround; the dialogs are compared with it exactly,
  // without tolerance.
  const uint32_t corner = up.at(0, 0);
  EXPECT_EQ(down.at(0, 0), corner);
  const std::vector<std::string> languages = makedata::PictureLanguages();
  ASSERT_GE(languages.size(), 13u);
  for (const std::string& language : languages) {
    SCOPED_TRACE(language.empty() ? "English" : language);
    for (const DialogPictureFile& dialog : DialogPictureFiles) {
      const Picture p =
          language.empty() ? LoadBitmapResource(dialog.resource) : LoadDataImage(InLanguage(dialog.file, language));
      ASSERT_EQ(p.width, 360) << dialog.resource;
      ASSERT_EQ(p.height, 360) << dialog.resource;
      int mismatched = 0;
      // x from 114 to 241 and y from 296 to 345 cover 128 by 50 pixels, the size of the button.
      for (int y = 296; y < 346; ++y)
        for (int x = 114; x < 242; ++x) mismatched += p.at(x, y) != corner;
      EXPECT_EQ(mismatched, 0) << dialog.resource;
    }
    for (const char* face : {TitlePictureFile, TitleButtonFile, ToolButtonFiles[0], PageLabelsFile}) {
      const Picture english = LoadDataImage(InLanguage(face, "")), own = LoadDataImage(InLanguage(face, language));
      EXPECT_EQ(own.width, english.width) << face;
      EXPECT_EQ(own.height, english.height) << face;
    }
  }
}

}  // namespace
}  // namespace makedata_test
