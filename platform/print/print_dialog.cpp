// SPDX-License-Identifier: GPL-3.0-or-later
// The print dialog: a caption band, the list of destinations, the two
// orientations as page pictures, Print and Cancel. Up and Down choose the
// destination, Left and Right the orientation, wherever the focus is; Enter
// prints, Esc cancels. In a language written right to left the whole dialog
// is mirrored, as Win32 lays out a window of WS_EX_LAYOUTRTL: the labels and
// rows read from the right, Portrait stands right of Landscape (and Left and
// Right swap with them), Print and Cancel stand at the left.
#include "platform/print/print_dialog.h"

#include <algorithm>
#include <map>
#include <string>

#include "platform/common/ui_language.h"
#include "platform/print/print.h"
#include "platform/resources/layer_string_ids.h"
#include "platform/resources/string_table.h"
#include "platform/user/controls/dialog_manager.h"
#include "platform/user/window.h"

namespace platform::print {
namespace {

// Runs the modal print dialog on a working copy of the caller's choice. RunPrintDialog builds the
// template and passes a DialogData to DialogProc, which enters it in a map by window; the list,
// the buttons and the painting code look it up there. Keys and clicks change the copy through
// Choose and SetOrientation, which also ask for the repaint. The caller's choice is written only
// after Print. The entry is made in WM_INITDIALOG and removed in WM_NCDESTROY, so handlers must
// cope with finding none.
constexpr const char* kListClass = "GumleafPrintDestinations";

// A layer text whose entry holds one %s, filled with `value`.
std::string Formatted(UINT id, const std::string& value) {
  const std::string format = LayerText(id);
  const size_t at = format.find("%s");
  return at == std::string::npos ? format : format.substr(0, at) + value + format.substr(at + 2);
}

// Sizes in pixels. From the top: the list takes 5 * 30 + 4 = 154 and ends at 218, the orientation
// label stands at 230, its buttons go from 252 to 300, and Print and Cancel start at 308. Item
// halves positions and sizes for the template, so they should stay even.
constexpr int kWidth = 440;
constexpr int kHeight = 352;
constexpr int kMargin = 16;
constexpr int kCaptionHeight = 28;
constexpr int kListTop = 64;
constexpr int kRowHeight = 30;
constexpr int kVisibleRows = 5;
constexpr int kListHeight = kRowHeight * kVisibleRows + 4;
constexpr int kOrientationLabelTop = kListTop + kListHeight + 12;
constexpr int kOrientationTop = kOrientationLabelTop + 22;
constexpr int kOrientationHeight = 48;
constexpr int kButtonTop = kHeight - kMargin - 28;

constexpr WORD kListId = 100;
constexpr WORD kPortraitId = 101;
constexpr WORD kLandscapeId = 102;

constexpr COLORREF kBodyColor = RGB(240, 240, 240);
constexpr COLORREF kCaptionColor = RGB(44, 92, 160);
constexpr COLORREF kFrameColor = RGB(32, 48, 80);
constexpr COLORREF kSelectedColor = RGB(52, 112, 200);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Lives on RunPrintDialog's stack for one run of the dialog. `destinations` is borrowed from the
// caller and must stay unchanged meanwhile.
struct DialogData {
  const std::vector<Destination>* destinations{nullptr};
  PrintChoice choice;
  // Index of the destination in the top row; Reveal moves it.
  size_t firstVisible{0};
  std::map<HWND, WNDPROC> forwarded;  // controls whose arrow keys go to the list
};

std::map<HWND, DialogData*>& Open() {
  static std::map<HWND, DialogData*> open;
  return open;
}

// Null before WM_INITDIALOG and after WM_NCDESTROY.
DialogData* DataOf(HWND dialog) {
  auto found = Open().find(dialog);
  return found == Open().end() ? nullptr : found->second;
}

void Fill(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// Draws four strips inside the rectangle, so a thicker frame grows inwards.
void Frame(HDC dc, const RECT& r, COLORREF color, int thickness = 1) {
  Fill(dc, {r.left, r.top, r.right, r.top + thickness}, color);
  Fill(dc, {r.left, r.bottom - thickness, r.right, r.bottom}, color);
  Fill(dc, {r.left, r.top, r.left + thickness, r.bottom}, color);
  Fill(dc, {r.right - thickness, r.top, r.right, r.bottom}, color);
}

void Text(HDC dc, int x, int y, const std::string& text, COLORREF color) {
  // Keeps the fill below visible, such as the colour of the chosen row.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, color);
  TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

int TextHeight(HDC dc) {
  // "Ag" has both a tall letter and a descender. The 18 stands if the call leaves the size
  // untouched.
  SIZE size{0, 18};
  GetTextExtentPoint32A(dc, "Ag", 2, &size);
  return size.cy;
}

int TextWidth(HDC dc, const std::string& text) {
  SIZE size{0, 0};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

bool Mirrored() { return UiLanguageIsRightToLeft(); }

// The left edge of something `width` wide whose reading start lies `inset`
// inside `area`: from its left edge, or from its right one when mirrored.
int FromReadingStart(const RECT& area, int inset, int width) {
  // In an area from 0 to 440, something 88 wide with inset 16 starts at 16, or at 440 - 16 - 88 =
  // 336 when mirrored.
  return Mirrored() ? area.right - inset - width : area.left + inset;
}

// Text that starts `inset` inside `area` as the language reads.
void TextFromStart(HDC dc, const RECT& area, int inset, int y, const std::string& text, COLORREF color) {
  Text(dc, FromReadingStart(area, inset, TextWidth(dc, text)), y, text, color);
}

// Keeps the chosen row inside the visible part of the list.
void Reveal(DialogData& data) {
  size_t chosen = data.choice.destination;
  if (chosen < data.firstVisible) data.firstVisible = chosen;
  // Scrolls just far enough to make the row the last visible one: with row 7 chosen and 0 on top,
  // the top becomes 7 + 1 - 5 = 3.
  if (chosen >= data.firstVisible + kVisibleRows) data.firstVisible = chosen + 1 - kVisibleRows;
}

void Choose(HWND dialog, DialogData& data, size_t destination) {
  // Drops a click on an empty row below the last destination.
  if (destination >= data.destinations->size()) return;
  data.choice.destination = destination;
  Reveal(data);
  InvalidateRect(GetDlgItem(dialog, kListId), nullptr, FALSE);
}

void SetOrientation(HWND dialog, DialogData& data, short orientation) {
  data.choice.orientation = orientation;
  // Both buttons are repainted, since one gains the highlight and the other loses it.
  InvalidateRect(GetDlgItem(dialog, kPortraitId), nullptr, FALSE);
  InvalidateRect(GetDlgItem(dialog, kLandscapeId), nullptr, FALSE);
}

// The arrow keys of the whole dialog; true when the key was one of them.
bool HandleArrow(HWND dialog, WPARAM key) {
  DialogData* data = DataOf(dialog);
  if (!data) return false;
  size_t chosen = data->choice.destination;
  // Cannot wrap below zero, because RunPrintDialog refuses an empty list.
  size_t last = data->destinations->size() - 1;
  switch (key) {
    // Up and Down stop at the ends of the list and do not wrap round.
    case VK_UP: Choose(dialog, *data, chosen > 0 ? chosen - 1 : 0); return true;
    case VK_DOWN: Choose(dialog, *data, std::min(chosen + 1, last)); return true;
    case VK_HOME: Choose(dialog, *data, 0); return true;
    case VK_END: Choose(dialog, *data, last); return true;
    // The arrow points at the button it chooses.
    case VK_LEFT: SetOrientation(dialog, *data, Mirrored() ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT); return true;
    case VK_RIGHT: SetOrientation(dialog, *data, Mirrored() ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE); return true;
    default: return false;
  }
}

void PaintList(HWND list) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(list, &ps);
  if (!dc) return;
  RECT client;
  GetClientRect(list, &client);
  DialogData* data = DataOf(GetParent(list));
  Fill(dc, client, kWhite);
  bool focused = GetFocus() == list;
  Frame(dc, client, focused ? kSelectedColor : RGB(128, 128, 128), focused ? 2 : 1);
  if (data) {
    int textHeight = TextHeight(dc);
    for (size_t row = 0; row < kVisibleRows; ++row) {
      size_t index = data->firstVisible + row;
      if (index >= data->destinations->size()) break;
      const Destination& destination = (*data->destinations)[index];
      // Rows start 2 pixels down, inside the frame. ListProc uses the same 2 and the row height to
      // find the row under a click, so the two must change together.
      RECT r{2, 2 + static_cast<LONG>(row) * kRowHeight, client.right - 2, 2 + static_cast<LONG>(row + 1) * kRowHeight};
      bool chosen = index == data->choice.destination;
      if (chosen) Fill(dc, r, kSelectedColor);
      const std::string label = destination.isDefault ? Formatted(IDS_LAYER_DEFAULT_PRINTER, destination.info)
                                                      : destination.info;
      TextFromStart(dc, r, 10, r.top + (kRowHeight - textHeight) / 2, label, chosen ? kWhite : kBlack);
    }
  }
  EndPaint(list, &ps);
}

LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND dialog = GetParent(list);
  switch (message) {
    // Without this answer the dialog manager would use the arrows to move the focus.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    // PaintList fills the whole client area, so erasing first would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: PaintList(list); return 0;
    case WM_SETFOCUS:
    // The frame's colour and thickness show the focus.
    case WM_KILLFOCUS: InvalidateRect(list, nullptr, FALSE); return 0;
    case WM_KEYDOWN:
      if (HandleArrow(dialog, wParam)) return 0;
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      SetFocus(list);
      DialogData* data = DataOf(dialog);
      // A click at y = 65 gives (65 - 2) / 30 = row 2, counted from the first visible one.
      int row = (GET_Y_LPARAM(lParam) - 2) / kRowHeight;
      if (data && row >= 0 && row < kVisibleRows) Choose(dialog, *data, data->firstVisible + static_cast<size_t>(row));
      // The first click of the pair has already chosen the row. The command is posted, not sent,
      // so this handler returns before the dialog ends.
      if (message == WM_LBUTTONDBLCLK)
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
      return 0;
    }
    default: break;
  }
  return DefWindowProcA(list, message, wParam, lParam);
}

// Buttons keep their own handling but pass the arrow keys to the dialog.
LRESULT CALLBACK ForwardArrowsProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND dialog = GetParent(control);
  DialogData* data = DataOf(dialog);
  WNDPROC original = nullptr;
  if (data) {
    auto found = data->forwarded.find(control);
    if (found != data->forwarded.end()) original = found->second;
  }
  // Tested before the button's own procedure, which therefore never sees a key that HandleArrow
  // took.
  if (message == WM_KEYDOWN && HandleArrow(dialog, wParam)) return 0;
  return original ? CallWindowProcA(original, control, message, wParam, lParam)
                  : DefWindowProcA(control, message, wParam, lParam);
}

// The class is registered once per process; after a failure the next dialog tries again.
bool RegisterListClass() {
  static bool registered = false;
  if (registered) return true;
  WNDCLASSEXA cls{};
  cls.cbSize = sizeof cls;
  // Without this style the window gets no WM_LBUTTONDBLCLK.
  cls.style = CS_DBLCLKS;
  cls.lpfnWndProc = ListProc;
  cls.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  cls.lpszClassName = kListClass;
  registered = RegisterClassExA(&cls) != 0;
  return registered;
}

// A sheet of paper in the orientation, with a little picture on it.
void DrawPage(HDC dc, const RECT& area, bool landscape, bool chosen) {
  // The same 28 by 40 sheet, turned for landscape and centred in height.
  int w = landscape ? 40 : 28, h = landscape ? 28 : 40;
  int x = FromReadingStart(area, 12, w), y = (area.top + area.bottom - h) / 2;
  RECT sheet{x, y, x + w, y + h};
  Fill(dc, sheet, kWhite);
  Frame(dc, sheet, chosen ? kWhite : RGB(96, 96, 96));
  // The picture stops 12 pixels above the sheet's lower edge, which leaves a blank strip below it.
  Fill(dc, {x + 5, y + 5, x + w - 5, y + h - 12}, RGB(120, 190, 110));
  Fill(dc, {x + 8, y + 8, x + 14, y + 14}, RGB(250, 200, 40));
}

void DrawOrientation(const DRAWITEMSTRUCT& item, DialogData& data) {
  bool landscape = item.CtlID == kLandscapeId;
  // The highlight follows the dialog's data, not the button's state, so it stays when the focus
  // moves elsewhere.
  bool chosen = data.choice.orientation == (landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
  HDC dc = item.hDC;
  RECT r = item.rcItem;
  Fill(dc, r, chosen ? kSelectedColor : kWhite);
  Frame(dc, r, chosen ? kSelectedColor : RGB(128, 128, 128), chosen ? 2 : 1);
  // Set 3 pixels in, clear of the frame of up to 2 pixels.
  if (item.itemState & ODS_FOCUS) Frame(dc, {r.left + 3, r.top + 3, r.right - 3, r.bottom - 3}, chosen ? kWhite : kBlack);
  DrawPage(dc, r, landscape, chosen);
  // The wider page picture ends at 12 + 40 = 52, so 64 clears both and the two labels line up.
  TextFromStart(dc, r, 64, (r.top + r.bottom - TextHeight(dc)) / 2,
                LayerText(landscape ? IDS_LAYER_LANDSCAPE : IDS_LAYER_PORTRAIT), chosen ? kWhite : kBlack);
}

void PaintDialog(HWND dialog) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(dialog, &ps);
  if (!dc) return;
  // Filled whole in the frame colour first; the caption and body leave one pixel free at the
  // edges, which remains as the border.
  Fill(dc, {0, 0, kWidth, kHeight}, kFrameColor);
  Fill(dc, {1, 1, kWidth - 1, kCaptionHeight}, kCaptionColor);
  Fill(dc, {1, kCaptionHeight, kWidth - 1, kHeight - 1}, kBodyColor);
  int textHeight = TextHeight(dc);
  const RECT whole{0, 0, kWidth, kHeight};
  TextFromStart(dc, whole, 10, (kCaptionHeight - textHeight) / 2, LayerText(IDS_LAYER_PRINT_TITLE), kWhite);
  // Measured up from the list, so the label keeps its 6 pixels of space at any font height.
  TextFromStart(dc, whole, kMargin, kListTop - textHeight - 6, LayerText(IDS_LAYER_PRINTER_LABEL), kBlack);
  TextFromStart(dc, whole, kMargin, kOrientationLabelTop, LayerText(IDS_LAYER_ORIENTATION_LABEL), kBlack);
  EndPaint(dialog, &ps);
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      auto* data = reinterpret_cast<DialogData*>(lParam);
      // Entered first, because the steps below can send messages whose handlers look the data up.
      Open()[dialog] = data;
      // The destination chosen beforehand may lie below the fifth row.
      Reveal(*data);
      for (int id : {int{kPortraitId}, int{kLandscapeId}, IDOK, IDCANCEL}) {
        HWND control = GetDlgItem(dialog, id);
        if (!control) continue;
        // The old procedure is stored before the new one is set, since ForwardArrowsProc looks it
        // up from its first message on.
        data->forwarded[control] = reinterpret_cast<WNDPROC>(static_cast<LONG_PTR>(GetWindowLongA(control, GWL_WNDPROC)));
        SetWindowLongA(control, GWL_WNDPROC, ForwardArrowsProc);
      }
      SendMessageA(dialog, DM_SETDEFID, IDOK, 0);
      SetFocus(GetDlgItem(dialog, kListId));
      // FALSE tells the dialog manager that the focus has been set here.
      return FALSE;
    }
    case WM_ERASEBKGND: return TRUE;  // WM_PAINT covers every pixel
    case WM_PAINT: PaintDialog(dialog); return TRUE;
    case WM_DRAWITEM: {
      DialogData* data = DataOf(dialog);
      // With no entry in the map there is no choice to draw from.
      if (!data) return FALSE;
      DrawOrientation(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), *data);
      return TRUE;
    }
    case WM_COMMAND: {
      DialogData* data = DataOf(dialog);
      if (!data) return FALSE;
      switch (LOWORD(wParam)) {
        // Only the result is passed on here; RunPrintDialog copies the choice once the dialog has
        // ended.
        case IDOK: EndDialog(dialog, IDOK); return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        case kPortraitId: SetOrientation(dialog, *data, DMORIENT_PORTRAIT); return TRUE;
        case kLandscapeId: SetOrientation(dialog, *data, DMORIENT_LANDSCAPE); return TRUE;
        default: return FALSE;
      }
    }
    // The map must not keep a pointer to the DialogData, which goes away with RunPrintDialog's
    // frame.
    case WM_NCDESTROY: Open().erase(dialog); return FALSE;
    default: return FALSE;
  }
}

