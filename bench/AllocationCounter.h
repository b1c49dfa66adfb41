#pragma once
// Heap allocations of the whole benchmark program, counted by its one
// replacement of the global operator new (AllocationCounter.cpp). A
// benchmark reads the count before and after its frames.

long AllocationCount();
