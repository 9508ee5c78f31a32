#pragma once
// Sends the process's stderr to a file for the object's life, so that a test
// reads what the code under test wrote to the real stream.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tests/support/TempFolder.h"

class CStderrCapture {
public:
    CStderrCapture() {
        std::fflush(stderr);
        nSaved = ::dup(STDERR_FILENO);
        const int file = ::open((oFolder.Path() / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(file, STDERR_FILENO);
        ::close(file);
    }
    ~CStderrCapture() { Restore(); }
    CStderrCapture(const CStderrCapture&) = delete;
    CStderrCapture& operator=(const CStderrCapture&) = delete;

    // Puts stderr back and returns what was written meanwhile.
    std::string Take() {
        Restore();
        return oFolder.Read("stderr");
    }

private:
    void Restore() {
        if (nSaved < 0)
            return;
        std::fflush(stderr);
        ::dup2(nSaved, STDERR_FILENO);
        ::close(nSaved);
        nSaved = -1;
    }

    CTempFolder oFolder;
    int nSaved = -1;
};
