#pragma once
// Runs a piece of a test in a child process, for what must end a process (a
// fatal signal), or a program started in one, and reports what it wrote to a
// pipe and how it ended. A child that has not ended within the limit is
// killed and reported as such.

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct SChildEnd {
    std::string written;
    bool timedOut = false;
    bool signalled = false;
    int signalNumber = 0;
    bool exited = false;
    int exitCode = 0;
};

// A child process that runs `body` with the writing end of a pipe and exits
// with 0 after it, while a thread of the parent keeps what it writes, so that
// several children can run at once without filling their pipes. A child
// still there when the object goes is killed and reaped.
class CChildProcess {
public:
    template <class F>
    explicit CChildProcess(F body) {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        nPid = fork();
        if (nPid == 0) {
            close(fds[0]);
            body(fds[1]);
            _exit(0);
        }
        close(fds[1]);
        nOutput = fds[0];
        if (nPid > 0)
            oReader = std::thread([this] { ReadAll(); });
    }
    ~CChildProcess() {
        if (nPid > 0 && !bReaped) {
            kill(nPid, SIGKILL);
            waitpid(nPid, nullptr, 0);
            bReaped = true;
        }
        if (oReader.joinable())
            oReader.join();
        if (nOutput >= 0)
            close(nOutput);
    }
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    // -1 when the child could not be started.
    pid_t Pid() const { return nPid; }

    // What the child wrote so far.
    std::string Written() const {
        std::lock_guard lock(oMutex);
        return sWritten;
    }

    // Whether the child wrote `text` within the limit.
    bool WaitForOutput(const std::string& text, std::chrono::milliseconds limit) {
        std::unique_lock lock(oMutex);
        return oWritten.wait_for(lock, limit, [&] {
            return sWritten.find(text) != std::string::npos || bEnded;
        }) && sWritten.find(text) != std::string::npos;
    }

    // How the child ended, and all it wrote; killed once past the limit.
    // Asked again, the same answer.
    SChildEnd Wait(std::chrono::milliseconds limit) {
        SChildEnd& end = oEnd;
        if (nPid <= 0 || bReaped)
            return end;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        bool lost = false;
        for (;;) {
            const pid_t waited = waitpid(nPid, &status, WNOHANG);
            if (waited == nPid)
                break;
            // An error other than an interruption leaves no child to wait
            // for: neither a time-out nor a clean exit.
            if (waited < 0 && errno != EINTR) {
                lost = true;
                break;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                end.timedOut = true;
                kill(nPid, SIGKILL);
                waitpid(nPid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        bReaped = true;
        if (oReader.joinable())
            oReader.join();
        end.written = Written();
        end.signalled = !lost && WIFSIGNALED(status);
        end.signalNumber = end.signalled ? WTERMSIG(status) : 0;
        end.exited = !lost && WIFEXITED(status);
        end.exitCode = end.exited ? WEXITSTATUS(status) : 0;
        return end;
    }

private:
    // Reads until the pipe's end, or until the child is reaped: a grandchild
    // may keep the pipe open for ever, while all the child wrote is in the
    // pipe by the time it is reaped.
    void ReadAll() {
        pollfd output{nOutput, POLLIN, 0};
        bool atEnd = false;
        while (!atEnd && !bReaped) {
            const int polled = poll(&output, 1, READ_POLL_MS);
            if (polled < 0 && errno != EINTR)
                break;
            if (polled > 0)
                atEnd = ReadSome(READ_SIZE) <= 0;
        }
        int left = 0;
        if (!atEnd && ioctl(nOutput, FIONREAD, &left) == 0) {
            for (ssize_t got = 1; left > 0 && got > 0; left -= static_cast<int>(got))
                got = ReadSome(static_cast<size_t>(left));
        }
        std::lock_guard lock(oMutex);
        bEnded = true;
        oWritten.notify_all();
    }

    // What one read got: nothing at the pipe's end, less on a failure.
    ssize_t ReadSome(size_t most) {
        char buffer[READ_SIZE];
        const ssize_t got = read(nOutput, buffer, std::min(most, sizeof buffer));
        if (got <= 0)
            return got;
        std::lock_guard lock(oMutex);
        sWritten.append(buffer, static_cast<size_t>(got));
        oWritten.notify_all();
        return got;
    }

    static constexpr int READ_POLL_MS = 20;
    static constexpr size_t READ_SIZE = 4096;

    pid_t nPid = -1;
    int nOutput = -1;
    std::atomic<bool> bReaped = false;
    SChildEnd oEnd;
    mutable std::mutex oMutex;
    std::condition_variable oWritten;
    std::string sWritten;
    bool bEnded = false;
    std::thread oReader;
};

// `body` gets the pipe's writing end; the child exits with 0 after it.
template <class F>
SChildEnd RunInChild(F body, std::chrono::seconds limit = std::chrono::seconds(30)) {
    CChildProcess child(body);
    return child.Wait(limit);
}
