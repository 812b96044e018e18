// SPDX-License-Identifier: GPL-3.0-or-later
// MessageBoxA: a modal box of the layer's own, a dialog with a caption band,
// an icon, the text wrapped to the box and OK, OK and Cancel, or Retry and
// Cancel buttons.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/common/ui_language.h"
#include "platform/resources/layer_string_ids.h"
#include "platform/resources/string_table.h"
#include "platform/user/controls/dialog_manager.h"
#include "platform/user/controls/message_box_icon.h"
#include "platform/user/controls/text_layout.h"
#include "platform/user/window.h"

namespace platform::controls {
namespace {

// Shows a modal message box by measuring it first and building a dialog template to fit. Measure
// turns the text, caption and type into a BoxLayout in pixels; MessageBoxA makes the template from
// it and runs the modal loop; MessageBoxProc finds the layout again through Boxes to paint and to
// answer commands. The layout lives on MessageBoxA's stack, and the map holds a bare pointer to it
// from WM_INITDIALOG until WM_NCDESTROY. The template counts in units of 2 x 2 pixels, so the box
// size and button width are kept even.
constexpr int kMargin = 16;
constexpr int kCaptionHeight = 28;
constexpr int kMaxTextWidth = 420;
constexpr int kMinBoxWidth = 260;
constexpr int kButtonWidth = 88;  // at least; wider where a language's label needs it
constexpr int kButtonPadding = 12;
constexpr int kButtonHeight = 28;
constexpr int kButtonGap = 10;
constexpr COLORREF kBodyColor = RGB(240, 240, 240);
constexpr COLORREF kCaptionColor = RGB(44, 92, 160);
constexpr COLORREF kFrameColor = RGB(32, 48, 80);

// Pixel measures relative to the box's top left corner, filled in by Measure and only read
// afterwards. lineWidths runs parallel to lines.
struct BoxLayout {
  UINT type{0};
  std::string caption;
  std::vector<std::string> lines;
  std::vector<int> lineWidths;
  int captionWidth{0};
  // Mirrored for a language written right to left: the icon on the right, the lines flush right.
  bool rightToLeft{false};
  int iconLeft{kMargin};
  int textWidth{0};
  int lineHeight{18};
  int width{0};
  int height{0};
  int textLeft{0};
  int textTop{0};
  bool hasCancel{false};
  // Retry in the place of OK: its button, and the answer Enter gives on it.
  bool retries{false};
  std::string firstLabel;  // OK or Retry
  std::string cancelLabel;
  int buttonWidth{kButtonWidth};
};

std::map<HWND, const BoxLayout*>& Boxes() {
  static std::map<HWND, const BoxLayout*> boxes;
  return boxes;
}

bool HasIcon(UINT type) { return (type & MB_ICONMASK) != 0; }

BoxLayout Measure(const char* text, const std::string& caption, UINT type) {
  BoxLayout box;
  box.type = type;
  box.caption = caption;
  box.retries = (type & MB_TYPEMASK) == MB_RETRYCANCEL;
  box.hasCancel = box.retries || (type & MB_TYPEMASK) == MB_OKCANCEL;
  const backend::TextFont* font = backend::CurrentDriver().InterfaceFont(backend::kInterfaceFontPixels);
  // Without an interface font each byte counts as 8 pixels, so the box still gets a size.
  auto measure = [font](std::string_view s) { return font ? font->Width(s) : static_cast<int>(s.size()) * 8; };
  box.lineHeight = font ? font->Height() : 18;
  box.lines = WrapText(text, kMaxTextWidth, measure);
  int textWidth = 0;
  for (const std::string& line : box.lines) {
    box.lineWidths.push_back(measure(line));
    textWidth = std::max(textWidth, box.lineWidths.back());
  }
  box.textWidth = textWidth;
  box.captionWidth = measure(box.caption);
  box.rightToLeft = UiLanguageIsRightToLeft();
  int iconSpace = HasIcon(type) ? kMessageIconSize + kMargin : 0;
  box.firstLabel = LayerText(box.retries ? IDS_LAYER_RETRY : IDS_LAYER_OK);
  box.cancelLabel = LayerText(IDS_LAYER_CANCEL);
  int widestLabel = measure(box.firstLabel);
  if (box.hasCancel) widestLabel = std::max(widestLabel, measure(box.cancelLabel));
  box.buttonWidth = std::max(kButtonWidth, widestLabel + 2 * kButtonPadding);
  // The width is halved for the template, and an odd one would lose a pixel: a label 71 wide gives
  // 71 + 24 = 95, made 96.
  box.buttonWidth += box.buttonWidth % 2;  // whole dialog units
  int buttons = box.hasCancel ? 2 * box.buttonWidth + kButtonGap : box.buttonWidth;
  box.width = std::max({kMinBoxWidth, kMargin + iconSpace + textWidth + kMargin, buttons + 2 * kMargin,
                        box.captionWidth + 2 * kMargin});
  int textHeight = static_cast<int>(box.lines.size()) * box.lineHeight;
  int contentHeight = std::max(textHeight, HasIcon(type) ? kMessageIconSize : 0);
  box.textLeft = kMargin + iconSpace;
  if (box.rightToLeft) {
    // Counted from the right edge, the text block ends where the margin and the icon's space
    // begin.
    box.textLeft = box.width - kMargin - iconSpace - textWidth;
    box.iconLeft = box.width - kMargin - kMessageIconSize;
  }
  // Text shorter than the icon is centred beside it. Taller text starts right below the margin,
  // level with the icon's top.
  box.textTop = kCaptionHeight + kMargin + (contentHeight - textHeight) / 2;
  box.height = kCaptionHeight + kMargin + contentHeight + kMargin + kButtonHeight + kMargin;
  // Whole dialog units of 2 x 2 pixels.
  box.width += box.width % 2;
  box.height += box.height % 2;
  return box;
}

void Fill(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void Paint(HWND hwnd, const BoxLayout& box) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return;
  // The frame colour fills the whole box first, and the caption and body, inset by one pixel,
  // leave it showing as the border.
  Fill(dc, {0, 0, box.width, box.height}, kFrameColor);
  Fill(dc, {1, 1, box.width - 1, kCaptionHeight}, kCaptionColor);
  Fill(dc, {1, kCaptionHeight, box.width - 1, box.height - 1}, kBodyColor);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  const int captionLeft = box.rightToLeft ? box.width - 10 - box.captionWidth : 10;
  TextOutA(dc, captionLeft, (kCaptionHeight - box.lineHeight) / 2, box.caption.c_str(),
           static_cast<int>(box.caption.size()));
  if (HasIcon(box.type)) DrawMessageIcon(dc, box.iconLeft, kCaptionHeight + kMargin, box.type, kBodyColor);
  SetTextColor(dc, RGB(0, 0, 0));
  int y = box.textTop;
  for (size_t i = 0; i < box.lines.size(); ++i) {
    const int left = box.rightToLeft ? box.textLeft + box.textWidth - box.lineWidths[i] : box.textLeft;
    TextOutA(dc, left, y, box.lines[i].c_str(), static_cast<int>(box.lines[i].size()));
    y += box.lineHeight;
  }
  EndPaint(hwnd, &ps);
}

INT_PTR CALLBACK MessageBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      const auto* box = reinterpret_cast<const BoxLayout*>(lParam);
      Boxes()[hwnd] = box;
      if (user::Window* window = user::FindWindowRecord(hwnd)) window->mayHaveDisplayAlone = true;
      const WORD firstId = box->retries ? IDRETRY : IDOK;
      // The same choice as cancelDefault in MessageBoxA, which sets the button style. The two must
      // agree, or the button drawn as the default is not the one that gets the focus.
      WORD defaultId = (box->hasCancel && (box->type & MB_DEFMASK) == MB_DEFBUTTON2) ? IDCANCEL : firstId;
      SendMessageA(hwnd, DM_SETDEFID, defaultId, 0);
      SetFocus(GetDlgItem(hwnd, defaultId));
      // By the Win32 convention FALSE keeps the focus that was set here.
      return FALSE;
    }
    case WM_ERASEBKGND: return TRUE;  // WM_PAINT covers every pixel
    case WM_PAINT: {
      auto found = Boxes().find(hwnd);
      if (found == Boxes().end()) return FALSE;
      Paint(hwnd, *found->second);
      return TRUE;
    }
    case WM_COMMAND: {
      auto found = Boxes().find(hwnd);
      if (found == Boxes().end()) return FALSE;
      WORD id = LOWORD(wParam);
      const BoxLayout& box = *found->second;
      // Esc (IDCANCEL) closes a box without Cancel with its only answer, OK.
      if (id == IDRETRY || id == IDOK || id == IDCANCEL) EndDialog(hwnd, box.hasCancel ? id : IDOK);
      return TRUE;
    }
    case WM_NCDESTROY: Boxes().erase(hwnd); return FALSE;
    default: return FALSE;
  }
}

