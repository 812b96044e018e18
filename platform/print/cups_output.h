// SPDX-License-Identifier: GPL-3.0-or-later
// Sending a finished PDF document to a CUPS queue as one job. Internal to the
// print area.
#pragma once

#include <string>
#include <vector>

namespace platform::print {

// The job id (> 0), or 0 with `error` set; a job that was created but could
// not be completed is cancelled.
int SendToCups(const std::string& queue, const std::string& title, const std::string& media,
               const std::vector<unsigned char>& pdf, std::string& error);

}  // namespace platform::print
