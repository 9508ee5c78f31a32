// libsquish spreads the blocks of a whole image over OpenMP threads. The
// module links it statically and runs those regions on the calling thread
// instead: a module that is loaded and unloaded keeps no thread pool, an
// image always gives the same bytes, and no OpenMP runtime is left behind
// (its start-up allocations would be lost each time the module unloads).
// These are the only entry points the library calls; a newer build needing
// more fails to link rather than running half serial.

extern "C" {

void RunParallelRegion(void (*region)(void*), void* data, unsigned threads,
                       unsigned flags) asm("GOMP_parallel");
int GetThreadCount() asm("omp_get_num_threads");
int GetThreadNumber() asm("omp_get_thread_num");

void RunParallelRegion(void (*region)(void*), void* data, unsigned /*threads*/, unsigned /*flags*/) {
    region(data);
}

int GetThreadCount() { return 1; }

int GetThreadNumber() { return 0; }

}  // extern "C"
