// The run-time options every program of a sanitized build starts with;
// ASAN_OPTIONS still overrides them.
//
// intercept_tls_get_addr=0: clang 14's run time notes the block of each
// module's dynamic thread-local storage that a thread reaches through
// __tls_get_addr, for LeakSanitizer to scan at exit. glibc takes those blocks
// from AddressSanitizer's malloc, and one that starts 16 bytes into a page is
// taken for a block of an older glibc, which kept a header in front of it: the
// run time reads the allocator's own chunk header as that header and notes a
// range that starts at the numbers of the thread and stack that allocated the
// block (a small address, such as 0x3a0) and runs on for gigabytes. The check
// at exit then faults on it ("Tracer caught signal 11"), and a program that
// leaked nothing fails. A new thread's first small block lands there often,
// the main thread's now and then. Without the interception nothing a leak
// check needs goes missing: the blocks are allocated by the dynamic linker,
// whose allocations LeakSanitizer scans as roots, and each thread's vector of
// blocks points to them.
//
// Visible, for a run time loaded as a shared library (GCC's) to find it.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
