// SPDX-License-Identifier: GPL-3.0-or-later
// The queue: posted against sent, paint synthesis and its order, WM_QUIT,
// PeekMessage and WaitMessage.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/common/ui_thread.h"
#include "platform/user/message_queue.h"
#include "tests/support/layer_fixture.h"

using namespace layer_test;

TEST_F(LayerTest, SentMessagesAreDirectCallsAndPostedOnesWaitInOrder) {
  HWND main = CreateMain();
  Pump();
  recorded.clear();
  PostMessageA(main, WM_USER + 1, 1, 0);
  PostMessageA(main, WM_USER + 2, 2, 0);
  EXPECT_TRUE(recorded.empty());
  // Only the sent message is claimed, and 77 must come back as the result of the send. The posted
  // ones fall through to the default handling.
  handlers[main] = [](HWND, UINT message, WPARAM, LPARAM, bool& handled) -> LRESULT {
    handled = message == WM_USER + 3;
    return 77;
  };
  EXPECT_EQ(SendMessageA(main, WM_USER + 3, 0, 0), 77);
  ASSERT_EQ(recorded.size(), 1u);
  Pump();
  // The record was kept since before the send, so it shows the sent message overtaking two that
  // were posted earlier.
  EXPECT_EQ(MessagesOf(main), (std::vector<UINT>{WM_USER + 3, WM_USER + 1, WM_USER + 2}));
}

TEST_F(LayerTest, PaintComesLastAndParentsBeforeChildren) {
  HWND main = CreateMain();
  HWND first = CreateChild(main, 0, 0, 100, 100, 1);
  HWND second = CreateChild(main, 50, 0, 100, 100, 2);
  Pump();
  recorded.clear();
  InvalidateRect(main, nullptr, FALSE);  // no WS_CLIPCHILDREN: the children come along
  PostMessageA(main, WM_USER, 0, 0);
  Pump();
  // WM_PAINT is made up only once no posted message waits, so WM_USER comes first although it was
  // posted after the invalidation. The FALSE spares only the main window the erasing; its children
  // are still erased.
  std::vector<std::pair<HWND, UINT>> order;
  for (const Recorded& r : recorded) order.emplace_back(r.hwnd, r.message);
  EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{{main, WM_USER},
                                                       {main, WM_PAINT},
                                                       {first, WM_PAINT},
                                                       {first, WM_ERASEBKGND},
                                                       {second, WM_PAINT},
                                                       {second, WM_ERASEBKGND}}));
}

// The area runs from 80 to 120, so it covers the left child from 80 to its edge at 100 and misses
// the right one, which begins at 500. The child sits at the parent's origin, so its own
// coordinates are the same.
TEST_F(LayerTest, InvalidationReachesOnlyTheChildrenItCovers) {
  HWND main = CreateMain();
  HWND left = CreateChild(main, 0, 0, 100, 100, 1);
  HWND right = CreateChild(main, 500, 0, 100, 100, 2);
  Pump();
  recorded.clear();
  RECT area{80, 80, 120, 120};
  InvalidateRect(main, &area, FALSE);
  RECT update;
  EXPECT_TRUE(GetUpdateRect(left, &update, FALSE));
  EXPECT_EQ(update.left, 80);
  EXPECT_EQ(update.right, 100);
  EXPECT_FALSE(GetUpdateRect(right, &update, FALSE));
  HWND clipping = CreateMain(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 200, 200);
  HWND inner = CreateChild(clipping, 0, 0, 50, 50, 3);
  Pump();
  // With WS_CLIPCHILDREN the parent's invalidation stops at its children, even when it covers the
  // whole window.
  InvalidateRect(clipping, nullptr, TRUE);
  EXPECT_FALSE(GetUpdateRect(inner, &update, FALSE));
}

