// SPDX-License-Identifier: GPL-3.0-or-later
// The buttons of one screen: their faces, their windows made from a layout
// table, and the subclassing of those windows. One kind per use; the kinds
// differ only in the window procedure they put in front of the buttons.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/button_image.h"
#include "graphics/sub_class.h"
#include "screens/button_layout.h"

class CButtonGroup {
 public:
  // windowCount windows showing faces out of faceCount.
  CButtonGroup(int32_t windowCount, int32_t faceCount);
  explicit CButtonGroup(int32_t count);
  CButtonGroup(const CButtonGroup&) = delete;
  CButtonGroup& operator=(const CButtonGroup&) = delete;

  virtual ~CButtonGroup();
  virtual void SubclassAll() = 0;
  virtual void UnsubclassAll() = 0;

  // Face i gets tables[i] and reads its picture.
  void LoadImages(const ImageCellTable tables[], HWND window);
  // Makes the window of every layout record and stores its handle there.
  void CreateButtons(HWND parent, ButtonLayout layout[]);
  int DrawButton(HDC target, int32_t state, int32_t face, const POINT* at);

  int32_t GetFaceCount() const { return m_faceCount; }
  int32_t GetWindowCount() const { return m_windowCount; }
  CButtonImage& Face(int32_t face) { return m_faces[face]; }

 protected:
  HWND WindowAt(int32_t index) const { return m_layout ? m_layout[index].window : nullptr; }

 private:
  std::unique_ptr<CButtonImage[]> m_faces;
  int32_t m_faceCount;
  int32_t m_windowCount;
  ButtonLayout* m_layout{nullptr};
};

template <typename Kind>
class CSubclassedButtonGroup : public CButtonGroup {
 public:
  using CButtonGroup::CButtonGroup;
  ~CSubclassedButtonGroup() override { UnsubclassAll(); }

  void SubclassAll() override {
    for (int32_t i = 0; i < Windows(); ++i) Kind::objects[i].Subclass(WindowAt(i));
  }
  void UnsubclassAll() override {
    for (int32_t i = 0; i < Windows(); ++i) Kind::objects[i].Subclass(nullptr);
  }

 private:
  // Never more windows than the kind has subclass objects.
  int32_t Windows() const {
    return GetWindowCount() < Kind::ObjectCount ? GetWindowCount() : Kind::ObjectCount;
  }
};

class CStickerButtonGroup : public CSubclassedButtonGroup<CStickerSubclass> {
  using CSubclassedButtonGroup::CSubclassedButtonGroup;
};
class CTabButtonGroup : public CSubclassedButtonGroup<CTabSubclass> {
  using CSubclassedButtonGroup::CSubclassedButtonGroup;
};
class CToolButtonGroup : public CSubclassedButtonGroup<CToolSubclass> {
  using CSubclassedButtonGroup::CSubclassedButtonGroup;
};
class CTitleButtonGroup : public CSubclassedButtonGroup<CTitleSubclass> {
  using CSubclassedButtonGroup::CSubclassedButtonGroup;
};
