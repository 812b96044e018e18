// SPDX-License-Identifier: GPL-3.0-or-later
// Cursors from the program's monochrome cursor resources and the system's
// shapes, the pointer's display counter, and icons.
#include <cstring>
#include <map>

#include "platform/backend/backend.h"
#include "platform/common/handle_table.h"
#include "platform/common/never_destroyed.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/resources/resources.h"
#include "platform/user/cursor.h"
#include "platform/user/window.h"

namespace platform::user {
namespace {

// Turns cursor and icon resources and the system's shapes into objects behind handles, and decides
// which pointer the driver shows. The load functions find the bytes, a decoder checks and converts
// them, and AddCursor stores the object and returns its handle. The visible pointer depends on two
// shared values, the current cursor and the display counter, which ApplyPointer combines. An
// object owns its native cursor and frees it when destroyed, so a cursor on display has to be
// taken off the pointer before its object leaves the table.
struct CursorObject {
  backend::NativeCursor* native{nullptr};
  bool shared{false};  // system cursors and icons live as long as the process
  bool icon{false};
  std::vector<uint32_t> iconPixels;
  int width{0};
  int height{0};
  ~CursorObject() {
    if (native) backend::CurrentDriver().FreeCursor(native);
  }
};

using Cursors = HandleTable<CursorObject, TableAccess::UiThreadOnly>;

// Cursors and icons share this one table, so a handle of either sort is found here; the `icon`
// flag tells them apart.
Cursors& CursorTable() {
  static NeverDestroyed<Cursors> table{HandleKind::Cursor};
  return *table;
}

// Stays set while the counter hides the pointer, so that showing it again brings back the same
// shape.
HCURSOR currentCursor = nullptr;
// The pointer is visible from 0 upwards, so hides and shows nest: two hides need two shows.
int displayCounter = 0;

uint16_t ReadU16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t ReadU32(const unsigned char* p) {
  // The bytes are assembled one by one, so the data needs no alignment. Each is widened to
  // unsigned first, since shifting a byte of 0x80 or more by 24 would not fit a signed int.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
int32_t ReadI32(const unsigned char* p) { return static_cast<int32_t>(ReadU32(p)); }

// Null tells the driver to show no pointer: the counter is below zero, no cursor is set, or the
// handle no longer names an object.
void ApplyPointer() {
  CursorObject* cursor = CursorTable().Get(TokenOf(currentCursor));
  backend::CurrentDriver().SetCursor(displayCounter >= 0 && cursor ? cursor->native : nullptr);
}

// Takes ownership of the object. A token of 0 means that the table did not accept it.
HCURSOR AddCursor(std::unique_ptr<CursorObject> cursor) {
  uint32_t token = CursorTable().Add(std::move(cursor));
  if (!token) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return HandleOf<HCURSOR>(token);
}

// A cursor resource: hot spot x, y (WORDs), then a 1-bit DIB of twice the
// cursor's height, the XOR mask rows and then the AND mask rows, bottom-up.
HCURSOR CursorFromResource(std::span<const unsigned char> bytes) {
  // The 4 bytes of the hot spot and the 40 of the smallest header must be there before any field
  // is read.
  if (bytes.size() < 4 + 40) return nullptr;
  const unsigned char* header = bytes.data() + 4;
  uint32_t headerSize = ReadU32(header);
  int32_t width = ReadI32(header + 4), doubledHeight = ReadI32(header + 8);
  uint16_t bitCount = ReadU16(header + 14);
  uint32_t compression = ReadU32(header + 16), colours = ReadU32(header + 32);
  // Limits the size to 256 by 256, the height being stored doubled; it must be even to split into
  // two masks of equal height.
  if (headerSize < 40 || bitCount != 1 || compression != 0 || width <= 0 || width > 256 || doubledHeight <= 0 ||
      doubledHeight % 2 != 0 || doubledHeight > 512)
    return nullptr;
  // A count of 0 stands for the full palette of a 1-bit image, two entries.
  if (colours == 0) colours = 2;
  if (colours > 2) return nullptr;
  int height = doubledHeight / 2;
  // DIB rows are padded to 4 bytes: a width of 32 takes 4 bytes, a width of 33 takes 8.
  size_t stride = ((static_cast<size_t>(width) + 31) / 32) * 4;
  size_t paletteOffset = 4 + headerSize;
  size_t bitsOffset = paletteOffset + colours * 4;
  // Covers both masks at once. A 32 by 32 cursor with two colours has its bits at 4 + 40 + 8 = 52
  // and needs 52 + 4 * 64 = 308 bytes.
  if (bytes.size() < bitsOffset + stride * doubledHeight) return nullptr;
  const unsigned char* palette = bytes.data() + paletteOffset;
  // Goes by the palette's brightness, not by the index, so a palette with white first works too.
  // With a one-entry palette, index 1 counts as white.
  auto isWhite = [&](int index) {
    if (static_cast<uint32_t>(index) >= colours) return index == 1;
    const unsigned char* c = palette + index * 4;
    return c[0] + c[1] + c[2] > 3 * 127;
  };
  const unsigned char* xorRows = bytes.data() + bitsOffset;
  const unsigned char* andRows = xorRows + stride * height;

  // The driver's rows are padded to whole bytes only, so a width of 33 takes 5 bytes here against
  // 8 in the resource.
  size_t sdlStride = (static_cast<size_t>(width) + 7) / 8;
  std::vector<uint8_t> data(sdlStride * height, 0), mask(sdlStride * height, 0);
  for (int y = 0; y < height; ++y) {
    // The resource stores the bottom row first, the driver's buffers start at the top.
    const unsigned char* xorRow = xorRows + stride * (height - 1 - y);
    const unsigned char* andRow = andRows + stride * (height - 1 - y);
    for (int x = 0; x < width; ++x) {
      int bit = 7 - x % 8;
      bool andBit = (andRow[x / 8] >> bit) & 1;
      bool xorWhite = isWhite((xorRow[x / 8] >> bit) & 1);
      // AND 0: black or white as the XOR colour says; AND 1: transparent or inverted.
      bool sdlMask = !andBit;
      // The pairs (mask, data) come out as black (1, 1), white (1, 0), transparent (0, 0) and
      // inverted (0, 1). Black is the set data bit, hence the negation where AND is 0.
      bool sdlData = andBit ? xorWhite : !xorWhite;
      if (sdlMask) mask[y * sdlStride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
      if (sdlData) data[y * sdlStride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
  }
  auto cursor = std::make_unique<CursorObject>();
  cursor->native = backend::CurrentDriver().CreateCursor(data.data(), mask.data(), width, height, ReadU16(bytes.data()),
                                                         ReadU16(bytes.data() + 2));
  cursor->width = width;
  cursor->height = height;
  return AddCursor(std::move(cursor));
}

// An icon resource: a 32-bit BGRA DIB without file header, bottom-up.
HICON IconFromResource(std::span<const unsigned char> bytes) {
  if (bytes.size() < 40) return nullptr;
  uint32_t headerSize = ReadU32(bytes.data());
  int32_t width = ReadI32(bytes.data() + 4), height = ReadI32(bytes.data() + 8);
  uint16_t bitCount = ReadU16(bytes.data() + 14);
  // A negative height marks rows stored top-down; the sign has to be noted before it is dropped.
  bool bottomUp = height > 0;
  if (height < 0) height = -height;
  if (headerSize < 40 || bitCount != 32 || width <= 0 || height <= 0 || width > 1024 || height > 1024) return nullptr;
  // A 32 by 32 icon needs 40 + 32 * 32 * 4 = 4136 bytes.
  size_t needed = headerSize + static_cast<size_t>(width) * height * 4;
  if (bytes.size() < needed) return nullptr;
  auto icon = std::make_unique<CursorObject>();
  icon->icon = true;
  icon->width = width;
  icon->height = height;
  icon->iconPixels.resize(static_cast<size_t>(width) * height);
  const unsigned char* pixels = bytes.data() + headerSize;
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = pixels + static_cast<size_t>(bottomUp ? height - 1 - y : y) * width * 4;
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = row + x * 4;
      // Bytes 10 20 30 FF (blue, green, red, alpha) become 0xFF302010.
      icon->iconPixels[static_cast<size_t>(y) * width + x] =
          (static_cast<uint32_t>(p[3]) << 24) | (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
    }
  }
  return AddCursor(std::move(icon));
}

// Creates each shape on first use and then hands out the same handle. The map keeps handles for
// good, which is why these objects are marked shared and survive DestroyCursorObject.
HCURSOR SystemCursor(LPCSTR name) {
  static std::map<uintptr_t, HCURSOR> loaded;
  uintptr_t id = reinterpret_cast<uintptr_t>(name);
  if (auto found = loaded.find(id); found != loaded.end()) return found->second;
  backend::SystemCursor shape;
  switch (id) {
    case 32512: shape = backend::SystemCursor::Arrow; break;
    case 32513: shape = backend::SystemCursor::IBeam; break;
    case 32514: shape = backend::SystemCursor::Wait; break;
    case 32515: shape = backend::SystemCursor::Cross; break;
    case 32646: shape = backend::SystemCursor::SizeAll; break;
    case 32648: shape = backend::SystemCursor::No; break;
    case 32649: shape = backend::SystemCursor::Hand; break;
    case 32650: shape = backend::SystemCursor::Wait; break;
    case 32651: shape = backend::SystemCursor::Help; break;
    default: SetLastError(ERROR_FILE_NOT_FOUND); return nullptr;
  }
  auto cursor = std::make_unique<CursorObject>();
  cursor->native = backend::CurrentDriver().CreateSystemCursor(shape);
  cursor->shared = true;
  cursor->width = cursor->height = 32;
  HCURSOR handle = AddCursor(std::move(cursor));
  loaded[id] = handle;
  return handle;
}

bool DestroyCursorObject(HCURSOR handle) {
  CursorObject* cursor = CursorTable().Get(TokenOf(handle));
  if (!cursor) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  if (cursor->shared) return true;
  // The driver must let go of the native cursor first, because removing the object frees it.
  if (currentCursor == handle) {
    currentCursor = nullptr;
    ApplyPointer();
  }
  CursorTable().Remove(TokenOf(handle));
  return true;
}

}  // namespace

// System shapes fail here even when they came from LoadIconA, since they carry neither the icon
// flag nor pixels.
bool IconPixels(HICON icon, std::vector<uint32_t>& pixels, int& width, int& height) {
  CursorObject* object = CursorTable().Get(TokenOf(icon));
  if (!object || !object->icon || object->iconPixels.empty()) return false;
  pixels = object->iconPixels;
  width = object->width;
  height = object->height;
  return true;
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

// The requested size is ignored: images keep the size they are stored with.
HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int, int, UINT flags) {
  if (flags & LR_LOADFROMFILE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  switch (type) {
    case IMAGE_BITMAP: return LoadBitmapA(instance, name);
    case IMAGE_CURSOR:
      if (!instance) return LoadCursorA(nullptr, name);
      return LoadCursorA(instance, name);
    case IMAGE_ICON: return LoadIconA(instance, name);
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
  // Only an integer name without an instance means a system cursor; a string name is looked up in
  // the resources either way.
  if (!instance && IS_INTRESOURCE(name)) return SystemCursor(name);
  std::span<const unsigned char> bytes = FindResourceBytes(RT_CURSOR, name);
  if (bytes.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  HCURSOR cursor = CursorFromResource(bytes);
  if (!cursor) SetLastError(ERROR_FILE_INVALID);
  return cursor;
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
  if (!instance && IS_INTRESOURCE(name)) return SystemCursor(IDC_ARROW);
  std::span<const unsigned char> bytes = FindResourceBytes(RT_ICON, name);
  if (bytes.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  HICON icon = IconFromResource(bytes);
  if (!icon) SetLastError(ERROR_FILE_INVALID);
  return icon;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR previous = currentCursor;
  // A handle that names no object counts as null, so the pointer disappears rather than keeping
  // its old shape.
  if (cursor && !CursorTable().Get(TokenOf(cursor))) cursor = nullptr;
  currentCursor = cursor;
  if (previous != cursor) ApplyPointer();
  return previous;
}

HCURSOR GetCursor() { return currentCursor; }

int ShowCursor(BOOL show) {
  int before = displayCounter;
  displayCounter += show ? 1 : -1;
  // The driver is told only when the counter crosses zero: 0 to -1 hides the pointer, -1 to -2
  // changes nothing on screen.
  if ((before >= 0) != (displayCounter >= 0)) ApplyPointer();
  return displayCounter;
}

BOOL DestroyCursor(HCURSOR cursor) { return DestroyCursorObject(cursor) ? TRUE : FALSE; }
