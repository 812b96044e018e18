// SPDX-License-Identifier: GPL-3.0-or-later
// Creation, destruction, geometry and subclassing of windows.
#include "tests/support/layer_fixture.h"

using namespace layer_test;

namespace {

// Exercises the window calls and compares the exact messages that the windows receive. The
// fixture's window procedure fills `recorded`, which a test clears just before the step it
// examines and then reads by window through MessagesOf or by message through Only. A
// creationHandler, where a test sets one, sees the messages too and can answer them itself by
// setting `handled`. Without drops messages that a comparison does not care about and keeps the
// order of the rest.
std::vector<UINT> Without(std::vector<UINT> messages, std::initializer_list<UINT> dropped) {
  std::erase_if(messages, [&](UINT m) { return std::find(dropped.begin(), dropped.end(), m) != dropped.end(); });
  return messages;
}

}  // namespace

TEST_F(LayerTest, PopupCreationThenShowSendsTheMessagesInOrder) {
  HWND main = CreateMain(WS_POPUP);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(MessagesOf(main),
            (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
  // WM_SIZE packs the width into the low word and the height into the high word.
  EXPECT_EQ(Only(WM_SIZE)[0].lParam, MAKELPARAM(1024, 768));
  recorded.clear();
  // ShowWindow returns whether the window was visible before, so false here is no failure.
  EXPECT_FALSE(ShowWindow(main, SW_SHOWNORMAL));
  EXPECT_EQ(MessagesOf(main), (std::vector<UINT>{WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_ACTIVATEAPP, WM_NCACTIVATE,
                                                 WM_ACTIVATE, WM_SETFOCUS, WM_WINDOWPOSCHANGED}));
  EXPECT_EQ(Only(WM_ACTIVATEAPP)[0].wParam, static_cast<WPARAM>(TRUE));
  EXPECT_EQ(GetFocus(), main);
  recorded.clear();
  // Painting is not part of showing the window: WM_PAINT comes only when the queue is pumped, and
  // the background is erased while it is being handled.
  Pump();
  EXPECT_EQ(MessagesOf(main), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
}

TEST_F(LayerTest, CreationRecordCarriesTheArguments) {
  int marker = 0;
  CREATESTRUCTA seen{};
  // The record is copied during WM_CREATE because lParam points to it only while the message is
  // handled. `handled` stays false, so creation goes on as usual.
  creationHandler = [&](HWND, UINT message, WPARAM, LPARAM lParam, bool&) -> LRESULT {
    if (message == WM_CREATE) seen = *reinterpret_cast<CREATESTRUCTA*>(lParam);
    return 0;
  };
  HWND main = CreateWindowExA(0, "recorder", "Title", WS_POPUP | WS_VISIBLE, 5, 6, 70, 80, nullptr, nullptr,
                              reinterpret_cast<HINSTANCE>(0x1234), &marker);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(seen.lpCreateParams, &marker);
  EXPECT_EQ(seen.x, 5);
  EXPECT_EQ(seen.cy, 80);
  EXPECT_EQ(seen.style & WS_VISIBLE, 0) << "WS_VISIBLE comes only with the ShowWindow at the end";
  EXPECT_STREQ(seen.lpszName, "Title");
  EXPECT_EQ(GetWindowLongA(main, GWL_HINSTANCE), 0x1234);
}

TEST_F(LayerTest, RefusedCreationDestroysTheWindowAndReturnsNull) {
  HWND refused = nullptr;
  creationHandler = [&](HWND hwnd, UINT message, WPARAM, LPARAM, bool& handled) -> LRESULT {
    if (message != WM_CREATE) return 0;
    refused = hwnd;
    // Marks the message as answered, so that -1 becomes the procedure's result; -1 from WM_CREATE
    // refuses the window.
    handled = true;
    return -1;
  };
  EXPECT_EQ(CreateMain(), nullptr);
  ASSERT_NE(refused, nullptr);
  // A window refused in WM_CREATE gets no WM_SIZE, WM_MOVE or WM_DESTROY, only the closing
  // WM_NCDESTROY.
  EXPECT_EQ(MessagesOf(refused), (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_NCDESTROY}));
  EXPECT_FALSE(IsWindow(refused));
}

TEST_F(LayerTest, ChildGetsItsFirstSizeAndMayMoveItselfInsideWmSize) {
  HWND main = CreateMain();
  creationHandler = [&](HWND hwnd, UINT message, WPARAM, LPARAM, bool& handled) -> LRESULT {
    // MoveWindow sends a second WM_SIZE from inside the first, which enters this handler again.
    // That inner call asks for the rectangle the window already has, so no third WM_SIZE follows
    // and the recursion ends.
    if (message == WM_SIZE && hwnd != main) {
      handled = true;
      MoveWindow(hwnd, 90, 90, 844, 588, TRUE);
    }
    return 0;
  };
  recorded.clear();
  HWND page = CreateChild(main, 0, 0, 0, 0, 7);
  ASSERT_NE(page, nullptr);
  std::vector<Recorded> sizes;
  for (const Recorded& r : recorded)
    if (r.hwnd == page && r.message == WM_SIZE) sizes.push_back(r);
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_EQ(sizes[0].lParam, MAKELPARAM(0, 0));
  EXPECT_EQ(sizes[1].lParam, MAKELPARAM(844, 588));
  RECT r;
  GetWindowRect(page, &r);
  EXPECT_EQ(r.left, 90);
  // The left edge at 90 plus the width of 844 gives 934.
  EXPECT_EQ(r.right, 934);
  // The parent hears of its new child after the child's own creation messages.
  auto notify = Only(WM_PARENTNOTIFY);
  ASSERT_EQ(notify.size(), 1u);
  EXPECT_EQ(notify[0].hwnd, main);
  // The low word names the event and the high word carries the child's identifier, the 7 given to
  // CreateChild.
  EXPECT_EQ(LOWORD(notify[0].wParam), WM_CREATE);
  EXPECT_EQ(HIWORD(notify[0].wParam), 7);
}

TEST_F(LayerTest, MoveWindowToTheSamePlaceSendsOnlyPosChanging) {
  HWND main = CreateMain();
  HWND child = CreateChild(main, 10, 10, 50, 50, 1);
  recorded.clear();
  MoveWindow(child, 10, 10, 50, 50, TRUE);
  // WM_WINDOWPOSCHANGING is sent before the layer knows whether anything will change, so it comes
  // even for a move to the same place.
  EXPECT_EQ(MessagesOf(child), (std::vector<UINT>{WM_WINDOWPOSCHANGING}));
  recorded.clear();
  MoveWindow(child, 20, 10, 50, 50, TRUE);
  // Only x changes, from 10 to 20, so there is a WM_MOVE but no WM_SIZE.
  EXPECT_EQ(MessagesOf(child), (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}));
}

TEST_F(LayerTest, DestroyOrderIsDestroyTopDownThenNcDestroyBottomUp) {
  HWND main = CreateMain();
  HWND child = CreateChild(main, 0, 0, 10, 10, 1);
  HWND grandchild = CreateChild(child, 0, 0, 5, 5, 2);
  // Empties the queue first, so that messages left over from creation do not mix with those of the
  // destruction.
  Pump();
  recorded.clear();
  EXPECT_TRUE(DestroyWindow(main));
  std::vector<std::pair<HWND, UINT>> order;
  for (const Recorded& r : recorded)
    if (r.message == WM_DESTROY || r.message == WM_NCDESTROY) order.emplace_back(r.hwnd, r.message);
  EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{{main, WM_DESTROY},
                                                       {child, WM_DESTROY},
                                                       {grandchild, WM_DESTROY},
                                                       {grandchild, WM_NCDESTROY},
                                                       {child, WM_NCDESTROY},
                                                       {main, WM_NCDESTROY}}));
  // Deactivation comes before WM_DESTROY.
  auto mainMessages = Without(MessagesOf(main), {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED});
  EXPECT_EQ(mainMessages, (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS, WM_DESTROY,
                                             WM_NCDESTROY}));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(LayerTest, StaleAndForeignHandlesFailCleanly) {
  HWND main = CreateMain();
  DestroyWindow(main);
  HWND again = CreateMain();
  EXPECT_NE(again, main) << "a reused slot must give a new handle";
  HWND foreign = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x08000001));  // a token of another kind
  // Three ways to be invalid: a destroyed window whose successor exists, a value that was never a
  // window, and null.
  for (HWND bad : {main, foreign, static_cast<HWND>(nullptr)}) {
    SetLastError(0);
    EXPECT_EQ(SendMessageA(bad, WM_USER, 0, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    RECT r;
    EXPECT_FALSE(GetClientRect(bad, &r));
    // Posting to a null window is legal and puts the message in the thread's own queue, so success
    // is accepted for null alone.
    EXPECT_FALSE(PostMessageA(bad, WM_USER, 0, 0) && bad != nullptr);
    EXPECT_EQ(GetWindowLongA(bad, GWL_WNDPROC), 0);
    EXPECT_FALSE(DestroyWindow(bad));
  }
}

// Handles pass through 32-bit values such as LONG. Below 0x80000000 the sign bit stays clear, so
// widening one back to a pointer does not fill the upper half with ones.
TEST_F(LayerTest, WindowHandlesFitAPositive32BitValue) {
  HWND main = CreateMain();
  uintptr_t value = reinterpret_cast<uintptr_t>(main);
  EXPECT_GT(value, 0u);
  EXPECT_LT(value, 0x80000000u);
}

namespace {
// The procedure value that SetWindowLongA replaced. It has to be set before Subclass passes a
// message on.
LONG previousProc = 0;
std::vector<UINT> subclassSaw;
LRESULT CALLBACK Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  subclassSaw.push_back(message);
  // Answered here and not passed on, so the result 42 proves that the subclass ran.
  if (message == WM_USER + 1) return 42;
  return CallWindowProcA(reinterpret_cast<WNDPROC>(static_cast<LONG_PTR>(previousProc)), hwnd, message, wParam, lParam);
}
}  // namespace

