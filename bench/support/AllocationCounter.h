#pragma once
// Counts every heap allocation of the program: malloc, calloc, realloc and the aligned forms are
// replaced in AllocationCounter.cpp, and operator new goes through them. A benchmark links the
// counter with dw_bench(... COUNT_ALLOCATIONS) and reads the count before and after its loop.

namespace dw::bench {

/// Allocations made so far by the whole program, on any thread.
long long allocationCount() noexcept;

}  // namespace dw::bench
