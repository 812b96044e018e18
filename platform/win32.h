// SPDX-License-Identifier: GPL-3.0-or-later
// The one header through which the program reaches its system services: the
// Win32 subset that this layer implements, area by area, and what the layer
// adds to Win32 for a Linux host.
#pragma once

#include "platform/types.h"
#include "platform/kernel/kernel.h"
#include "platform/gdi/gdi.h"
#include "platform/resources/resource_types.h"
#include "platform/media/media.h"
#include "platform/print/print.h"
#include "platform/user/user.h"
#include "platform/user/controls/controls.h"
#include "platform/display/display.h"
#include "platform/win32_extensions.h"
