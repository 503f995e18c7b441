// Counts heap allocations made by the benchmark binary, to check that steady-state work allocates
// nothing. The count is kept under malloc (AllocationCounter.cpp), so it also sees the allocations
// of libraries that do not use operator new, such as the physics engine's.
#pragma once

#include <cstdint>

namespace bench {
std::uint64_t AllocationCount();
}
