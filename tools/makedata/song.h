// SPDX-License-Identifier: GPL-3.0-or-later
// The background song "Gumleaf5.mid": "Old MacDonald Had a Farm" (a
// traditional tune), arranged for melody, chords, bass and light drums, as a
// Standard MIDI File of format 1 at 480 ticks a quarter note.
#pragma once

#include "tools/makedata/dib_files.h"

namespace makedata {

inline constexpr int kTicksPerQuarter = 480;

Bytes ComposeSong();

}  // namespace makedata
