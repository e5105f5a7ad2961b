#pragma once
// BlockPool: recycles small blocks of memory by size, so what is made and dropped again and again
// (routine frames, scene objects, components, the tokens of Refs) stops reaching the heap once the
// pool holds as many blocks of a size as were ever out at once. A request is rounded up to a
// multiple of 16 bytes and each rounded size keeps a list of free blocks, filled from the heap a
// chunk of blocks at a time; a request above kLargestBlock goes to the heap. Free blocks stay with
// the pool until it is destroyed. Any thread may use it.

#include <array>
#include <cstddef>
#include <mutex>
#include <vector>

namespace dw {

class BlockPool {
public:
    static constexpr std::size_t kGrain = 16;
    static constexpr std::size_t kLargestBlock = 4096;

    BlockPool() = default;
    /// Frees the blocks it holds; every block handed out must have come back first.
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    /// The pool of the whole program. Never destroyed: objects that outlive main may still
    /// give their blocks back.
    static BlockPool& shared();

    /// A block of at least `size` bytes, aligned for any ordinary type.
    [[nodiscard]] void* allocate(std::size_t size);
    /// Gives back a block from allocate(size) with the same size (null does nothing).
    void deallocate(void* block, std::size_t size) noexcept;

    /// Blocks handed out and not yet given back.
    [[nodiscard]] std::size_t blocksOut() const;
    /// Blocks given back and kept for the next request of their size.
    [[nodiscard]] std::size_t blocksFree() const;

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    // Blocks come from the heap in chunks of at least this many blocks and bytes. The header is
    // a multiple of kGrain, so the blocks after it keep their alignment.
    struct alignas(kGrain) Chunk {
        Chunk* next;
        std::size_t bytes;
    };
    static constexpr std::size_t kBlocksPerChunk = 8;
    static constexpr std::size_t kChunkBytes = 4096;
    static constexpr std::size_t kSizes = kLargestBlock / kGrain;

    mutable std::mutex mutex_;
    std::array<FreeBlock*, kSizes> free_{};
    Chunk* chunks_ = nullptr;
    std::size_t out_ = 0;
    std::size_t held_ = 0;
};

/// A standard allocator over the shared pool (for std::allocate_shared and containers).
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        return static_cast<T*>(BlockPool::shared().allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        BlockPool::shared().deallocate(p, n * sizeof(T));
    }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

/// A vector whose storage comes from the shared pool: for the small lists every scene object
/// carries (its components, its children), made and dropped with each object.
template <class T>
using PoolVector = std::vector<T, PoolAllocator<T>>;

}  // namespace dw
