// SPDX-License-Identifier: GPL-3.0-or-later
// Every file the program reads or keeps its pages in, by fixed name. The
// names are relative: data and save names begin with a backslash and get the
// application directory in front; the music name is joined to it with one.
//
// The tables are constant-initialised, so static objects elsewhere may refer
// to their entries whatever the order of start-up.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <stdexcept>

inline constexpr int NumberOfSheets = 8;
inline constexpr int StickersPerSheet = 28;
// Sticker number n = sheet index x 28 + place index, 0 to 223.
inline constexpr int NumberOfStickers = NumberOfSheets * StickersPerSheet;
// The album's pages, as many as the sheets by choice, not by rule: a page
// holds stickers of any sheet. The page number runs from 1 and wraps here.
inline constexpr int NumberOfPages = 8;
// Quit, Print, Clear, Flip, Remove, Info and the two page buttons.
inline constexpr int NumberOfTools = 8;

// A fixed table of names whose entries are numbered from First.
template <size_t Count, int First = 0>
class FileTable {
 public:
  constexpr explicit FileTable(const std::array<const char*, Count>& names) : m_names{names} {}

  // The entry of a number from First to First + Count - 1.
  constexpr const char* operator[](int number) const {
    if (number < First || number >= First + static_cast<int>(Count))
      throw std::out_of_range{"no catalogue entry of that number"};
    return m_names[static_cast<size_t>(number - First)];
  }
  static constexpr int FirstNumber() { return First; }
  static constexpr size_t size() { return Count; }
  // All entries in table order, for the start-up check.
  constexpr std::span<const char* const> Names() const { return m_names; }
  constexpr auto begin() const { return m_names.begin(); }
  constexpr auto end() const { return m_names.end(); }

 private:
  std::array<const char*, Count> m_names;
};

namespace catalogue_detail {

using SheetFileName = std::array<char, 17>;  // "\data5\s0101.dat" and its terminator

// kind, then sheet and place as two digits each: 's', 3, 7 gives "\data5\s0307.dat".
constexpr SheetFileName MakeSheetFileName(char kind, int sheet, int place) {
  constexpr char pattern[] = "\\data5\\x0000.dat";
  SheetFileName name{};
  for (size_t i = 0; i < name.size(); ++i) name[i] = pattern[i];
  name[7] = kind;
  name[8] = static_cast<char>('0' + sheet / 10);
  name[9] = static_cast<char>('0' + sheet % 10);
  name[10] = static_cast<char>('0' + place / 10);
  name[11] = static_cast<char>('0' + place % 10);
  return name;
}

// One name per sticker, in sticker-number order.
constexpr std::array<SheetFileName, NumberOfStickers> MakeStickerFileNames(char kind) {
  std::array<SheetFileName, NumberOfStickers> names{};
  for (int n = 0; n < NumberOfStickers; ++n)
    names[static_cast<size_t>(n)] = MakeSheetFileName(kind, n / StickersPerSheet + 1, n % StickersPerSheet + 1);
  return names;
}

template <size_t Count>
constexpr std::array<const char*, Count> EntriesOf(const std::array<SheetFileName, Count>& names) {
  std::array<const char*, Count> entries{};
  for (size_t i = 0; i < Count; ++i) entries[i] = names[i].data();
  return entries;
}

inline constexpr auto stickerImageNames = MakeStickerFileNames('s');
inline constexpr auto stickerButtonNames = MakeStickerFileNames('b');

}  // namespace catalogue_detail

// The picture that goes onto the page, by sticker number: "\data5\s0101.dat" ... "\data5\s0828.dat".
inline constexpr FileTable<NumberOfStickers> StickerImageFiles{
    catalogue_detail::EntriesOf(catalogue_detail::stickerImageNames)};

// The face of the sticker's button on its sheet, by sticker number: "\data5\b0101.dat" ... "\data5\b0828.dat".
inline constexpr FileTable<NumberOfStickers> StickerButtonFiles{
    catalogue_detail::EntriesOf(catalogue_detail::stickerButtonNames)};

// In the order of the tool buttons: Quit, Print, Clear, Flip, Remove, Info, previous page, next page.
inline constexpr FileTable<NumberOfTools> ToolButtonFiles{{
    "\\data5\\b0015.dat",
    "\\data5\\b0014.dat",
    "\\data5\\b0001.dat",
    "\\data5\\b0003.dat",
    "\\data5\\b0016.dat",
    "\\data5\\b0012.dat",
    "\\data5\\b0018.dat",
    "\\data5\\b0002.dat",
}};

