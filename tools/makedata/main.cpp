// SPDX-License-Identifier: GPL-3.0-or-later
// makedata: writes the program's data files, resources and song, or the
// desktop theme's icons.
//   makedata PROGRAM_DIR RESOURCE_DIR [--review REVIEW_DIR]
//   makedata --icons ICON_DIR
#include <cstdio>
#include <exception>
#include <string>

#include "tools/makedata/data_set.h"
#include "tools/makedata/program_icon.h"
#include "tools/makedata/review_sheets.h"

int main(int argc, char** argv) {
  const bool icons = argc == 3 && std::string(argv[1]) == "--icons";
  if (!icons && argc != 3 && !(argc == 5 && std::string(argv[3]) == "--review")) {
    std::fprintf(stderr, "usage: %s PROGRAM_DIR RESOURCE_DIR [--review REVIEW_DIR]\n       %s --icons ICON_DIR\n",
                 argv[0], argv[0]);
    return 2;
  }
  try {
    if (icons) {
      makedata::WriteThemeIcons(argv[2]);
      return 0;
    }
    const makedata::DataSet data = makedata::MakeDataSet();
    makedata::WriteProgramFiles(data, argv[1], argv[2]);
    if (argc == 5) makedata::WriteReviewSheets(data, argv[4]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "makedata: %s\n", e.what());
    return 1;
  }
  return 0;
}
