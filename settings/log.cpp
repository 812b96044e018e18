// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/log.h"

#include <cstdarg>
#include <cstdio>

#include "platform/win32.h"

#ifndef GUMLEAF_LOGGING
#define GUMLEAF_LOGGING 0
#endif

bool loggingEnabled = GUMLEAF_LOGGING != 0;

int32_t WriteLog(const char* format, ...) {
  if (!loggingEnabled) return 1;

  // The stamp is signed on purpose: after about 24.8 days of uptime it turns negative.
  int32_t tenths = static_cast<int32_t>(timeGetTime()) / 100;
  FILE* log = std::fopen("log.txt", "a+");
  if (!log) return 0;
  std::fprintf(log, "%i:  ", tenths);
  va_list args;
  va_start(args, format);
  std::vfprintf(log, format, args);
  va_end(args);
  std::fputc('\n', log);
  std::fclose(log);
  return 1;
}
