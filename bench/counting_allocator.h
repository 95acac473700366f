// Counts every allocation of the program that links counting_allocator.cpp, which replaces the
// global operator new and delete: benchmarks report the bytes a structure holds and how many
// allocations an operation makes.
#pragma once

#include <cstdint>

namespace bench {

// Bytes allocated and not yet freed.
std::int64_t BytesInUse() noexcept;
// Allocations made since the program started.
std::int64_t AllocationCount() noexcept;

}  // namespace bench
