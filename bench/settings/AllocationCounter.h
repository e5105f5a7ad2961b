#pragma once
// Counts every allocation of the program (global operator new is replaced in the .cpp), so a
// benchmark can report allocations per call.

namespace dw::bench {

/// Allocations made so far by the whole program.
long long allocationCount() noexcept;

}  // namespace dw::bench
