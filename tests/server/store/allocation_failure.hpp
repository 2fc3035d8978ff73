#pragma once

namespace test_support {

// The next allocation through operator new on the calling thread throws std::bad_alloc (once), as it would with
// memory exhausted; for the parts that must stay sound when an allocation fails at a bad moment.
void FailNextAllocationOnThisThread();
// Takes back a failure asked for on this thread that no allocation met yet.
void LetAllocationsSucceedOnThisThread();

}  // namespace test_support