// Tab s is entry s - 1.
inline constexpr FileTable<NumberOfSheets> TabButtonFiles{{
    "\\data5\\b0004.dat",
    "\\data5\\b0005.dat",
    "\\data5\\b0006.dat",
    "\\data5\\b0007.dat",
    "\\data5\\b0008.dat",
    "\\data5\\b0009.dat",
    "\\data5\\b0010.dat",
    "\\data5\\b0011.dat",
}};

// By page number, 1 to NumberOfPages.
inline constexpr FileTable<NumberOfPages, 1> PageBackgroundFiles{{
    "\\data5\\p0001.dat",
    "\\data5\\p0002.dat",
    "\\data5\\p0003.dat",
    "\\data5\\p0004.dat",
    "\\data5\\p0005.dat",
    "\\data5\\p0006.dat",
    "\\data5\\p0007.dat",
    "\\data5\\p0008.dat",
}};

// By page number, 1 to NumberOfPages. A missing one is a page not yet used.
inline constexpr FileTable<NumberOfPages, 1> PageSaveFiles{{
    "\\save5\\page01.sav",
    "\\save5\\page02.sav",
    "\\save5\\page03.sav",
    "\\save5\\page04.sav",
    "\\save5\\page05.sav",
    "\\save5\\page06.sav",
    "\\save5\\page07.sav",
    "\\save5\\page08.sav",
}};

// The background music, a standard MIDI file in the program directory itself.
inline constexpr FileTable<1> MusicFiles{{"Gumleaf5.mid"}};

// The Start button's face.
inline constexpr const char* TitleButtonFile = "\\data5\\b0013.dat";

// Screen pictures.
inline constexpr const char* TitlePictureFile = "\\data5\\m0005.dat";     // 1 cell of 460 x 468
inline constexpr const char* TitleBackgroundFile = "\\data5\\m0001.dat";  // 1 tile of 8 x 8
inline constexpr const char* TopBottomBarsFile = "\\data5\\m0006.dat";    // 2 cells of 1024 x 90
inline constexpr const char* SideBarsFile = "\\data5\\m0003.dat";         // 2 cells of 90 x 588
inline constexpr const char* PageLabelsFile = "\\data5\\b0017.dat";       // 26 cells of 196 x 40, cell p: page p

// The four corner pieces laid over every page.
inline constexpr const char* CornerPiecesFile = "\\data5\\m0002.dat";

// The dialogs' backgrounds are bitmap resources in English; another language
// has them as data images in its folder of data5 (settings/language_pictures.h),
// under these names.
struct DialogPictureFile {
  const char* resource;
  const char* file;
};
inline constexpr std::array<DialogPictureFile, 6> DialogPictureFiles{{
    {"NewStkrDialogBkg", "\\data5\\d0001.dat"},
    {"MoveStkrDialogBkg", "\\data5\\d0002.dat"},
    {"FlipStkrDialogBkg", "\\data5\\d0003.dat"},
    {"RemoveStkrDialogBkg", "\\data5\\d0004.dat"},
    {"NoMoreDialogBkg", "\\data5\\d0005.dat"},
    {"AboutDialogBkg", "\\data5\\d0006.dat"},
}};

// One step of the start-up presence check: a whole table, tested in order up
// to its first missing name, or a single name.
struct RequiredFiles {
  bool isList;
  std::span<const char* const> names;
};

// The data files in the order the start-up check tests them. Save files and
// the music are not among them: their absence is handled where they are read.
inline constexpr std::array<RequiredFiles, 12> StartupCheckOrder{{
    {true, StickerImageFiles.Names()},
    {true, PageBackgroundFiles.Names()},
    {true, ToolButtonFiles.Names()},
    {true, TabButtonFiles.Names()},
    {true, StickerButtonFiles.Names()},
    {false, {&TopBottomBarsFile, 1}},
    {false, {&SideBarsFile, 1}},
    {false, {&TitlePictureFile, 1}},
    {false, {&TitleBackgroundFile, 1}},
    {false, {&PageLabelsFile, 1}},
    {false, {&CornerPiecesFile, 1}},
    {false, {&TitleButtonFile, 1}},
}};
