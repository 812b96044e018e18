// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/page_commands.h"

#include <cstdio>
#include <string>

#include "app/album.h"
#include "app/single_instance.h"
#include "settings/directories.h"
#include "settings/texts.h"

namespace {

// Carries out a page command on the console, without the album's windows. The instance claim comes
// first, then the application directory is read, and only then is the page document asked to list
// versions or bring one back. Results go to standard output, refusals to standard error, and the
// number returned becomes the process's exit code.
std::string Stickers(int count) { return count == 1 ? LoadText(IDS_ONE_STICKER) : FormatText(IDS_STICKERS, count); }

// A line on standard output.
void Say(const std::string& line) { std::printf("%s\n", line.c_str()); }

int ListVersions(int page) {
  const std::vector<CAnimDoc::KeptVersion> versions = animDoc.PageVersions(page);
  // A page without kept versions is no error: it gets its own sentence and exit code 0.
  if (versions.empty()) {
    Say(FormatText(IDS_NO_VERSIONS_YET, page));
    return 0;
  }
  Say(FormatText(IDS_VERSIONS_HEADING, page));
  // A negative sticker count marks a version that can't be read; it is still listed, with that
  // remark in place of the count.
  for (const CAnimDoc::KeptVersion& version : versions)
    std::printf("  %-22s %s\n", version.name.c_str(),
                version.stickers < 0 ? LoadText(IDS_VERSION_UNREADABLE).c_str() : Stickers(version.stickers).c_str());
  Say(FormatText(IDS_VERSIONS_HINT, page));
  return 0;
}

int RestoreVersion(int page, const std::string& name) {
  const CAnimDoc::Restored restored = animDoc.RestorePageVersion(page, name);
  if (!restored.done) {
    std::fprintf(stderr, "gumleaf5: %s\n", restored.problem.c_str());
    // Only a wrong name earns the hint on listing versions, and exit code 2 instead of 1.
    if (restored.badName) std::fprintf(stderr, "%s\n", FormatText(IDS_LIST_VERSIONS_HINT, page).c_str());
    return restored.badName ? 2 : 1;
  }
  // A page that already matches the version counts as success too; just the sentence differs.
  if (restored.unchanged)
    Say(FormatText(IDS_PAGE_ALREADY_SO, page, restored.version.c_str(), Stickers(restored.stickers).c_str()));
  else
    Say(FormatText(IDS_PAGE_BROUGHT_BACK, page, restored.version.c_str(), Stickers(restored.stickers).c_str()));
  return 0;
}

}  // namespace

int RunPageCommand(const PageCommand& command) {
  // Held to the end, so that no album starts and saves the page meanwhile.
  SingleInstanceGuard guard;
  if (!guard.Claim(AlbumClassName, AlbumInstanceName)) {
    std::fprintf(stderr, "gumleaf5: %s\n", LoadText(IDS_ALBUM_RUNNING).c_str());
    return 1;
  }
  ReadApplicationDirectory();
  if (command.kind == PageCommand::Kind::ListVersions) return ListVersions(command.page);
  return RestoreVersion(command.page, command.version);
}
