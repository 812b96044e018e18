// SPDX-License-Identifier: GPL-3.0-or-later
// The listener a sprite tells of its own changes.
#pragma once

#include "platform/win32.h"

class CSprite;

// What changed; the rectangles that come with each are listed beside it.
enum SpriteChange : unsigned {
  SpriteDepthChanged = 1,  // first: the sprite's bounds
  SpriteMoved = 2,         // first: bounds before, second: bounds after
  SpriteCellChanged = 4,   // first: the sprite's bounds
  SpriteInvalidated = 8,   // first: the area to redraw
};

class CSpriteObserver {
 public:
  virtual void OnSpriteChanged(CSprite* sprite, unsigned flags, const RECT* first, const RECT* second) = 0;

 protected:
  ~CSpriteObserver() = default;
};
