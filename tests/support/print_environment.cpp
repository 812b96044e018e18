// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/print_environment.h"

namespace {
// Registers the environment before main; googletest then owns and deletes it.
const auto* environment = ::testing::AddGlobalTestEnvironment(new print_test::PrintEnvironment);
}
