// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/print/cups_output.h"

#include <cups/cups.h>

#include <algorithm>

namespace platform::print {

// Creates a job on the queue, streams the PDF into it as its only document, and returns the id
// once the server accepts it. The calls share the default CUPS connection and must keep this
// order.
int SendToCups(const std::string& queue, const std::string& title, const std::string& media,
               const std::vector<unsigned char>& pdf, std::string& error) {
  cups_option_t* options = nullptr;
  int count = 0;
  // With no media named, the job carries no such option.
  if (!media.empty()) count = cupsAddOption("media", media.c_str(), count, &options);
  int job = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.c_str(), title.c_str(), count, options);
  cupsFreeOptions(count, options);
  if (job <= 0) {
    error = std::string{"the print server refused the job: "} + cupsLastErrorString();
    return 0;
  }
  bool sent = cupsStartDocument(CUPS_HTTP_DEFAULT, queue.c_str(), job, title.c_str(), CUPS_FORMAT_PDF, 1) ==
              HTTP_STATUS_CONTINUE;
  constexpr size_t kChunk = 64 * 1024;
  // 150000 bytes go out as 65536, 65536 and 18928; the first failed write ends the loop.
  for (size_t at = 0; sent && at < pdf.size(); at += kChunk) {
    size_t length = std::min(kChunk, pdf.size() - at);
    sent = cupsWriteRequestData(CUPS_HTTP_DEFAULT, reinterpret_cast<const char*>(pdf.data() + at), length) ==
           HTTP_STATUS_CONTINUE;
  }
  // The document must be finished in any case, to read the server's answer.
  ipp_status_t status = cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.c_str());
  if (sent && status <= IPP_STATUS_OK_EVENTS_COMPLETE) return job;
  // The error text is copied before the cancel, whose own request would replace it.
  error = std::string{"the print server did not take the document: "} + cupsLastErrorString();
  cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.c_str(), job, 0);
  return 0;
}

}  // namespace platform::print
