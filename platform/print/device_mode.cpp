// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/print/device_mode.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/kernel/kernel.h"

namespace platform::print {
namespace {

// Packs a destination and its paper into the two global blocks of Win32 printing, and reads the
// destination or the orientation back out of such blocks. Each new block is allocated zeroed and
// filled while locked. The readers check a block's size, and any offset they follow, before they
// use its contents. The driver name stored in the names block is what later tells the built-in PDF
// destination from a CUPS queue.
constexpr const char* kCupsDriver = "CUPS";
constexpr const char* kPdfDriver = "PDF";

// Locks a block for the life of the object.
class LockedBlock {
 public:
  explicit LockedBlock(HGLOBAL block) : m_block{block}, m_bytes{static_cast<BYTE*>(GlobalLock(block))} {}
  ~LockedBlock() {
    if (m_bytes) GlobalUnlock(m_block);
  }
  // A copy would unlock the same block a second time.
  LockedBlock(const LockedBlock&) = delete;
  LockedBlock& operator=(const LockedBlock&) = delete;
  BYTE* Bytes() const { return m_bytes; }
  // Zero for a block that could not be locked, so the readers' size checks turn it away as well.
  size_t Size() const { return m_bytes ? GlobalSize(m_block) : 0; }

 private:
  HGLOBAL m_block;
  BYTE* m_bytes;
};

// Cuts the name to 31 bytes so that the ending zero still fits in the 32-byte field.
void CopyName(BYTE (&field)[CCHDEVICENAME], const std::string& name) {
  size_t length = std::min(name.size(), sizeof field - 1);
  std::memcpy(field, name.data(), length);
  field[length] = 0;
}

// Goes by the start of the PWG name: "iso_a4_210x297mm" gives DMPAPER_A4. Zero means no code;
// FillDevMode then leaves DM_PAPERSIZE unset and the sheet is described by its width and length
// alone.
short PaperCode(const Paper& paper) {
  if (paper.media.starts_with("iso_a4_")) return DMPAPER_A4;
  if (paper.media.starts_with("na_letter_")) return DMPAPER_LETTER;
  return 0;
}

}  // namespace

void FillDevMode(DEVMODEA& target, const Destination& destination, const Paper& paper, short orientation) {
  target = DEVMODEA{};
  DEVMODEA* mode = &target;
  CopyName(mode->dmDeviceName, destination.name);
  mode->dmSpecVersion = 0x0401;
  mode->dmSize = sizeof(DEVMODEA);
  mode->dmFields = DM_ORIENTATION | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES | DM_PRINTQUALITY | DM_YRESOLUTION |
                   DM_COLOR;
  mode->dmOrientation = orientation;
  if (short code = PaperCode(paper)) {
    mode->dmFields |= DM_PAPERSIZE;
    mode->dmPaperSize = code;
  }
  // Hundredths of a millimetre become tenths: A4's 21000 gives 2100. The portrait measures are
  // kept for landscape too; only dmOrientation tells the two apart.
  mode->dmPaperWidth = static_cast<short>(paper.width / 10);
  mode->dmPaperLength = static_cast<short>(paper.length / 10);
  mode->dmScale = 100;
  mode->dmCopies = 1;
  mode->dmPrintQuality = static_cast<short>(paper.dpiX);
  mode->dmYResolution = static_cast<short>(paper.dpiY);
  mode->dmColor = DMCOLOR_COLOR;
}

// The caller owns the block, which is unlocked again by the time it is returned.
HGLOBAL NewDevModeBlock(const Destination& destination, const Paper& paper, short orientation) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEA));
  if (!block) return nullptr;
  LockedBlock locked{block};
  FillDevMode(*reinterpret_cast<DEVMODEA*>(locked.Bytes()), destination, paper, orientation);
  return block;
}

HGLOBAL NewDevNamesBlock(const Destination& destination) {
  const char* driver = destination.builtinPdf ? kPdfDriver : kCupsDriver;
  // For driver "PDF" and device "Save as PDF" the offsets are 8, 8 + 3 + 1 = 12 and 12 + 11 + 1 =
  // 24, with 25 bytes in total. The last byte is an empty output name.
  size_t driverAt = sizeof(DEVNAMES);
  size_t deviceAt = driverAt + std::strlen(driver) + 1;
  size_t outputAt = deviceAt + destination.name.size() + 1;
  size_t total = outputAt + 1;
  // The offsets are stored in 16-bit words, so a longer block could not be described.
  if (total > 0xFFFF) return nullptr;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, total);
  if (!block) return nullptr;
  LockedBlock locked{block};
  auto* names = reinterpret_cast<DEVNAMES*>(locked.Bytes());
  names->wDriverOffset = static_cast<WORD>(driverAt);
  names->wDeviceOffset = static_cast<WORD>(deviceAt);
  names->wOutputOffset = static_cast<WORD>(outputAt);
  names->wDefault = destination.isDefault ? DN_DEFAULTPRN : 0;
  char* text = reinterpret_cast<char*>(locked.Bytes());
  // The ending zeros are not copied: the zeroed allocation already holds them.
  std::memcpy(text + driverAt, driver, std::strlen(driver));
  std::memcpy(text + deviceAt, destination.name.data(), destination.name.size());
  return block;
}

std::optional<Destination> DestinationOfDevNames(HGLOBAL devNames) {
  if (!devNames) return std::nullopt;
  LockedBlock locked{devNames};
  size_t size = locked.Size();
  if (!locked.Bytes() || size < sizeof(DEVNAMES)) return std::nullopt;
  DEVNAMES header;
  std::memcpy(&header, locked.Bytes(), sizeof header);
  const char* text = reinterpret_cast<const char*>(locked.Bytes());
  auto stringAt = [&](WORD offset) -> std::optional<std::string> {
    // An offset into the header words or past the block's end names no string.
    if (offset < sizeof(DEVNAMES) || offset >= size) return std::nullopt;
    const void* end = std::memchr(text + offset, 0, size - offset);
    if (!end) return std::nullopt;
    return std::string{text + offset, static_cast<const char*>(end)};
  };
  auto driver = stringAt(header.wDriverOffset);
  auto device = stringAt(header.wDeviceOffset);
  if (!driver || !device || device->empty()) return std::nullopt;
  Destination destination;
  destination.name = *device;
  destination.info = *device;
  // Decided by the driver, not the device name, so a CUPS queue that is itself called "Save as
  // PDF" stays a queue.
  destination.builtinPdf = *driver == kPdfDriver;
  destination.isDefault = (header.wDefault & DN_DEFAULTPRN) != 0;
  return destination;
}

std::optional<short> OrientationOf(const DEVMODEA* devMode) {
  if (!devMode || !(devMode->dmFields & DM_ORIENTATION)) return std::nullopt;
  if (devMode->dmOrientation != DMORIENT_PORTRAIT && devMode->dmOrientation != DMORIENT_LANDSCAPE)
    return std::nullopt;
  return devMode->dmOrientation;
}

std::optional<short> OrientationOfBlock(HGLOBAL devMode) {
  if (!devMode) return std::nullopt;
  LockedBlock locked{devMode};
  // Bytes up to the end of dmOrientation (46) are enough, since OrientationOf reads nothing behind
  // it.
  if (locked.Size() < offsetof(DEVMODEA, dmPaperSize)) return std::nullopt;
  return OrientationOf(reinterpret_cast<const DEVMODEA*>(locked.Bytes()));
}

}  // namespace platform::print
