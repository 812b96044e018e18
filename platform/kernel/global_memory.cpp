// SPDX-License-Identifier: GPL-3.0-or-later
// Global memory blocks. A fixed block's handle is its address; a movable
// block's handle is a token that GlobalLock turns into the address.
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "platform/common/handle_table.h"
#include "platform/common/ui_thread.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/kernel.h"

namespace platform::kernel {
namespace {

// Keeps global memory blocks in one heap with two indexes: fixed blocks by address and movable
// ones by token. GlobalAlloc picks the index from the flags, and the calls that take a handle try
// the fixed blocks first and then the movable ones. Locks are counted for movable blocks only,
// while the bytes stay at one address until GlobalFree. The heap has no lock of its own, so each
// entry point asserts that it runs on the UI thread.
struct Block {
  std::unique_ptr<std::byte[]> bytes;
  size_t size{0};
  UINT locks{0};
  bool movable{false};
};

struct GlobalHeap {
  std::map<const void*, std::unique_ptr<Block>> fixed;  // by address
  HandleTable<Block, TableAccess::UiThreadOnly> movable{HandleKind::GlobalMemory};
};

GlobalHeap& Heap() {
  static GlobalHeap heap;
  return heap;
}

// The block a handle names, or null (ERROR_INVALID_HANDLE).
Block* FindBlock(GlobalHeap& heap, HGLOBAL handle) {
  // Only the exact start address matches a fixed block; a pointer into its middle is no handle.
  if (auto found = heap.fixed.find(handle); found != heap.fixed.end()) return found->second.get();
  if (Block* block = heap.movable.Get(TokenOf(handle))) return block;
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

}  // namespace

// Searches both indexes in turn, because the address may point anywhere inside a block and so
// can't be looked up as a key. For a 100-byte block and an address 30 bytes in, it yields 70. The
// end address is outside, so a zero-byte block contains no address. When nothing matches,
// bytesFromAddress is left unchanged.
bool GlobalBlockExtent(const void* address, size_t& bytesFromAddress) {
  GlobalHeap& heap = Heap();
  platform::AssertUiThread("global memory");
  auto inside = [&](const Block& block) {
    const std::byte* start = block.bytes.get();
    const auto* at = static_cast<const std::byte*>(address);
    if (at < start || at >= start + block.size) return false;
    bytesFromAddress = block.size - static_cast<size_t>(at - start);
    return true;
  };
  for (const auto& [key, block] : heap.fixed)
    if (inside(*block)) return true;
  bool found = false;
  heap.movable.ForEach([&](uint32_t, const Block& block) { found = found || inside(block); });
  return found;
}

}  // namespace platform::kernel

using namespace platform;
using namespace platform::kernel;

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  if (flags & ~(GMEM_MOVEABLE | GMEM_ZEROINIT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto block = std::make_unique<Block>();
  // A zero-byte block still gets an address of its own.
  block->bytes.reset(new (std::nothrow) std::byte[bytes ? bytes : 1]);
  if (!block->bytes) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (flags & GMEM_ZEROINIT) std::memset(block->bytes.get(), 0, bytes);
  block->size = bytes;
  block->movable = (flags & GMEM_MOVEABLE) != 0;
  GlobalHeap& heap = Heap();
  platform::AssertUiThread("global memory");
  if (!block->movable) {
    // The address is taken before the block is moved into the map, since the local pointer is
    // empty afterwards.
    void* address = block->bytes.get();
    heap.fixed.emplace(address, std::move(block));
    return address;
  }
  uint32_t token = heap.movable.Add(std::move(block));
  if (!token) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return HandleOf<HGLOBAL>(token);
}

LPVOID GlobalLock(HGLOBAL handle) {
  GlobalHeap& heap = Heap();
  platform::AssertUiThread("global memory");
  Block* block = FindBlock(heap, handle);
  if (!block) return nullptr;
  // A fixed block's address is already its handle, so there is nothing to count.
  if (block->movable) ++block->locks;
  return block->bytes.get();
}

// TRUE means the block is still locked. After two locks the first unlock returns TRUE and the
// second FALSE with ERROR_SUCCESS, so callers need the last error to tell a final unlock from a
// bad handle.
BOOL GlobalUnlock(HGLOBAL handle) {
  GlobalHeap& heap = Heap();
  platform::AssertUiThread("global memory");
  Block* block = FindBlock(heap, handle);
  if (!block) return FALSE;
  if (!block->movable || block->locks == 0) {
    SetLastError(ERROR_SUCCESS);
    return FALSE;
  }
  if (--block->locks == 0) {
    SetLastError(ERROR_SUCCESS);
    return FALSE;
  }
  return TRUE;
}

// Returns null on success and the handle itself on failure, the reverse of the allocation calls.
// The lock count isn't consulted, so pointers from GlobalLock end here too.
HGLOBAL GlobalFree(HGLOBAL handle) {
  GlobalHeap& heap = Heap();
  platform::AssertUiThread("global memory");
  if (heap.fixed.erase(handle)) return nullptr;
  if (heap.movable.Remove(TokenOf(handle))) return nullptr;
  SetLastError(ERROR_INVALID_HANDLE);
  return handle;
}

// Gives the size asked for, so 0 can mean a zero-byte block as well as a bad handle; only the
// latter sets ERROR_INVALID_HANDLE.
SIZE_T GlobalSize(HGLOBAL handle) {
  GlobalHeap& heap = Heap();
  platform::AssertUiThread("global memory");
  Block* block = FindBlock(heap, handle);
  return block ? block->size : 0;
}
