#include "platform/crt/LeakCheck.h"

// Defined by the leak checker's run time when the program has one.
extern "C" void __lsan_ignore_object(const void* object) __attribute__((weak));

namespace NCrt {

void KeepForTheRun(const void* object) {
    if (__lsan_ignore_object != nullptr)
        __lsan_ignore_object(object);
}

}  // namespace NCrt
