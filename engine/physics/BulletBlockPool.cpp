// Bullet's small blocks come from free lists of their size. Moving colliders leave their place in
// the broadphase tree and are put back again, and each time Bullet asks for a fresh node (it
// keeps only one spare): with free lists, a world whose objects keep moving asks the heap for
// nothing once it has settled. Blocks larger than a few nodes go to the heap directly. Freed
// small blocks stay on their list for the next one of their size. Bullet runs on the main
// thread only, as the rest of the physics does.
//
// Installed when the library loads, before anything asks Bullet for memory.

#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 64;  // blocks of up to 1 KB: bodies and compounds of blows too

// In front of every block: its size class (0 for a heap block). 16 bytes keep the block as
// aligned as malloc's.
struct alignas(16) Header {
    std::size_t sizeClass;
};
static_assert(sizeof(Header) == 16);

struct FreeBlock {
    FreeBlock* next;
};
FreeBlock* gFree[kClasses + 1] = {};

void* allocate(std::size_t size) {
    const std::size_t sizeClass = (size + kGranule - 1) / kGranule;
    if (sizeClass >= 1 && sizeClass <= kClasses) {
        if (FreeBlock* block = gFree[sizeClass]) {
            gFree[sizeClass] = block->next;
            return block;
        }
    }
    const std::size_t bytes = sizeClass <= kClasses ? sizeClass * kGranule : size;
    void* raw = std::malloc(sizeof(Header) + (bytes ? bytes : 1));
    if (!raw) throw std::bad_alloc();
    auto* header = static_cast<Header*>(raw);
    header->sizeClass = sizeClass >= 1 && sizeClass <= kClasses ? sizeClass : 0;
    return header + 1;
}

void release(void* p) {
    if (!p) return;
    Header* header = static_cast<Header*>(p) - 1;
    if (header->sizeClass == 0) {
        std::free(header);
        return;
    }
    auto* block = static_cast<FreeBlock*>(p);
    block->next = gFree[header->sizeClass];
    gFree[header->sizeClass] = block;
}

const bool kInstalled = [] {
    btAlignedAllocSetCustom(&allocate, &release);
    return true;
}();

}  // namespace
