#pragma once
// The largest single allocation made while a watch is open, for tests of
// readers that must size their buffers by what there is to read. It listens
// through the address sanitizer's allocation hooks; a build without the
// sanitizer cannot watch, and its tests skip (see AVAILABLE).

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                                         void (*freeHook)(const volatile void*));
#endif

class CAllocationWatch {
public:
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool AVAILABLE = true;
#else
    static constexpr bool AVAILABLE = false;
#endif

    CAllocationWatch() {
        Install();
        nLargest = 0;
        bOpen = true;
    }
    ~CAllocationWatch() { bOpen = false; }
    CAllocationWatch(const CAllocationWatch&) = delete;
    CAllocationWatch& operator=(const CAllocationWatch&) = delete;

    size_t GetLargest() const { return nLargest; }

private:
    static void Seen(const volatile void* /*block*/, size_t size) {
        if (!bOpen)
            return;
        size_t largest = nLargest;
        while (size > largest && !nLargest.compare_exchange_weak(largest, size)) {
        }
    }
    static void Freed(const volatile void* /*block*/) {}

    static void Install() {
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizer keeps a handful of hook slots and never frees one.
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(Seen, Freed) != 0;
        (void)installed;
#endif
    }

    static inline std::atomic<bool> bOpen{false};
    static inline std::atomic<size_t> nLargest{0};
};
