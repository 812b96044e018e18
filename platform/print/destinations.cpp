// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/print/destinations.h"

#include <cups/cups.h>

#include <algorithm>
#include <cstring>

#include "platform/resources/layer_string_ids.h"
#include "platform/resources/string_table.h"

namespace platform::print {
namespace {

// Reads the default media and resolution from the destination's IPP
// attributes (cupsGetDestMediaDefault answers Letter whatever the queue says).
void ReadCupsPaper(cups_dest_t* dest, Paper& paper) {
  cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
  if (!info) return;
  ipp_attribute_t* media = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "media");
  const char* mediaName = media ? ippGetString(media, 0, nullptr) : nullptr;
  cups_size_t size{};
  if (mediaName && cupsGetDestMediaByName(CUPS_HTTP_DEFAULT, dest, info, mediaName, 0, &size) && size.width > 0 &&
      size.length > 0) {
    paper.media = size.media;
    paper.width = size.width;
    paper.length = size.length;
    // Margins that leave nothing to print on are not believed.
    if (size.left + size.right < size.width / 2 && size.top + size.bottom < size.length / 2) {
      paper.left = std::max(0, size.left);
      paper.right = std::max(0, size.right);
      paper.top = std::max(0, size.top);
      paper.bottom = std::max(0, size.bottom);
    }
  }
  if (ipp_attribute_t* resolution = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution")) {
    ipp_res_t units = IPP_RES_PER_INCH;
    int y = 0;
    int x = ippGetResolution(resolution, 0, &y, &units);
    if (units == IPP_RES_PER_CM) {
      x = x * 254 / 100;
      y = y * 254 / 100;
    }
    // Beyond 1200 dpi the page raster would outgrow any sensible memory.
    if (x >= 72 && y >= 72) {
      paper.dpiX = std::min(x, 1200);
      paper.dpiY = std::min(y, 1200);
    }
  }
  cupsFreeDestInfo(info);
}

}  // namespace

std::vector<Destination> ListDestinations() {
  std::vector<Destination> list;
  cups_dest_t* dests = nullptr;
  int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  cups_dest_t* cupsDefault = cupsGetDest(nullptr, nullptr, count, dests);
  for (int i = 0; i < count; ++i) {
    cups_dest_t& dest = dests[i];
    if (dest.instance) continue;  // instances are option sets of a queue already listed
    Destination entry;
    entry.name = dest.name;
    const char* info = cupsGetOption("printer-info", dest.num_options, dest.options);
    entry.info = info && *info ? info : dest.name;
    // A default that is an instance makes its queue the default.
    entry.isDefault = cupsDefault && std::strcmp(cupsDefault->name, dest.name) == 0;
    list.push_back(std::move(entry));
  }
  cupsFreeDests(count, dests);

  Destination pdf;
  pdf.name = kSaveAsPdfName;
  pdf.info = LayerText(IDS_LAYER_SAVE_AS_PDF);
  pdf.builtinPdf = true;
  pdf.isDefault = std::none_of(list.begin(), list.end(), [](const Destination& d) { return d.isDefault; });
  list.push_back(std::move(pdf));
  return list;
}

Paper PaperOf(const Destination& destination) {
  Paper paper;
  paper.media = "iso_a4_210x297mm";
  if (destination.builtinPdf) return paper;
  cups_dest_t* dests = nullptr;
  int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  if (cups_dest_t* dest = cupsGetDest(destination.name.c_str(), nullptr, count, dests)) ReadCupsPaper(dest, paper);
  cupsFreeDests(count, dests);
  return paper;
}

}  // namespace platform::print
