// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstring>

#include "platform/kernel/global_memory.h"
#include "platform/win32.h"

namespace {

// Exercises the Win32 global memory calls on fixed blocks, on movable blocks, and on handles
// already freed or not allocated by them. Each test allocates and frees its own block, so none
// depends on another.
TEST(GlobalMemory, FixedBlockIsItsOwnAddressAndZeroFilled) {
  HGLOBAL block = GlobalAlloc(GMEM_ZEROINIT, 4096);
  ASSERT_NE(block, nullptr);
  auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
  EXPECT_EQ(bytes, block);
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(GlobalSize(block), 4096u);
  SetLastError(99);
  // FALSE here means the block isn't locked; the error code going from the planted 99 to 0 tells
  // that apart from a failure.
  EXPECT_FALSE(GlobalUnlock(block));
  EXPECT_EQ(GetLastError(), 0u);

  size_t extent = 0;
  // An address 4000 bytes in leaves 4096 - 4000 = 96: the extent runs to the block's end.
  EXPECT_TRUE(platform::kernel::GlobalBlockExtent(bytes + 4000, extent));
  EXPECT_EQ(extent, 96u);
  EXPECT_EQ(GlobalFree(block), nullptr);
  EXPECT_FALSE(platform::kernel::GlobalBlockExtent(bytes, extent));
}

TEST(GlobalMemory, MovableBlockCountsLocks) {
  HGLOBAL block = GlobalAlloc(GHND, 16);
  ASSERT_NE(block, nullptr);
  void* first = GlobalLock(block);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, block);
  EXPECT_EQ(GlobalLock(block), first);
  EXPECT_TRUE(GlobalUnlock(block));   // still locked once
  EXPECT_FALSE(GlobalUnlock(block));  // count reached 0
  EXPECT_EQ(GetLastError(), 0u);
  EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMemory, StaleAndForeignHandlesFailCleanly) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
  ASSERT_EQ(GlobalFree(block), nullptr);
  EXPECT_EQ(GlobalLock(block), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  // GlobalFree returns null on success and the handle itself on failure.
  EXPECT_EQ(GlobalFree(block), block);
  int local = 0;
  EXPECT_EQ(GlobalLock(&local), nullptr);
  EXPECT_EQ(GlobalSize(&local), 0u);
  EXPECT_EQ(GlobalAlloc(0x8000, 8), nullptr);
}

}  // namespace
