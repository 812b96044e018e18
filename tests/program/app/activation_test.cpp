// SPDX-License-Identifier: GPL-3.0-or-later
// The program repaints and takes its focus back after every paint; while
// another application is active that must not bring it to the front again,
// or its loop never sleeps.
#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/headless/headless.h"
#include "platform/win32.h"

namespace {

std::vector<WPARAM> activations;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ACTIVATEAPP) activations.push_back(wParam);
  return DefWindowProcA(window, message, wParam, lParam);
}

void Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

TEST(Activation, SettingTheFocusInTheBackgroundDoesNotActivateTheApplication) {
  ASSERT_TRUE(platform::headless::Use());
  activations.clear();
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = "ActivationTestWindow";
  RegisterClassExA(&wc);
  HWND main = CreateWindowExA(0, "ActivationTestWindow", "", WS_POPUP, 0, 0, 1024, 768, nullptr, nullptr, nullptr,
                              nullptr);
  ShowWindow(main, SW_SHOWNORMAL);
  Pump();
  ASSERT_EQ(activations, std::vector<WPARAM>{TRUE});

  platform::headless::SetFocus(false);
  Pump();
  ASSERT_EQ(activations, (std::vector<WPARAM>{TRUE, FALSE}));
  SetFocus(main);
  Pump();
  EXPECT_EQ(activations, (std::vector<WPARAM>{TRUE, FALSE})) << "the application came back by itself";

  platform::headless::SetFocus(true);
  Pump();
  EXPECT_EQ(activations, (std::vector<WPARAM>{TRUE, FALSE, TRUE}));
  EXPECT_EQ(GetFocus(), main);
  DestroyWindow(main);
}

}  // namespace
