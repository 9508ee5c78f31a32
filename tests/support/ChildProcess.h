#pragma once
// Runs a piece of a test in a child process, for what must end a process (a
// fatal signal), and reports what it wrote to a pipe and how it ended. A
// child that has not ended within the limit is killed and reported as such.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

struct SChildEnd {
    std::string written;
    bool timedOut = false;
    bool signalled = false;
    int signalNumber = 0;
    bool exited = false;
    int exitCode = 0;
};

// `body` gets the pipe's writing end; the child exits with 0 after it.
template <class F>
SChildEnd RunInChild(F body, std::chrono::seconds limit = std::chrono::seconds(30)) {
    SChildEnd end;
    int fds[2];
    if (pipe(fds) != 0)
        return end;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        body(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    char buffer[256];
    for (;;) {
        pollfd readable = {fds[0], POLLIN, 0};
        if (poll(&readable, 1, 50) > 0) {
            const ssize_t got = read(fds[0], buffer, sizeof buffer);
            if (got > 0)
                end.written.append(buffer, static_cast<size_t>(got));
        }
        if (waitpid(child, &status, WNOHANG) == child)
            break;
        if (std::chrono::steady_clock::now() > deadline) {
            end.timedOut = true;
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
    }
    ssize_t got;
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0)
        end.written.append(buffer, static_cast<size_t>(got));
    close(fds[0]);
    end.signalled = WIFSIGNALED(status);
    end.signalNumber = end.signalled ? WTERMSIG(status) : 0;
    end.exited = WIFEXITED(status);
    end.exitCode = end.exited ? WEXITSTATUS(status) : 0;
    return end;
}
