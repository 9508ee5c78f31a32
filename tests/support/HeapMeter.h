#pragma once
// The most heap memory in use at once while a meter lives, counted from what
// was in use when it started, and the largest single block asked for: for
// tests that a reader's memory does not grow with its input and that it sizes
// its buffers by what there is to read. The count comes from the address sanitizer's allocation
// hooks, so it exists only in builds with the sanitizer (the tests
// configuration); elsewhere IsAvailable() is false and the tests skip.
// One meter at a time; allocations of every thread count.

#include <atomic>
#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define OSTENVAL_HEAP_METER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OSTENVAL_HEAP_METER 1
#endif
#endif

#if defined(OSTENVAL_HEAP_METER)
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                              void (*freeHook)(const volatile void*));
size_t __sanitizer_get_allocated_size(const volatile void* pointer);
}
#endif

class CHeapMeter {
public:
    CHeapMeter() {
#if defined(OSTENVAL_HEAP_METER)
        // The hooks cannot be removed; once installed they count only while
        // a meter runs.
        static const bool INSTALLED = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
        (void)INSTALLED;
#endif
        nInUse = 0;
        nPeak = 0;
        nLargest = 0;
        bCounting = true;
    }
    ~CHeapMeter() { bCounting = false; }
    CHeapMeter(const CHeapMeter&) = delete;
    CHeapMeter& operator=(const CHeapMeter&) = delete;

    static bool IsAvailable() {
#if defined(OSTENVAL_HEAP_METER)
        return true;
#else
        return false;
#endif
    }

    // Bytes; blocks allocated before the meter started and freed while it
    // runs lower the count, so the answer never overstates.
    int64_t Peak() const { return nPeak; }
    // What the blocks allocated since the start and not freed hold now, less
    // older blocks freed meanwhile.
    int64_t InUse() const { return nInUse; }
    size_t Largest() const { return nLargest; }

private:
#if defined(OSTENVAL_HEAP_METER)
    static void OnMalloc(const volatile void* /*pointer*/, size_t size) {
        if (!bCounting)
            return;
        const int64_t inUse = nInUse += static_cast<int64_t>(size);
        for (int64_t peak = nPeak; inUse > peak && !nPeak.compare_exchange_weak(peak, inUse);) {
        }
        for (size_t largest = nLargest; size > largest && !nLargest.compare_exchange_weak(largest, size);) {
        }
    }
    static void OnFree(const volatile void* pointer) {
        if (bCounting)
            nInUse -= static_cast<int64_t>(__sanitizer_get_allocated_size(pointer));
    }
#endif

    static inline std::atomic<bool> bCounting{false};
    static inline std::atomic<int64_t> nInUse{0};
    static inline std::atomic<int64_t> nPeak{0};
    static inline std::atomic<size_t> nLargest{0};
};
