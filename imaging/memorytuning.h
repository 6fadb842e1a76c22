#pragma once

// Large buffers (a photo's bytes and pixels, several megabytes each) go
// straight back to the system when freed. With glibc's default the
// threshold for that rises after the first such buffer, and the freed
// memory then stays in every thread's heap: a check-in that has served a
// few hundred photos, or a batch of conversions, would hold hundreds of
// megabytes. Process-wide; ImageMagick's start sets it. Does nothing where
// the C library already behaves.
namespace MemoryTuning {

void ReturnLargeBuffers();

} // namespace MemoryTuning
