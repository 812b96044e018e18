// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/backend/sdl/bidi_runs.h"

#include <fribidi.h>

#include <algorithm>
#include <cstdint>

namespace platform::backend {
namespace {

// Decodes UTF-8, keeping where each character starts; a stray byte stands for itself.
void Decode(std::string_view utf8, std::vector<FriBidiChar>& characters, std::vector<size_t>& starts) {
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte alone fixes the length: 110xxxxx starts two bytes, 1110xxxx three, 11110xxx
    // four. A lone continuation byte (0x80 to 0xBF) or 0xF8 and above falls through to 1 and keeps
    // its own value as the character.
    const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    // The shift strips the length bits: for the bytes D7 90, 0xD7 & 0x1F is 0x17, and the loop
    // makes (0x17 << 6) | 0x10 = 0x5D0.
    FriBidiChar c = length == 1 ? lead : lead & (0x7F >> length);
    size_t taken = 1;
    // A sequence cut off by the end of the text takes only the bytes that are there, so no start
    // or end lies past the text.
    for (; taken < length && i + taken < utf8.size(); ++taken)
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + taken]) & 0x3F);
    starts.push_back(i);
    characters.push_back(c);
    i += taken;
  }
}

// Null for digits, spaces, punctuation and other scripts, so the caller goes on looking through
// the run.
const char* ScriptOf(FriBidiChar c) {
  if ((c >= 0x590 && c < 0x600) || (c >= 0xFB1D && c < 0xFB50)) return "Hebr";
  if ((c >= 0x600 && c < 0x700) || (c >= 0x750 && c < 0x780) || (c >= 0x8A0 && c < 0x900) ||
      (c >= 0xFB50 && c < 0xFE00) || (c >= 0xFE70 && c < 0xFF00))
    return "Arab";
  return nullptr;
}

bool HasRightToLeftLetter(const std::vector<FriBidiCharType>& types) {
  return std::any_of(types.begin(), types.end(), [](FriBidiCharType type) { return FRIBIDI_IS_RTL(type); });
}

}  // namespace

std::vector<BidiRun> VisualRuns(std::string_view utf8, bool rightToLeftParagraph) {
  std::vector<FriBidiChar> characters;
  std::vector<size_t> starts;
  Decode(utf8, characters, starts);
  const auto count = static_cast<FriBidiStrIndex>(characters.size());
  std::vector<FriBidiCharType> types(characters.size());
  fribidi_get_bidi_types(characters.data(), count, types.data());
  if (!rightToLeftParagraph && !HasRightToLeftLetter(types)) return {BidiRun{utf8, false}};

  std::vector<FriBidiBracketType> brackets(characters.size());
  fribidi_get_bracket_types(characters.data(), count, types.data(), brackets.data());
  std::vector<FriBidiLevel> levels(characters.size());
  // FRIBIDI_PAR_ON lets the first strong letter decide: a line that opens in Hebrew is laid out
  // right to left even when the caller did not ask for it.
  FriBidiParType direction = rightToLeftParagraph ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_ON;
  if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), count, &direction, levels.data()))
    return {BidiRun{utf8, rightToLeftParagraph}};

  // Runs of one level, in logical order.
  struct Run {
    size_t begin, end;
    FriBidiLevel level;
    const char* script;
  };
  std::vector<Run> runs;
  for (size_t i = 0; i < characters.size(); ++i) {
    const size_t end = i + 1 < starts.size() ? starts[i + 1] : utf8.size();
    if (runs.empty() || runs.back().level != levels[i]) runs.push_back(Run{starts[i], end, levels[i], nullptr});
    runs.back().end = end;
    // A run may open with a bracket or a space, so the first character with a known script names
    // it. Even levels keep null and end as "Zzzz".
    if (!runs.back().script && levels[i] % 2) runs.back().script = ScriptOf(characters[i]);
  }
  // From the highest level down to the lowest odd one, every stretch of runs
  // at that level or above turns round.
  int highest = 0, lowestOdd = FRIBIDI_BIDI_MAX_EXPLICIT_LEVEL + 2;
  for (const Run& run : runs) {
    highest = std::max(highest, static_cast<int>(run.level));
    if (run.level % 2) lowestOdd = std::min(lowestOdd, static_cast<int>(run.level));
  }
  // Runs with levels 0 1 2 1 (Latin, Hebrew A, a number, Hebrew B) stay put at level 2; at level 1
  // the last three turn round, giving Latin, B, number, A. Only whole runs move; the text inside
  // each stays in logical order.
  for (int level = highest; level >= lowestOdd && level > 0; --level)
    for (size_t i = 0; i < runs.size();) {
      if (runs[i].level < level) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < runs.size() && runs[j].level >= level) ++j;
      std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i), runs.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }
  std::vector<BidiRun> visual;
  // Each run views the caller's buffer, which must outlive the result.
  for (const Run& run : runs)
    visual.push_back(
        BidiRun{utf8.substr(run.begin, run.end - run.begin), run.level % 2 == 1, run.script ? run.script : "Zzzz"});
  return visual;
}

}  // namespace platform::backend
