// Reads arbitrary bytes as the progress screen's stage file and starts every
// stage from it, then steps the screen.

#include <cstddef>
#include <cstdint>

#include "game/shell/progress/ProgressScreen.h"
#include "tests/game/shell/text/TextFixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0x7FFFFFFF)
        return 0;
    CMainStorage storage(EStorageKind::MEMORY);
    storage.Write("movies\\progress\\progress.xml", std::string(reinterpret_cast<const char*>(data), size));
    for (int stage = 0; stage <= PROGRESS_STAGE_CONNECTING; ++stage) {
        CRefPtr<CProgressScreen> screen = new CProgressScreen;
        screen->Start(stage);
        screen->SetNumSteps(3, 1.0F);
        screen->Step();
        screen->ApplyFont();
        screen->Stop();
    }
    return 0;
}
