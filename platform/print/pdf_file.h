// SPDX-License-Identifier: GPL-3.0-or-later
// "Save as PDF": the user's documents folder and a new file in it that never
// replaces an existing one. Internal to the print area.
#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace platform::print {

// XDG_DOCUMENTS_DIR from the user's user-dirs.dirs (as xdg-user-dir reads
// it), else ~/Documents. Empty when there is no home directory.
std::string DocumentsFolder();

// "<document name> 2026-12-20 21-05-33.pdf", the document name cut to what is
// safe in a file name (no slashes, no control characters, no leading dot).
std::string PdfFileName(const std::string& documentName, std::time_t when);

// Writes the bytes beside the target first and then puts them in place under
// the first free name ("... (2).pdf" and so on), creating the folder if it is
// missing. The path written, or empty with `error` set; nothing is left
// behind on failure.
std::string SavePdf(const std::string& folder, const std::string& fileName, const std::vector<unsigned char>& bytes,
                    std::string& error);

}  // namespace platform::print