// A control at `x` from the dialog's reading start.
controls::DialogItemTemplate Item(WORD id, const char* cls, const std::string& text, DWORD style, int x, int y, int w, int h) {
  controls::DialogItemTemplate item;
  item.style = WS_CHILD | WS_VISIBLE | style;
  // Mirrors in pixels, before the halving: Print, 88 wide at 238, moves to 440 - 238 - 88 = 114,
  // and Cancel from 336 to 16.
  if (Mirrored()) x = kWidth - x - w;
  item.x = static_cast<short>(x / 2);
  item.y = static_cast<short>(y / 2);
  item.cx = static_cast<short>(w / 2);
  item.cy = static_cast<short>(h / 2);
  item.id = id;
  item.className = cls;
  item.text = text;
  return item;
}

controls::DialogTemplate Layout(HWND owner) {
  controls::DialogTemplate dialog;
  // Without DS_NOIDLEMSG: the owner hears WM_ENTERIDLE, as from the system's dialog.
  dialog.style = WS_POPUP | DS_ABSALIGN | DS_MODALFRAME;
  // Centres over a visible owner, else on the screen. On a width of 1024 the left edge is (1024 -
  // 440) / 2 = 292, stored as 146. The lower bound of 0 keeps the top-left corner on the screen
  // when the owner is small or partly outside.
  RECT area{0, 0, user::kScreenWidth, user::kScreenHeight};
  if (owner && IsWindowVisible(owner)) GetWindowRect(owner, &area);
  dialog.x = static_cast<short>(std::max(0L, static_cast<long>(area.left + area.right - kWidth) / 2) / 2);
  dialog.y = static_cast<short>(std::max(0L, static_cast<long>(area.top + area.bottom - kHeight) / 2) / 2);
  dialog.cx = kWidth / 2;
  dialog.cy = kHeight / 2;
  dialog.title = LayerText(IDS_LAYER_PRINT_TITLE);
  int inner = kWidth - 2 * kMargin;
  // The width inside the margins is 408; less one margin as the gap, each orientation button gets
  // 196.
  int half = (inner - kMargin) / 2;
  // The order of the items is also the Tab order, starting with the list.
  dialog.items.push_back(Item(kListId, kListClass, "", WS_TABSTOP, kMargin, kListTop, inner, kListHeight));
  dialog.items.push_back(Item(kPortraitId, "Button", LayerText(IDS_LAYER_PORTRAIT_BUTTON), BS_OWNERDRAW | WS_TABSTOP, kMargin, kOrientationTop,
                              half, kOrientationHeight));
  dialog.items.push_back(Item(kLandscapeId, "Button", LayerText(IDS_LAYER_LANDSCAPE_BUTTON), BS_OWNERDRAW | WS_TABSTOP, kMargin + half + kMargin,
                              kOrientationTop, half, kOrientationHeight));
  // 440 - 16 - 2 * 88 - 10 = 238, so the second button, 98 further on, ends at 424, one margin
  // from the edge.
  int buttonLeft = kWidth - kMargin - 2 * 88 - 10;
  dialog.items.push_back(Item(IDOK, "Button", LayerText(IDS_LAYER_PRINT_BUTTON), BS_DEFPUSHBUTTON | WS_TABSTOP, buttonLeft, kButtonTop, 88, 28));
  dialog.items.push_back(Item(IDCANCEL, "Button", LayerText(IDS_LAYER_CANCEL), BS_PUSHBUTTON | WS_TABSTOP, buttonLeft + 98, kButtonTop, 88, 28));
  return dialog;
}

}  // namespace

DialogOutcome RunPrintDialog(HWND owner, const std::vector<Destination>& destinations, PrintChoice& choice) {
  // The list class must exist before the template that names it is run.
  if (destinations.empty() || !RegisterListClass()) return DialogOutcome::Failed;
  owner = controls::TopLevelOwner(owner);
  if (owner && !IsWindow(owner)) return DialogOutcome::Failed;
  DialogData data;
  data.destinations = &destinations;
  data.choice = choice;
  // An index past the end falls back to the last destination.
  data.choice.destination = std::min(choice.destination, destinations.size() - 1);
  INT_PTR result =
      controls::RunModalDialog(nullptr, Layout(owner), owner, DialogProc, reinterpret_cast<LPARAM>(&data));
  // Gives activation back to the owner, which may have been closed or hidden while the dialog ran.
  if (owner && IsWindow(owner) && IsWindowVisible(owner)) user::ActivateWindow(owner, false);
  if (result < 0) return DialogOutcome::Failed;
  if (result != IDOK) return DialogOutcome::Cancelled;
  // Reached only for IDOK, so a cancelled or failed dialog leaves the caller's choice as it was.
  choice = data.choice;
  return DialogOutcome::Print;
}

}  // namespace platform::print
