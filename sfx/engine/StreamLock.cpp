#include "sfx/engine/StreamLock.h"

#include "platform/win32/Sync.h"

namespace {

// Plain data, so that it outlasts the module's other static objects: an
// engine made or dropped while the module loads or unloads, before the
// section is made or after it is deleted, runs alone and needs no lock.
CRITICAL_SECTION streamSection = {};
bool sectionMade = false;

struct SStreamSectionLife {
    SStreamSectionLife() {
        InitializeCriticalSection(&streamSection);
        sectionMade = true;
    }
    ~SStreamSectionLife() {
        sectionMade = false;
        DeleteCriticalSection(&streamSection);
    }
    SStreamSectionLife(const SStreamSectionLife&) = delete;
    SStreamSectionLife& operator=(const SStreamSectionLife&) = delete;
};

SStreamSectionLife sectionLife;

}  // namespace

void CStreamLock::Enter() {
    bHeld = sectionMade;
    if (bHeld)
        EnterCriticalSection(&streamSection);
}

void CStreamLock::Leave() {
    if (bHeld)
        LeaveCriticalSection(&streamSection);
    bHeld = false;
}
