// SPDX-License-Identifier: GPL-3.0-or-later
// The "Button" class: the classic push button and its owner-drawn form. The
// owner-drawn button draws nothing itself; every time it draws it asks its
// parent with WM_DRAWITEM, with the item action and state the parent's
// drawing rules expect.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/common/handle_table.h"
#include "platform/gdi/surface.h"
#include "platform/user/controls/control_classes.h"

namespace platform::controls {
namespace {

// Beside the BST_ bits the state word keeps whether a press by mouse or
// Space is in progress.
constexpr LONG kPressing = 0x0100;
// The bits that BM_GETSTATE reports; kPressing stays internal to the class.
constexpr LONG kPublicState = BST_CHECKED | BST_PUSHED | BST_FOCUS;

LONG State(HWND hwnd) { return GetWindowLongA(hwnd, kButtonStateLong); }
void SetState(HWND hwnd, LONG state) { SetWindowLongA(hwnd, kButtonStateLong, state); }
void SetBits(HWND hwnd, LONG bits, bool on) { SetState(hwnd, on ? (State(hwnd) | bits) : (State(hwnd) & ~bits)); }

DWORD TypeOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & BS_TYPEMASK; }
bool IsOwnerDraw(HWND hwnd) { return TypeOf(hwnd) == BS_OWNERDRAW; }

// The code goes into the high word beside the control's id: BN_DOUBLECLICKED (5) from id 1 arrives
// as 0x00050001. The message is sent, not posted, so the parent may have destroyed the button by
// the time this returns.
void Notify(HWND hwnd, WORD code) {
  SendMessageA(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code), reinterpret_cast<LPARAM>(hwnd));
}

// The coordinates are signed: while the button has the capture, a pointer to its left or above it
// gives negative values and counts as outside. The right and bottom edges are exclusive.
bool PointInside(HWND hwnd, LPARAM lParam) {
  RECT client{};
  GetClientRect(hwnd, &client);
  int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
  return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

// Narrows a DC's clip to the button for as long as it lives: the class
// draws with its parent's clipping otherwise.
class ClipToButton {
 public:
  // Shifts the client rectangle by the DC's origin so that it can be intersected with the saved
  // clip rectangles. A client area of 0,0,80,20 at origin 100,50 becomes 100,50,180,70. When
  // GetSurfaceDCClip returns false, m_active stays false and the destructor leaves the clip alone
  // as well.
  ClipToButton(HDC dc, const RECT& client) : m_dc{dc} {
    POINT origin;
    m_active = gdi::GetSurfaceDCClip(dc, origin, m_saved);
    if (!m_active) return;
    RECT bounds{origin.x + client.left, origin.y + client.top, origin.x + client.right, origin.y + client.bottom};
    std::vector<RECT> narrowed;
    for (const RECT& r : m_saved) {
      RECT part{std::max(r.left, bounds.left), std::max(r.top, bounds.top), std::min(r.right, bounds.right),
                std::min(r.bottom, bounds.bottom)};
      // A clip rectangle that misses the button comes out empty or inverted here and is dropped.
      if (part.left < part.right && part.top < part.bottom) narrowed.push_back(part);
    }
    gdi::SetSurfaceDCClip(dc, std::move(narrowed));
  }
  ~ClipToButton() {
    if (m_active) gdi::SetSurfaceDCClip(m_dc, std::move(m_saved));
  }
  // A copy would put the saved clip back a second time, perhaps after the DC has moved on.
  ClipToButton(const ClipToButton&) = delete;
  ClipToButton& operator=(const ClipToButton&) = delete;

 private:
  HDC m_dc;
  bool m_active{false};
  std::vector<RECT> m_saved;
};

void FillWith(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// The standard push button's own face: raised grey, sunken while pushed, a
// dark frame when it has the focus or is the default one, the text centred.
void DrawPushButton(HWND hwnd, HDC dc, const RECT& r, LONG state) {
  bool pushed = (state & BST_PUSHED) != 0;
  bool framed = (state & BST_FOCUS) || TypeOf(hwnd) == BS_DEFPUSHBUTTON;
  // The face is built from nested fills, each leaving a rim of the one before. Raised and unframed
  // at 0,0,80,20, the white keeps a one-pixel edge all round, the grey at 1,1,79,19 shows in
  // column 78 and row 18, and the light face takes 1,1,78,18. The black survives only when framed.
  FillWith(dc, r, RGB(0, 0, 0));
  RECT face = r;
  if (framed) face = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  FillWith(dc, face, pushed ? RGB(128, 128, 128) : RGB(255, 255, 255));
  // While pushed, the inner face reaches the right and bottom edges, so the dark grey is left only
  // at the left and top.
  RECT inner{face.left + 1, face.top + 1, face.right - (pushed ? 0 : 1), face.bottom - (pushed ? 0 : 1)};
  if (!pushed) {
    RECT shadow{face.left + 1, face.top + 1, face.right - 1, face.bottom - 1};
    FillWith(dc, shadow, RGB(128, 128, 128));
    inner = {face.left + 1, face.top + 1, face.right - 2, face.bottom - 2};
  }
  FillWith(dc, inner, RGB(192, 192, 192));

  char text[256];
  int length = static_cast<int>(SendMessageA(hwnd, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text)));
  std::string label;
  // A single '&' is dropped, while "&&" yields one '&', because the ++i steps onto the second one
  // and that is appended. "Save && E&xit" becomes "Save & Exit".
  for (int i = 0; i < length; ++i)
    if (text[i] != '&' || (i + 1 < length && text[i + 1] == '&' && ++i)) label += text[i];
  SIZE extent{0, 0};
  GetTextExtentPoint32A(dc, label.c_str(), static_cast<int>(label.size()), &extent);
  int shift = pushed ? 1 : 0;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, (GetWindowLongA(hwnd, GWL_STYLE) & WS_DISABLED) ? RGB(128, 128, 128) : RGB(0, 0, 0));
  TextOutA(dc, (r.left + r.right - extent.cx) / 2 + shift, (r.top + r.bottom - extent.cy) / 2 + shift,
           label.c_str(), static_cast<int>(label.size()));
  if (state & BST_FOCUS) {
    RECT ring{inner.left + 3, inner.top + 3, inner.right - 3, inner.bottom - 3};
    // Steps of 2 colour every other pixel, which makes the focus ring dotted.
    for (int x = ring.left; x < ring.right; x += 2) {
      RECT dotTop{x, ring.top, x + 1, ring.top + 1}, dotBottom{x, ring.bottom - 1, x + 1, ring.bottom};
      FillWith(dc, dotTop, RGB(0, 0, 0));
      FillWith(dc, dotBottom, RGB(0, 0, 0));
    }
    for (int y = ring.top; y < ring.bottom; y += 2) {
      RECT dotLeft{ring.left, y, ring.left + 1, y + 1}, dotRight{ring.right - 1, y, ring.right, y + 1};
      FillWith(dc, dotLeft, RGB(0, 0, 0));
      FillWith(dc, dotRight, RGB(0, 0, 0));
    }
  }
}

