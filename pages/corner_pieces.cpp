// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/corner_pieces.h"

// Corners of the 844 x 588 page, one cell of the picture each.
const CornerPieceDesc CornerPieces[CornerPieceCount] = {
    {1, 4, 0, 0, 0, 0, 1, "\\data5\\m0002.dat"},
    {1, 4, 0, 1, 836, 0, 2, "\\data5\\m0002.dat"},
    {1, 4, 0, 2, 0, 580, 3, "\\data5\\m0002.dat"},
    {1, 4, 0, 3, 836, 580, 4, "\\data5\\m0002.dat"},
};
