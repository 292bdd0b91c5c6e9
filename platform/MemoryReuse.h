// The C library's allocator, as the program sets it at its start.
//
// A save of a large list or database (a log of 40,000 observations, a catalogue of 50,000
// asteroids) reads the file, builds the merged records and writes them: blocks of megabytes,
// freed again at the end of the save. By default the C library hands each such block back to the
// kernel as soon as it is freed (blocks above its mmap threshold are unmapped, and free memory at
// the top of the heap above its trim threshold is trimmed), so the next save gets fresh pages,
// and the kernel fills every page of them with zeros on first touch: a merge save then spends most
// of its time in page faults. Keeping freed memory for the next save costs at most the memory of
// the largest save, which a desktop program of catalogues mapped in hundreds of megabytes can
// spare.
#pragma once

// Keeps blocks up to 32 MB in the heap and lets free memory up to 64 MB stay there for the next
// save. Called once, first thing in a program's main (and by the benchmarks that measure its saves,
// so that they measure what the program does).
void KeepFreedMemoryForReuse();