TEST_F(LayerTest, BeginPaintErasesOnlyWhenAskedAndValidates) {
  HWND main = CreateMain();
  Pump();
  PAINTSTRUCT ps{};
  // BeginPaint is what validates the update region; a handler that claimed WM_PAINT without it
  // would be asked again and again, and Pump would not run dry.
  handlers[main] = [&](HWND hwnd, UINT message, WPARAM, LPARAM, bool& handled) -> LRESULT {
    if (message != WM_PAINT) return 0;
    handled = true;
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
    return 0;
  };
  RECT area{10, 20, 30, 40};
  InvalidateRect(main, &area, FALSE);
  recorded.clear();
  Pump();
  EXPECT_EQ(MessagesOf(main), (std::vector<UINT>{WM_PAINT}));
  EXPECT_EQ(ps.rcPaint.left, 10);
  EXPECT_EQ(ps.rcPaint.bottom, 40);
  InvalidateRect(main, &area, TRUE);
  InvalidateRect(main, &area, FALSE);  // the erase flag stays set
  recorded.clear();
  Pump();
  // The erase message is sent from inside BeginPaint, so it is recorded after the WM_PAINT that is
  // being handled.
  EXPECT_EQ(MessagesOf(main), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
  EXPECT_FALSE(ps.fErase) << "the class brush erased it";
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(LayerTest, UnvalidatedPaintKeepsComingAndIsNeverRemoved) {
  HWND main = CreateMain();
  // Claims the paint without validating anything, so the update region from the window's creation
  // stays and every look finds it again.
  handlers[main] = [](HWND, UINT message, WPARAM, LPARAM, bool& handled) -> LRESULT {
    handled = message == WM_PAINT;
    return 0;
  };
  MSG msg;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
    DispatchMessageA(&msg);
  }
  // Emptying the update region is what ends the paint messages, not taking them with PM_REMOVE.
  ValidateRect(main, nullptr);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

// A quit request waits until the posted messages are gone, so WM_USER is taken first. Peeking
// without removal leaves the request there; GetMessageA then uses it up and returns FALSE, with
// the exit code in wParam.
TEST_F(LayerTest, QuitComesAfterPostedMessagesAndPeekingLeavesIt) {
  HWND main = CreateMain();
  Pump();
  PostMessageA(main, WM_USER, 0, 0);
  PostQuitMessage(5);
  PostQuitMessage(5);
  MSG msg;
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
  EXPECT_EQ(msg.wParam, 5u);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "several quits collapse into one";
}

// The posted WM_CLOSE is left to the default handling, which destroys the window. WM_DESTROY then
// asks for the quit, and GetMessageA returns 0 and ends the loop.
TEST_F(LayerTest, PostQuitInWmDestroyEndsTheLoop) {
  HWND main = CreateMain();
  handlers[main] = [](HWND, UINT message, WPARAM, LPARAM, bool&) -> LRESULT {
    if (message == WM_DESTROY) PostQuitMessage(0);
    return 0;
  };
  PostMessageA(main, WM_CLOSE, 0, 0);
  MSG msg;
  int dispatched = 0;
  // The bound stops the loop if messages never run out. GetMessageA is tested first, so msg holds
  // WM_QUIT after a normal end.
  while (GetMessageA(&msg, nullptr, 0, 0) && dispatched < 100) {
    DispatchMessageA(&msg);
    ++dispatched;
  }
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_FALSE(IsWindow(main));
}

TEST_F(LayerTest, PostedMessagesForADestroyedWindowAreDropped) {
  HWND main = CreateMain();
  HWND child = CreateChild(main, 0, 0, 10, 10, 1);
  Pump();
  PostMessageA(child, WM_USER, 0, 0);
  DestroyWindow(child);
  // Drops what the destruction itself recorded, so that only a late delivery of the posted message
  // could show.
  recorded.clear();
  Pump();
  EXPECT_TRUE(Only(WM_USER).empty());
}

TEST_F(LayerTest, WaitMessageBlocksUntilAnotherThreadPosts) {
  HWND main = CreateMain();
  Pump();
  std::atomic<bool> posted{false};
  std::thread poster([&] {
    // The delay lets the UI thread get into WaitMessage first, so that a real wait is tested.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Set before the post: once the wait ends because of the message, the flag must already be
    // true.
    posted = true;
    PostMessageA(main, WM_USER, 0, 0);
  });
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(WaitMessage());
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(posted.load());
  // The clock starts after the thread does, so a little of the 100 ms may have passed already; 90
  // leaves room for that.
  EXPECT_GE(waited, std::chrono::milliseconds(90));
  poster.join();
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
}

TEST_F(LayerTest, WaitMessageReturnsForInputAndActivation) {
  HWND main = CreateMain();
  Pump();
  platform::headless::SetFocus(false);
  MSG msg;
  // This look carries out the loss of focus and leaves the queue empty, so the wait below can end
  // only through the activation.
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  recorded.clear();
  std::thread activator([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    platform::headless::SetFocus(true);
  });
  EXPECT_TRUE(WaitMessage());
  activator.join();
  // The activation is carried out inside the wait.
  auto app = Only(WM_ACTIVATEAPP);
  ASSERT_FALSE(app.empty());
  EXPECT_EQ(app.back().wParam, static_cast<WPARAM>(TRUE));
  EXPECT_EQ(GetFocus(), main);
}

TEST_F(LayerTest, SendMessageFromAnotherThreadRunsOnTheUiThread) {
  HWND main = CreateMain();
  Pump();
  std::thread::id ranOn;
  // The loop below takes a result of 0 as not answered yet, so the handler must return something
  // else.
  handlers[main] = [&](HWND, UINT message, WPARAM, LPARAM, bool& handled) -> LRESULT {
    if (message != WM_USER) return 0;
    handled = true;
    ranOn = std::this_thread::get_id();
    return 9;
  };
  LRESULT result = 0;
  std::thread sender([&] { result = SendMessageA(main, WM_USER, 0, 0); });
  MSG msg;
  // The UI thread serves another thread's send only while it looks at its queue, even if the look
  // returns no message. At 5 ms a round, 200 rounds give up after about a second.
  for (int i = 0; i < 200 && result == 0; ++i) {
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Only after the join is the sender sure to have stored its result.
  sender.join();
  EXPECT_EQ(result, 9);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

// A UI thread that does not look at its queue in time: the caller gets false
// and its call is withdrawn, so it never runs on what the caller left behind.
TEST_F(LayerTest, ACallTheUiThreadDoesNotTakeInTimeIsWithdrawnUnrun) {
  CreateMain();
  Pump();
  bool ranAtOnce = false;
  EXPECT_TRUE(platform::user::RunOnUiThread([&] { ranAtOnce = true; }, std::chrono::milliseconds{0}, "the test"));
  EXPECT_TRUE(ranAtOnce) << "on the UI thread a call runs at once, whatever the deadline";

  std::atomic<bool> ranLate{false};
  bool taken = true;
  testing::internal::CaptureStderr();
  const auto start = std::chrono::steady_clock::now();
  // This thread goes straight into the join and does not look at its queue, so the call cannot be
  // taken before its 50 ms are over.
  std::thread caller([&] {
    taken = platform::user::RunOnUiThread([&] { ranLate = true; }, std::chrono::milliseconds{50}, "the test");
  });
  caller.join();
  const auto waited = std::chrono::steady_clock::now() - start;
  const std::string said = testing::internal::GetCapturedStderr();
  // Gives a call left in the queue its chance to run; the flag must still be false afterwards.
  Pump();
  EXPECT_FALSE(taken);
  EXPECT_FALSE(ranLate);
  EXPECT_GE(waited, std::chrono::milliseconds{50});
  EXPECT_NE(said.find("the test gave up after 50 ms"), std::string::npos) << said;
}

// Waiting for the UI thread under a lock it takes too would never end.
TEST_F(LayerTest, WaitingForTheUiThreadUnderItsLockEndsTheProcessInDebugBuilds) {
#ifdef NDEBUG
  GTEST_SKIP() << "the lock check is built into debug builds only";
#endif
  // The statement below starts a thread of its own, which a child made by a bare fork handles less
  // reliably than a freshly started one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  HWND main = CreateMain();
  Pump();
  EXPECT_DEATH(
      {
        std::thread sender([main] {
          // The mark is set on the sending thread, because that is the one that would wait; on the
          // UI thread a send is a direct call.
          platform::HoldingUiSharedLock held{"the test's lock"};
          SendMessageA(main, WM_USER, 0, 0);
        });
        sender.join();
      },
      "SendMessageA would wait for the UI thread while holding the test's lock");
}

TEST_F(LayerTest, DrawingThroughGetDcIsPresentedBySleep) {
  HWND main = CreateMain();
  Pump();
  HDC dc = GetDC(main);
  RECT box{10, 10, 20, 20};
  FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(0)));
  ReleaseDC(main, dc);
  // No message is pumped after the drawing, so it is Sleep that must bring it to the screen.
  Sleep(1);
  // Stock object 0 is the white brush. The first pixel lies inside the box from 10 to 20, the
  // second outside it.
  EXPECT_EQ(platform::headless::PresentedPixel(15, 15), 0xFFFFFFu);
  EXPECT_EQ(platform::headless::PresentedPixel(25, 25), 0x808080u) << "the gray class brush";
}

TEST_F(LayerTest, NothingIsPresentedInTheMiddleOfAPaint) {
  HWND main = CreateMain();
  Pump();
  // The start value of -1 tells a handler that never ran from one that saw no presents.
  int presentsInside = -1;
  handlers[main] = [&](HWND hwnd, UINT message, WPARAM, LPARAM, bool& handled) -> LRESULT {
    if (message != WM_PAINT) return 0;
    handled = true;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    int before = platform::headless::PresentCount();
    FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(4)));
    MSG msg;
    // Looking at the queue and sleeping are moments at which finished drawing may be presented;
    // between BeginPaint and EndPaint they must not show a half-painted window.
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    Sleep(1);
    presentsInside = platform::headless::PresentCount() - before;
    EndPaint(hwnd, &ps);
    return 0;
  };
  InvalidateRect(main, nullptr, FALSE);
  Pump();
  EXPECT_EQ(presentsInside, 0);
  // Stock object 4 is the black brush, so a pixel of 0 shows that the paint was presented once it
  // was complete.
  EXPECT_EQ(platform::headless::PresentedPixel(500, 500), 0u);
}

