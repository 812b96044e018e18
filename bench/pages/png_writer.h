// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a CMemoryDIB as an 8-bit RGB PNG file.
#pragma once

#include <string>

#include "graphics/memory_dib.h"

bool WritePng(const CMemoryDIB& image, const std::string& path);
