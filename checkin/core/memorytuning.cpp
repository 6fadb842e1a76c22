#include "checkin/core/memorytuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace MemoryTuning {

void ReturnLargeBuffers() {
#if defined(__GLIBC__)
    // A fixed threshold also turns off glibc's dynamic raising of it.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

} // namespace MemoryTuning