// Idle looks skip the search for paint work until a window may need it; an
// update region that became paintable by other means than invalidation must
// still be painted.
TEST_F(LayerTest, PaintWaitingBehindAHiddenParentComesWhenItShows) {
  // Two ways to make a window visible without invalidating it: the regular call, and setting the
  // style bit directly.
  const std::vector<std::pair<const char*, std::function<void(HWND)>>> shows{
      {"ShowWindow", [](HWND hwnd) { ShowWindow(hwnd, SW_SHOWNA); }},
      {"SetWindowLongA", [](HWND hwnd) { SetWindowLongA(hwnd, GWL_STYLE, GetWindowLongA(hwnd, GWL_STYLE) | WS_VISIBLE); }},
  };
  for (const auto& [how, show] : shows) {
    SCOPED_TRACE(how);
    // Created without WS_VISIBLE, so the child inside cannot be painted either, whatever its own
    // style says.
    HWND main = CreateMain(WS_POPUP | WS_CLIPCHILDREN, 200, 200);
    HWND child = CreateChild(main, 10, 10, 50, 50, 1);
    Pump();
    InvalidateRect(child, nullptr, FALSE);
    Pump();  // nothing visible to paint: the search comes up empty
    recorded.clear();
    show(main);
    Pump();
    std::vector<UINT> childMessages = MessagesOf(child);
    // Showing a window brings other messages too, so only the presence of WM_PAINT is checked.
    EXPECT_NE(std::find(childMessages.begin(), childMessages.end(), WM_PAINT), childMessages.end());
    // Each round builds its own windows, so nothing from the first way of showing helps the
    // second.
    DestroyWindow(main);
  }
}