// One drawing of the button, into `paintDC` or, when that is null, into a DC
// of its own. Draws only while the button is visible.
void Draw(HWND hwnd, HDC paintDC, UINT action) {
  if (!paintDC && !IsWindowVisible(hwnd)) return;
  HDC dc = paintDC ? paintDC : GetDC(hwnd);
  if (!dc) return;
  // The window long holds a 32-bit token rather than the handle itself, since a pointer wouldn't
  // fit in it in a 64-bit build. A null handle leaves the DC's current font in place.
  if (HGDIOBJ font = HandleOf<HGDIOBJ>(static_cast<uint32_t>(GetWindowLongA(hwnd, kButtonFontLong))))
    SelectObject(dc, font);
  HWND parent = GetParent(hwnd);
  RECT client;
  GetClientRect(hwnd, &client);
  LONG state = State(hwnd);
  if (IsOwnerDraw(hwnd)) {
    // The returned brush isn't used; the message lets the parent set up the DC before it is asked
    // to draw.
    SendMessageA(parent, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd));
    ClipToButton clip{dc, client};
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    item.itemAction = action;
    item.itemState = ((state & BST_PUSHED) ? ODS_SELECTED : 0) | ((state & BST_FOCUS) ? ODS_FOCUS : 0) |
                     ((GetWindowLongA(hwnd, GWL_STYLE) & WS_DISABLED) ? ODS_DISABLED : 0);
    item.hwndItem = hwnd;
    item.hDC = dc;
    item.rcItem = client;
    // The structure may live on the stack because SendMessageA returns only after the parent has
    // handled it.
    SendMessageA(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
  } else {
    ClipToButton clip{dc, client};
    DrawPushButton(hwnd, dc, client, state);
  }
  // The clip objects above have gone out of scope by now, so the saved clip is back before the DC
  // is released.
  if (!paintDC) ReleaseDC(hwnd, dc);
}

// Ends a press by mouse (with the release point) or Space (without one).
void FinishPress(HWND hwnd, const LPARAM* releasePoint) {
  LONG state = State(hwnd);
  if (!(state & kPressing)) return;
  // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED would otherwise take this for an
  // interrupted press.
  SetBits(hwnd, kPressing, false);
  // The pointer was outside the button at the last move, so the press ends without a click.
  if (!(state & BST_PUSHED)) {
    ReleaseCapture();
    return;
  }
  SendMessageA(hwnd, BM_SETSTATE, FALSE, 0);
  bool click = !releasePoint || PointInside(hwnd, *releasePoint);
  ReleaseCapture();
  // The messages sent above can run the parent's code, which may have destroyed the button.
  if (click && IsWindow(hwnd)) Notify(hwnd, BN_CLICKED);
}

// The capture brings the release to the button even when the pointer has left it; FinishPress then
// decides whether it counts as a click.
void StartPress(HWND hwnd) {
  SetCapture(hwnd);
  SetFocus(hwnd);
  SetBits(hwnd, kPressing, true);
  SendMessageA(hwnd, BM_SETSTATE, TRUE, 0);
}

