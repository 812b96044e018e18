// SPDX-License-Identifier: GPL-3.0-or-later
// The page model: the background picture and the sprite list of the page on
// the screen, and the view that draws them.
#pragma once

#include <memory>

#include "graphics/memory_dib.h"
#include "pages/sprite_list.h"
#include "platform/win32.h"

class CAnimView;

class CAnimDocBase {
 public:
  CAnimDocBase();
  CAnimDocBase(const CAnimDocBase&) = delete;
  CAnimDocBase& operator=(const CAnimDocBase&) = delete;

  virtual ~CAnimDocBase();
  virtual void ResetPage();
  virtual int NewBlankPage(HWND window);

  // Destroys every sprite and makes the picture the background (owned from
  // here on, whatever the result), then lets the view fit its buffer to it.
  int SetBackground(HWND window, CMemoryDIB* picture);

  CMemoryDIB* GetBackground() const { return m_background.get(); }
  CSpriteList& GetSprites() { return m_sprites; }
  CAnimView* GetView() const { return m_view; }
  void SetView(CAnimView* view) { m_view = view; }

 protected:
  int NextSerial() { return m_serialCounter++; }

 private:
  // Destroys every sprite, after the view has let go of one it drags.
  void DeleteSprites();

  std::unique_ptr<CMemoryDIB> m_background{};
  CSpriteList m_sprites{};
  CAnimView* m_view{nullptr};
  int m_serialCounter{0};
};
