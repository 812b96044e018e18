// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/save_failure_notice.h"

#include <string>

#include "app/album.h"
#include "settings/log.h"
#include "settings/texts.h"

namespace {

// Words the messages about unsaved pages from the document's last save failure and shows them.
// During a run the first failure brings one warning; at close a loop asks, saves again and asks
// anew until no page is unsaved or the user gives up.
std::string FailureSentence(int pages) {
  const SaveFailure& failure = animDoc.LastSaveFailure();
  return pages == 1 ? FormatText(IDS_SAVE_FAILED_ONE, failure.folder.c_str(), failure.reason.c_str())
                    : FormatText(IDS_SAVE_FAILED_MANY, pages, failure.folder.c_str(), failure.reason.c_str());
}

// Where the copies wait, when every unsaved page has one; else empty.
std::string RescueSentence(int pages) {
  const SaveFailure& failure = animDoc.LastSaveFailure();
  if (!animDoc.UnsavedPagesRescued() || failure.rescueFolder.empty()) return {};
  return FormatText(pages == 1 ? IDS_RESCUE_ONE : IDS_RESCUE_MANY, failure.rescueFolder.c_str());
}

}  // namespace

void NoticeFirstSaveFailure(HWND window) {
  // The call also uses up the failure, so the check after the next command stays silent.
  if (!animDoc.TakeFirstSaveFailure()) return;
  std::string text = FailureSentence(1) + "\n\n" + LoadText(IDS_SAVE_GOES_ON);
  if (const std::string rescue = RescueSentence(1); !rescue.empty()) text += " " + rescue;
  MessageBoxA(window, text.c_str(), LoadText(IDS_APP_TITLE).c_str(), MB_OK | MB_ICONWARNING);
}

void OfferRetryForUnsavedPages(HWND window) {
  // The question below says all the first message would.
  animDoc.TakeFirstSaveFailure();
  while (animDoc.HasUnsavedPages()) {
    // Counted anew each round, since a retry may save only some pages: if two of three succeed,
    // the next question uses the one-page wording.
    const int pages = animDoc.UnsavedPageCount();
    const std::string rescue = RescueSentence(pages);
    // The rescue text and the count choose the question together: two pages with copies give
    // IDS_RETRY_MANY_KEEP_COPIES, one page without a copy IDS_RETRY_ONE_WITHOUT.
    const UINT ask = !rescue.empty() ? (pages == 1 ? IDS_RETRY_ONE_KEEP_COPY : IDS_RETRY_MANY_KEEP_COPIES)
                                     : (pages == 1 ? IDS_RETRY_ONE_WITHOUT : IDS_RETRY_MANY_WITHOUT);
    const std::string text = FailureSentence(pages) + "\n\n" + (rescue.empty() ? "" : rescue + "\n\n") + LoadText(ask);
    // Anything but Retry ends the loop, including the 0 of a message box that could not be shown,
    // so closing can't hang here.
    if (MessageBoxA(window, text.c_str(), LoadText(IDS_APP_TITLE).c_str(), MB_RETRYCANCEL | MB_ICONWARNING) !=
        IDRETRY) {
      WriteLog(rescue.empty() ? "Closing without the pages that could not be saved"
                              : "Closing; the pages that could not be saved wait in the rescue folder");
      return;
    }
    // No result is checked here; the loop condition finds out whether pages remain.
    animDoc.SaveUnsavedPages();
  }
}
