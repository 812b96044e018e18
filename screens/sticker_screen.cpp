// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/sticker_screen.h"

#include "app/album.h"
#include "app/command_ids.h"
#include "app/screen_size.h"
#include "pages/page_counter.h"
#include "screens/control_draw_rule.h"
#include "settings/file_catalogue.h"

namespace {

// Draws and drives the sticker screen: a frame of bars around the page, and three button groups
// for tools, sheet tabs and stickers. CreateControls makes the buttons from the layout tables, in
// which StickerScreenButton later finds their windows, and InitButtonImages fills the face tables.
// Draw requests arrive in DrawControl and DrawStickerButton, which pick a face from the item's
// action and state and the screen's selection fields. In the other direction, selection changes
// and simulated presses send BM_SETSTATE through SetButtonState, which leads back to a draw
// request.
constexpr ImageCell QuitFaceCells[2]{{0, 0, 128, 50}, {0, 50, 128, 50}};
constexpr ImageCell ToolFaceCells[2]{{0, 0, 64, 60}, {0, 60, 64, 60}};
constexpr ImageCell PageButtonFaceCells[2]{{0, 0, 64, 60}, {0, 60, 64, 60}};
constexpr ImageCell TabFaceCells[2]{{0, 0, 60, 65}, {0, 65, 60, 65}};
// Four faces side by side, so cell 2 starts at x 120; the tables above stack two faces one under
// the other.
constexpr ImageCell StickerFaceCells[4]{{0, 0, 60, 60}, {60, 0, 60, 60}, {120, 0, 60, 60}, {180, 0, 60, 60}};

// The face cells of the tools, in ToolLayout order.
constexpr const ImageCell* ToolFaceCellsOf[NumberOfTools]{
    QuitFaceCells, ToolFaceCells, ToolFaceCells, ToolFaceCells,
    ToolFaceCells, ToolFaceCells, PageButtonFaceCells, PageButtonFaceCells,
};

// The frame around the page: the top bar above the bottom one, the left side
// beside the right one.
constexpr ImageCell BarCells[2]{{0, 0, ScreenWidth, FrameBarHeight},
                                {0, FrameBarHeight, ScreenWidth, FrameBarHeight}};
constexpr ImageCell SideCells[2]{{0, 0, FrameSideWidth, PageArea.height},
                                 {FrameSideWidth, 0, FrameSideWidth, PageArea.height}};
static_assert(PageArea.y + PageArea.height + FrameBarHeight == ScreenHeight &&
                  PageArea.x + PageArea.width + FrameSideWidth == ScreenWidth,
              "the page sits in the middle of its frame");

// The labels lie in one column, so cell k begins k label heights down; with a height of 30, cell 2
// would start at 60.
constexpr std::array<ImageCell, PageLabelCells> MakeLabelCells() {
  std::array<ImageCell, PageLabelCells> cells{};
  for (int k = 0; k < PageLabelCells; ++k) cells[static_cast<size_t>(k)] =
        ImageCell{0, PageLabelArea.height * k, PageLabelArea.width, PageLabelArea.height};
  return cells;
}
constexpr std::array<ImageCell, PageLabelCells> LabelCells = MakeLabelCells();

constexpr ImageCellTable BarsTable{2, BarCells, TopBottomBarsFile};
constexpr ImageCellTable SidesTable{2, SideCells, SideBarsFile};
constexpr ImageCellTable LabelsTable{PageLabelCells, LabelCells.data(), PageLabelsFile};

// Empty until InitButtonImages fills them.
ImageCellTable toolFaceTables[NumberOfTools]{};
ImageCellTable tabFaceTables[NumberOfSheets]{};
ImageCellTable stickerFaceTables[NumberOfStickers]{};

constexpr POINT TopBarPlace{0, 0};
constexpr POINT BottomBarPlace{0, PageArea.y + PageArea.height};
constexpr POINT LeftBarPlace{0, PageArea.y};
constexpr POINT RightBarPlace{PageArea.x + PageArea.width, PageArea.y};
constexpr POINT PageLabelPlace{PageLabelArea.x, PageLabelArea.y};

// Turns a command id into a face index, which needs the ids to be consecutive and in layout order.
constexpr int32_t ToolFace(int32_t id) { return id - IDM_QUIT; }
constexpr int32_t TabFace(int32_t id) { return id - IDM_TAB1; }

bool IsModeTool(int32_t id) { return id == IDM_FLIP || id == IDM_REMOVE; }

// A null button, from an unknown id or before creation, is skipped.
void SetButtonState(HWND button, BOOL pushed) {
  if (button) SendMessageA(button, BM_SETSTATE, pushed, 0);
}

}  // namespace

