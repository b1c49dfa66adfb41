#pragma once
// Heap allocations of the whole test program, counted by its one replacement
// of the global operator new (AllocationCounter.cpp). A test reads the count
// before and after what it measures. The sanitizers' build keeps their own
// operator new, and counts nothing.

// Whether this build counts; a test that asserts a count skips without.
bool AllocationsCounted();
long AllocationCount();
