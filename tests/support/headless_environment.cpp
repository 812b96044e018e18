// SPDX-License-Identifier: GPL-3.0-or-later
// Every test of the page model draws through the headless display driver.
#include <gtest/gtest.h>

#include "platform/backend/headless/headless.h"

namespace {

struct HeadlessDisplay : ::testing::Environment {
  void SetUp() override { ASSERT_TRUE(platform::headless::Use()); }
};

const auto* const headless = ::testing::AddGlobalTestEnvironment(new HeadlessDisplay);

}  // namespace