StickerScreen stickerScreen;
CToolButtonGroup toolButtons{NumberOfTools};
CTabButtonGroup tabButtons{NumberOfSheets};
CStickerButtonGroup stickerButtons{StickersPerSheet, NumberOfStickers};

// Each id range must match its layout array, as the offset from the first id is the index.
HWND StickerScreenButton(int32_t id) {
  if (id >= IDM_QUIT && id <= IDM_PAGE_NEXT) return ToolLayout[id - IDM_QUIT].window;
  if (id >= IDM_TAB1 && id <= IDM_TAB8) return TabLayout[id - IDM_TAB1].window;
  if (id >= IDM_STICKER1 && id <= IDM_STICKER28) return StickerLayout[id - IDM_STICKER1].window;
  return nullptr;
}

PageFrame::PageFrame() {
  m_bars.SetTable(&BarsTable);
  m_sides.SetTable(&SidesTable);
  m_labels.SetTable(&LabelsTable);
}

void PageFrame::LoadImages(HWND mainWindow) {
  m_bars.LoadFromTable(mainWindow);
  m_sides.LoadFromTable(mainWindow);
  m_labels.LoadFromTable(mainWindow);
}

void PageFrame::Paint(HDC dc) {
  m_bars.DrawCell(dc, 0, &TopBarPlace);
  m_bars.DrawCell(dc, 1, &BottomBarPlace);
  m_sides.DrawCell(dc, 0, &LeftBarPlace);
  m_sides.DrawCell(dc, 1, &RightBarPlace);
  DrawPageLabel(dc);
}

void PageFrame::DrawPageLabel(HDC dc) { m_labels.DrawCell(dc, currentPage.GetIndex(), &PageLabelPlace); }

StickerScreen::StickerScreen()
    : currentTab{IDM_TAB1},
      focusedTab{NoControl},
      tabPressed{0},
      selectedSticker{NoControl},
      currentTool{NoControl},
      focusedTool{NoControl},
      toolPressed{0} {}

StickerScreen::~StickerScreen() = default;

void StickerScreen::LoadImages(HWND mainWindow) { m_frame.LoadImages(mainWindow); }

void StickerScreen::Paint(HDC dc) {
  m_frame.Paint(dc);
  // The page does not go through dc; animView repaints it after the frame.
  animView.RepaintPage();
}

void StickerScreen::CreateControls(HWND mainWindow) {
  toolButtons.CreateButtons(mainWindow, ToolLayout.data());
  // Subclassing needs existing windows, so it follows the creation in each group.
  toolButtons.SubclassAll();
  tabButtons.CreateButtons(mainWindow, TabLayout.data());
  tabButtons.SubclassAll();
  stickerButtons.CreateButtons(mainWindow, StickerLayout.data());
  stickerButtons.SubclassAll();
  InvalidateRect(mainWindow, nullptr, FALSE);
}

void StickerScreen::DestroyControls() {}

void StickerScreen::InitButtonImages(HWND mainWindow) {
  for (int k = 0; k < NumberOfTools; ++k) toolFaceTables[k] = ImageCellTable{2, ToolFaceCellsOf[k], ToolButtonFiles[k]};
  toolButtons.LoadImages(toolFaceTables, mainWindow);
  for (int k = 0; k < NumberOfSheets; ++k) tabFaceTables[k] = ImageCellTable{2, TabFaceCells, TabButtonFiles[k]};
  tabButtons.LoadImages(tabFaceTables, mainWindow);
  // Faces are loaded for the stickers of all sheets, though the sheets share one set of buttons.
  for (int n = 0; n < NumberOfStickers; ++n)
    stickerFaceTables[n] = ImageCellTable{4, StickerFaceCells, StickerButtonFiles[n]};
  stickerButtons.LoadImages(stickerFaceTables, mainWindow);
}

