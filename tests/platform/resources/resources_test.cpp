// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/resources/resources.h"
#include "platform/win32.h"

namespace {

// Reads the file in binary mode, so no byte is translated. A file that can't be opened gives an
// empty vector instead of an error, which the caller has to check.
std::vector<unsigned char> FixtureBytes(const std::string& file) {
  std::ifstream in{std::string{FIXTURE_DIR} + "/" + file, std::ios::binary};
  return {std::istreambuf_iterator<char>{in}, std::istreambuf_iterator<char>{}};
}

// Copies the span into a vector, because the comparison with the fixture needs operator==; a
// resource that isn't found becomes an empty vector.
std::vector<unsigned char> Found(LPCSTR type, LPCSTR name) {
  std::span<const unsigned char> bytes = platform::FindResourceBytes(type, name);
  return {bytes.begin(), bytes.end()};
}

}  // namespace

TEST(EmbeddedResources, AreFoundByTypeAndNameWithoutRegardToCase) {
  struct Case {
    LPCSTR type;
    LPCSTR name;
    const char* file;
  };
  // Types and names each come as a text, as an integer made by MAKEINTRESOURCE, or as "#" and
  // decimal digits. RT_BITMAP is the integer 2, so "#2" means the same type, just as "#100" means
  // id 100.
  const Case cases[] = {
      {"BITMAP", "TinyBitmap", "tiny.bmp"},
      {RT_BITMAP, "TINYBITMAP", "tiny.bmp"},
      {"#2", "tinybitmap", "tiny.bmp"},
      {"wave", "ClickWave", "click.wav"},
      {RT_ICON, MAKEINTRESOURCE(100), "note.txt"},
      {RT_GROUP_ICON, "#100", "note.txt"},
      {"Icon", "#100", "note.txt"},
      {RT_CURSOR, "arrowcursor", "note.txt"},
      {RT_GROUP_CURSOR, "ArrowCursor", "note.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<unsigned char> expected = FixtureBytes(c.file);
    // Without this a missing fixture would equal a resource that isn't found, and the case would
    // pass with nothing compared.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(Found(c.type, c.name), expected);
  }
}

TEST(EmbeddedResources, OtherTypesNamesAndIdsFindNothing) {
  struct Case {
    LPCSTR type;
    LPCSTR name;
  };
  const Case cases[] = {
      {"WAVE", "TinyBitmap"},          // right name, wrong type
      {RT_BITMAP, "Tiny"},             // a prefix is not the name
      {RT_ICON, MAKEINTRESOURCE(101)},
      {RT_ICON, "100"},                // a text, not the id
      {RT_ICON, "#100x"},
      {RT_BITMAP, nullptr},
      {nullptr, "TinyBitmap"},
  };
  for (const Case& c : cases) EXPECT_TRUE(platform::FindResourceBytes(c.type, c.name).empty());
}

TEST(EmbeddedResources, BitmapsLoadThroughLoadBitmapA) {
  HBITMAP bitmap = LoadBitmapA(nullptr, "tinybitmap");
  ASSERT_NE(bitmap, nullptr);
  BITMAP bm{};
  // GetObjectA returns the number of bytes it wrote, so a full BITMAP is the sign of success.
  ASSERT_EQ(GetObjectA(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 2);
  EXPECT_EQ(bm.bmHeight, 2);
  EXPECT_TRUE(DeleteObject(bitmap));
}