TEST_F(LayerTest, SubclassingThroughTheWindowLongAndUndoingIt) {
  HWND main = CreateMain();
  LONG original = GetWindowLongA(main, GWL_WNDPROC);
  ASSERT_NE(original, 0);
  previousProc = SetWindowLongA(main, GWL_WNDPROC, Subclass);
  EXPECT_EQ(previousProc, original);
  EXPECT_EQ(SendMessageA(main, WM_USER + 1, 0, 0), 42);
  recorded.clear();
  SendMessageA(main, WM_USER + 2, 3, 4);
  EXPECT_EQ(subclassSaw.back(), static_cast<UINT>(WM_USER + 2));
  ASSERT_EQ(recorded.size(), 1u) << "passed on to the original procedure";
  EXPECT_EQ(recorded[0].wParam, 3u);
  SetWindowLongA(main, GWL_WNDPROC, previousProc);
  // Cleared after the original procedure is back, so an entry found below could only come from a
  // subclass still in place.
  subclassSaw.clear();
  SendMessageA(main, WM_USER + 1, 0, 0);
  EXPECT_TRUE(subclassSaw.empty());
}

TEST_F(LayerTest, ClientAndScreenCoordinatesOfANestedChild) {
  HWND main = CreateWindowExA(0, "Recorder", nullptr, WS_POPUP | WS_VISIBLE, 100, 50, 600, 400, nullptr, nullptr,
                              nullptr, nullptr);
  HWND page = CreateChild(main, 90, 90, 300, 200, 1);
  POINT p{0, 0};
  // The page lies at 90,90 in a window at 100,50, so its origin on the screen is 100 + 90 = 190
  // and 50 + 90 = 140.
  ClientToScreen(page, &p);
  EXPECT_EQ(p.x, 190);
  EXPECT_EQ(p.y, 140);
  ScreenToClient(page, &p);
  EXPECT_EQ(p.x, 0);
  RECT client;
  GetClientRect(page, &client);
  EXPECT_EQ(client.right, 300);
  EXPECT_EQ(client.bottom, 200);
  EXPECT_EQ(GetDlgItem(main, 1), page);
  EXPECT_EQ(GetDlgCtrlID(page), 1);
}

TEST_F(LayerTest, ClassNamesAreUniqueWithoutRegardToCase) {
  WNDCLASSEXA wcx{};
  wcx.cbSize = sizeof wcx;
  wcx.lpfnWndProc = RecordingProc;
  wcx.lpszClassName = "RECORDER";
  EXPECT_EQ(RegisterClassExA(&wcx), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
  // The name is changed to an unused one, so the wrong structure size is the only reason left for
  // the refusal.
  wcx.cbSize = 12;
  wcx.lpszClassName = "Other";
  EXPECT_EQ(RegisterClassExA(&wcx), 0);
}

TEST_F(LayerTest, AMainWindowWithACaptionGetsTheDesktopsFrame) {
  for (DWORD style : {DWORD{WS_POPUP | WS_CAPTION | WS_SYSMENU}, DWORD{WS_POPUP}}) {
    SCOPED_TRACE(style);
    HWND main = CreateMain(style | WS_VISIBLE);
    Pump();
    EXPECT_EQ(platform::headless::ScreenDecorated(), (style & WS_CAPTION) != 0);
    // Each pass destroys its window, so the next style is judged without the previous main window.
    DestroyWindow(main);
  }
}