void StickerScreen::DrawControl(const DRAWITEMSTRUCT* item, int32_t id) {
  if (id >= IDM_TAB1 && id <= IDM_TAB8) {
    // May also change focusedTab, which is passed by reference; DrawNothing leaves the button as
    // it is.
    int32_t state = ChooseControlState(item->itemAction, item->itemState, id, focusedTab, tabPressed, currentTab);
    if (state != DrawNothing) tabButtons.DrawButton(item->hDC, state, TabFace(id), nullptr);
    return;
  }
  if (id < IDM_QUIT || id > IDM_PAGE_NEXT) return;
  if (IsModeTool(id)) {
    int32_t state =
        ChooseControlState(item->itemAction, item->itemState, id, focusedTool, toolPressed, currentTool);
    if (state != DrawNothing) toolButtons.DrawButton(item->hDC, state, ToolFace(id), nullptr);
    return;
  }
  int32_t state = (item->itemState & ODS_SELECTED) ? ButtonPressed : ButtonNormal;
  toolButtons.DrawButton(item->hDC, state, ToolFace(id), nullptr);
}

// A chosen sticker button keeps its chosen face until BM_SETSTATE TRUE
// (a select action with exactly ODS_SELECTED) resets it.
int32_t StickerScreen::DrawStickerButton(const DRAWITEMSTRUCT* item, int32_t id, int32_t hoverState) {
  // The same buttons serve each sheet, so the current tab picks the block of faces: with 28
  // stickers to a sheet, tab 3 and button 5 give 2 * 28 + 4 = 60.
  int32_t face = (currentTab - IDM_TAB1) * StickersPerSheet + (id - IDM_STICKER1);
  // Compared whole, not masked: ODS_SELECTED together with ODS_FOCUS does not reset.
  bool reset = item->itemAction == ODA_SELECT && item->itemState == ODS_SELECTED;
  stickerButtons.DrawButton(item->hDC, reset ? ButtonReset : hoverState, face, nullptr);
  return 1;
}

void StickerScreen::ClearSelection() { DeselectSticker(); }

void StickerScreen::DeselectSticker() {
  if (selectedSticker != NoControl) SetButtonState(StickerScreenButton(selectedSticker), TRUE);
  selectedSticker = NoControl;
}

void StickerScreen::SetCurrentTool(int32_t tool) {
  // Choosing the current tool again sends nothing, so it keeps its face.
  if (currentTool != NoControl && currentTool != tool) SetButtonState(StickerScreenButton(currentTool), TRUE);
  currentTool = tool;
}

// Plays a click: pushed for 125 ms, during which this thread is blocked, then released. The
// command is posted, not sent, so it is handled after this returns.
void StickerScreen::PressButton(HWND mainWindow, int32_t id) {
  HWND button = StickerScreenButton(id);
  SetButtonState(button, TRUE);
  Sleep(125);
  SetButtonState(button, FALSE);
  PostMessageA(mainWindow, WM_COMMAND, static_cast<WPARAM>(id), 0);
}

void StickerScreen::PressModeButton(HWND mainWindow, int32_t id) {
  // Set first because the drawing rule reads currentTool. If this tool is not focusedTool, TRUE
  // draws the reset face, and FALSE, a select action with state 0, then reaches the id == current
  // case and leaves the pressed face. With another tool still current, FALSE would draw nothing.
  SetCurrentTool(id);
  HWND button = StickerScreenButton(id);
  SetButtonState(button, TRUE);
  SetButtonState(button, FALSE);
  PostMessageA(mainWindow, WM_COMMAND, static_cast<WPARAM>(id), 0);
}
