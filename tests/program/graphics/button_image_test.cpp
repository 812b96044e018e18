// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/button_image.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks which cell of a button picture each requested state leaves showing. The tables at the top
// differ only in cell count and cell rectangles. CellsDrawn feeds a list of states to one new face
// and collects the cell after each. Order matters, because a face remembers its last state: once
// chosen, it ignores other states until a reset.
constexpr ImageCell TwoCells[2]{{0, 0, 60, 65}, {0, 65, 60, 65}};
constexpr ImageCell FourCells[4]{{0, 0, 60, 60}, {60, 0, 60, 60}, {120, 0, 60, 60}, {180, 0, 60, 60}};
constexpr ImageCell ThreeCells[3]{{0, 0, 1, 1}, {1, 0, 1, 1}, {2, 0, 1, 1}};
constexpr ImageCellTable TwoCellFace{2, TwoCells, "\\data5\\none.dat"};
constexpr ImageCellTable FourCellFace{4, FourCells, "\\data5\\none.dat"};
constexpr ImageCellTable ThreeCellFace{3, ThreeCells, "\\data5\\none.dat"};

// The cell each requested state leaves the face on; no picture is needed for that.
std::vector<int> CellsDrawn(const ImageCellTable& table, const std::vector<int>& states) {
  CButtonImage face;
  face.SetTable(&table);
  std::vector<int> cells;
  for (int state : states) {
    face.DrawState(nullptr, state, nullptr);
    cells.push_back(face.GetCurrentCell());
  }
  return cells;
}

struct Sequence {
  const char* name;
  const ImageCellTable* table;
  std::vector<int> states;
  std::vector<int> cells;
};

TEST(ButtonImage, DrawStateSequences) {
  // The position in states matches the position in cells. In the first row, state 3 moves the face
  // to cell 3, states 1 and 0 then leave it there, and 5 brings it back to 0.
  const Sequence sequences[] = {
      {"four cells: chosen sticks until a reset", &FourCellFace, {1, 2, 3, 1, 0, 5, 1}, {1, 2, 3, 3, 3, 0, 1}},
      {"two cells: hover keeps the cell", &TwoCellFace, {0, 1, 2, 1, 0}, {0, 0, 1, 1, 0}},
      {"two cells: a fresh face shows normal on hover", &TwoCellFace, {1}, {0}},
      {"two cells: chosen sticks and keeps the pressed cell", &TwoCellFace, {2, 3, 0, 2, 5}, {1, 1, 1, 1, 0}},
      {"four cells: unknown states keep the cell", &FourCellFace, {2, 4, 7}, {2, 2, 2}},
      {"other cell counts keep their cell", &ThreeCellFace, {2, 3, 5}, {0, 0, 0}},
  };
  for (const Sequence& s : sequences) EXPECT_EQ(CellsDrawn(*s.table, s.states), s.cells) << s.name;
}

TEST(ButtonImage, ResetEndsTheChosenState) {
  CButtonImage face;
  face.SetTable(&FourCellFace);
  EXPECT_EQ(face.GetLastState(), ButtonReset);
  face.DrawState(nullptr, ButtonChosen, nullptr);
  face.DrawState(nullptr, ButtonHover, nullptr);
  EXPECT_EQ(face.GetLastState(), ButtonChosen);
  face.DrawState(nullptr, ButtonReset, nullptr);
  // The reset itself isn't remembered: the face ends in the normal state, unlike a new face, which
  // reports ButtonReset.
  EXPECT_EQ(face.GetLastState(), ButtonNormal);
}

}  // namespace
