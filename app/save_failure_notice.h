// SPDX-License-Identifier: GPL-3.0-or-later
// What the user is told of pages that can't be saved: one message at the
// first failure of a run (later failures only go to the log), and at close a
// Retry / Cancel question for as long as a page is still unsaved.
#pragma once

#include "platform/win32.h"

// Shows the message when the first failed save of the run has not been told yet.
void NoticeFirstSaveFailure(HWND window);
// Retry saves the pages again; Cancel ends without those still unsaved,
// whose rescued copies stay for a later start.
void OfferRetryForUnsavedPages(HWND window);