TEST_F(LayerTest, AFilteredLookKeepsPaintForOtherWindows) {
  HWND main = CreateMain();
  HWND other = CreateMain(WS_POPUP | WS_VISIBLE, 100, 100);
  Pump();
  recorded.clear();
  InvalidateRect(main, nullptr, FALSE);
  MSG msg;
  // The look is limited to the other window and finds nothing there. It must not conclude that no
  // paint work is left at all, or the main window would stay unpainted.
  EXPECT_FALSE(PeekMessageA(&msg, other, 0, 0, PM_REMOVE));
  Pump();
  EXPECT_EQ(MessagesOf(main), (std::vector<UINT>{WM_PAINT}));
}

// Another thread (the one that carries out a second instance's requests) may
// still post while the program ends and its statics go.
std::atomic<int> postsMade{0};

// Registered before the queue exists, so it runs after the queue's end:
// another post or two happen then.
void AwaitPostsAfterTheStatics() {
  // The first new count may belong to a post already under way on entry. The second belongs to one
  // that began afterwards, which is why two are awaited.
  int seen = postsMade;
  while (postsMade < seen + 2) std::this_thread::yield();
}

// Runs in a forked child, since the test is about the end of a whole process.
TEST(QueueLifetime, PostingFromAnotherThreadWhileTheProgramEnds) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Exit handlers and the destructors of statics run in reverse order of registration, so this
    // line must stay ahead of everything that could create the queue.
    std::atexit(&AwaitPostsAfterTheStatics);
    platform::headless::Use();
    PostMessageA(nullptr, WM_USER, 0, 0);
    // Detached, so nothing joins the thread and it goes on posting while the process ends.
    std::thread([] {
      for (;;) {
        PostMessageA(nullptr, WM_USER, 0, 0);
        ++postsMade;
      }
    }).detach();
    while (postsMade == 0) std::this_thread::yield();
    // Unlike _exit, this runs the exit handlers and destroys the statics, which is the phase under
    // test.
    std::exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A crash during the end shows up as death by a signal, so a normal exit is checked as well as
  // the code 0.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}
