// Writes the starting corpus of the segment-timer fuzz target into the folder
// given as the only argument: segment timer 1 of single play saved fresh,
// running, restarted at a mission start, catching up a stall, and with the
// longest length.

#include <string>

#include "fuzz/FuzzSupport.h"
#include "tests/game/multiplayer/TransceiverTestSupport.h"

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    CRefPtr<CSegmentTimer> fresh = new CSegmentTimer;
    WriteSeed(folder, "fresh", SaveObject(fresh));

    CSinglePlayerGame game;
    ISegmentTimer* segments = game.pTimer->GetSegmentTimer1();
    game.Frame(1234);
    WriteSeed(folder, "running", SaveObject(segments));
    game.pTransceiver->Reset();
    WriteSeed(folder, "restarted", SaveObject(segments));
    game.Frame(0);
    game.Frame(static_cast<Milliseconds>(MAX_SEGMENTS_PER_FRAME) * 50 * 3);
    WriteSeed(folder, "catching-up", SaveObject(segments));
    segments->SetLength(CSegmentTimer::MAX_LENGTH);
    segments->SetSegment(0x7FFFFFFE);
    WriteSeed(folder, "longest", SaveObject(segments));
    return 0;
}
