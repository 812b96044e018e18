// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/album.h"

// Constructs the document before the view, so the view is destroyed first.
CAlbumView::~CAlbumView() = default;

CAnimDoc animDoc;
CAlbumView animView;
