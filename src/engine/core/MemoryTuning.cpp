#include "engine/core/MemoryTuning.h"

#include <cstdlib>  // defines __GLIBC__ where it is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void TuneMemory() {
#if defined(__GLIBC__)
    // glibc raises its mapping threshold to the size of every mapped block freed, up to 32 MB:
    // after the first decoded picture is freed, the next ones come from the heap and their
    // pages stay resident after they go. A fixed threshold keeps them mapped.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

}  // namespace engine