DialogItemTemplate Button(WORD id, const std::string& text, int x, int y, int width, bool isDefault) {
  DialogItemTemplate item;
  item.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
  // Pixels to dialog units, rounded down: 86 becomes 43, and 45 becomes 22, one pixel further
  // left.
  item.x = static_cast<short>(x / 2);
  item.y = static_cast<short>(y / 2);
  item.cx = static_cast<short>(width / 2);
  item.cy = kButtonHeight / 2;
  item.id = id;
  item.className = "Button";
  item.text = text;
  return item;
}

// The box's place: centred on its owner, or on the screen without one.
POINT Centre(HWND owner, const BoxLayout& box) {
  // A hidden owner counts as none. A box larger than the area gets a negative corner, which
  // MessageBoxA raises to 0.
  RECT area{0, 0, user::kScreenWidth, user::kScreenHeight};
  if (owner && IsWindowVisible(owner)) GetWindowRect(owner, &area);
  return {(area.left + area.right - box.width) / 2, (area.top + area.bottom - box.height) / 2};
}

}  // namespace
}  // namespace platform::controls

using namespace platform;
using namespace platform::controls;

// Returns the ID of the answer, or 0 when the owner is no window or the dialog can't be created. A
// null text is shown as empty, and a null caption is replaced by the layer's error title.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  owner = TopLevelOwner(owner);
  if (owner && !IsWindow(owner)) return 0;
  BoxLayout box = Measure(text ? text : "", caption ? std::string{caption} : LayerText(IDS_LAYER_ERROR), type);

  DialogTemplate dialog;
  // Without DS_SETFONT the base units stay 8 x 16, which makes a dialog unit 2 x 2 pixels and the
  // halving below right. DS_ABSALIGN makes the position one on the screen.
  dialog.style = WS_POPUP | DS_ABSALIGN | DS_MODALFRAME;
  POINT at = Centre(owner, box);
  dialog.x = static_cast<short>(std::max(0L, static_cast<long>(at.x)) / 2);
  dialog.y = static_cast<short>(std::max(0L, static_cast<long>(at.y)) / 2);
  dialog.cx = static_cast<short>(box.width / 2);
  dialog.cy = static_cast<short>(box.height / 2);
  dialog.title = box.caption;
  int buttonY = box.height - kMargin - kButtonHeight;
  bool cancelDefault = box.hasCancel && (type & MB_DEFMASK) == MB_DEFBUTTON2;
  const int width = box.buttonWidth;
  if (box.hasCancel) {
    int left = (box.width - (2 * width + kButtonGap)) / 2, right = left + width + kButtonGap;
    // Right to left, the first answer stands on the right.
    if (box.rightToLeft) std::swap(left, right);
    dialog.items.push_back(
        Button(box.retries ? IDRETRY : IDOK, box.firstLabel, left, buttonY, width, !cancelDefault));
    dialog.items.push_back(Button(IDCANCEL, box.cancelLabel, right, buttonY, width, cancelDefault));
  } else {
    dialog.items.push_back(Button(IDOK, box.firstLabel, (box.width - width) / 2, buttonY, width, true));
  }

  // Task-modal without an owner: every window of the thread waits for the box.
  std::vector<HWND> disabled;
  if (!owner && (type & MB_TASKMODAL))
    for (HWND top : user::TopLevelWindows())
      if (IsWindowEnabled(top)) disabled.push_back(top);
  // Only windows that were enabled are in the list, so one that was already disabled stays so
  // afterwards. This runs before the box exists, so the box itself is not disabled.
  for (HWND top : disabled) EnableWindow(top, FALSE);

  INT_PTR result = RunModalDialog(nullptr, dialog, owner, MessageBoxProc, reinterpret_cast<LPARAM>(&box));

  // A window may have been destroyed while the loop ran.
  for (HWND top : disabled)
    if (IsWindow(top)) EnableWindow(top, TRUE);
  if (owner && IsWindow(owner) && IsWindowVisible(owner)) user::ActivateWindow(owner, false);
  return result < 0 ? 0 : static_cast<int>(result);
}
