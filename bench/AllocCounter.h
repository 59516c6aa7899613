#pragma once

#include <cstdint>

namespace bench {

// Heap allocations made through operator new in this process so far (all threads). The counting
// replacement operators live in AllocCounter.cpp, linked into the benchmark executable once.
uint64_t AllocationCount();

// Allocations since construction.
class AllocScope {
public:
    AllocScope() : m_start(AllocationCount()) {}
    uint64_t count() const { return AllocationCount() - m_start; }

private:
    uint64_t m_start;
};

}  // namespace bench
