/*
 * Calls getrandom until the whole length is filled, because one call may return fewer bytes or be
 * interrupted by a signal before giving any.
 */
#include "platform/win32/SystemRandom.h"

#include <sys/random.h>

#include <cerrno>

BOOL RtlGenRandom(LPVOID buffer, ULONG length) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    size_t done = 0;
    while (done < length) {
        const ssize_t got = ::getrandom(bytes + done, length - done, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return FALSE;
        }
        done += static_cast<size_t>(got);
    }
    return TRUE;
}
