#pragma once
// A limit on the size of the files this process writes, for the object's
// life: the disk then refuses bytes part way, as a full disk does, and the
// signal that would end the process is ignored meanwhile.

#include <signal.h>
#include <sys/resource.h>

class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &oSaved);
        pfnOldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = oSaved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~CFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &oSaved);
        signal(SIGXFSZ, pfnOldHandler);
    }
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

private:
    rlimit oSaved;
    sighandler_t pfnOldHandler;
};
