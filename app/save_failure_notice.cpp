// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/save_failure_notice.h"

#include <string>

#include "app/album.h"
#include "settings/log.h"

namespace {

const char* const NoticeCaption = "Gumleaf 5";

std::string FailureSentence(int pages) {
  const SaveFailure& failure = animDoc.LastSaveFailure();
  const std::string which = pages == 1 ? "A page of the album" : std::to_string(pages) + " pages of the album";
  return which + " could not be saved in the folder \"" + failure.folder + "\": " + failure.reason + ".";
}

// Where the copies wait, when every unsaved page has one; else empty.
std::string RescueSentence(int pages) {
  const SaveFailure& failure = animDoc.LastSaveFailure();
  if (!animDoc.UnsavedPagesRescued() || failure.rescueFolder.empty()) return {};
  return std::string{pages == 1 ? "A copy of it" : "A copy of each"} + " waits in the folder \"" +
         failure.rescueFolder + "\", and a later start of the album puts it back.";
}

}  // namespace

void NoticeFirstSaveFailure(HWND window) {
  if (!animDoc.TakeFirstSaveFailure()) return;
  std::string text = FailureSentence(1) + "\n\nThe album goes on, and the page is kept until it can be saved.";
  if (const std::string rescue = RescueSentence(1); !rescue.empty()) text += " " + rescue;
  MessageBoxA(window, text.c_str(), NoticeCaption, MB_OK | MB_ICONWARNING);
}

void OfferRetryForUnsavedPages(HWND window) {
  // The question below says all the first message would.
  animDoc.TakeFirstSaveFailure();
  while (animDoc.HasUnsavedPages()) {
    const int pages = animDoc.UnsavedPageCount();
    const std::string rescue = RescueSentence(pages);
    const char* ask = !rescue.empty() ? (pages == 1 ? "Retry to save it again, or Cancel to end and keep the copy."
                                                    : "Retry to save them again, or Cancel to end and keep the copies.")
                      : pages == 1    ? "Retry to save it again, or Cancel to end without it."
                                      : "Retry to save them again, or Cancel to end without them.";
    const std::string text = FailureSentence(pages) + "\n\n" + (rescue.empty() ? "" : rescue + "\n\n") + ask;
    if (MessageBoxA(window, text.c_str(), NoticeCaption, MB_RETRYCANCEL | MB_ICONWARNING) != IDRETRY) {
      WriteLog(rescue.empty() ? "Closing without the pages that could not be saved"
                              : "Closing; the pages that could not be saved wait in the rescue folder");
      return;
    }
    animDoc.SaveUnsavedPages();
  }
}
