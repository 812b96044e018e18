// SPDX-License-Identifier: GPL-3.0-or-later
// Modal dialogs from in-memory templates: geometry, the owner, the loop and
// the ways it ends, and the dialog procedure's answers.
#include <cstring>
#include <functional>

#include "controls_fixture.h"
#include "platform/user/controls/dialog_manager.h"
#include "template_builder.h"

using namespace controls_test;
using platform::backend::MouseButton;
namespace headless = platform::headless;

namespace {

// Runs DialogBoxIndirectParamA on the headless backend and compares what the dialog procedure saw
// with what the call returned. The call blocks until the dialog ends, so a test first sets the
// shared `behaviour`, which TestDialogProc asks before its own defaults, and, where input is
// needed, an action for the owner's first WM_ENTERIDLE. The lambdas write into locals of the test,
// which are checked after the call returns.
constexpr DWORD kOkButtonStyle = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;

// A template in a fixed global block, freed with the object.
class GlobalTemplate {
 public:
  // The bytes must fit in the 4096 of the block; whatever they leave over stays zero.
  explicit GlobalTemplate(const std::vector<BYTE>& bytes) {
    // Without GMEM_MOVEABLE the block is fixed, so its handle is also its address. Get relies on
    // this when it casts the handle without locking it.
    m_block = GlobalAlloc(GMEM_ZEROINIT, 4096);
    std::memcpy(GlobalLock(m_block), bytes.data(), bytes.size());
    GlobalUnlock(m_block);
  }
  ~GlobalTemplate() { GlobalFree(m_block); }
  LPCDLGTEMPLATEA Get() const { return static_cast<LPCDLGTEMPLATEA>(m_block); }

 private:
  HGLOBAL m_block;
};

// The program's own dialog: 180 x 180 with the OK button at 57, 148, in
// descriptor units of two pixels each, converted with the base units.
std::vector<BYTE> BitmapDialogTemplate(int bx = 8, int by = 16) {
  // Other base units shrink or enlarge the numbers so that the pixel size stays the same: with bx
  // = 16 the width is 180 * 8 / 16 = 90 units, and 90 * 16 / 4 is again 360 pixels. The division
  // truncates, so 57 would become 28 and land at 112 pixels instead of 114.
  TemplateBuilder builder{WS_POPUP, 0, 0, static_cast<short>(180 * 8 / bx), static_cast<short>(180 * 16 / by)};
  builder.Strings(u"", u"", u"").Item(kOkButtonStyle, static_cast<short>(57 * 8 / bx), static_cast<short>(148 * 16 / by),
                                      static_cast<short>(64 * 8 / bx), static_cast<short>(25 * 16 / by), IDOK,
                                      u"BUTTON", u"&OK");
  return builder.Bytes();
}

// The dialog procedure under test calls these, so each test can shape it.
std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> behaviour;
// Holds each message in order of arrival, including those that `behaviour` answers itself, so a
// test can count the ones that were or were not sent.
std::vector<UINT> procMessages;
// Offers each message to `behaviour` first and falls back to a minimal dialog procedure that ends
// the dialog on command 1 or 2 with that number as the result.
INT_PTR CALLBACK TestDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  procMessages.push_back(message);
  if (behaviour) {
    INT_PTR answer = behaviour(hwnd, message, wParam, lParam);
    // Any value but the kDefault marker is final, even 0, so a test can also suppress the fallback
    // by returning FALSE.
    if (answer != -2) return answer;
  }
  // TRUE leaves it to the dialog manager to give the focus to the control named in wParam.
  if (message == WM_INITDIALOG) return TRUE;
  // The whole wParam is compared, so a notification with a nonzero code in the high word does not
  // end the dialog.
  if (message == WM_COMMAND && (wParam == 1 || wParam == 2)) {
    EndDialog(hwnd, static_cast<INT_PTR>(wParam));
    return TRUE;
  }
  return FALSE;
}
// Returned by `behaviour` to mean "not answered here". It must stay equal to the -2 tested in
// TestDialogProc and must not be a real answer, such as a brush handle.
constexpr INT_PTR kDefault = -2;

