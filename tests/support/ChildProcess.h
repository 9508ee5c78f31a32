#pragma once
// Runs a piece of a test in a child process, for what must end a process (a
// fatal signal), or a program started in one, and reports what it wrote to a
// pipe and how it ended. A child that has not ended within the limit is
// killed and reported as such.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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
    SChildEnd Wait(std::chrono::milliseconds limit) {
        SChildEnd end;
        if (nPid <= 0)
            return end;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (waitpid(nPid, &status, WNOHANG) != nPid) {
            if (std::chrono::steady_clock::now() > deadline) {
                end.timedOut = true;
                kill(nPid, SIGKILL);
                waitpid(nPid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        bReaped = true;
        oReader.join();
        end.written = Written();
        end.signalled = WIFSIGNALED(status);
        end.signalNumber = end.signalled ? WTERMSIG(status) : 0;
        end.exited = WIFEXITED(status);
        end.exitCode = end.exited ? WEXITSTATUS(status) : 0;
        return end;
    }

private:
    void ReadAll() {
        char buffer[4096];
        ssize_t got;
        while ((got = read(nOutput, buffer, sizeof buffer)) > 0) {
            std::lock_guard lock(oMutex);
            sWritten.append(buffer, static_cast<size_t>(got));
            oWritten.notify_all();
        }
        std::lock_guard lock(oMutex);
        bEnded = true;
        oWritten.notify_all();
    }

    pid_t nPid = -1;
    int nOutput = -1;
    bool bReaped = false;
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
