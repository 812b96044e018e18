// SPDX-License-Identifier: GPL-3.0-or-later
// Contact sheets for looking at the artwork (not part of the normal build):
// all stickers, the faces, the frame pieces, the eight backgrounds, composed
// title and sticker screens, the dialogs, cursors and sound wave shapes.
#pragma once

#include <string>

#include "tools/makedata/data_set.h"

namespace makedata {

void WriteReviewSheets(const DataSet& data, const std::string& dir);

}  // namespace makedata