class DialogTest : public ControlsTest {
 protected:
  // A `behaviour` left from an earlier test refers to locals of that test which no longer exist,
  // so it is dropped before a dialog can run.
  void SetUp() override {
    ControlsTest::SetUp();
    behaviour = nullptr;
    procMessages.clear();
  }
  // Runs `atIdle` once, the first time the shown dialog waits for input.
  void OnFirstIdle(std::function<void(HWND dialog)> atIdle) {
    // The owner's present handler is kept and called for each message, so main must already have
    // one. A second call wraps the first wrapper, whose action has been used up by then and which
    // just passes messages on.
    auto base = layer_test::handlers[main];
    // std::function may copy the lambda, and the shared pointer makes all copies see the same
    // flag.
    auto done = std::make_shared<bool>(false);
    layer_test::handlers[main] = [base, atIdle, done](HWND h, UINT m, WPARAM w, LPARAM l, bool& handled) -> LRESULT {
      if (m == WM_ENTERIDLE && !*done) {
        *done = true;
        // The flag is already set here, so an idle message that arrives while the action runs does
        // not start it again. The lParam of WM_ENTERIDLE is the dialog's window.
        atIdle(reinterpret_cast<HWND>(l));
      }
      return base(h, m, w, l, handled);
    };
  }
};

TEST_F(DialogTest, TemplateGeometryInPixelsForTheStandardBaseUnits) {
  EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(8, 16));
  RECT dialogRect{}, buttonRect{};
  behaviour = [&](HWND dlg, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
    if (message != WM_INITDIALOG) return kDefault;
    GetWindowRect(dlg, &dialogRect);
    // The wParam of WM_INITDIALOG is the control due to get the focus, here the only one, the OK
    // button.
    GetWindowRect(reinterpret_cast<HWND>(wParam), &buttonRect);
    EXPECT_EQ(GetDlgCtrlID(reinterpret_cast<HWND>(wParam)), IDOK);
    EXPECT_FALSE(IsWindowVisible(dlg));
    // Ending the dialog during WM_INITDIALOG closes it before it is shown, so this test needs no
    // input.
    EndDialog(dlg, 7);
    return TRUE;
  };
  GlobalTemplate dialog{BitmapDialogTemplate()};
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, dialog.Get(), main, TestDialogProc, 0), 7);
  EXPECT_EQ(dialogRect.right - dialogRect.left, 360);
  EXPECT_EQ(dialogRect.bottom - dialogRect.top, 360);
  // Both rectangles are in screen coordinates, and the popup has no frame, so the difference is
  // the button's place in the client area: 57 * 8 / 4 = 114 and 148 * 16 / 8 = 296.
  EXPECT_EQ(buttonRect.left - dialogRect.left, 114);
  EXPECT_EQ(buttonRect.top - dialogRect.top, 296);
  EXPECT_EQ(buttonRect.right - buttonRect.left, 128);
  EXPECT_EQ(buttonRect.bottom - buttonRect.top, 50);
  EXPECT_TRUE(IsWindowEnabled(main));
}