LRESULT EraseBackground(HWND hwnd, HDC dc) {
  HBRUSH brush = reinterpret_cast<HBRUSH>(
      SendMessageA(GetParent(hwnd), WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
  if (!brush)
    brush = reinterpret_cast<HBRUSH>(
        DefWindowProcA(hwnd, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, brush);
  return 1;
}

}  // namespace

// Mouse, Space and loss of capture all change the pushed look by sending BM_SETSTATE, so that case
// is the one place that sets BST_PUSHED, and each change is followed by a drawing with ODA_SELECT.
LRESULT CALLBACK ButtonWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDBLCLK: {
      DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
      DWORD type = style & BS_TYPEMASK;
      // Other buttons treat the second press of a double click as a fresh press, so that rapid
      // clicking still yields a click each time.
      if (type == BS_OWNERDRAW || type == BS_USERBUTTON || type == BS_RADIOBUTTON || (style & BS_NOTIFY)) {
        Notify(hwnd, BN_DOUBLECLICKED);
        return 0;
      }
      StartPress(hwnd);
      return 0;
    }
    case WM_LBUTTONDOWN: StartPress(hwnd); return 0;
    case WM_MOUSEMOVE:
      if ((wParam & MK_LBUTTON) && GetCapture() == hwnd)
        SendMessageA(hwnd, BM_SETSTATE, PointInside(hwnd, lParam) ? TRUE : FALSE, 0);
      return 0;
    case WM_LBUTTONUP: FinishPress(hwnd, &lParam); return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) {
        SendMessageA(hwnd, BM_SETSTATE, TRUE, 0);
        SetBits(hwnd, kPressing, true);
        SetCapture(hwnd);
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE) FinishPress(hwnd, nullptr);
      return 0;
    case WM_CAPTURECHANGED:
      // The capture went elsewhere in the middle of a press: the button comes up again and no
      // BN_CLICKED is sent.
      if (reinterpret_cast<HWND>(lParam) != hwnd && (State(hwnd) & kPressing)) {
        SetBits(hwnd, kPressing, false);
        if (State(hwnd) & BST_PUSHED) SendMessageA(hwnd, BM_SETSTATE, FALSE, 0);
      }
      return 0;
    case WM_SETFOCUS:
      SetBits(hwnd, BST_FOCUS, true);
      Draw(hwnd, nullptr, ODA_FOCUS);
      if (GetWindowLongA(hwnd, GWL_STYLE) & BS_NOTIFY) Notify(hwnd, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      SetBits(hwnd, BST_FOCUS, false);
      Draw(hwnd, nullptr, ODA_FOCUS);
      // Losing the focus cancels a press: the release leads to WM_CAPTURECHANGED, which clears
      // kPressing and the pushed look. The capture is checked first so that another window's isn't
      // taken away.
      if ((State(hwnd) & kPressing) && GetCapture() == hwnd) ReleaseCapture();
      if (!IsWindow(hwnd)) return 0;
      if (GetWindowLongA(hwnd, GWL_STYLE) & BS_NOTIFY) Notify(hwnd, BN_KILLFOCUS);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case BM_SETSTATE:
      SetBits(hwnd, BST_PUSHED, wParam != 0);
      Draw(hwnd, nullptr, ODA_SELECT);
      return 0;
    case BM_GETSTATE: return State(hwnd) & kPublicState;
    case BM_GETCHECK: return State(hwnd) & BST_CHECKED;
    case BM_SETCHECK: SetBits(hwnd, BST_CHECKED, wParam == BST_CHECKED); return 0;
    case BM_CLICK:
      // The point 0,0 lies inside any client area that isn't empty, so the release that follows
      // counts as a click.
      SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
      SendMessageA(hwnd, WM_LBUTTONUP, 0, 0);
      return 0;
    case WM_ENABLE: Draw(hwnd, nullptr, ODA_DRAWENTIRE); return 0;
    case WM_SETCURSOR: return SetArrowCursor(hwnd, wParam, lParam);
    case WM_ERASEBKGND: return EraseBackground(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_PAINT: {
      PAINTSTRUCT ps;
      if (HDC dc = BeginPaint(hwnd, &ps)) {
        Draw(hwnd, dc, ODA_DRAWENTIRE);
        EndPaint(hwnd, &ps);
      }
      return 0;
    }
    case WM_GETDLGCODE:
      switch (TypeOf(hwnd)) {
        case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        default: return DLGC_BUTTON;
      }
    case WM_SETFONT:
      SetWindowLongA(hwnd, kButtonFontLong, static_cast<LONG>(TokenOf(reinterpret_cast<HGDIOBJ>(wParam))));
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    // Going through uint32_t keeps a token with its top bit set from being sign-extended.
    case WM_GETFONT: return static_cast<LRESULT>(static_cast<uint32_t>(GetWindowLongA(hwnd, kButtonFontLong)));
    case WM_SETTEXT: {
      LRESULT result = DefWindowProcA(hwnd, message, wParam, lParam);
      // An owner-drawn button isn't invalidated here; a new text alone doesn't make its parent
      // draw again.
      if (!IsOwnerDraw(hwnd)) InvalidateRect(hwnd, nullptr, TRUE);
      return result;
    }
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace platform::controls
