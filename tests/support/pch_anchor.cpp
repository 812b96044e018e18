// SPDX-License-Identifier: GPL-3.0-or-later
// The one source of the test programs' precompiled header, which needs a
// target of its own to be made once and shared.
