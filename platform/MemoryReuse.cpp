#include "MemoryReuse.h"

#include <malloc.h>

void KeepFreedMemoryForReuse() {
    // Either call failing leaves the C library's default: slower saves, nothing else.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
}
