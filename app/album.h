// SPDX-License-Identifier: GPL-3.0-or-later
// The page document and its view, one each for the whole run.
#pragma once

#include "graphics/anim_view.h"
#include "pages/anim_doc.h"

class CAlbumView : public CAnimView {
 public:
  ~CAlbumView() override;
};

extern CAnimDoc animDoc;
extern CAlbumView animView;
