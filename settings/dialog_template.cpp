// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/dialog_template.h"

namespace {

// Turns the dialog tables into the binary template that the dialog manager reads.
// BuildDialogTemplate allocates the block, and WriteDialogTemplate fills it through
// TemplateWriter. FillDialogTemplateTable has to run first: until then the item list is null and
// the dialog is written without its button. An entry with a null window class ends an item list.
const DialogItemDesc bitmapDialogItems[] = {
    {57, 148, 64, 25, IDOK, WS_VISIBLE | BS_OWNERDRAW, u"BUTTON", u"&OK"},
    {0, 0, 0, 0, 0, 0, nullptr, nullptr},
};

// Little-endian words and double words into a fixed block; stops, and
// remembers it, rather than run past the end.
class TemplateWriter {
 public:
  explicit TemplateWriter(std::span<BYTE> block) : m_block{block} {}

  void Word(uint32_t value) { Bytes(value, 2); }
  void DoubleWord(uint32_t value) { Bytes(value, 4); }
  void Text(const char16_t* text) {
    // A null pointer is written as the closing zero word alone, like an empty string.
    for (; text && *text; ++text) Word(*text);
    Word(0);
  }
  void AlignToDoubleWord() {
    while (m_position % 4) Bytes(0, 1);
  }
  // Where a field was written, for patching it later.
  size_t Position() const { return m_position; }
  void WordAt(size_t position, uint32_t value) {
    if (position + 2 > m_block.size()) return;
    m_block[position] = static_cast<BYTE>(value);
    m_block[position + 1] = static_cast<BYTE>(value >> 8);
  }
  bool Overflowed() const { return m_overflowed; }

 private:
  void Bytes(uint32_t value, int count) {
    // A value that doesn't fit is left out whole. A shorter one after it might still fit, so the
    // flag stays set and the entire template is refused.
    if (m_position + static_cast<size_t>(count) > m_block.size()) {
      m_overflowed = true;
      return;
    }
    for (int i = 0; i < count; ++i) m_block[m_position++] = static_cast<BYTE>(value >> (8 * i));
  }

  std::span<BYTE> m_block;
  size_t m_position{0};
  bool m_overflowed{false};
};

}  // namespace

// One 360 x 360 picture with one OK button: every help and notice dialog.
const DialogTemplateDesc DialogTemplates[NumberOfDialogTemplates] = {
    {WS_POPUP, 0, 0, 180, 180, u"", u"", u"", 0, nullptr},
};

const DialogItemDesc* DialogTemplateItems[NumberOfDialogTemplates] = {};

void FillDialogTemplateTable() { DialogTemplateItems[0] = bitmapDialogItems; }

size_t WriteDialogTemplate(int index, LONG baseUnits, std::span<BYTE> block) {
  if (index < 0 || index >= NumberOfDialogTemplates) return 0;
  const int bx = LOWORD(baseUnits), by = HIWORD(baseUnits);
  if (bx == 0 || by == 0) return 0;
  // A horizontal dialog unit is a quarter of the base width, so this cancels the system font's
  // size: at a base width of 10, 180 becomes 144, and 144 * 10 / 4 is 360 pixels, the same as at
  // 8.
  auto horizontal = [bx](int32_t value) { return static_cast<uint32_t>(value * 8 / bx); };
  auto vertical = [by](int32_t value) { return static_cast<uint32_t>(value * 16 / by); };

  const DialogTemplateDesc& dialog = DialogTemplates[index];
  TemplateWriter out{block};
  out.DoubleWord(dialog.style);
  out.DoubleWord(0);  // extended style
  const size_t itemCount = out.Position();
  // Keeps the place of the item count, which is known only after the loop.
  out.Word(0);
  out.Word(dialog.x);
  out.Word(dialog.y);
  out.Word(horizontal(dialog.width));
  out.Word(vertical(dialog.height));
  out.Text(dialog.menu);
  out.Text(dialog.windowClass);
  out.Text(dialog.caption);
  // The format has these fields only under DS_SETFONT; without it they would be taken for the
  // start of an item.
  if (dialog.style & DS_SETFONT) {
    out.Word(dialog.pointSize);
    out.Text(dialog.faceName);
  }

  uint32_t items = 0;
  for (const DialogItemDesc* item = DialogTemplateItems[index]; item && item->windowClass; ++item) {
    // Items must start on a double-word boundary. The OK button takes 18 + 14 + 8 + 2 = 42 bytes,
    // so an item after it would need two bytes of padding.
    out.AlignToDoubleWord();
    out.DoubleWord(item->style | WS_CHILD);
    out.DoubleWord(0);  // extended style
    out.Word(horizontal(item->x));
    out.Word(vertical(item->y));
    out.Word(horizontal(item->width));
    out.Word(vertical(item->height));
    out.Word(static_cast<uint32_t>(item->id));
    out.Text(item->windowClass);
    out.Text(item->text);
    out.Word(0);  // no creation data
    ++items;
  }
  out.WordAt(itemCount, items);
  return out.Overflowed() ? 0 : out.Position();
}

// The caller owns the block and releases it with GlobalFree.
HGLOBAL BuildDialogTemplate(int index) {
  const LONG baseUnits = GetDialogBaseUnits();
  HGLOBAL block = GlobalAlloc(GMEM_ZEROINIT, DialogTemplateBlockSize);
  if (!block) return nullptr;
  auto* bytes = static_cast<BYTE*>(GlobalLock(block));
  size_t written = bytes ? WriteDialogTemplate(index, baseUnits, {bytes, DialogTemplateBlockSize}) : 0;
  GlobalUnlock(block);
  if (written == 0) {
    GlobalFree(block);
    return nullptr;
  }
  return block;
}