TEST_F(DialogTest, TemplateWithItsOwnFontUsesThatFontsBaseUnits) {
  TemplateBuilder builder{WS_POPUP | DS_SETFONT, 10, 10, 100, 60};
  builder.Strings(u"", u"", u"").Font(12, u"MS Shell Dlg").Item(kOkButtonStyle, 20, 30, 40, 14, IDOK, u"", u"OK");
  auto parsed = platform::controls::ParseDialogTemplate(builder.Bytes());
  ASSERT_TRUE(parsed);
  // The expected pixels below are computed from these units, because they depend on the font that
  // is found.
  platform::controls::BaseUnits units = platform::controls::BaseUnitsOf(*parsed);
  // If the font happened to give 8 x 16, the geometry below could not tell its units from the
  // standard ones.
  EXPECT_TRUE(units.x != 8 || units.y != 16) << units.x << " x " << units.y;
  EXPECT_GT(units.x, 4);
  EXPECT_GT(units.y, 12);

  RECT dialogRect{}, buttonRect{};
  HGDIOBJ fontSent = nullptr;
  behaviour = [&](HWND dlg, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
    // WM_SETFONT is only noted and then falls through to kDefault. It has to come before
    // WM_INITDIALOG, which ends the dialog.
    if (message == WM_SETFONT) fontSent = reinterpret_cast<HGDIOBJ>(wParam);
    if (message != WM_INITDIALOG) return kDefault;
    GetWindowRect(dlg, &dialogRect);
    GetWindowRect(GetDlgItem(dlg, IDOK), &buttonRect);
    EndDialog(dlg, 1);
    return TRUE;
  };
  GlobalTemplate dialog{builder.Bytes()};
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, dialog.Get(), main, TestDialogProc, 0), 1);
  EXPECT_NE(fontSent, nullptr);
  // MulDiv rounds to the nearest pixel, as the conversion under test must; the divisor is 4 across
  // and 8 down.
  auto expect = [&](short dlu, int base, int div) { return MulDiv(dlu, base, div); };
  EXPECT_EQ(dialogRect.left, expect(10, units.x, 4));
  EXPECT_EQ(dialogRect.right - dialogRect.left, expect(100, units.x, 4));
  EXPECT_EQ(dialogRect.bottom - dialogRect.top, expect(60, units.y, 8));
  EXPECT_EQ(buttonRect.left - dialogRect.left, expect(20, units.x, 4));
  EXPECT_EQ(buttonRect.top - dialogRect.top, expect(30, units.y, 8));
  EXPECT_EQ(buttonRect.bottom - buttonRect.top, expect(14, units.y, 8));
}

TEST_F(DialogTest, LoopEndsOnEnterEscAndAClickedOkWithTheirResults) {
  struct Case {
    const char* how;
    std::function<void(HWND)> act;
    INT_PTR result;
    WPARAM command;
    // WM_COMMAND carries the button's handle in lParam when a button caused it. The template has
    // no Cancel button, so Esc arrives as command 2 with lParam 0.
    bool fromButton;
  } cases[] = {
      {"Enter", [](HWND) { ControlsTest::Key(VK_RETURN); }, 1, 1, true},
      {"Esc", [](HWND) { ControlsTest::Key(VK_ESCAPE); }, 2, 2, false},
      {"O, the mnemonic", [](HWND) { ControlsTest::Key('O'); }, 1, 1, true},
      {"Space on the focused OK", [](HWND) { ControlsTest::Key(VK_SPACE); }, 1, 1, true},
      {"click on OK",
       [](HWND dlg) {
         RECT r;
         // The button is looked up when the action runs, since WM_INITDIALOG has moved the dialog
         // by then.
         GetWindowRect(GetDlgItem(dlg, IDOK), &r);
         headless::MoveMouse(r.left + 10, r.top + 10);
         headless::PressButton(MouseButton::Left, true);
         headless::PressButton(MouseButton::Left, false);
       },
       1, 1, true},
  };
  GlobalTemplate dialog{BitmapDialogTemplate()};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    std::vector<std::pair<WPARAM, LPARAM>> seen;
    bool ownerDisabledMeanwhile = false;
    behaviour = [&](HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) -> INT_PTR {
      if (message == WM_COMMAND) seen.emplace_back(wParam, lParam);
      if (message == WM_INITDIALOG) {
        // The dialog goes where the program centres it.
        RECT r;
        GetWindowRect(dlg, &r);
        // For the 360 x 360 dialog this gives (1024 - 360) / 2 = 332 and (768 - 360) / 2 = 204.
        MoveWindow(dlg, (1024 - (r.right - r.left)) / 2, (768 - (r.bottom - r.top)) / 2, r.right - r.left,
                   r.bottom - r.top, FALSE);
        ownerDisabledMeanwhile = !IsWindowEnabled(main);
      }
      return kDefault;
    };
    OnFirstIdle(c.act);
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, dialog.Get(), main, TestDialogProc, 0), c.result);
    // Exactly one command must arrive: a key or click that reached the button twice would show up
    // here, and an empty list must not be indexed below.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, c.command);
    EXPECT_EQ(seen[0].second != 0, c.fromButton);
    EXPECT_TRUE(ownerDisabledMeanwhile);
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(GetActiveWindow(), main);
    Pump();
  }
}

