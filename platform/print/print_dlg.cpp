// SPDX-License-Identifier: GPL-3.0-or-later
// PrintDlgA: the default destination without a dialog (PD_RETURNDEFAULT),
// or the print dialog; the chosen destination's device-mode and
// device-names blocks and, when asked for, a printer DC.
#include <algorithm>

#include "platform/kernel/kernel.h"
#include "platform/print/device_mode.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer_device.h"
#include "platform/win32_extensions.h"

namespace platform::print {
namespace {

thread_local DWORD extendedError = 0;

BOOL Refuse(DWORD code) {
  extendedError = code;
  return FALSE;
}

size_t DefaultIndex(const std::vector<Destination>& list) {
  auto found = std::find_if(list.begin(), list.end(), [](const Destination& d) { return d.isDefault; });
  return found == list.end() ? list.size() - 1 : static_cast<size_t>(found - list.begin());
}

// The list entry the caller's device names name, if it is still there.
std::optional<size_t> IndexOf(const std::vector<Destination>& list, HGLOBAL devNames) {
  std::optional<Destination> named = DestinationOfDevNames(devNames);
  if (!named) return std::nullopt;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].builtinPdf == named->builtinPdf && (named->builtinPdf || list[i].name == named->name)) return i;
  return std::nullopt;
}

// Writes the chosen device mode into the caller's block when it is large
// enough, so the handle the caller holds stays good; else a new block.
HGLOBAL StoreDevMode(HGLOBAL current, const Destination& destination, const Paper& paper, short orientation) {
  if (current && GlobalSize(current) >= sizeof(DEVMODEA)) {
    if (auto* mode = static_cast<DEVMODEA*>(GlobalLock(current))) {
      FillDevMode(*mode, destination, paper, orientation);
      GlobalUnlock(current);
      return current;
    }
  }
  HGLOBAL fresh = NewDevModeBlock(destination, paper, orientation);
  if (fresh && current) GlobalFree(current);
  return fresh;
}

BOOL Deliver(PRINTDLGA& pd, const Destination& destination, short orientation) {
  Paper paper = PaperOf(destination);
  HGLOBAL devMode = StoreDevMode(pd.hDevMode, destination, paper, orientation);
  HGLOBAL devNames = NewDevNamesBlock(destination);
  if (!devMode || !devNames) {
    if (devNames) GlobalFree(devNames);
    return Refuse(PDERR_SETUPFAILURE);
  }
  pd.hDevMode = devMode;
  if (pd.hDevNames) GlobalFree(pd.hDevNames);
  pd.hDevNames = devNames;
  if (pd.Flags & (PD_RETURNDC | PD_RETURNIC)) {
    HDC dc = CreatePrinterDC(destination, paper, orientation);
    if (!dc) return Refuse(PDERR_SETUPFAILURE);
    pd.hDC = dc;
  }
  pd.nCopies = 1;
  return TRUE;
}

}  // namespace
}  // namespace platform::print

using namespace platform::print;

DWORD CommDlgExtendedError() { return extendedError; }

BOOL PrintDlgA(LPPRINTDLGA pd) {
  extendedError = 0;
  if (!pd) return Refuse(CDERR_INITIALIZATION);
  if (pd->lStructSize != PRINTDLGA_WIN32_SIZE && pd->lStructSize != sizeof(PRINTDLGA))
    return Refuse(CDERR_STRUCTSIZE);
  std::vector<Destination> list = ListDestinations();

  if (pd->Flags & PD_RETURNDEFAULT) {
    if (pd->hDevMode || pd->hDevNames) return Refuse(PDERR_RETDEFFAILURE);
    return Deliver(*pd, list[DefaultIndex(list)], DMORIENT_PORTRAIT);
  }

  PrintChoice choice;
  choice.destination = IndexOf(list, pd->hDevNames).value_or(DefaultIndex(list));
  choice.orientation = OrientationOfBlock(pd->hDevMode).value_or(DMORIENT_PORTRAIT);
  switch (RunPrintDialog(pd->hwndOwner, list, choice)) {
    case DialogOutcome::Cancelled: return FALSE;
    case DialogOutcome::Failed: return Refuse(PDERR_SETUPFAILURE);
    case DialogOutcome::Print: break;
  }
  return Deliver(*pd, list[choice.destination], choice.orientation);
}
