#include "imaging/memorytuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace MemoryTuning {

void ReturnLargeBuffers() {
#if defined(__GLIBC__)
    // Fixed thresholds also turn off glibc's dynamic raising of them; freed
    // memory at the top of a heap goes back past 128 KiB.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
#endif
}

} // namespace MemoryTuning
