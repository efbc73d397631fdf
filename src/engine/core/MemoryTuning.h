// How the process asks the system for memory, set once at start.
#pragma once

namespace engine {

// Large blocks (decoded pictures, file contents) are given back to the system as soon as they
// are freed instead of staying in the heap, so a picture let go after its upload really
// leaves; threads share a few heaps. Does nothing where the C library has no such settings.
void TuneMemory();

}  // namespace engine
