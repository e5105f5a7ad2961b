// Bullet's blocks come from the shared block pool. Moving colliders leave their place in the
// broadphase tree and are put back again, and each time Bullet asks for a fresh node (it keeps
// only one spare): from the pool, a world whose objects keep moving asks the heap for nothing
// once it has settled. Blocks past the pool's largest go to the heap, as the pool sends them.
//
// Installed when the library loads, before anything asks Bullet for memory.

#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>

#include "engine/core/BlockPool.h"

namespace {

// In front of every block: the size asked of the pool, which it needs back. 16 bytes keep the
// block as aligned as malloc's.
struct alignas(16) Header {
    std::size_t bytes;
};
static_assert(sizeof(Header) == 16);

void* allocate(std::size_t size) {
    const std::size_t bytes = sizeof(Header) + (size ? size : 1);
    auto* header = static_cast<Header*>(dw::BlockPool::shared().allocate(bytes));
    header->bytes = bytes;
    return header + 1;
}

void release(void* p) {
    if (!p) return;
    Header* header = static_cast<Header*>(p) - 1;
    dw::BlockPool::shared().deallocate(header, header->bytes);
}

const bool kInstalled = [] {
    btAlignedAllocSetCustom(&allocate, &release);
    return true;
}();

}  // namespace
