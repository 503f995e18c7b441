// Counts heap allocations made by the benchmark binary, to check that steady-state work allocates
// nothing. The counting operator new lives in AllocationCounter.cpp.
#pragma once

#include <cstdint>

namespace bench {
std::uint64_t AllocationCount();
}