TEST_F(DialogTest, ChildOwnerIsReplacedByItsTopLevelWindowAndTheParameterArrives) {
  HWND page = CreateChild(main, 90, 90, 844, 588, 5);
  LPARAM param = 0;
  HWND ownerSeen = nullptr;
  // pageDisabled starts as true, so the check after the call fails if WM_INITDIALOG never came.
  bool mainDisabled = false, pageDisabled = true;
  behaviour = [&](HWND dlg, UINT message, WPARAM, LPARAM lParam) -> INT_PTR {
    if (message != WM_INITDIALOG) return kDefault;
    param = lParam;
    // For an owned popup GetParent returns the owner, which shows which window the dialog manager
    // chose in place of `page`.
    ownerSeen = GetParent(dlg);
    mainDisabled = !IsWindowEnabled(main);
    pageDisabled = !IsWindowEnabled(page);
    EndDialog(dlg, 2);
    return TRUE;
  };
  static const char name[] = "NewStkrDialogBkg";
  GlobalTemplate dialog{BitmapDialogTemplate()};
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, dialog.Get(), page, TestDialogProc, reinterpret_cast<LPARAM>(name)), 2);
  // The pointer itself is compared, not the text, since the parameter must arrive unchanged.
  EXPECT_EQ(param, reinterpret_cast<LPARAM>(name));
  EXPECT_EQ(ownerSeen, main);
  EXPECT_TRUE(mainDisabled);
  // Only the top-level window is disabled. IsWindowEnabled looks at the window's own state, so the
  // child still counts as enabled.
  EXPECT_FALSE(pageDisabled);
  EXPECT_TRUE(IsWindowEnabled(main));
}

TEST_F(DialogTest, FailedCreationGivesMinusOneAndEnablesTheOwnerAgain) {
  TemplateBuilder builder{WS_POPUP, 0, 0, 50, 50};
  // The class is not registered, so creation fails at the item, after the template itself has been
  // read.
  builder.Strings(u"", u"", u"").Item(kOkButtonStyle, 1, 1, 10, 10, IDOK, u"NoSuchClass", u"");
  GlobalTemplate dialog{builder.Bytes()};
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, dialog.Get(), main, TestDialogProc, 0), -1);
  EXPECT_TRUE(IsWindowEnabled(main));
  // A null template gives the same -1 as a failed creation.
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, nullptr, main, TestDialogProc, 0), -1);
}

