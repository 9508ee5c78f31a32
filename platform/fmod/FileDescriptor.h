/*
 * Owns one read-only descriptor that can be moved but not copied, so two objects never close the
 * same one.
 */
#pragma once
// A file open for reading, closed with its owner.

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <utility>

class CFileDescriptor {
public:
    CFileDescriptor() = default;
    explicit CFileDescriptor(const std::string& path)
        : nDescriptor(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    CFileDescriptor(CFileDescriptor&& other) noexcept : nDescriptor(other.nDescriptor) {
        other.nDescriptor = -1;
    }
    // The former descriptor passes to `other` and is closed when that is destroyed, at once for a
    // temporary.
    CFileDescriptor& operator=(CFileDescriptor&& other) noexcept {
        std::swap(nDescriptor, other.nDescriptor);
        return *this;
    }
    ~CFileDescriptor() {
        if (nDescriptor >= 0)
            close(nDescriptor);
    }

    bool IsOpen() const { return nDescriptor >= 0; }
    int Get() const { return nDescriptor; }

private:
    int nDescriptor = -1;
};
