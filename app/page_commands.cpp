// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/page_commands.h"

#include <cstdio>
#include <string>

#include "app/album.h"
#include "app/single_instance.h"
#include "settings/directories.h"

namespace {

std::string Stickers(int count) { return std::to_string(count) + (count == 1 ? " sticker" : " stickers"); }

int ListVersions(int page) {
  const std::vector<CAnimDoc::KeptVersion> versions = animDoc.PageVersions(page);
  if (versions.empty()) {
    std::printf("Page %d has no earlier versions yet.\n", page);
    return 0;
  }
  std::printf("The earlier versions of page %d, newest first (times in UTC):\n", page);
  for (const CAnimDoc::KeptVersion& version : versions)
    std::printf("  %-22s %s\n", version.name.c_str(),
                version.stickers < 0 ? "can't be read" : Stickers(version.stickers).c_str());
  std::printf("\"gumleaf5 --restore-page %d\" brings back the newest; \"--version TIME\" names another.\n", page);
  return 0;
}

int RestoreVersion(int page, const std::string& name) {
  const CAnimDoc::Restored restored = animDoc.RestorePageVersion(page, name);
  if (!restored.done) {
    std::fprintf(stderr, "gumleaf5: %s\n", restored.problem.c_str());
    if (restored.badName) std::fprintf(stderr, "\"gumleaf5 --page-history %d\" lists the versions.\n", page);
    return restored.badName ? 2 : 1;
  }
  if (restored.unchanged)
    std::printf("Page %d is as it was at %s (UTC) already, with %s.\n", page, restored.version.c_str(),
                Stickers(restored.stickers).c_str());
  else
    std::printf("Page %d is back as it was at %s (UTC), with %s; the page as it was is kept as a version too.\n",
                page, restored.version.c_str(), Stickers(restored.stickers).c_str());
  return 0;
}

}  // namespace

int RunPageCommand(const PageCommand& command) {
  // Held to the end, so that no album starts and saves the page meanwhile.
  SingleInstanceGuard guard;
  if (!guard.Claim(AlbumClassName, AlbumInstanceName)) {
    std::fprintf(stderr,
                 "gumleaf5: the album is running; close it first (its page is saved then), and ask again\n");
    return 1;
  }
  ReadApplicationDirectory();
  if (command.kind == PageCommand::Kind::ListVersions) return ListVersions(command.page);
  return RestoreVersion(command.page, command.version);
}
