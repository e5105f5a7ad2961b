#include "engine/core/BlockPool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A free block is poisoned past its link, so a use after it was given back is still caught
// (the link stays readable for the leak checker, which follows the free lists).
#define DW_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define DW_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define DW_POISON(p, n) static_cast<void>(0)
#define DW_UNPOISON(p, n) static_cast<void>(0)
#endif

namespace dw {
namespace {

/// The free list of a size: 1..16 bytes in 0, 17..32 in 1, and so on (0 bytes take 16).
std::size_t slotOf(std::size_t size) noexcept {
    return size == 0 ? 0 : (size - 1) / BlockPool::kGrain;
}
std::size_t blockSize(std::size_t slot) noexcept {
    return (slot + 1) * BlockPool::kGrain;
}

}  // namespace

BlockPool::~BlockPool() {
    for (std::size_t slot = 0; slot < kSizes; ++slot) {
        for (FreeBlock* b = free_[slot]; b;) {
            DW_UNPOISON(b, blockSize(slot));
            FreeBlock* next = b->next;
            ::operator delete(b);
            b = next;
        }
    }
}

BlockPool& BlockPool::shared() {
    static BlockPool* pool = new BlockPool;  // left to the end of the process on purpose
    return *pool;
}

void* BlockPool::allocate(std::size_t size) {
    if (size > kLargestBlock) return ::operator new(size);
    const std::size_t slot = slotOf(size);
    {
        std::lock_guard lock(mutex_);
        if (FreeBlock* b = free_[slot]) {
            DW_UNPOISON(b, blockSize(slot));
            free_[slot] = b->next;
            --held_;
            ++out_;
            return b;
        }
    }
    void* fresh = ::operator new(blockSize(slot));
    std::lock_guard lock(mutex_);
    ++out_;
    return fresh;
}

void BlockPool::deallocate(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size > kLargestBlock) {
        ::operator delete(block);
        return;
    }
    const std::size_t slot = slotOf(size);
    auto* b = static_cast<FreeBlock*>(block);
    std::lock_guard lock(mutex_);
    b->next = free_[slot];
    DW_POISON(reinterpret_cast<char*>(b) + sizeof(FreeBlock), blockSize(slot) - sizeof(FreeBlock));
    free_[slot] = b;
    --out_;
    ++held_;
}

std::size_t BlockPool::blocksOut() const {
    std::lock_guard lock(mutex_);
    return out_;
}

std::size_t BlockPool::blocksFree() const {
    std::lock_guard lock(mutex_);
    return held_;
}

}  // namespace dw
