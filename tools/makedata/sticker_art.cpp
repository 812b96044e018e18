// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/makedata/sticker_art.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "tools/makedata/emoji_font.h"
#include "tools/makedata/sticker_list.h"

namespace makedata {

namespace {

// Draws every sticker of the list on one to eight threads and returns them by sticker number. Each
// worker owns an EmojiFont and claims numbers from a shared counter; RenderOne then fits the emoji
// to its listed size and cuts it out with a border. The first exception is kept and thrown again
// once all threads are joined.
constexpr int kThinBorder = 4;  // small stickers
constexpr int kBorder = 5;

DieCutSticker RenderOne(EmojiFont& font, const StickerPick& pick) {
  SoftImage motif;
  try {
    motif = font.Picture(ParseCodePoints(pick.codePoints));
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string(pick.name) + ": " + e.what());
  }
  const int longest = static_cast<int>(pick.size);
  return DieCut(FitLongest(motif, longest), longest <= static_cast<int>(StickerSize::kSmall) ? kThinBorder : kBorder);
}

}  // namespace

std::vector<DieCutSticker> RenderStickers() {
  std::vector<DieCutSticker> stickers(kStickers);
  std::atomic<int> next{0};
  std::exception_ptr failure;
  std::mutex failureLock;
  // Each sticker is independent of the others, so the order of work changes no byte.
  auto work = [&] {
    try {
      EmojiFont font;
      // The atomic post-increment gives each number to one worker, which writes its own slot of a
      // vector already at full size, so no lock is needed.
      for (int n = next++; n < kStickers; n = next++) stickers[n] = RenderOne(font, kStickerPicks[n]);
    } catch (...) {
      std::lock_guard lock(failureLock);
      if (!failure) failure = std::current_exception();
    }
  };
  // hardware_concurrency may return 0; the clamp still starts one worker.
  const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < count; ++i) threads.emplace_back(work);
  for (auto& t : threads) t.join();
  if (failure) std::rethrow_exception(failure);
  return stickers;
}

}  // namespace makedata
