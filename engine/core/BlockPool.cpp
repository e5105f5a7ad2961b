#include "engine/core/BlockPool.h"

#include <algorithm>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A free block is poisoned past its link, so a use after it was given back, or a write running
// over the end of a block into a free neighbour, is still caught.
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
    for (Chunk* c = chunks_; c;) {
        Chunk* next = c->next;
        DW_UNPOISON(c, c->bytes);
        ::operator delete(c);
        c = next;
    }
}

BlockPool& BlockPool::shared() {
    static BlockPool* pool = new BlockPool;  // left to the end of the process on purpose
    return *pool;
}

void* BlockPool::allocate(std::size_t size) {
    if (size > kLargestBlock) return ::operator new(size);
    const std::size_t slot = slotOf(size);
    const std::size_t bytes = blockSize(slot);
    std::lock_guard lock(mutex_);
    if (!free_[slot]) {
        // A list run dry takes a chunk of several blocks from the heap at once, so a new peak
        // of blocks out (more blows alive at once than ever) asks the heap once in many times.
        const std::size_t count = std::max<std::size_t>(kBlocksPerChunk, kChunkBytes / bytes);
        const std::size_t total = sizeof(Chunk) + count * bytes;
        auto* chunk = static_cast<Chunk*>(::operator new(total));
        chunk->next = chunks_;
        chunk->bytes = total;
        chunks_ = chunk;
        char* first = reinterpret_cast<char*>(chunk) + sizeof(Chunk);
        for (std::size_t i = count; i-- > 0;) {
            auto* b = reinterpret_cast<FreeBlock*>(first + i * bytes);
            b->next = free_[slot];
            DW_POISON(reinterpret_cast<char*>(b) + sizeof(FreeBlock), bytes - sizeof(FreeBlock));
            free_[slot] = b;
        }
        held_ += count;
    }
    FreeBlock* b = free_[slot];
    DW_UNPOISON(b, bytes);
    free_[slot] = b->next;
    --held_;
    ++out_;
    return b;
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
