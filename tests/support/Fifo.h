#pragma once
// FIFOs in fixture folders, and a guard for the tests that open them: code
// that waits on a FIFO for a partner that never comes would hang the test.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

inline bool MakeFifo(const std::filesystem::path& path) { return ::mkfifo(path.c_str(), 0666) == 0; }

// Runs `work` on a thread of its own; true when it ends within a few seconds.
// When it does not, it is taken to be waiting in an open of `fifo`, which is
// then released (a reader and a writer come and go) until the work ends, so
// the test fails instead of hanging.
inline bool EndsWithoutWaitingOnFifo(const std::filesystem::path& fifo, const std::function<void()>& work) {
    std::packaged_task<void()> task(work);
    std::future<void> done = task.get_future();
    std::thread thread(std::move(task));
    const bool inTime = done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        const int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    thread.join();
    done.get();
    return inTime;
}