TEST_F(DialogTest, EraseAndColourAnswersKeepTheirWin32Meaning) {
  GlobalTemplate dialog{BitmapDialogTemplate()};
  // Painting itself and answering TRUE: no WM_CTLCOLORDLG is asked for.
  std::vector<Drawn> okDrawn;
  behaviour = [&](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> INT_PTR {
    if (message == WM_DRAWITEM) {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // Noted without being answered: control goes on to kDefault at the end.
      okDrawn.push_back({item->itemAction, item->itemState});
    }
    if (message == WM_ERASEBKGND) {
      RECT r{0, 0, 360, 360};
      HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
      FillRect(reinterpret_cast<HDC>(wParam), &r, green);
      DeleteObject(green);
      return TRUE;
    }
    return kDefault;
  };
  OnFirstIdle([](HWND dlg) {
    Sleep(0);
    RECT r;
    GetWindowRect(dlg, &r);
    // Five pixels in from the corner is clear of the OK button, and RGB(0, 160, 0) reads as
    // 0x00A000.
    EXPECT_EQ(headless::PresentedPixel(r.left + 5, r.top + 5), 0x00A000u);
    // Posted, so that the idle handler returns before the dialog ends. Command 2 works without a
    // Cancel button, because TestDialogProc only looks at the number.
    PostMessageA(dlg, WM_COMMAND, 2, 0);
  });
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, dialog.Get(), main, TestDialogProc, 0), 2);
  EXPECT_EQ(std::count(procMessages.begin(), procMessages.end(), WM_CTLCOLORDLG), 0);
  // The OK got the focus while the dialog was hidden: no focus drawing then,
  // its first paint carries the focus.
  ASSERT_FALSE(okDrawn.empty());
  EXPECT_EQ(okDrawn[0], (Drawn{ODA_DRAWENTIRE, F}));

  // Not erasing but answering WM_CTLCOLORDLG with the hollow brush: nothing is filled.
  procMessages.clear();
  behaviour = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
    if (message == WM_CTLCOLORDLG || message == WM_CTLCOLORSTATIC) {
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      // For the colour messages the dialog procedure's answer is the brush itself, not TRUE.
      return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
    }
    return kDefault;
  };
  OnFirstIdle([](HWND dlg) {
    Sleep(0);
    RECT r;
    GetWindowRect(dlg, &r);
    EXPECT_NE(headless::PresentedPixel(r.left + 5, r.top + 5), 0xC0C0C0u);
    PostMessageA(dlg, WM_COMMAND, 1, 0);
  });
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, dialog.Get(), main, TestDialogProc, 0), 1);
  EXPECT_GT(std::count(procMessages.begin(), procMessages.end(), WM_CTLCOLORDLG), 0);
}

TEST_F(DialogTest, NestedDialogAndQuitEndTheLoopsCleanly) {
  GlobalTemplate dialog{BitmapDialogTemplate()};
  INT_PTR inner = 0;
  bool outerDisabledDuringInner = false;
  int depth = 0;
  behaviour = [&](HWND dlg, UINT message, WPARAM, LPARAM) -> INT_PTR {
    if (message != WM_INITDIALOG) return kDefault;
    if (++depth == 1) {
      // Posted, so the inner dialog starts from the outer one's running loop and not in the middle
      // of its creation.
      PostMessageA(dlg, WM_APP, 0, 0);
      return TRUE;
    }
    // The second WM_INITDIALOG belongs to the inner dialog, whose owner is the outer one.
    outerDisabledDuringInner = !IsWindowEnabled(GetParent(dlg));
    EndDialog(dlg, 5);
    return TRUE;
  };
  // A copy, because the new function is stored in `behaviour` itself and would call itself without
  // end if it went through that variable.
  auto outer = behaviour;
  behaviour = [&, outer](HWND dlg, UINT message, WPARAM w, LPARAM l) -> INT_PTR {
    if (message == WM_APP) {
      inner = DialogBoxIndirectParamA(nullptr, dialog.Get(), dlg, TestDialogProc, 0);
      EXPECT_TRUE(IsWindowEnabled(dlg));
      // Posted after the inner dialog has closed, so it is the outer loop that meets the quit. The
      // outer call then returns 0, as no EndDialog gave it a result.
      PostQuitMessage(3);
      return TRUE;
    }
    return outer(dlg, message, w, l);
  };
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, dialog.Get(), main, TestDialogProc, 0), 0);
  EXPECT_EQ(inner, 5);
  EXPECT_TRUE(outerDisabledDuringInner);
  EXPECT_TRUE(IsWindowEnabled(main));
  MSG msg;
  // The dialog loop must put WM_QUIT back with its exit code; taking it out here also leaves no
  // quit behind in the queue.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT)) << "the quit is passed on to the outer loop";
  EXPECT_EQ(msg.wParam, 3u);
}

}  // namespace
